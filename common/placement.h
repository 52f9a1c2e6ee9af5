#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class Mouse;
class QScreen;
class QWidget;

// Where a window of `windowRect` opens next to the mouse at `mouse`, kept
// inside `screen`: to the left of and above the mouse when the window last
// stood farther from the screen's top left corner than its own size.
QPoint nearMousePosition(const QRect &windowRect, const QPoint &mouse, const QRect &screen);
// The same on a screen whose top left corner is (0, 0).
QPoint nearMousePosition(const QRect &windowRect, const QPoint &mouse, const QSize &screen);
// Moves a window next to the mouse pointer, inside the screen the mouse is on.
void placeNearMouse(QWidget *window, Mouse &mouse);

// A tool opens on the screen the teacher is working on: the one under the
// mouse, or the primary screen when the mouse is on none (nullptr only
// while the application has no screen at all).
QScreen *screenUnderMouse(Mouse &mouse);
// That screen's area in desktop coordinates.
QRect screenAreaUnderMouse(Mouse &mouse);
// Size of the screen under the mouse.
QSize screenSize(Mouse &mouse);
// The area of the screen that holds `point`; the primary screen's when no
// screen does.
QRect screenAreaAt(QPoint point);
// The area of the screen a window stands on: the screen that holds most of
// it, or the nearest one when it lies on none.
QRect screenAreaOf(const QWidget *window);
QRect screenAreaOf(const QRect &frame);
// Whether every pixel of `frame` lies on some screen.
bool isOnScreens(const QRect &frame);
// Where `frame`'s top left corner goes to lie inside `area` after the
// smallest move; a frame larger than the area keeps its top left inside.
QPoint keptInside(const QRect &frame, const QRect &area);
// Top left corner of `window` centred on `area`.
QPoint centredIn(const QSize &window, const QRect &area);
