#include "windowdragger.h"

#include "platform/platform.h"

#include <QWidget>

std::optional<QPoint> WindowDragger::moveTo(const QWidget *window, QPoint at, Qt::MouseButtons buttons) const
{
    // The physical button is asked too: some window managers deliver moves
    // without the button state while a frameless window is dragged.
    if (!m_platform.leftButtonDown() && !(buttons & Qt::LeftButton))
        return std::nullopt;
    return snapToEdges(window->pos() + at - m_grip);
}

QPoint snapToEdges(const QPoint &target)
{
    return {target.x() < 20 ? 0 : target.x(), target.y() < 20 ? 0 : target.y()};
}
