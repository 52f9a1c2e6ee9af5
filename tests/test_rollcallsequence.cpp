#include "rollcall/rollcallsequence.h"
#include "store/classdb.h"

#include <QSignalSpy>
#include <QtTest>

// The random roll call's course without the announcer: what comes when,
// with time played by hand at the sequence's own intervals.
class TestRollCallSequence : public QObject
{
    Q_OBJECT

private slots:
    // What the sequence asks to show, as "milliseconds:digit" and
    // "milliseconds:name", from a start at 0.
    void timeline_data()
    {
        QTest::addColumn<int>("restartAt"); // -1: none
        QTest::addColumn<int>("busyFrom");  // another announcement up from .. to (ms)
        QTest::addColumn<int>("busyTo");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("3 2 1 0 every 500 ms, the name at the first 600 ms tick after")
            << -1 << -1 << -1 << QStringList{"500:3", "1000:2", "1500:1", "2000:0", "2400:name"};
        QTest::newRow("started again during the count: 3 at the next tick, the phase kept")
            << 1700 << -1 << -1
            << QStringList{"500:3", "1000:2", "1500:1", "2000:3", "2500:2", "3000:1", "3500:0", "3600:name"};
        QTest::newRow("a digit due during another announcement comes at the next tick")
            << -1 << 900 << 1100 << QStringList{"500:3", "1500:2", "2000:1", "2500:0", "3000:name"};
        QTest::newRow("the name waits for a tick after another announcement")
            << -1 << 2300 << 2500 << QStringList{"500:3", "1000:2", "1500:1", "2000:0", "3000:name"};
    }

    void timeline()
    {
        QFETCH(int, restartAt);
        QFETCH(int, busyFrom);
        QFETCH(int, busyTo);
        QFETCH(QStringList, shown);
        int now = 0;
        RollCallSequence sequence([] { return QStringLiteral("王小明"); },
                                  [&] { return now >= busyFrom && now < busyTo; });
        QStringList seen;
        connect(&sequence, &RollCallSequence::digitDue, this,
                [&](int digit) { seen << QStringLiteral("%1:%2").arg(now).arg(digit); });
        connect(&sequence, &RollCallSequence::nameDue, this, [&](const QString &name) {
            QCOMPARE(name, QStringLiteral("王小明"));
            seen << QStringLiteral("%1:name").arg(now);
        });
        sequence.start();
        QCOMPARE(sequence.count(), 3);
        // Both ticks run until the name is out; each comes at its interval.
        for (now = 100; sequence.isRunning() && now <= 20000; now += 100) {
            if (now == restartAt)
                sequence.start();
            if (now % sequence.countInterval() == 0)
                sequence.countTick();
            if (now % sequence.nameInterval() == 0)
                sequence.nameTick();
        }
        QCOMPARE(seen, shown);
        QVERIFY(!sequence.isRunning());
        QCOMPARE(sequence.count(), -1);
    }

    // The name only once the count is over; count ticks after "0" show
    // nothing more.
    void nameAfterTheCountOnly()
    {
        RollCallSequence sequence([] { return QStringLiteral("李华"); }, [] { return false; });
        QSignalSpy digits(&sequence, &RollCallSequence::digitDue);
        QSignalSpy names(&sequence, &RollCallSequence::nameDue);
        sequence.start();
        for (int tick = 0; tick < 4; ++tick) {
            sequence.nameTick();
            QVERIFY(names.isEmpty());
            sequence.countTick();
        }
        sequence.countTick();
        sequence.countTick();
        QCOMPARE(digits.size(), 4);
        sequence.nameTick();
        QCOMPARE(names.size(), 1);
        QCOMPARE(names.first().first().toString(), QStringLiteral("李华"));
        QVERIFY(!sequence.isRunning());
    }

    // A name list that cannot be read at the name tick: the message, and
    // the ticks stop.
    void unreadableNamesStopTheTicks()
    {
        RollCallSequence sequence([]() -> QString { throw DbError(QStringLiteral("没有这个表")); }, [] { return false; });
        QSignalSpy names(&sequence, &RollCallSequence::nameDue);
        QSignalSpy failed(&sequence, &RollCallSequence::failed);
        sequence.start();
        for (int tick = 0; tick < 4; ++tick)
            sequence.countTick();
        sequence.nameTick();
        QVERIFY(names.isEmpty());
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toString(), QStringLiteral("没有这个表"));
        QVERIFY(!sequence.isRunning());
    }

    // Stopped, the count stays where it was and goes on from there.
    void stopAndResume()
    {
        RollCallSequence sequence([] { return QString(); }, [] { return false; });
        QSignalSpy digits(&sequence, &RollCallSequence::digitDue);
        sequence.start();
        sequence.countTick();
        sequence.stop();
        QVERIFY(!sequence.isRunning());
        QCOMPARE(sequence.count(), 2);
        sequence.resume();
        QVERIFY(sequence.isRunning());
        sequence.countTick();
        QCOMPARE(digits.last().first().toInt(), 2);
        // Rewound without starting: the count is 3 again, the ticks as they were.
        sequence.stop();
        sequence.rewind();
        QCOMPARE(sequence.count(), 3);
        QVERIFY(!sequence.isRunning());
    }
};

QTEST_GUILESS_MAIN(TestRollCallSequence)
#include "test_rollcallsequence.moc"
