/*
 * Places windows beside the mouse and finds the screen area a point or frame belongs to. A point
 * off every screen falls back to the primary screen, and with no screen at all to a fixed 1024×768
 * area.
 */
#include "placement.h"

#include "platform/platform.h"

#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <QWidget>

#include <limits>

namespace {

// Without any screen (a display being reconfigured) windows still need an
// area to be placed in.
const QRect kNoScreenArea(0, 0, 1024, 768);

int distanceBetween(const QRect &a, const QRect &b)
{
    const int dx = qMax(0, qMax(a.left() - b.right(), b.left() - a.right()));
    const int dy = qMax(0, qMax(a.top() - b.bottom(), b.top() - a.bottom()));
    return dx + dy;
}

QScreen *screenAtOrPrimary(QPoint point)
{
    if (QScreen *screen = QGuiApplication::screenAt(point))
        return screen;
    return QGuiApplication::primaryScreen();
}

} // namespace

// A window whose left edge is farther from the screen's left than its own width goes left of the
// mouse; otherwise it starts at the mouse. Vertically it goes 80 pixels above the mouse, or starts
// at it. Only the right and bottom edges are clamped. For example, a 200×100 window at (500,300)
// on a 1920×1080 screen, with the mouse at (1000,600), goes to (800,520).
QPoint nearMousePosition(const QRect &windowRect, const QPoint &mouse, const QRect &screen)
{
    const QPoint fromCorner = windowRect.topLeft() - screen.topLeft();
    int left = fromCorner.x() > windowRect.width() ? mouse.x() - windowRect.width() : mouse.x();
    int top = fromCorner.y() > windowRect.height() ? mouse.y() - 80 : mouse.y();
    if (left + windowRect.width() > screen.left() + screen.width())
        left = screen.left() + screen.width() - windowRect.width();
    if (top + windowRect.height() > screen.top() + screen.height())
        top = screen.top() + screen.height() - windowRect.height();
    return {left, top};
}

QPoint nearMousePosition(const QRect &windowRect, const QPoint &mouse, const QSize &screen)
{
    // Treats the screen as starting at the origin.
    return nearMousePosition(windowRect, mouse, QRect(QPoint(0, 0), screen));
}

void placeNearMouse(QWidget *form, Mouse &mouse)
{
    const QRect rect(form->pos(), form->frameGeometry().size());
    const QPoint at = mouse.cursorPos();
    form->move(nearMousePosition(rect, at, screenAreaAt(at)));
}

QScreen *screenUnderMouse(Mouse &mouse)
{
    return screenAtOrPrimary(mouse.cursorPos());
}

QRect screenAreaUnderMouse(Mouse &mouse)
{
    return screenAreaAt(mouse.cursorPos());
}

QSize screenSize(Mouse &mouse)
{
    return screenAreaUnderMouse(mouse).size();
}

QRect screenAreaAt(QPoint point)
{
    QScreen *screen = screenAtOrPrimary(point);
    return screen ? screen->geometry() : kNoScreenArea;
}

QRect screenAreaOf(const QRect &frame)
{
    QRect best;
    qint64 bestShared = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect area = screen->geometry();
        const QRect shared = area.intersected(frame);
        const qint64 sharedPixels = qint64(shared.width()) * shared.height();
        const int distance = distanceBetween(area, frame);
        // More shared pixels wins. Distance decides only while no screen overlaps the frame.
        if (sharedPixels > bestShared || (bestShared == 0 && distance < bestDistance)) {
            best = area;
            bestShared = sharedPixels;
            bestDistance = distance;
        }
    }
    return best.isNull() ? kNoScreenArea : best;
}

QRect screenAreaOf(const QWidget *window)
{
    return screenAreaOf(window->frameGeometry());
}

bool isOnScreens(const QRect &frame)
{
    QRegion screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens += screen->geometry();
    // True only when the screens' union covers every pixel, so a frame across a gap between
    // screens is off screen.
    return (QRegion(frame) - screens).isEmpty();
}

QPoint keptInside(const QRect &frame, const QRect &area)
{
    // Frame width 300 at left 1800 in 0..1919 moves to 1620. A frame larger than the area is
    // aligned to its top left.
    return {qMax(area.left(), qMin(frame.left(), area.right() + 1 - frame.width())),
            qMax(area.top(), qMin(frame.top(), area.bottom() + 1 - frame.height()))};
}

QPoint centredIn(const QSize &window, const QRect &area)
{
    // A window larger than the area gets a negative offset and overhangs both sides.
    return area.topLeft() + QPoint((area.width() - window.width()) / 2, (area.height() - window.height()) / 2);
}
