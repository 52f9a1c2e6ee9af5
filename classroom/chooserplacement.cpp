#include "chooserplacement.h"

QPoint chooserPosition(const QRect &frame, const QPoint &mouse, const QSize &screen)
{
    int left = frame.left() > 250 ? mouse.x() - 250 : mouse.x();
    int top = frame.top() > 80 ? mouse.y() - 80 : mouse.y();
    if (left + frame.width() > screen.width())
        left = screen.width() - frame.width();
    if (top + frame.height() > screen.height())
        top = screen.height() - frame.height();
    return {left, top};
}
