/*
 * Shows one announcement's picture in a frameless window that stays in front, and cuts parts of it
 * away when areas are cleared. The constructor places the window at the screen rectangle's top
 * left corner and shows the picture. erase() compares the cleared rectangle with the anchor and
 * with the window, and either keeps a smaller copy of the picture or reports that nothing is left.
 */
#include "announcewindow.h"

#include "common/services.h"
#include "platform/platform.h"

#include <QPainter>

AnnounceWindow::AnnounceWindow(const Services &services, const QImage &picture, const QRect &screenRect, QPoint anchor)
    // Bypassing the window manager keeps openbox from framing, focusing or
    // placing the window, and lets clicks through it reach the window below.
    : AlphaWindow(services.painting, nullptr, Qt::Tool | Qt::X11BypassWindowManagerHint | Qt::WindowTransparentForInput
                               | Qt::WindowDoesNotAcceptFocus)
    , m_anchor(anchor)
{
    services.stacking.keepInFront(this);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    move(screenRect.topLeft());
    showPicture(picture);
}

bool AnnounceWindow::erase(const QRect &screenRect)
{
    if (screenRect.contains(m_anchor))
        return false;
    // The overlap is moved into window coordinates so that it can be cleared in the picture
    // itself.
    const QRect inside = screenRect.intersected(geometry()).translated(-pos());
    if (inside.isEmpty())
        return true;
    if (inside == rect())
        return false;
    QImage rest = picture().copy();
    QPainter painter(&rest);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillRect(inside, Qt::transparent);
    painter.end();
    // A cut that leaves no opaque pixel also returns false, so clearing just the glyphs' area
    // still ends the window.
    if (opaqueRegion(rest).isEmpty())
        return false;
    showPicture(rest);
    return true;
}
