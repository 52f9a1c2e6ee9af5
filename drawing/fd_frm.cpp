#include "fd_frm.h"

#include "app/services.h"
#include "app/windowset.h"
#include "components/picbutton.h"
#include "draw_frm.h"
#include "drawingrules.h"
#include "ht_frm.h"
#include "platform/platform.h"
#include "toolcursor.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>

Tfd_frm::Tfd_frm(Services &services)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool
                           | Qt::X11BypassWindowManagerHint)
    , m_services(services)
{
    setObjectName(QStringLiteral("fd_frm"));
    setWindowTitle(QStringLiteral("放大镜"));
    setFixedSize(magnifierSize);
    // Each tick paints the whole window from the snapshot.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    Timer1.setInterval(10);
    Timer1.setTimerType(Qt::PreciseTimer);
    connect(&Timer1, &QTimer::timeout, this, &Tfd_frm::Timer1Timer);
}

void Tfd_frm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void Tfd_frm::FormShow()
{
    m_factor = 2;
    setCursor(loadToolCursor(QStringLiteral("fangda")));
    // An open overlay set to the slot now shows the magnifying glass too,
    // until a tool is chosen again.
    if (Draw_Frm)
        Draw_Frm->toolSlotChanged();
    // The first picture must already be the area under the mouse.
    Timer1Timer();
    Timer1.start();
    raise();
}

void Tfd_frm::Timer1Timer()
{
    const QPoint mouse = m_services.platform.cursorPos();
    if (mouse == m_mouse && pos() == magnifierWindowPos(mouse, size()))
        return;
    m_mouse = mouse;
    move(magnifierWindowPos(mouse, size()));
    // Painted at once, not at the next idle moment, so it keeps up with the
    // mouse.
    repaint();
}

void Tfd_frm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect source = magnifierSource(m_mouse, size(), m_factor);
    if (ScreenImg.isNull()) {
        painter.fillRect(rect(), Qt::gray);
        return;
    }
    painter.drawImage(QRect(QPoint(0, 0), magnifierSize), ScreenImg, source);
}

void Tfd_frm::mousePressEvent(QMouseEvent *)
{
    ScreenImg = QImage();
    Timer1.stop();
    close();
    if (ht_frm) {
        ht_frm->fd_pbtn->setSelected(false);
        ht_frm->show();
    }
}
