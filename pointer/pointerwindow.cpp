#include "pointerwindow.h"

#include "common/services.h"
#include "platform/platform.h"
#include "pointersettings.h"

#include <QShowEvent>

PointerWindow::PointerWindow(Services &services)
    : AlphaWindow(nullptr, Qt::Tool | Qt::X11BypassWindowManagerHint | Qt::WindowTransparentForInput
                               | Qt::WindowDoesNotAcceptFocus)
    , m_services(services)
{
    services.platform.keepInFront(this, Platform::Layer::Pointer);
    setObjectName(QStringLiteral("pointerWindow"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    move(0, 0);
    followTimer.setInterval(10);
    followTimer.setTimerType(Qt::PreciseTimer);
    connect(&followTimer, &QTimer::timeout, this, &PointerWindow::followMouse);
}

const QImage &PointerWindow::picture(PointerPicture picture)
{
    // Pictures are loaded at their first show, not at start.
    auto found = m_pictures.find(picture);
    if (found == m_pictures.end())
        found = m_pictures.insert(picture, pointerPicture(picture));
    return *found;
}

void PointerWindow::showEvent(QShowEvent *event)
{
    AlphaWindow::showEvent(event);
    if (!event->spontaneous())
        onShown();
}

void PointerWindow::onShown()
{
    // Every command chooses the picture before it shows the window.
    if (m_services.pointer)
        m_shown = m_services.pointer->picture;
    showAlphaPicture(this, picture(m_shown));
    m_lastMouse = m_services.platform.cursorPos();
    move(m_lastMouse);
    followTimer.start();
    m_services.platform.keepAbove(this, nullptr);
}

void PointerWindow::hideEvent(QHideEvent *event)
{
    AlphaWindow::hideEvent(event);
    if (!event->spontaneous())
        followTimer.stop();
}

bool PointerWindow::followMouse()
{
    // Moving an unchanged window would still cost a round trip to the X
    // server; the picture itself is never redrawn while following.
    const QPoint mouse = m_services.platform.cursorPos();
    if (mouse == m_lastMouse)
        return false;
    m_lastMouse = mouse;
    move(mouse);
    return true;
}

void PointerWindow::moveEvent(QMoveEvent *event)
{
    // The window bypasses the window manager, so nobody else places it: skip
    // AlphaWindow's undoing of a window manager's placement, which would
    // fight the following during the first half second.
    QWidget::moveEvent(event);
}
