#include "rollcall/rollcall.h"
#include "rollcall/rollcallsequence.h"
#include "store/classdb.h"
#include "store/classes.h"
#include "store/names.h"
#include "store/round.h"

#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

// The fair roll call on a real class database: rounds in which everyone is
// called once, kept across a restart and across changes of the list.
class TestFairRollCall : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<ClassDb> m_db;

    static QStringList pupils(int count, const QString &prefix = QStringLiteral("学生"))
    {
        QStringList names;
        for (int i = 1; i <= count; ++i)
            names << prefix + QString::number(i);
        return names;
    }

    QStringList pick(int times)
    {
        QStringList picked;
        for (int i = 0; i < times; ++i)
            picked << pickName(*m_db);
        return picked;
    }

    void restart()
    {
        m_db.reset();
        m_db = std::make_unique<ClassDb>();
        m_db->open(m_path);
    }

    static bool eachOnce(const QStringList &picked, const QStringList &names)
    {
        QStringList a = picked, b = names;
        a.sort();
        b.sort();
        return a == b;
    }

private slots:
    void init()
    {
        m_path = m_dir.filePath(QStringLiteral("fair-%1.db").arg(QTest::currentTestFunction()));
        QFile::remove(m_path);
        ClassDb::createNew(m_path);
        restart();
        setFairRollCall(*m_db, true);
    }

    void cleanup()
    {
        m_db.reset();
    }

    // Every round of n picks (picks kn to kn + n - 1) holds each name once,
    // and the rounds do not all come in one order.
    void everyRoundCallsEachNameOnce_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one pupil") << 1;
        QTest::newRow("two") << 2;
        QTest::newRow("a class of 7") << 7;
        QTest::newRow("a class of 45") << 45;
    }

    void everyRoundCallsEachNameOnce()
    {
        QFETCH(int, count);
        const QStringList names = pupils(count);
        replaceNames(*m_db, names);
        const int rounds = 6;
        const QStringList picked = pick(rounds * count);
        QSet<QString> orders;
        for (int round = 0; round < rounds; ++round) {
            const QStringList window = picked.mid(round * count, count);
            QVERIFY2(eachOnce(window, names), qPrintable(window.join(QLatin1Char(' '))));
            orders.insert(window.join(QLatin1Char(' ')));
        }
        if (count >= 7)
            QVERIFY(orders.size() > 1);
    }

    // Whole random roll calls, count and name, call by the round: every
    // round of n roll calls names each pupil once.
    void rollCallsKeepTheRound_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one pupil") << 1;
        QTest::newRow("a class of 5") << 5;
    }

    void rollCallsKeepTheRound()
    {
        QFETCH(int, count);
        const QStringList names = pupils(count);
        replaceNames(*m_db, names);
        RollCallSequence sequence([this] { return pickName(*m_db); }, [] { return false; });
        QStringList called;
        connect(&sequence, &RollCallSequence::nameDue, this, [&](const QString &name) { called << name; });
        for (int rollCall = 0; rollCall < 2 * count; ++rollCall) {
            sequence.start();
            while (sequence.count() >= 0)
                sequence.countTick();
            sequence.nameTick();
            QVERIFY(!sequence.isRunning());
        }
        QCOMPARE(called.size(), 2 * count);
        QVERIFY2(eachOnce(called.mid(0, count), names), qPrintable(called.join(QLatin1Char(' '))));
        QVERIFY2(eachOnce(called.mid(count), names), qPrintable(called.join(QLatin1Char(' '))));
    }

    void roundGoesOnAfterARestart()
    {
        const QStringList names = pupils(6);
        replaceNames(*m_db, names);
        QStringList picked = pick(4);
        restart();
        QVERIFY(fairRollCallOn(*m_db));
        picked += pick(2);
        QVERIFY(eachOnce(picked, names));
    }

    // Added names are due in the running round, removed ones are not
    // called, and nobody still there is called twice.
    void changedListKeepsTheRoundFair()
    {
        replaceNames(*m_db, pupils(6));
        const QStringList early = pick(3);
        const QList<NameRecord> records = readNameRecords(*m_db);
        QString removedCalled, removedDue;
        for (const NameRecord &record : records) {
            const bool called = early.contains(record.name);
            if (called && removedCalled.isEmpty()) {
                removedCalled = record.name;
                deleteName(*m_db, record.id);
            } else if (!called && removedDue.isEmpty()) {
                removedDue = record.name;
                deleteName(*m_db, record.id);
            }
        }
        insertName(*m_db, QStringLiteral("插班生"));
        const QStringList now = readNames(*m_db);
        QCOMPARE(now.size(), 5);
        const QStringList late = pick(3);
        QVERIFY(!late.contains(removedDue));
        QVERIFY(late.contains(QStringLiteral("插班生")));
        QStringList round = early + late;
        round.removeAll(removedCalled);
        QVERIFY2(eachOnce(round, now), qPrintable(round.join(QLatin1Char(' '))));
        QVERIFY(eachOnce(pick(5), now)); // the next round is over the list as it is
    }

    void chosenNameAndNewRound()
    {
        const QStringList names = pupils(4);
        replaceNames(*m_db, names);
        markCalledByName(*m_db, QStringLiteral("学生3"));
        const QStringList rest = pick(3);
        QVERIFY(!rest.contains(QStringLiteral("学生3")));
        QVERIFY(eachOnce(rest + QStringList{QStringLiteral("学生3")}, names));

        pick(2);
        startNewRound(*m_db);
        QVERIFY(eachOnce(pick(4), names));

        // A pupil who joins after the called last row went takes its key, not its call.
        replaceNames(*m_db, {QStringLiteral("甲"), QStringLiteral("乙")});
        markCalledByName(*m_db, QStringLiteral("乙"));
        const qint64 last = readNameRecords(*m_db).last().id;
        deleteName(*m_db, last);
        QCOMPARE(insertName(*m_db, QStringLiteral("丙")), last);
        QCOMPARE(namesNotYetCalled(*m_db).size(), 2);
    }

    // Each class has its own round; with the mode off every pick is from the whole list.
    void roundsBelongToTheirClassAndModeOffPicksFromAll()
    {
        replaceNames(*m_db, pupils(3));
        const qint64 first = currentClass(*m_db);
        const QStringList firstPicks = pick(2);
        setCurrentClass(*m_db, addClass(*m_db, QStringLiteral("二班")));
        replaceNames(*m_db, pupils(2, QStringLiteral("二班")));
        QVERIFY(eachOnce(pick(2), pupils(2, QStringLiteral("二班"))));
        setCurrentClass(*m_db, first);
        QVERIFY(eachOnce(firstPicks + pick(1), pupils(3)));

        setFairRollCall(*m_db, false);
        replaceNames(*m_db, {QStringLiteral("唯一")});
        QCOMPARE(pick(3), (QStringList{"唯一", "唯一", "唯一"}));
        replaceNames(*m_db, {});
        QCOMPARE(pickName(*m_db), QString());
    }
};

QTEST_GUILESS_MAIN(TestFairRollCall)
#include "test_fairrollcall.moc"
