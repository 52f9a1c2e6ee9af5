#include "platform/motionsource.h"
#include "platform/mousewatcher.h"
#include "doubles.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

// Following the mouse from motion reports: at once at the first motion, at
// most once a frame while it moves, and nothing at all while it rests.
class TestMouseWatcher : public QObject
{
    Q_OBJECT

private:
    RecordingWindowSystem m_platform;

    static QPoint lastPosition(const QSignalSpy &spy) { return spy.last().at(0).toPoint(); }

    // Starts watching and lets the first frame go by with the mouse still.
    static void startAndRest(MouseWatcher &watcher)
    {
        QSignalSpy rested(&watcher, &MouseWatcher::rested);
        watcher.start();
        QVERIFY(rested.wait(1000));
        QCOMPARE(rested.size(), 1);
    }

private slots:
    void init()
    {
        m_platform.cursor = QPoint(100, 100);
        m_platform.cursorReads = 0;
    }

    void startReportsThePositionEvenUnchanged()
    {
        MouseWatcher watcher(m_platform);
        QSignalSpy moves(&watcher, &MouseWatcher::moved);
        watcher.start();
        QCOMPARE(moves.size(), 1);
        QCOMPARE(lastPosition(moves), QPoint(100, 100));
        watcher.stop();
        watcher.start();
        QCOMPARE(moves.size(), 2);
        QCOMPARE(watcher.lastLag(), qint64(-1));
    }

    void restingMouseIsNeverRead()
    {
        MouseWatcher watcher(m_platform);
        QSignalSpy moves(&watcher, &MouseWatcher::moved);
        watcher.start();
        const int readsAtStart = m_platform.cursorReads;
        QTest::qWait(5 * watcher.frameInterval());
        QCOMPARE(m_platform.cursorReads, readsAtStart);
        QCOMPARE(moves.size(), 1);

        // After a motion and one quiet frame it goes back to sleep.
        m_platform.moveMouse({110, 100});
        QTest::qWait(3 * watcher.frameInterval());
        const int readsAfterMotion = m_platform.cursorReads;
        QTest::qWait(5 * watcher.frameInterval());
        QCOMPARE(m_platform.cursorReads, readsAfterMotion);
    }

    void firstMotionMovesAtOnceAndTheRestOncePerFrame()
    {
        MouseWatcher watcher(m_platform);
        QSignalSpy moves(&watcher, &MouseWatcher::moved);
        startAndRest(watcher);
        moves.clear();
        const int reads = m_platform.cursorReads;

        m_platform.moveMouse({120, 100});
        QCOMPARE(moves.size(), 1); // no waiting for a frame
        QCOMPARE(lastPosition(moves), QPoint(120, 100));

        // Many motions within the frame: one read and one move at its end,
        // to where the mouse is by then.
        for (int x = 121; x <= 140; ++x)
            m_platform.moveMouse({x, 100});
        QCOMPARE(moves.size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(moves.size(), 2, 10 * watcher.frameInterval());
        QCOMPARE(lastPosition(moves), QPoint(140, 100));
        // A quiet frame later it rests where the mouse stopped.
        QSignalSpy rested(&watcher, &MouseWatcher::rested);
        QVERIFY(rested.wait(1000));
        QCOMPARE(rested.last().at(0).toPoint(), QPoint(140, 100));
        QCOMPARE(moves.size(), 2);
        // One read for the first motion and one for the frame's twenty.
        QCOMPARE(m_platform.cursorReads - reads, 2);
    }

    void ownWindowEventsMoveAtOnceAtMostTwiceAFrame()
    {
        MouseWatcher watcher(m_platform);
        QSignalSpy moves(&watcher, &MouseWatcher::moved);
        startAndRest(watcher);
        moves.clear();
        const int reads = m_platform.cursorReads;
        QWindow window;
        MotionSource *source = m_platform.motionSources.last();
        QVERIFY(source);
        // Each move over our window comes as a raw motion too, which the
        // window's event answers: no read of the mouse for it at the frame's end.
        auto moveOver = [&](QPoint at) {
            QMouseEvent event(QEvent::MouseMove, QPointF(at), QPointF(at), Qt::NoButton, Qt::LeftButton, {});
            QCoreApplication::sendEvent(&window, &event);
            if (source->isPaused())
                source->report(monotonicMilliseconds() - 1);
        };
        moveOver({200, 200});
        QCOMPARE(moves.size(), 1);
        QCOMPARE(lastPosition(moves), QPoint(200, 200));
        // Within half a frame: kept for later.
        moveOver({201, 200});
        QCOMPARE(moves.size(), 1);
        // Half a frame on, the next event moves at once, without a read.
        QTest::qWait(watcher.frameInterval() / 2 + 2);
        moveOver({210, 200});
        QCOMPARE(lastPosition(moves), QPoint(210, 200));
        QSignalSpy rested(&watcher, &MouseWatcher::rested);
        QVERIFY(rested.wait(1000));
        QCOMPARE(rested.last().at(0).toPoint(), QPoint(210, 200));
        QCOMPARE(m_platform.cursorReads, reads);
    }

    void motionWithoutAChangeOfPositionMovesNothing()
    {
        MouseWatcher watcher(m_platform);
        QSignalSpy moves(&watcher, &MouseWatcher::moved);
        startAndRest(watcher);
        m_platform.moveMouse({100, 100});
        QCOMPARE(moves.size(), 1);
    }

    void lagCountsFromTheFirstUnansweredMotion()
    {
        MouseWatcher watcher(m_platform);
        startAndRest(watcher);
        QVERIFY(!m_platform.motionSources.isEmpty());
        MotionSource *source = m_platform.motionSources.last();
        QVERIFY(source);
        m_platform.cursor = {300, 300};
        source->report(monotonicMilliseconds() - 7);
        QVERIFY(watcher.lastLag() >= 7);
        QVERIFY(watcher.lastLag() < 7 + watcher.frameInterval());
    }

    void stoppedWatcherIgnoresMotions()
    {
        MouseWatcher watcher(m_platform);
        QSignalSpy moves(&watcher, &MouseWatcher::moved);
        watcher.start();
        watcher.stop();
        m_platform.moveMouse({400, 400});
        QTest::qWait(3 * watcher.frameInterval());
        QCOMPARE(moves.size(), 1);
        // Stepping by hand still works.
        QVERIFY(watcher.followNow());
        QCOMPARE(lastPosition(moves), QPoint(400, 400));
        QVERIFY(!watcher.followNow());
    }

    void pausedSourceKeepsMotionsAndAnnouncesThemWhenResumed()
    {
        MotionSource source;
        QSignalSpy announced(&source, &MotionSource::motion);
        source.setPaused(true);
        source.report(50);
        source.report(40);
        source.report(60);
        QCOMPARE(announced.size(), 0);
        source.setPaused(false);
        QCOMPARE(announced.size(), 1);
        QCOMPARE(source.takeOldestMotion(), qint64(40));
        QCOMPARE(source.takeOldestMotion(), qint64(-1));
        source.setPaused(true);
        source.setPaused(false);
        QCOMPARE(announced.size(), 1);
    }
};

QTEST_MAIN(TestMouseWatcher)
#include "test_mousewatcher.moc"
