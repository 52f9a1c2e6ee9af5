#pragma once

#include <QObject>
#include <QPoint>

#include <optional>

// Milliseconds of the system's monotonic clock, the clock of motion times.
qint64 monotonicMilliseconds();
// Milliseconds between two frames of the primary screen (16 at 60 Hz).
int frameMilliseconds();

// Tells that the mouse moved, anywhere on the screen, without anybody asking
// for the position in between: nothing happens while the mouse rests. The
// base class is moved by hand (tests report motions); a platform's source
// reads the window system's motion events.
class MotionSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // A paused source announces nothing but keeps the motions for
    // takeOldestMotion(); unpausing announces the kept ones at once.
    void setPaused(bool paused);
    bool isPaused() const { return m_paused; }
    // When the oldest motion since the last call happened
    // (monotonicMilliseconds()), or -1 when the mouse rested.
    qint64 takeOldestMotion();
    // One motion at `time` (default: now).
    void report(qint64 time = -1);
    // The motions until `time` are answered otherwise (by the program's own
    // mouse events): forgotten, also those not read yet. Costs no reading.
    void forgetUntil(qint64 time);
    // The mouse position read by the source itself, when it can do so more
    // cheaply than the platform; motions it already answers are forgotten.
    virtual std::optional<QPoint> readPosition() { return std::nullopt; }

signals:
    // At least one motion waits in takeOldestMotion().
    void motion();

protected:
    // Reads the motions that have arrived, without waiting, into keep().
    virtual void readArrived() {}
    // Whether to wake up when motions arrive.
    virtual void listen(bool) {}
    void keep(qint64 time);
    bool hasKept() const { return m_oldest >= 0; }

private:
    bool m_paused = false;
    qint64 m_oldest = -1;
    qint64 m_forgottenUntil = -1;
};
