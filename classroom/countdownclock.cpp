#include "countdownclock.h"

#include "countdowntime.h"

CountdownClock::CountdownClock(std::function<bool()> fallOneStep, QObject *parent)
    : QObject(parent)
    , m_fallOneStep(std::move(fallOneStep))
{
    m_tickTimer.setInterval(1000);
    m_fallTimer.setInterval(10);
    m_fallTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_tickTimer, &QTimer::timeout, this, &CountdownClock::tick);
    connect(&m_fallTimer, &QTimer::timeout, this, &CountdownClock::fallStep);
}

void CountdownClock::start(int seconds)
{
    m_fallTimer.stop();
    // Stopped first, so that a running count starts its second afresh.
    m_tickTimer.stop();
    m_secondsLeft = seconds;
    m_phase = Phase::Counting;
    m_tickTimer.start();
}

void CountdownClock::stop()
{
    m_tickTimer.stop();
    m_fallTimer.stop();
    m_phase = Phase::Stopped;
}

QString CountdownClock::text() const
{
    return countdownText(m_secondsLeft);
}

int CountdownClock::remainingTime() const
{
    if (m_tickTimer.isActive())
        return m_tickTimer.remainingTime();
    if (m_fallTimer.isActive())
        return m_fallTimer.remainingTime();
    return -1;
}

void CountdownClock::tick()
{
    --m_secondsLeft;
    emit ticked(text());
    // A total below one second (only a hand-made caption has one) falls at
    // once instead of counting on below zero for ever.
    if (m_secondsLeft <= 0) {
        emit ranOut();
        m_fallTimer.start();
        m_tickTimer.stop();
        m_phase = Phase::Falling;
    }
}

void CountdownClock::fallStep()
{
    if (m_fallOneStep())
        return;
    stop();
    emit alarmDue();
}
