#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// The random roll call's course: the count 3, 2, 1, 0, one digit every
// 500 ms, then the name at the first 600 ms tick after the count. Both
// ticks start together and run until the name is out. The name comes from
// `pickName`, which keeps the fair roll call's round when it is on (see
// pickName() in rollcall.h). While `busy` says another announcement is under
// way, a tick is passed over: the count goes on from where it was at a later
// tick, and the name waits for one too.
class RollCallSequence : public QObject
{
    Q_OBJECT
public:
    // `pickName` may throw DbError; the sequence then stops and reports it.
    RollCallSequence(std::function<QString()> pickName, std::function<bool()> busy, QObject *parent = nullptr);

    // The count back to 3; a count under way shows 3 again at its next tick.
    void rewind();
    // Rewinds and runs the ticks; ticks that run already keep their phase.
    void start();
    // Stops the ticks; the count stays where it is.
    void stop();
    // Runs the ticks again from where the count stopped.
    void resume();
    bool isRunning() const { return m_countTimer.isActive() || m_nameTimer.isActive(); }

    // The digit the next count tick shows, 3 down to 0; -1 once the name is due.
    int count() const { return m_count; }
    int countInterval() const { return m_countTimer.interval(); }
    int nameInterval() const { return m_nameTimer.interval(); }

    // What the timers call; tests step the sequence by hand this way.
    void countTick();
    void nameTick();

signals:
    void digitDue(int digit);
    // Handled before the ticks stop: a name that stays up for a while keeps
    // later ticks waiting through `busy`.
    void nameDue(const QString &name);
    // The name could not be read; the ticks have stopped.
    void failed(const QString &message);

private:
    std::function<QString()> m_pickName;
    std::function<bool()> m_busy;
    QTimer m_countTimer;
    QTimer m_nameTimer;
    int m_count = 0;
};
