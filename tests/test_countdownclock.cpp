#include "classroom/countdownclock.h"
#include "classroom/countdowntime.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// A leaf falling down a screen as the countdown window's does: 3 px a step
// from `top` until its top reaches the screen's height.
struct FallingLeaf
{
    int top = 0;
    int screenHeight = 0;
    int moves = 0;
    bool step()
    {
        const std::optional<int> next = nextDropTop(top, screenHeight);
        if (!next)
            return false;
        top = *next;
        ++moves;
        return true;
    }
};

using Phase = CountdownClock::Phase;

} // namespace

// The countdown's course without its window: the count, the fall and the
// alarm, with time played by hand at the clock's own intervals.
class TestCountdownClock : public QObject
{
    Q_OBJECT

private slots:
    // The count of a preset's time: the texts of its ticks and the tick at
    // which the fall begins.
    void count_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QString>("firstText");
        QTest::newRow("0分10秒: ten ticks, 00:09 first") << 10 << 10 << "00:09";
        QTest::newRow("1分30秒: 01:29 first, the full time never shown") << 90 << 90 << "01:29";
        QTest::newRow("0分60秒: 00:59 first") << 60 << 60 << "00:59";
        QTest::newRow("12分5秒: 12:04 first") << 725 << 725 << "12:04";
        QTest::newRow("no time at all falls at the first tick") << 0 << 1 << "00:00";
        QTest::newRow("a time below zero falls at the first tick") << -5 << 1 << "00:00";
    }

    void count()
    {
        QFETCH(int, seconds);
        QFETCH(int, ticks);
        QFETCH(QString, firstText);
        CountdownClock clock([] { return true; });
        QSignalSpy shown(&clock, &CountdownClock::ticked);
        QSignalSpy ranOut(&clock, &CountdownClock::ranOut);
        clock.start(seconds);
        QCOMPARE(clock.phase(), Phase::Counting);
        QCOMPARE(clock.secondsLeft(), seconds);
        QVERIFY(shown.isEmpty()); // nothing until the first tick, a second later
        for (int tick = 1; tick < ticks; ++tick) {
            clock.tick();
            QCOMPARE(clock.phase(), Phase::Counting);
        }
        QVERIFY(ranOut.isEmpty());
        clock.tick();
        QCOMPARE(clock.phase(), Phase::Falling);
        QCOMPARE(ranOut.size(), 1);
        QCOMPARE(shown.size(), ticks);
        QCOMPARE(shown.first().first().toString(), firstText);
        QCOMPARE(shown.last().first().toString(), QStringLiteral("00:00"));
        QCOMPARE(clock.text(), QStringLiteral("00:00"));
        if (ticks > 1)
            QCOMPARE(shown.at(ticks - 2).first().toString(), QStringLiteral("00:01"));
    }

    // When the alarm sounds: after the count at one tick a second and the
    // fall at one step every 10 ms, the last step finding the leaf at the
    // bottom.
    void alarmTime_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("screenHeight");
        QTest::addColumn<int>("moves");
        QTest::addColumn<int>("alarmMs");
        QTest::newRow("0分10秒 from the home place on a 1080 screen: 344 moves")
            << 10 << 50 << 1080 << 344 << 10000 + 345 * 10;
        QTest::newRow("5分0秒 on a 768 screen: 240 moves") << 300 << 50 << 768 << 240 << 300000 + 241 * 10;
        QTest::newRow("a leaf dragged to the bottom: the alarm at the first step") << 1 << 1080 << 1080 << 0 << 1010;
        QTest::newRow("one move short of the bottom") << 1 << 1077 << 1080 << 1 << 1020;
    }

    void alarmTime()
    {
        QFETCH(int, seconds);
        QFETCH(int, top);
        QFETCH(int, screenHeight);
        QFETCH(int, moves);
        QFETCH(int, alarmMs);
        FallingLeaf leaf{.top = top, .screenHeight = screenHeight};
        CountdownClock clock([&leaf] { return leaf.step(); });
        int now = 0;
        int alarmAt = -1;
        connect(&clock, &CountdownClock::alarmDue, this, [&] { alarmAt = now; });
        clock.start(seconds);
        // Time goes by in the steps of whichever timer runs.
        while (clock.phase() != Phase::Stopped && now < 10'000'000) {
            if (clock.phase() == Phase::Counting) {
                now += clock.tickInterval();
                clock.tick();
            } else {
                now += clock.fallStepInterval();
                clock.fallStep();
            }
        }
        QCOMPARE(leaf.moves, moves);
        QCOMPARE(alarmAt, alarmMs);
        QCOMPARE(clock.remainingTime(), -1);
    }

    // Stopping (the window closed) holds the clock where it is, with no
    // timer left to tick, step or ring.
    void stop_data()
    {
        QTest::addColumn<int>("ticksBefore");
        QTest::addColumn<int>("secondsLeft");
        QTest::newRow("stopped while counting") << 3 << 7;
        QTest::newRow("stopped while the leaf falls") << 10 << 0;
        QTest::newRow("stopped before the first tick") << 0 << 10;
    }

    void stop()
    {
        QFETCH(int, ticksBefore);
        QFETCH(int, secondsLeft);
        CountdownClock clock([] { return true; });
        QSignalSpy alarm(&clock, &CountdownClock::alarmDue);
        clock.start(10);
        for (int tick = 0; tick < ticksBefore; ++tick)
            clock.tick();
        QVERIFY(clock.remainingTime() >= 0);
        clock.stop();
        QCOMPARE(clock.phase(), Phase::Stopped);
        QCOMPARE(clock.remainingTime(), -1);
        QCOMPARE(clock.secondsLeft(), secondsLeft);
        QVERIFY(alarm.isEmpty());
    }

    // A new time restarts the clock from whatever it was doing, with a
    // whole second to the next tick.
    void restart_data()
    {
        QTest::addColumn<int>("ticksBefore");
        QTest::newRow("while counting") << 1;
        QTest::newRow("while the leaf falls") << 10;
        QTest::newRow("after it was stopped") << -1;
    }

    void restart()
    {
        QFETCH(int, ticksBefore);
        CountdownClock clock([] { return true; });
        clock.start(10);
        for (int tick = 0; tick < ticksBefore; ++tick)
            clock.tick();
        if (ticksBefore < 0)
            clock.stop();
        clock.start(120);
        QCOMPARE(clock.phase(), Phase::Counting);
        QCOMPARE(clock.secondsLeft(), 120);
        QVERIFY(clock.remainingTime() > 900);
        clock.tick();
        QCOMPARE(clock.text(), QStringLiteral("01:59"));
    }
};

QTEST_GUILESS_MAIN(TestCountdownClock)
#include "test_countdownclock.moc"
