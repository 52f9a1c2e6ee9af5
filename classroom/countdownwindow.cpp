#include "countdownwindow.h"

#include "countdowntime.h"

#include "common/datafolder.h"
#include "common/placement.h"
#include "common/services.h"
#include "common/sound.h"
#include "common/windowdragger.h"
#include "components/pictureshape.h"
#include "platform/platform.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QShowEvent>

namespace {

// The stored name of the alarm; the sound folder is searched without regard
// to case.
const QString kAlarmSound = QStringLiteral("风铃");

} // namespace

CountdownWindow::CountdownWindow(Services &services)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_services(services)
    , m_clock([this] { return dropOneStep(); })
    , m_dragger(services.mouse)
{
    services.stacking.keepInFront(this);
    setObjectName(QStringLiteral("countdown"));
    setWindowTitle(QStringLiteral("倒计时"));
    // The clock comes up over a running presentation without taking the
    // keyboard away from it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(339, 206);

    const QPixmap leafPicture(QStringLiteral(":/countdown/leaf.png"));
    m_leaf = new QLabel(this);
    m_leaf->setObjectName(QStringLiteral("leaf"));
    m_leaf->setPixmap(leafPicture);
    m_leaf->setGeometry(QRect(QPoint(0, 0), leafPicture.size()));
    m_leaf->installEventFilter(this);

    m_timeLabel = new QLabel(QStringLiteral("00:00"), this);
    m_timeLabel->setObjectName(QStringLiteral("timeLabel"));
    m_timeLabel->setTextFormat(Qt::PlainText);
    QFont font;
    font.setFamilies({QStringLiteral("黑体"), QStringLiteral("SimHei"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("WenQuanYi Micro Hei")});
    font.setPixelSize(60);
    font.setBold(true);
    m_timeLabel->setFont(font);
    QPalette palette = m_timeLabel->palette();
    palette.setColor(QPalette::WindowText, Qt::yellow);
    m_timeLabel->setPalette(palette);
    m_timeLabel->move(60, 32);
    m_timeLabel->installEventFilter(this);

    m_shape = new PictureShape(this);
    m_shape->setObjectName(QStringLiteral("shape"));
    m_shape->setImage(leafPicture.toImage());
    // Cut before the first showing too, so that the black never flashes up.
    m_shape->apply();

    connect(&m_clock, &CountdownClock::ticked, this, &CountdownWindow::showTime);
    connect(&m_clock, &CountdownClock::ranOut, this, &CountdownWindow::startFall);
    connect(&m_clock, &CountdownClock::alarmDue, this, &CountdownWindow::ringAlarm);
}

void CountdownWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        onShown();
}

void CountdownWindow::onShown()
{
    // Measured here, not at start: the big bold face is read only when the
    // clock is first needed.
    m_timeLabel->adjustSize();
    const QRect screen = screenAreaUnderMouse(m_services.mouse);
    m_dropTop = screen.top() + 50;
    m_placement.placed(pos(), true);
    place(QPoint(screen.left() + screen.width() - 300, m_dropTop));
    // Shown without a time (never by the program), it counts nothing.
    if (!m_duration) {
        m_clock.stop();
        return;
    }
    m_clock.start(int(m_duration->count()));
    m_services.stacking.keepAbove(this, nullptr);
    keepPointerAbove(m_services, this);
}

void CountdownWindow::place(QPoint at)
{
    m_placement.placed(at);
    move(at);
}

void CountdownWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // Some window managers now and then put a newly mapped frameless window
    // at a place of their own choosing; the clock goes back where it belongs.
    if (!isVisible())
        return;
    if (const auto back = m_placement.correction(pos()))
        move(*back);
}

void CountdownWindow::closeEvent(QCloseEvent *event)
{
    onClosed();
    QWidget::closeEvent(event);
}

void CountdownWindow::onClosed()
{
    m_clock.stop();
}

void CountdownWindow::showTime(const QString &text)
{
    m_timeLabel->setText(text);
    m_timeLabel->adjustSize();
}

void CountdownWindow::startFall()
{
    m_dropTop = y();
    m_dropArea = screenAreaOf(this);
}

bool CountdownWindow::dropOneStep()
{
    // A screen taken away during the fall hands the leaf on to the screen
    // it was brought back onto.
    if (screenAreaOf(m_dropArea) != m_dropArea) {
        m_dropArea = screenAreaOf(this);
        m_dropTop = y();
    }
    const int top = m_dropArea.top();
    if (const std::optional<int> next = nextDropTop(m_dropTop - top, m_dropArea.height())) {
        m_dropTop = *next + top;
        place(QPoint(x(), m_dropTop));
        return true;
    }
    return false;
}

void CountdownWindow::ringAlarm()
{
    // The clock closes before the chime rather than after it: timers keep
    // running while the chime plays, and a window manager may hold a strip
    // of the leaf at the bottom edge. A missing or broken sound file is
    // skipped; the clock is closed all the same.
    close();
    const QString alarm = DataFolder::soundFile(kAlarmSound);
    if (!alarm.isEmpty())
        playAndWait(m_services.sound, alarm);
}

void CountdownWindow::leafDoubleClicked()
{
    close();
}

void CountdownWindow::leafPressed(Qt::MouseButton button, QPoint at)
{
    if (button == Qt::RightButton)
        close();
    m_dragger.press(at);
}

void CountdownWindow::leafMoved(Qt::MouseButtons buttons, QPoint at)
{
    const auto target = m_dragger.moveTo(this, at, buttons);
    if (!target)
        return;
    m_dropTop = target->y();
    place(*target);
}

bool CountdownWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_leaf && watched != m_timeLabel)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        leafDoubleClicked();
        return true;
    case QEvent::MouseButtonPress:
        // The time text takes no press of its own: it neither drags nor closes.
        if (watched == m_leaf) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            leafPressed(mouse->button(), mouse->position().toPoint());
        }
        return true;
    case QEvent::MouseMove:
        if (watched == m_leaf) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            leafMoved(mouse->buttons(), mouse->position().toPoint());
        }
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void CountdownWindow::start(std::chrono::seconds duration)
{
    m_duration = duration;
    // Hidden first, so that showing it again restarts a running clock.
    if (isVisible())
        hide();
    show();
    m_shape->apply();
}
