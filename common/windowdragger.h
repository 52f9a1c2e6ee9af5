#pragma once

#include <QPoint>

#include <optional>

class Mouse;
class QWidget;

// Lets the teacher drag a frameless window by its background: a press
// remembers where the window was gripped, and each move while the left
// button is down puts the grip under the mouse again. A window that comes
// within 20 pixels of the left or top edge of the screen the mouse is on
// sticks to it.
class WindowDragger
{
public:
    explicit WindowDragger(Mouse &mouse) : m_mouse(mouse) {}

    // `at` is in the window's own coordinates.
    void press(QPoint at) { m_grip = at; }
    // Where the window goes for a mouse move to `at`; nothing while the left
    // button is up (a move event may come late, after the release).
    std::optional<QPoint> moveTo(const QWidget *window, QPoint at, Qt::MouseButtons buttons) const;

private:
    Mouse &m_mouse;
    QPoint m_grip;
};

// A dragged window's top left corner `target`, stuck to the left and top
// edges of the screen whose top left corner is `screenCorner` when it comes
// within 20 pixels of them (or beyond).
QPoint snapToEdges(const QPoint &target, const QPoint &screenCorner = QPoint(0, 0));
