#include "repaintpacer.h"

#include "platform/motionsource.h"

RepaintPacer::RepaintPacer(Repaint repaint, QObject *parent)
    : QObject(parent)
    , m_repaint(std::move(repaint))
{
    m_late.setSingleShot(true);
    m_late.setTimerType(Qt::PreciseTimer);
    connect(&m_late, &QTimer::timeout, this, [this] { paintNow(); });
}

void RepaintPacer::paintSoon(const QRegion &area)
{
    m_waiting += area;
    const int frame = frameMilliseconds();
    // Three quarters of a frame: a mouse reporting every 8 ms still gets a
    // repaint at every second report, more often than the screen shows.
    if (!m_sinceRepaint.isValid() || m_sinceRepaint.hasExpired(frame * 3 / 4))
        paintNow();
    else if (!m_late.isActive())
        m_late.start(frame);
}

void RepaintPacer::paintNow(const QRegion &area)
{
    m_late.stop();
    const QRegion changed = m_waiting + area;
    m_waiting = {};
    if (changed.isEmpty())
        return;
    m_sinceRepaint.start();
    m_repaint(changed);
}
