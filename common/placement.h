#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where a window of `windowRect` opens next to the mouse at `mouse`, kept
// inside `screen`: to the left of and above the mouse when the window last
// stood farther from the top left corner than its own size.
QPoint nearMousePosition(const QRect &windowRect, const QPoint &mouse, const QSize &screen);
// Moves a window next to the mouse pointer, inside the primary screen.
void placeNearMouse(QWidget *window);

// Size of the primary screen.
QSize screenSize();
