#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// The course of a countdown, apart from its window: whole seconds counted
// down once a second, then the leaf's fall, one step every 10 ms, and at the
// end of the fall the alarm. The window shows the time, moves the leaf and
// rings; the clock says when.
class CountdownClock : public QObject
{
    Q_OBJECT
public:
    enum class Phase { Stopped, Counting, Falling };

    // `fallOneStep` moves the leaf one step down and says whether it is
    // still falling; false (the leaf is at the bottom) ends the fall.
    explicit CountdownClock(std::function<bool()> fallOneStep, QObject *parent = nullptr);

    // Counts `seconds` down from now, whatever the clock was doing: the
    // first tick comes a whole second later.
    void start(int seconds);
    // Stops the count or the fall where it is, without an alarm.
    void stop();

    Phase phase() const { return m_phase; }
    int secondsLeft() const { return m_secondsLeft; }
    // The time shown after the last tick, as "01:29".
    QString text() const;
    // Milliseconds until the next tick or fall step; -1 when stopped.
    int remainingTime() const;
    int tickInterval() const { return m_tickTimer.interval(); }
    int fallStepInterval() const { return m_fallTimer.interval(); }

    // What the timers call, in any phase; tests and benchmarks step the
    // clock by hand this way.
    void tick();
    void fallStep();

signals:
    // A second went by: the time to show now.
    void ticked(const QString &text);
    // The count ran out (or the time was below one second): the fall begins.
    void ranOut();
    // The leaf has fallen off the screen: the clock has stopped and the
    // alarm sounds now.
    void alarmDue();

private:
    std::function<bool()> m_fallOneStep;
    QTimer m_tickTimer;
    QTimer m_fallTimer;
    Phase m_phase = Phase::Stopped;
    int m_secondsLeft = 0;
};
