#include "dj_frm.h"

#include "countdowntime.h"

#include "app/datafolder.h"
#include "app/myfunction.h"
#include "app/services.h"
#include "app/shared.h"
#include "app/sound.h"
#include "app/windowset.h"
#include "components/anyshape.h"
#include "platform/platform.h"
#include "pointer/jb_frm.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QLabel>
#include <QMouseEvent>
#include <QShowEvent>

namespace {

// The stored name of the alarm; the sound folder is searched without regard
// to case.
const QString kAlarmSound = QStringLiteral("风铃");

} // namespace

Tdj_Frm::Tdj_Frm(Services &services)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_services(services)
{
    setObjectName(QStringLiteral("dj_Frm"));
    setWindowTitle(QStringLiteral("倒计时"));
    // The clock comes up over a running presentation without taking the
    // keyboard away from it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(339, 206);

    const QPixmap leaf(QStringLiteral(":/countdown/leaf.png"));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(leaf);
    Image1->setGeometry(QRect(QPoint(0, 0), leaf.size()));
    Image1->installEventFilter(this);

    Label1 = new QLabel(QStringLiteral("00:00"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    QFont font;
    font.setFamilies({QStringLiteral("黑体"), QStringLiteral("SimHei"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("WenQuanYi Micro Hei")});
    font.setPixelSize(60);
    font.setBold(true);
    Label1->setFont(font);
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::WindowText, Qt::yellow);
    Label1->setPalette(palette);
    Label1->move(60, 32);
    Label1->adjustSize();
    Label1->installEventFilter(this);

    AnyShape1 = new TAnyShape(this);
    AnyShape1->setObjectName(QStringLiteral("AnyShape1"));
    AnyShape1->setImage(leaf.toImage());
    // Cut before the first showing too, so that the black never flashes up.
    AnyShape1->ShowImage();

    Timer1.setInterval(1000);
    Timer2.setInterval(10);
    Timer2.setTimerType(Qt::PreciseTimer);
    connect(&Timer1, &QTimer::timeout, this, &Tdj_Frm::Timer1Timer);
    connect(&Timer2, &QTimer::timeout, this, &Tdj_Frm::Timer2Timer);
}

void Tdj_Frm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void Tdj_Frm::FormShow()
{
    m_dropTop = 50;
    m_settleUntil = QDateTime::currentMSecsSinceEpoch() + 500;
    place(QPoint(screenSize().width() - 300, m_dropTop));
    Timer2.stop();
    Timer1.stop();
    // The launcher checks the caption before it shows the clock; a caption
    // that got here all the same starts nothing.
    const std::optional<int> seconds = countdownSeconds(tCount);
    if (!seconds)
        return;
    ttCount = *seconds;
    Timer1.start();
    m_services.platform.keepAbove(this, nullptr);
    m_services.platform.keepAbove(JB_Frm, this);
}

void Tdj_Frm::place(QPoint at)
{
    m_placedAt = at;
    move(at);
}

void Tdj_Frm::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // Some window managers now and then put a newly mapped frameless window
    // at a place of their own choosing; the clock goes back where it belongs.
    if (pos() != m_placedAt && QDateTime::currentMSecsSinceEpoch() < m_settleUntil && isVisible())
        move(m_placedAt);
}

void Tdj_Frm::closeEvent(QCloseEvent *event)
{
    FormClose();
    QWidget::closeEvent(event);
}

void Tdj_Frm::FormClose()
{
    Timer1.stop();
    Timer2.stop();
}

void Tdj_Frm::Timer1Timer()
{
    --ttCount;
    Label1->setText(countdownText(ttCount));
    Label1->adjustSize();
    // A total below one second (only a hand-made caption has one) falls at
    // once instead of counting on below zero for ever.
    if (ttCount <= 0) {
        m_dropTop = y();
        Timer2.start();
        Timer1.stop();
    }
}

void Tdj_Frm::Timer2Timer()
{
    if (const std::optional<int> next = nextDropTop(m_dropTop, screenSize().height())) {
        m_dropTop = *next;
        place(QPoint(x(), m_dropTop));
        return;
    }
    // The clock closes before the chime rather than after it: timers keep
    // running while the chime plays, and a window manager may hold a strip
    // of the leaf at the bottom edge. A missing or broken sound file is
    // skipped; the clock is closed all the same.
    close();
    const QString alarm = DataFolder::soundFile(kAlarmSound);
    if (!alarm.isEmpty())
        playAndWait(m_services.sound, alarm);
}

void Tdj_Frm::Image1DblClick()
{
    close();
}

void Tdj_Frm::Image1MouseDown(Qt::MouseButton button, QPoint at)
{
    if (button == Qt::RightButton)
        close();
    lastx = at.x();
    lasty = at.y();
}

void Tdj_Frm::Image1MouseMove(Qt::MouseButtons buttons, QPoint at)
{
    if (!m_services.platform.leftButtonDown() && !(buttons & Qt::LeftButton))
        return;
    const QPoint target = snapToEdges(pos() + at - QPoint(lastx, lasty));
    m_dropTop = target.y();
    place(target);
}

bool Tdj_Frm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != Image1 && watched != Label1)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        Image1DblClick();
        return true;
    case QEvent::MouseButtonPress:
        // The time text takes no press of its own: it neither drags nor closes.
        if (watched == Image1) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            Image1MouseDown(mouse->button(), mouse->position().toPoint());
        }
        return true;
    case QEvent::MouseMove:
        if (watched == Image1) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            Image1MouseMove(mouse->buttons(), mouse->position().toPoint());
        }
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}
