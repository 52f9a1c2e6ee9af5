/*
 * Drives the random roll call with two timers. Every 500 ms the count timer emits the digits 3
 * down to 0, and every 600 ms the name timer picks and emits a name once the count has reached -1.
 * Every tick first asks busy and does nothing while it returns true.
 */
#include "rollcallsequence.h"

#include "store/classdb.h"

RollCallSequence::RollCallSequence(std::function<QString()> pickName, std::function<bool()> busy, QObject *parent)
    : QObject(parent)
    , m_pickName(std::move(pickName))
    , m_busy(std::move(busy))
{
    m_countTimer.setInterval(500);
    m_nameTimer.setInterval(600);
    connect(&m_countTimer, &QTimer::timeout, this, &RollCallSequence::countTick);
    connect(&m_nameTimer, &QTimer::timeout, this, &RollCallSequence::nameTick);
}

void RollCallSequence::rewind()
{
    m_count = 3;
}

void RollCallSequence::start()
{
    rewind();
    // Started again during a count, the ticks keep their phase: the count
    // simply goes back to "3" at the next tick.
    if (!m_countTimer.isActive())
        m_countTimer.start();
    if (!m_nameTimer.isActive())
        m_nameTimer.start();
}

void RollCallSequence::stop()
{
    m_countTimer.stop();
    m_nameTimer.stop();
}

void RollCallSequence::resume()
{
    m_countTimer.start();
    m_nameTimer.start();
}

void RollCallSequence::countTick()
{
    // After 0 is shown, m_count sits at -1, which lets nameTick go ahead.
    if (m_count < 0 || m_busy())
        return;
    emit digitDue(m_count);
    --m_count;
}

void RollCallSequence::nameTick()
{
    if (m_count != -1 || m_busy())
        return;
    // The count timer stops before picking, so no digit can appear while the name is read.
    m_countTimer.stop();
    QString name;
    const bool picked = runDbAction([&] { name = m_pickName(); }, [this](const DbError &error) {
        m_nameTimer.stop();
        emit failed(error.message());
    });
    // When pickName throws, the error handler has already stopped the name timer and reported
    // failed, so no name is emitted.
    if (!picked)
        return;
    emit nameDue(name);
    m_nameTimer.stop();
}
