#include "pointerwindow.h"

#include "common/services.h"
#include "platform/platform.h"
#include "pointersettings.h"

#include <QShowEvent>

PointerWindow::PointerWindow(Services &services)
    : AlphaWindow(services.painting, nullptr, Qt::Tool | Qt::X11BypassWindowManagerHint | Qt::WindowTransparentForInput
                               | Qt::WindowDoesNotAcceptFocus)
    , m_mouseWatcher(services.mouse)
    , m_services(services)
{
    services.stacking.keepInFront(this, Stacking::Layer::Pointer);
    setObjectName(QStringLiteral("pointerWindow"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    move(0, 0);
    // Only the already drawn window moves; the picture is never redrawn.
    connect(&m_mouseWatcher, &MouseWatcher::moved, this, [this](QPoint mouse) {
        m_settleTimer.stop();
        m_services.stacking.moveWindow(this, mouse);
    });
    // A slow hand leaves a quiet frame between most motions: Qt hears of the
    // window's place only once the mouse has really stopped, or settling and
    // quieting again would cost more than the moves themselves.
    m_settleTimer.setSingleShot(true);
    m_settleTimer.setInterval(250);
    connect(&m_mouseWatcher, &MouseWatcher::rested, &m_settleTimer, qOverload<>(&QTimer::start));
    connect(&m_settleTimer, &QTimer::timeout, this, [this] {
        m_services.stacking.settleWindow(this, m_mouseWatcher.position());
    });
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
    m_mouseWatcher.start();
    m_services.stacking.keepAbove(this, nullptr);
}

void PointerWindow::setFollowingMouse(bool follow)
{
    if (follow)
        m_mouseWatcher.start();
    else
        m_mouseWatcher.stop();
}

void PointerWindow::setVisible(bool visible)
{
    // Before the window is unmapped: Qt must hear of the unmapping, and it
    // must know where the window stands when it is shown again.
    if (!visible && isVisible()) {
        m_settleTimer.stop();
        m_services.stacking.settleWindow(this, m_mouseWatcher.position());
    }
    AlphaWindow::setVisible(visible);
}

void PointerWindow::hideEvent(QHideEvent *event)
{
    AlphaWindow::hideEvent(event);
    if (!event->spontaneous())
        m_mouseWatcher.stop();
}

void PointerWindow::moveEvent(QMoveEvent *event)
{
    // The window bypasses the window manager, so nobody else places it: skip
    // AlphaWindow's undoing of a window manager's placement, which would
    // fight the following during the first half second.
    QWidget::moveEvent(event);
}
