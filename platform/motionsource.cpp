/*
 * Keeps only the earliest motion time not yet taken, dropping motions at or before the forgotten
 * mark. Pausing stops listening and silences the signal until unpaused.
 */
#include "motionsource.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <chrono>
#include <utility>

qint64 monotonicMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int frameMilliseconds()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double rate = screen && screen->refreshRate() > 1 ? screen->refreshRate() : 60.0;
    // Rates at or below 1 Hz count as 60, giving 16 ms; 144 Hz gives 6 ms.
    return std::clamp(int(1000.0 / rate), 4, 33);
}

void MotionSource::setPaused(bool paused)
{
    m_paused = paused;
    listen(!paused);
    if (!paused && hasKept())
        emit motion();
}

qint64 MotionSource::takeOldestMotion()
{
    readArrived();
    return std::exchange(m_oldest, -1);
}

void MotionSource::report(qint64 time)
{
    keep(time >= 0 ? time : monotonicMilliseconds());
    if (!m_paused)
        emit motion();
}

void MotionSource::forgetUntil(qint64 time)
{
    // The mark only grows, so an earlier time cannot revive forgotten motions.
    m_forgottenUntil = std::max(m_forgottenUntil, time);
    if (m_oldest <= time)
        m_oldest = -1;
}

void MotionSource::keep(qint64 time)
{
    if (time <= m_forgottenUntil)
        return;
    if (m_oldest < 0 || time < m_oldest)
        m_oldest = time;
}
