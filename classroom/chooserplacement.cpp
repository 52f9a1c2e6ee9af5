/*
 * Works out where the chooser opens from its old frame, the mouse and the screen's rectangle.
 */
#include "chooserplacement.h"

QPoint chooserPosition(const QRect &frame, const QPoint &mouse, const QRect &screen)
{
    const QPoint fromCorner = frame.topLeft() - screen.topLeft();
    // Each axis is judged on its own: a frame 300 px right of the screen's left edge but only 60
    // px down opens 250 px left of the mouse and level with it.
    int left = fromCorner.x() > 250 ? mouse.x() - 250 : mouse.x();
    int top = fromCorner.y() > 80 ? mouse.y() - 80 : mouse.y();
    if (left + frame.width() > screen.left() + screen.width())
        left = screen.left() + screen.width() - frame.width();
    // Example: frame 200x150 that is 300 px right and 100 px down on a 1920x1080 screen at (0, 0),
    // mouse at (1900, 1050): top becomes 970, then is pulled up to 930.
    if (top + frame.height() > screen.top() + screen.height())
        top = screen.top() + screen.height() - frame.height();
    return {left, top};
}

QPoint chooserPosition(const QRect &frame, const QPoint &mouse, const QSize &screen)
{
    return chooserPosition(frame, mouse, QRect(QPoint(0, 0), screen));
}
