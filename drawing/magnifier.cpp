#include "magnifier.h"

#include "common/placement.h"
#include "common/services.h"
#include "components/picturebutton.h"
#include "drawingoverlay.h"
#include "drawingrules.h"
#include "drawingtoolbar.h"
#include "platform/platform.h"
#include "toolcursor.h"

#include <QPainter>
#include <QShowEvent>

Magnifier::Magnifier(Services &services)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool
                           | Qt::X11BypassWindowManagerHint)
    , m_mouseWatcher(services.mouse)
    , m_services(services)
{
    services.stacking.keepInFront(this);
    setObjectName(QStringLiteral("magnifier"));
    setWindowTitle(QStringLiteral("放大镜"));
    setFixedSize(magnifierSize);
    // Each tick paints the whole window from the snapshot.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    move(centredIn(size(), screenAreaUnderMouse(m_services.mouse)));
    connect(&m_mouseWatcher, &MouseWatcher::moved, this, &Magnifier::showAreaAround);
}

void Magnifier::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        onShown();
}

void Magnifier::onShown()
{
    m_factor = 2;
    setCursor(loadToolCursor(QStringLiteral("fangda")));
    // An open overlay set to the slot now shows the magnifying glass too,
    // until a tool is chosen again.
    if (m_overlay)
        m_overlay->toolSlotChanged();
    // The first picture must already be the area under the mouse: starting
    // reports the mouse at once.
    m_mouseWatcher.start();
    raise();
}

void Magnifier::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        m_mouseWatcher.stop();
}

void Magnifier::setScreen(const QImage &image, QPoint origin)
{
    m_screenImage = image;
    m_screenOrigin = origin;
}

void Magnifier::setFollowingMouse(bool follow)
{
    if (follow)
        m_mouseWatcher.start();
    else
        m_mouseWatcher.stop();
}

void Magnifier::followMouse()
{
    showAreaAround(m_services.mouse.cursorPos());
}

void Magnifier::showAreaAround(QPoint mouse)
{
    if (mouse == m_mouse && pos() == magnifierWindowPos(mouse, size()))
        return;
    m_mouse = mouse;
    move(magnifierWindowPos(mouse, size()));
    // Painted at once, not at the next idle moment, so it keeps up with the
    // mouse.
    repaint();
}

void Magnifier::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect source = magnifierSource(m_mouse - m_screenOrigin, size(), m_factor);
    if (m_screenImage.isNull()) {
        painter.fillRect(rect(), Qt::gray);
        return;
    }
    // The source in the snapshot's own pixels: on a dense screen each of the
    // screen's pixels becomes a block of 2 x 2 of them.
    const qreal ratio = m_screenImage.devicePixelRatio();
    const QRectF pixels(source.x() * ratio, source.y() * ratio, source.width() * ratio, source.height() * ratio);
    painter.drawImage(QRectF(QPoint(0, 0), magnifierSize), m_screenImage, pixels);
}

void Magnifier::mousePressEvent(QMouseEvent *)
{
    m_screenImage = QImage();
    m_mouseWatcher.stop();
    close();
    if (m_toolbar)
        m_toolbar->magnifierClosed();
    if (m_overlay)
        m_overlay->takeKeyboard();
}
