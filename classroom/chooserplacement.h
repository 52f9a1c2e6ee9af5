#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the emoticon chooser opens, from where it stood before (`frame`, its
// outer rectangle), the mouse and the screen the mouse is on. A chooser still
// at that screen's top left corner opens with its corner at the mouse; one that was moved
// away from it opens 250 px to the left of and 80 px above the mouse. It is
// pulled back from the right and bottom edges, but never from the left or
// top ones.
QPoint chooserPosition(const QRect &frame, const QPoint &mouse, const QRect &screen);
// The same on a screen whose top left corner is (0, 0).
QPoint chooserPosition(const QRect &frame, const QPoint &mouse, const QSize &screen);
