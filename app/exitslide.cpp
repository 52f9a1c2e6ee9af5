/*
 * Shows a goodbye animation that slides left off the screen under the mouse, then quits the
 * application. The frames are loaded on the first show. While the window is shown, two timers run:
 * a single-shot frame timer that re-arms itself with each frame's delay, and a 10 ms slide timer
 * that moves the window two pixels per step. Steps are counted against a clock so that late ticks
 * catch up. Once the window has fully left its screen, finished is emitted, and that is connected
 * to QApplication::quit.
 */
#include "exitslide.h"

#include "common/placement.h"
#include "common/services.h"

#include "platform/platform.h"

#include <QApplication>
#include <QImageReader>
#include <QHideEvent>
#include <QShowEvent>

std::optional<int> exitSlideStep(int left, int width)
{
    // The slide is done once the right edge is at or left of zero: a window 200 wide is done when
    // left reaches -200.
    if (left + width <= 0)
        return std::nullopt;
    return left - 2;
}

qint64 exitSlideStepsDue(qint64 elapsedMs, qint64 taken)
{
    // Steps due are the elapsed time in 10 ms units minus the steps already taken, but at least
    // one. For example, 55 ms elapsed with 3 steps taken gives 2.
    return qMax<qint64>(1, elapsedMs / 10 - taken);
}

std::optional<int> exitSlideTick(int left, int width, qint64 steps)
{
    for (qint64 i = 0; i < steps; ++i) {
        const std::optional<int> next = exitSlideStep(left, width);
        if (!next)
            return std::nullopt;
        left = *next;
    }
    return left;
}

ExitSlide::ExitSlide(Services &services)
    : AlphaWindow(services.painting, nullptr, Qt::Tool)
    , m_services(services)
{
    setObjectName(QStringLiteral("exitSlide"));
    // The goodbye slides over whatever is on the screen, a slideshow too.
    services.stacking.keepInFront(this);
    m_slideTimer.setInterval(10);
    m_slideTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_slideTimer, &QTimer::timeout, this, &ExitSlide::slideTick);
    m_frameTimer.setSingleShot(true);
    connect(&m_frameTimer, &QTimer::timeout, this, &ExitSlide::nextFrame);
    connect(this, &ExitSlide::finished, qApp, &QApplication::quit);
}

void ExitSlide::loadAnimation()
{
    QImageReader reader(QStringLiteral(":/quit/quit.gif"));
    QImage frame;
    while (reader.read(&frame)) {
        m_frames << frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Delays below 20 ms, including zero or a negative value, are raised to 20.
        m_delays << qMax(20, reader.nextImageDelay());
    }
    // When no frame can be read, one transparent 200 by 200 frame is used, so the window still has
    // a size to slide with and still quits.
    if (m_frames.isEmpty()) {
        QImage blank(200, 200, QImage::Format_ARGB32_Premultiplied);
        blank.fill(Qt::transparent);
        m_frames << blank;
        m_delays << 1000;
    }
}

void ExitSlide::showEvent(QShowEvent *event)
{
    if (m_frames.isEmpty()) {
        loadAnimation();
        showAlphaPicture(this, m_frames.first());
    }
    AlphaWindow::showEvent(event);
    // A spontaneous show, such as un-minimising, does not restart the slide.
    if (!event->spontaneous())
        onShown();
}

void ExitSlide::onShown()
{
    m_screen = screenAreaUnderMouse(m_services.mouse);
    move(centredIn(size(), m_screen));
    m_frame = 0;
    showAlphaPicture(this, m_frames.first());
    m_frameTimer.start(m_delays.first());
    m_services.stacking.keepAbove(this, nullptr);
    m_steps = 0;
    m_slideClock.start();
    m_slideTimer.start();
}

void ExitSlide::hideEvent(QHideEvent *event)
{
    AlphaWindow::hideEvent(event);
    if (!event->spontaneous()) {
        m_slideTimer.stop();
        m_frameTimer.stop();
    }
}

void ExitSlide::nextFrame()
{
    m_frame = (m_frame + 1) % m_frames.size();
    showAlphaPicture(this, m_frames.at(m_frame));
    m_frameTimer.start(m_delays.at(m_frame));
}

void ExitSlide::slideTick()
{
    const qint64 due = exitSlideStepsDue(m_slideClock.elapsed(), m_steps);
    // It leaves its own screen, not the desktop: measured from that
    // screen's left edge it never crosses a screen beside it.
    const std::optional<int> left = exitSlideTick(x() - m_screen.left(), width(), due);
    if (!left) {
        m_slideTimer.stop();
        m_frameTimer.stop();
        emit finished();
        return;
    }
    // Steps are added only while the window is still on its screen.
    m_steps += due;
    move(*left + m_screen.left(), y());
}
