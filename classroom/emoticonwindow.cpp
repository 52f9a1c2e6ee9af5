#include "emoticonwindow.h"

#include "common/placement.h"
#include "common/services.h"
#include "platform/platform.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>

EmoticonWindow::EmoticonWindow(Services &services)
    : AlphaWindow(services.painting, nullptr, Qt::Tool | Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus)
    , m_services(services)
{
    services.stacking.keepInFront(this);
    setObjectName(QStringLiteral("emoticonWindow"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Until a still picture sizes it, an animated one sits in a window of
    // this size.
    setFixedSize(385, 349);
    connect(&m_glide, &Glide::finished, this, &EmoticonWindow::glideEnded);
    connect(&m_gif, &GifPlayer::frameChanged, this, &EmoticonWindow::showGifFrame);
}

void EmoticonWindow::assignPicture(const QString &path, bool animated)
{
    m_animated = animated;
    if (path == m_path)
        return;
    m_path = path;
    m_still = QImage();
    m_gifRegions.clear();
    if (animated) {
        m_gif.load(path);
        for (int i = 0; i < m_gif.frameCount(); ++i)
            m_gifRegions << AlphaWindow::opaqueRegion(m_gif.frame(i));
    } else {
        m_gif.clear();
        m_still = QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
}

void EmoticonWindow::showEvent(QShowEvent *event)
{
    AlphaWindow::showEvent(event);
    if (!event->spontaneous())
        onShown();
}

void EmoticonWindow::onShown()
{
    m_animating = m_animated && m_gif.frameCount() > 0;
    if (m_animating) {
        // The window keeps its size; the picture sits at its top left.
        m_gif.stop();
        m_gif.rewind();
        showGifFrame(0);
        m_gif.start();
    } else if (!m_still.isNull()) {
        showAlphaPicture(this, m_still);
    }
    m_services.stacking.keepAbove(this, nullptr);
    centreOnWorkArea();
    m_glide.start(m_screen);
}

void EmoticonWindow::centreOnWorkArea()
{
    QScreen *screen = screenUnderMouse(m_services.mouse);
    m_screen = screen ? screen->geometry() : screenAreaUnderMouse(m_services.mouse);
    move(centredIn(size(), screen ? screen->availableGeometry() : m_screen));
}

void EmoticonWindow::showGifFrame(int frame)
{
    // Only the picture's own pixels belong to the window, so the desktop
    // shows (and takes the clicks) everywhere else, with or without a
    // compositing manager.
    setMask(m_gifRegions.at(frame) & rect());
    update();
}

void EmoticonWindow::paintEvent(QPaintEvent *event)
{
    if (!m_animating) {
        AlphaWindow::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(0, 0, m_gif.currentFrame());
}

void EmoticonWindow::hideEvent(QHideEvent *event)
{
    AlphaWindow::hideEvent(event);
    if (!event->spontaneous())
        m_gif.stop();
}

void EmoticonWindow::moveEvent(QMoveEvent *event)
{
    // No window manager places this window, and undoing a placement during
    // the first half second would fight the glide.
    QWidget::moveEvent(event);
}

void EmoticonWindow::glideEnded()
{
    close();
    emit finished();
}
