#include "windowdragger.h"

#include "placement.h"
#include "platform/platform.h"

#include <QWidget>

std::optional<QPoint> WindowDragger::moveTo(const QWidget *window, QPoint at, Qt::MouseButtons buttons) const
{
    // The physical button is asked too: some window managers deliver moves
    // without the button state while a frameless window is dragged.
    if (!m_mouse.leftButtonDown() && !(buttons & Qt::LeftButton))
        return std::nullopt;
    // The edges are those of the screen the mouse is on, so a window dragged
    // across to the next screen sticks to that screen's edges there.
    return snapToEdges(window->pos() + at - m_grip, screenAreaAt(m_mouse.cursorPos()).topLeft());
}

QPoint snapToEdges(const QPoint &target, const QPoint &screenCorner)
{
    const QPoint local = target - screenCorner;
    return screenCorner + QPoint(local.x() < 20 ? 0 : local.x(), local.y() < 20 ? 0 : local.y());
}
