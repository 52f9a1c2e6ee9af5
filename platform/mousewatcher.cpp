#include "mousewatcher.h"

#include "motionsource.h"
#include "platform.h"

#include <QGuiApplication>
#include <QMouseEvent>

#include <algorithm>

MouseWatcher::MouseWatcher(Mouse &mouse, QObject *parent)
    : QObject(parent)
    , m_mouse(mouse)
{
    m_frame.setSingleShot(true);
    m_frame.setTimerType(Qt::PreciseTimer);
    connect(&m_frame, &QTimer::timeout, this, &MouseWatcher::onFrameEnd);
}

MouseWatcher::~MouseWatcher()
{
    stop();
}

void MouseWatcher::start()
{
    if (!m_watching) {
        m_watching = true;
        m_frame.setInterval(frameMilliseconds());
        // A source per watch: while nobody watches, the window system sends
        // nothing at all.
        m_source = m_mouse.createMotionSource(this);
        if (m_source)
            connect(m_source, &MotionSource::motion, this, &MouseWatcher::onMotion);
        qApp->installEventFilter(this);
    }
    m_last = m_mouse.cursorPos();
    m_lastLag = -1;
    // Like any report, followed by a frame that ends in rested() when the
    // mouse keeps still.
    if (m_source)
        m_source->setPaused(true);
    m_frame.start();
    m_sinceReport.start();
    emit moved(m_last);
}

void MouseWatcher::stop()
{
    m_watching = false;
    m_frame.stop();
    delete m_source;
    if (qApp)
        qApp->removeEventFilter(this);
    m_seen.reset();
}

bool MouseWatcher::followNow()
{
    const QPoint mouse = m_mouse.cursorPos();
    if (mouse == m_last)
        return false;
    m_last = mouse;
    m_lastLag = -1;
    emit moved(mouse);
    return true;
}

bool MouseWatcher::eventFilter(QObject *watched, QEvent *event)
{
    // Each mouse event reaches the window first and then its widgets: the
    // window's copy is enough.
    if (!watched->isWindowType())
        return false;
    if (event->type() == QEvent::MouseMove) {
        if (!m_seen)
            m_seenSince = monotonicMilliseconds();
        m_seen = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        // The event carries the position, so it is answered at once when
        // half a frame has gone by since the last report: a hand moving over
        // our window then restarts the frame at every event, and the frame
        // ends, waking us, only when it rests. A faster mouse still moves
        // the pointer at most twice a frame.
        if (!m_frame.isActive() || m_sinceReport.hasExpired(m_frame.interval() / 2)) {
            // The raw motions of the same moves are answered too; they are
            // read only at the end of a frame, not at every event.
            if (m_source)
                m_source->forgetUntil(monotonicMilliseconds());
            reportAt(*m_seen, m_seenSince);
        }
    } else if (event->type() == QEvent::Leave) {
        // Outside our windows the last event's position goes stale.
        m_seen.reset();
    }
    return false;
}

void MouseWatcher::onMotion()
{
    // Only reached between frames: a report pauses the source until its
    // frame ends.
    const qint64 oldest = m_source->takeOldestMotion();
    if (oldest >= 0)
        report(oldest);
}

void MouseWatcher::onFrameEnd()
{
    if (!m_source) {
        followNow();
        m_frame.start();
        return;
    }
    // Motions that came during the frame are answered by one read now; a
    // quiet frame means the mouse rests, and the source wakes us again.
    const qint64 oldest = m_source->takeOldestMotion();
    if (m_seen)
        reportAt(*m_seen, oldest >= 0 ? std::min(oldest, m_seenSince) : m_seenSince);
    else if (oldest >= 0)
        report(oldest);
    else {
        m_source->setPaused(false);
        emit rested(m_last);
    }
}

void MouseWatcher::report(qint64 oldestMotion)
{
    const std::optional<QPoint> read = m_source ? m_source->readPosition() : std::nullopt;
    reportAt(read ? *read : m_mouse.cursorPos(), oldestMotion);
}

void MouseWatcher::reportAt(QPoint mouse, qint64 oldestMotion)
{
    // Until the frame ends motions only pile up: one move per frame.
    if (m_source)
        m_source->setPaused(true);
    m_frame.start();
    m_sinceReport.start();
    m_seen.reset();
    m_lastLag = monotonicMilliseconds() - oldestMotion;
    if (mouse != m_last) {
        m_last = mouse;
        emit moved(mouse);
    }
}
