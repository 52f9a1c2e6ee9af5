#include "bqshow_frm.h"

#include "glide.h"

#include "app/main_frm.h"
#include "app/myfunction.h"
#include "app/services.h"
#include "app/shared.h"
#include "app/windowset.h"
#include "platform/platform.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>
#include <QShowEvent>

Tbqshow_Frm::Tbqshow_Frm(Services &services)
    : AlphaWindow(nullptr, Qt::Tool | Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus)
    , m_services(services)
{
    setObjectName(QStringLiteral("bqshow_Frm"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Until a still picture sizes it, an animated one sits in a window of
    // this size.
    setFixedSize(385, 349);
    Timer1.setInterval(10);
    Timer1.setTimerType(Qt::PreciseTimer);
    connect(&Timer1, &QTimer::timeout, this, &Tbqshow_Frm::Timer1Timer);
    connect(&m_gif, &GifPlayer::frameChanged, this, &Tbqshow_Frm::showGifFrame);
}

void Tbqshow_Frm::assignPicture(const QString &path)
{
    if (path == m_path)
        return;
    m_path = path;
    m_still = QImage();
    m_gifRegions.clear();
    if (path.endsWith(QLatin1String(".gif"))) {
        m_gif.load(path);
        for (int i = 0; i < m_gif.frameCount(); ++i)
            m_gifRegions << AlphaWindow::opaqueRegion(m_gif.frame(i));
    } else {
        m_gif.clear();
        m_still = QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
}

void Tbqshow_Frm::showEvent(QShowEvent *event)
{
    AlphaWindow::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void Tbqshow_Frm::FormShow()
{
    c = QRandomGenerator::global()->bounded(3);
    m_animating = isgif && m_gif.frameCount() > 0;
    if (m_animating) {
        // The window keeps its size; the picture sits at its top left.
        m_gif.stop();
        m_gif.rewind();
        showGifFrame(0);
        m_gif.start();
    } else if (!m_still.isNull()) {
        YXForm_FromGraphic(this, m_still);
    }
    m_services.platform.keepAbove(this, nullptr);
    Timer1.start();
    centreOnWorkArea();
}

void Tbqshow_Frm::centreOnWorkArea()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), screenSize());
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}

void Tbqshow_Frm::showGifFrame(int frame)
{
    // Only the picture's own pixels belong to the window, so the desktop
    // shows (and takes the clicks) everywhere else, with or without a
    // compositing manager.
    setMask(m_gifRegions.at(frame) & rect());
    update();
}

void Tbqshow_Frm::paintEvent(QPaintEvent *event)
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

void Tbqshow_Frm::hideEvent(QHideEvent *event)
{
    AlphaWindow::hideEvent(event);
    if (!event->spontaneous())
        m_gif.stop();
}

void Tbqshow_Frm::moveEvent(QMoveEvent *event)
{
    // No window manager places this window, and undoing a placement during
    // the first half second would fight the glide.
    QWidget::moveEvent(event);
}

bool Tbqshow_Frm::Timer1Timer()
{
    const std::optional<QPoint> next = glideStep(c, QRect(pos(), size()), screenSize().width());
    if (!next) {
        close();
        Main_Frm->show();
        Timer1.stop();
        return false;
    }
    // Only the window moves; the picture is not drawn again.
    move(*next);
    return true;
}
