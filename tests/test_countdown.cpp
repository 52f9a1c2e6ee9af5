/*
 * Exercises the countdown feature on a recording window system: choosing a preset from the
 * launcher's countdown menu, the clock that counts down seconds and then drops the leaf window
 * down the screen before the alarm, dragging and closing the leaf, and the presets editor backed
 * by the daoji table. A WindowSetFixture built once in initTestCase holds the database, the sound
 * recorder and the windows. init hides all top-level windows, stops the clock, shows the launcher,
 * clears the recorded sounds, beeps and left-button flag, installs a fresh message-box catcher and
 * writes a 60 ms WAV as the alarm. Where they can, tests drive the clock by hand with tick() and
 * fallStep(), so counts and positions can be traced exactly. cleanup fails any test that leaves a
 * caught message unconsumed.
 */
#include "testsupport.h"
#include "windowaccess.h"

#include "common/datafolder.h"
#include "app/launcherwindow.h"
#include "common/menucaption.h"
#include "app/launchermenu.h"
#include "common/placement.h"
#include "common/windowdragger.h"
#include "common/services.h"
#include "common/sound.h"
#include "common/speech.h"
#include "app/windowset.h"
#include "classroom/countdowntime.h"
#include "classroom/countdownwindow.h"
#include "classroom/countdownpresetswindow.h"
#include "classroom/presetlist.h"
#include "pointer/pointerwindow.h"
#include "windowsetfixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using Rows = QList<QPair<QVariant, QVariant>>;
using namespace std::chrono_literals;

// The countdown command, the clock and the presets window with the whole
// window set on the offscreen platform.
class TestCountdown : public QObject
{
    Q_OBJECT

private:
    // Records beeps and window ownership, and holds the left-button state that WindowDragger
    // reads. It is shared by the fixture and by the dragger built in dragSnapsToLeftAndTop.
    RecordingWindowSystem m_platform;
    // Built once for all tests and reset in cleanupTestCase, so the windows and the database go
    // before the test object does.
    std::unique_ptr<WindowSetFixture> m_set;
    // Answers every message box, so that none can hold a test up.
    std::unique_ptr<MessageBoxCatcher> m_boxes;

    // A silent WAV of `ms` milliseconds (8 kHz, 8 bit, mono).
    static void writeWav(const QString &path, int ms)
    {
        // At 8000 samples a second of one byte each, a millisecond takes 8 bytes, so 60 ms gives
        // 480 data bytes.
        const quint32 bytes = quint32(8 * ms);
        QByteArray wav("RIFF");
        auto u32 = [&wav](quint32 v) { char b[4]; qToLittleEndian(v, b); wav.append(b, 4); };
        auto u16 = [&wav](quint16 v) { char b[2]; qToLittleEndian(v, b); wav.append(b, 2); };
        // The RIFF size counts everything after this field: 4 bytes for "WAVE", 24 for the fmt
        // chunk and 8 for the data header make 36, plus the samples.
        u32(36 + bytes);
        wav += "WAVEfmt ";
        // fmt chunk: chunk size 16, PCM format 1, one channel, 8000 Hz, byte rate 8000, block
        // align 1, 8 bits per sample.
        u32(16); u16(1); u16(1); u32(8000); u32(8000); u16(1); u16(8);
        wav += "data";
        u32(bytes);
        // For unsigned 8-bit PCM, 0x80 is the midpoint, so every sample is silence.
        wav += QByteArray(int(bytes), char(0x80));
        QFile file(path);
        // A failing QVERIFY here returns only from this helper; the test is marked failed, but the
        // caller carries on.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(wav);
    }

    static QString voiceFile(const QString &name) { return QDir(DataFolder::soundFolder()).filePath(name); }

    // The sound folder is emptied first, so only the chosen alarm exists. "wav" writes a real
    // sound with an upper-case extension, "broken" writes text under a lower-case .wav name, and
    // any other kind, such as "none", leaves the folder empty.
    void setAlarm(const QByteArray &kind)
    {
        QDir voice(DataFolder::soundFolder());
        for (const QString &entry : voice.entryList(QDir::Files))
            voice.remove(entry);
        if (kind == "wav")
            writeWav(voiceFile(QStringLiteral("风铃.WAV")), 60);
        else if (kind == "broken") {
            QFile file(voiceFile(QStringLiteral("风铃.wav")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a sound at all");
        }
    }

    // Goes straight to the launcher's countdown entry point and skips the menu, for tests that
    // only care about the clock.
    static void choose(std::chrono::seconds duration)
    {
        launcher()->chooseCountdown(duration);
    }

    // The countdown menu's item built from the entry that `matches`, as the
    // menu is after the launcher's next show.
    static QAction *countdownItem(const std::function<bool(const MenuEntry &)> &matches)
    {
        // The submenus are rebuilt first, so items reflect the table as setTable last left it.
        launcher()->rebuildSubmenus();
        for (QAction *action : launcher()->submenu(MainMenuItem::Countdown)->actions()) {
            if (matches(menuEntry(action)))
                return action;
        }
        qFatal("no such countdown item");
    }

    // A click on the preset with `caption`.
    static void chooseFromMenu(const QString &caption)
    {
        countdownItem([&caption](const MenuEntry &entry) { return entry.caption == caption; })->trigger();
    }

    // A click on "自定义".
    static void openPresets()
    {
        countdownItem([](const MenuEntry &entry) { return entry.kind == MenuEntry::Kind::Editor; })->trigger();
    }

    // Rows come back in id order, which is the insertion order setTable used, so expected lists
    // can be written in that order.
    Rows tableRows()
    {
        Rows rows;
        QSqlQuery query(m_set->db->database());
        query.exec(QStringLiteral("select 分, 秒 from daoji order by id"));
        while (query.next())
            rows.append({query.value(0), query.value(1)});
        return rows;
    }

    // A statement is prepared per row and values are bound as given, so non-numeric strings reach
    // the table unchanged when it has no checks.
    void setTable(const Rows &rows)
    {
        QSqlQuery query(m_set->db->database());
        QVERIFY(query.exec(QStringLiteral("delete from daoji")));
        for (const auto &[minutes, seconds] : rows) {
            query.prepare(QStringLiteral("insert into daoji (分, 秒) values (?, ?)"));
            query.addBindValue(minutes);
            query.addBindValue(seconds);
            QVERIFY(query.exec());
        }
    }

    // Separators appear as "-", so a whole menu can be compared as one string list.
    static QStringList countdownMenu()
    {
        QStringList captions;
        for (QAction *action : launcher()->submenu(MainMenuItem::Countdown)->actions())
            captions << (action->isSeparator() ? QStringLiteral("-") : caption(action));
        return captions;
    }

    static QString cell(int row, int column)
    {
        return part<PresetList>(countdownPresets(), "presets")->index(row, column).data().toString();
    }

    // A mouse event on the leaf as the window system hands it over; `at`
    // is inside the leaf picture, which fills the window.
    static void onLeaf(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        // The event goes directly to the leaf label, so its handler sees exactly the button and
        // buttons given, with the global position derived from the leaf.
        QLabel *leaf = part<QLabel>(countdown(), "leaf");
        QMouseEvent event(type, at, leaf->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(leaf, &event);
    }

    static CountdownClock &clock() { return countdown()->clock(); }

    // Ticks the clock by hand until its time has run out and the leaf falls.
    static void runOut()
    {
        // The cap of 100000 ticks keeps a clock that never runs out from hanging the run; the
        // comparison then reports the phase it got stuck in.
        for (int tick = 0; tick < 100000 && clock().phase() == CountdownClock::Phase::Counting; ++tick)
            clock().tick();
        QCOMPARE(clock().phase(), CountdownClock::Phase::Falling);
    }

private slots:
    void initTestCase()
    {
        m_set = std::make_unique<WindowSetFixture>(m_platform);
    }

    void cleanupTestCase()
    {
        m_set.reset();
    }

    void init()
    {
        // Every window is hidden, so visibility checks start with nothing shown.
        for (QWidget *window : QApplication::topLevelWidgets())
            window->hide();
        // Stopping the clock keeps a count left by an earlier test from ticking or falling into
        // this one.
        clock().stop();
        launcher()->show();
        m_set->sound.played.clear();
        m_platform.beeps = 0;
        // dragSnapsToLeftAndTop sets this flag to true, so it is reset here.
        m_platform.leftDown = false;
        m_boxes = std::make_unique<MessageBoxCatcher>();
        setAlarm("wav");
    }

    void cleanup()
    {
        // Tests that expect a message take it out of the list.
        QVERIFY2(m_boxes->texts.isEmpty(), qPrintable(m_boxes->texts.join(QLatin1Char('|'))));
    }

    // 89 s is 1 min 29 s, giving "01:29". 3665 s is 61 min 5 s, and only minutes modulo 60 are
    // shown, giving "01:05". Negative input shows "00:00".
    void countdownText_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("one digit each gets a zero") << 89 << "01:29";
        QTest::newRow("zero") << 0 << "00:00";
        QTest::newRow("minutes wrap at an hour") << 3600 + 65 << "01:05";
        QTest::newRow("below zero shows zero") << -4 << "00:00";
    }

    void countdownText()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(::countdownText(seconds), text);
    }

    // Each preset from the menu: the count, the first and the last text, and
    // the fall starting exactly at the last tick.
    void ticks_data()
    {
        // count is minutes*60+seconds, e.g. 12*60+5 = 725, and firstText is the display after one
        // tick, count-1 seconds. "0分60秒" checks that 60 seconds are accepted as one whole minute.
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("firstText");
        QTest::newRow("0分10秒") << 0 << 10 << 10 << "00:09";
        QTest::newRow("1分30秒") << 1 << 30 << 90 << "01:29";
        QTest::newRow("0分60秒") << 0 << 60 << 60 << "00:59";
        QTest::newRow("12分5秒") << 12 << 5 << 725 << "12:04";
    }

    void ticks()
    {
        QFETCH(int, minutes);
        QFETCH(int, seconds);
        QFETCH(int, count);
        QFETCH(QString, firstText);
        setTable({{minutes, seconds}});
        chooseFromMenu(QStringLiteral("%1分%2秒").arg(minutes).arg(seconds));
        QCOMPARE(countdown()->duration(), std::chrono::seconds(count));
        QVERIFY(countdown()->isVisible());
        // A new countdown opens 300 px in from the screen's right edge and 50 px from the top.
        QCOMPARE(countdown()->pos(), QPoint(screenSize(m_platform).width() - 300, 50));
        QCOMPARE(clock().secondsLeft(), count);
        QCOMPARE(clock().phase(), CountdownClock::Phase::Counting);
        QVERIFY(launcher()->isVisible()); // the launcher stays up
        // The pointer window's owner is expected to move to the countdown window.
        QCOMPARE(m_platform.owners.value(pointerWindow()), countdown());

        clock().tick();
        QCOMPARE(part<QLabel>(countdown(), "timeLabel")->text(), firstText);
        // Together with the first tick this makes count-1 ticks, so one second is left: "00:01"
        // with the clock still counting.
        for (int tick = 2; tick < count; ++tick)
            clock().tick();
        QCOMPARE(clock().phase(), CountdownClock::Phase::Counting);
        QCOMPARE(part<QLabel>(countdown(), "timeLabel")->text(), QStringLiteral("00:01"));
        // The count-th tick shows "00:00" and switches to Falling on that same tick.
        clock().tick();
        QCOMPARE(part<QLabel>(countdown(), "timeLabel")->text(), QStringLiteral("00:00"));
        QCOMPARE(clock().phase(), CountdownClock::Phase::Falling);
    }

    void newPresetRestartsARunningClock()
    {
        choose(90s);
        clock().tick();
        onLeaf(QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton, Qt::LeftButton);
        // The move position is the grip plus the target minus the current position, which puts the
        // window's top-left at (700,400).
        onLeaf(QEvent::MouseMove, QPoint(50, 50) + QPoint(700, 400) - countdown()->pos(), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(countdown()->pos(), QPoint(700, 400));
        choose(120s);
        QCOMPARE(countdown()->pos(), QPoint(screenSize(m_platform).width() - 300, 50));
        QCOMPARE(clock().secondsLeft(), 120);
        // More than 900 ms remain, so a new choice restarts the one-second timer instead of
        // reusing the old one.
        QVERIFY(clock().remainingTime() > 900);
        // Choosing does not repaint the text: it still shows 01:29 from the 90 s run until the
        // next tick, which gives 01:59 of the new 120 s.
        QCOMPARE(part<QLabel>(countdown(), "timeLabel")->text(), QStringLiteral("01:29")); // until the next tick
        clock().tick();
        QCOMPARE(part<QLabel>(countdown(), "timeLabel")->text(), QStringLiteral("01:59"));

        // Also while the leaf falls.
        runOut();
        // Twenty fall steps move the leaf below its starting height of 50.
        for (int i = 0; i < 20; ++i)
            clock().fallStep();
        QVERIFY(countdown()->pos().y() > 50);
        // A new choice during the fall returns to counting and moves the window back to y=50.
        choose(10s);
        QCOMPARE(clock().phase(), CountdownClock::Phase::Counting);
        QCOMPARE(countdown()->pos().y(), 50);
    }

    // A table written without the program's checks can hold presets that
    // are no time: the menu shows them, and choosing one says so and starts
    // nothing.
    void presetNotATimeStartsNothing()
    {
        QSqlQuery query(m_set->db->database());
        // Saves the statement that created the table with its checks, so the guard below can
        // recreate it.
        QVERIFY(query.exec(QStringLiteral("select sql from sqlite_master where name = 'daoji'")) && query.next());
        const QString checkedTable = query.value(0).toString();
        // Finishing releases the open select, so it does not hold the table while it is dropped.
        query.finish();
        QVERIFY(query.exec(QStringLiteral("drop table daoji")));
        // The other tests need the checks back, whatever happens here.
        const auto restore = qScopeGuard([this, checkedTable] {
            QSqlQuery again(m_set->db->database());
            again.exec(QStringLiteral("drop table daoji"));
            again.exec(checkedTable);
        });
        // The table is rebuilt without types or checks; only id stays an integer primary key, so
        // the rows keep their order.
        QVERIFY(query.exec(QStringLiteral("create table daoji (分, 秒, id integer primary key)")));
        setTable({{QStringLiteral("1.5"), 0}, {0, 10}, {QStringLiteral("x"), 0}});

        QStringList &boxes = m_boxes->texts;
        chooseFromMenu(QStringLiteral("1.5分0秒"));
        // QTRY keeps the event loop running, in case the message box appears after the menu's
        // trigger returns.
        QTRY_COMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first(), QStringLiteral("“1.5分0秒”不是有效的倒计时时间：分和秒都必须是整数。"));
        QVERIFY(!countdown()->isVisible());
        QCOMPARE(clock().phase(), CountdownClock::Phase::Stopped);

        // A running clock goes on untouched.
        chooseFromMenu(QStringLiteral("0分10秒"));
        clock().tick();
        chooseFromMenu(QStringLiteral("x分0秒"));
        QTRY_COMPARE(boxes.size(), 2);
        QVERIFY(countdown()->isVisible());
        QCOMPARE(clock().phase(), CountdownClock::Phase::Counting);
        // The running 10 s clock has had one tick, so 9 seconds are left, untouched by the refused
        // choice.
        QCOMPARE(clock().secondsLeft(), 9);
        boxes.clear();
    }

    // The fall: 3 px per tick until the top reaches the screen's bottom, then
    // the alarm (whatever became of its file) and the clock closes.
    void dropEnds_data()
    {
        QTest::addColumn<QByteArray>("alarm");
        QTest::addColumn<bool>("played");
        QTest::newRow("alarm rings") << QByteArray("wav") << true;
        QTest::newRow("alarm missing") << QByteArray("none") << false;
        QTest::newRow("alarm not a sound") << QByteArray("broken") << false;
    }

    void dropEnds()
    {
        QFETCH(QByteArray, alarm);
        QFETCH(bool, played);
        setAlarm(alarm);
        choose(1s);
        clock().tick();
        QCOMPARE(clock().phase(), CountdownClock::Phase::Falling);
        const int height = screenSize(m_platform).height();
        // This is the number of steps needed for the top to reach the screen bottom, rounded up.
        // For example, with a 3 px step and a height of 600, (550+2)/3 = 184 steps bring y to 602.
        const int moves = (height - 50 + kDropStep - 1) / kDropStep;
        for (int tick = 0; tick < moves; ++tick) {
            clock().fallStep();
            QCOMPARE(countdown()->pos().y(), 50 + kDropStep * (tick + 1));
        }
        // Even after the top has passed the bottom, the window stays until the next fall step.
        QVERIFY(countdown()->isVisible());
        QVERIFY(m_set->sound.played.isEmpty());
        // The timer shows whether the final fall step blocks while the alarm plays.
        QElapsedTimer wait;
        wait.start();
        clock().fallStep();
        // The program waits for the 60 ms chime, and only for a chime.
        QCOMPARE(wait.elapsed() >= 60, played);
        QVERIFY(!countdown()->isVisible());
        QCOMPARE(clock().phase(), CountdownClock::Phase::Stopped);
        // The recorded path keeps the upper-case extension written by setAlarm.
        QCOMPARE(m_set->sound.played, played ? QStringList{voiceFile(QStringLiteral("风铃.WAV"))} : QStringList{});
    }

    void dropRunsOnItsTimer()
    {
        QElapsedTimer clock;
        clock.start();
        choose(1s);
        // One second of counting, then the fall.
        QTRY_VERIFY_WITH_TIMEOUT(!countdown()->isVisible(), 15000);
        QTRY_COMPARE(m_set->sound.played.size(), 1);
        // Lower bound: 1000 ms of counting plus at least 10 ms for each drop step from y=50 to the
        // screen bottom.
        QVERIFY(clock.elapsed() >= 1000 + (screenSize(m_platform).height() - 50) / kDropStep * 10);
    }

    void dragSnapsToLeftAndTop_data()
    {
        QTest::addColumn<QPoint>("target");
        QTest::addColumn<QPoint>("expected");
        // The rows expect snapping when the left or top edge is below 20 px, including negative
        // values. Nothing snaps at the right or bottom.
        QTest::newRow("left 15 becomes 0") << QPoint(15, 300) << QPoint(0, 300);
        QTest::newRow("left -40 becomes 0") << QPoint(-40, 300) << QPoint(0, 300);
        QTest::newRow("left 20 stays") << QPoint(20, 300) << QPoint(20, 300);
        QTest::newRow("top 19 becomes 0") << QPoint(400, 19) << QPoint(400, 0);
        QTest::newRow("no snap at the right or bottom") << QPoint(900, 700) << QPoint(900, 700);
    }

    void dragSnapsToLeftAndTop()
    {
        QFETCH(QPoint, target);
        QFETCH(QPoint, expected);
        choose(60s);
        const QPoint grip(100, 60);
        onLeaf(QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
        // The mouse stays on the grip; the window catches up with it.
        onLeaf(QEvent::MouseMove, grip + target - countdown()->pos(), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(countdown()->pos(), expected);
        QCOMPARE(countdown()->size(), QSize(339, 206));

        // Without the left button down the mouse only passes over the leaf.
        onLeaf(QEvent::MouseMove, grip + QPoint(50, 50), Qt::NoButton, Qt::NoButton);
        QCOMPARE(countdown()->pos(), expected);
        // The dragger the leaf uses: the button held down (the platform says
        // so) drags, whatever the event says.
        WindowDragger dragger(m_platform);
        dragger.press(grip);
        QCOMPARE(dragger.moveTo(countdown(), grip + QPoint(50, 50), Qt::NoButton), std::nullopt);
        m_platform.leftDown = true;
        QCOMPARE(dragger.moveTo(countdown(), grip + QPoint(50, 50), Qt::NoButton), snapToEdges(expected + QPoint(50, 50)));
    }

    void closingByMouse()
    {
        choose(60s);
        // A right press and release on the time text must leave the clock open; only the right
        // press on the leaf closes it.
        QTest::mousePress(part<QLabel>(countdown(), "timeLabel"), Qt::RightButton, {}, QPoint(20, 20));
        QTest::mouseRelease(part<QLabel>(countdown(), "timeLabel"), Qt::RightButton, {}, QPoint(20, 20));
        QVERIFY2(countdown()->isVisible(), "a right press on the time text closes the clock");
        QTest::mousePress(part<QLabel>(countdown(), "leaf"), Qt::RightButton, {}, QPoint(40, 65));
        QVERIFY(!countdown()->isVisible());
        QCOMPARE(clock().phase(), CountdownClock::Phase::Stopped);

        choose(60s);
        QTest::mouseDClick(part<QLabel>(countdown(), "timeLabel"), Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(!countdown()->isVisible());

        choose(60s);
        runOut();
        // A double-click on the leaf during the fall closes the window before the alarm can sound.
        QTest::mouseDClick(part<QLabel>(countdown(), "leaf"), Qt::LeftButton, {}, QPoint(40, 65));
        QVERIFY(!countdown()->isVisible());
        QCOMPARE(clock().phase(), CountdownClock::Phase::Stopped);
        QVERIFY(m_set->sound.played.isEmpty()); // closed during the fall: no alarm
    }

    void leafIsCutToItsOutline()
    {
        choose(60s);
        const QRegion mask = countdown()->mask();
        QVERIFY(!mask.isEmpty());
        QVERIFY(mask.contains(QPoint(40, 65)));             // the leaf
        QVERIFY(!mask.contains(QPoint(2, 2)));              // black corner
        QVERIFY(!mask.contains(QPoint(300, 150)));          // beyond the picture
        // The mask is narrower than the 339 px window, since the part of the window beyond the
        // picture is cut away.
        QVERIFY(mask.boundingRect().width() <= 277);
        // The time text has to overlap the mask's bounding rectangle, so it is not cut away with
        // the background.
        QVERIFY(part<QLabel>(countdown(), "timeLabel")->geometry().intersects(mask.boundingRect()));
        QCOMPARE(part<QLabel>(countdown(), "timeLabel")->palette().color(QPalette::WindowText), QColor(Qt::yellow));
    }

    // --- presets window ---

    void presetsWindowOpensAndClosesAroundTheLauncher()
    {
        setTable({{0, 30}, {1, 0}});
        openPresets();
        QVERIFY(countdownPresets()->isVisible());
        // The launcher hides while the presets window is open and comes back when it closes.
        QVERIFY(!launcher()->isVisible());
        QCOMPARE(countdownPresets()->windowTitle(), QStringLiteral("倒计时自定义"));
        QCOMPARE(part<PresetList>(countdownPresets(), "presets")->rowCount(), 2);
        QCOMPARE(cell(1, 0), QStringLiteral("1"));
        QCOMPARE(m_platform.owners.value(pointerWindow()), countdownPresets());

        // The seconds of row 1 are set to 15 and stored, and then a 0 min 0 s row is appended.
        part<PresetList>(countdownPresets(), "presets")->moveTo(1);
        part<PresetList>(countdownPresets(), "presets")->setData(part<PresetList>(countdownPresets(), "presets")->index(1, 1), QStringLiteral("15"));
        countdownPresets()->savePreset();
        countdownPresets()->addPreset();
        QCOMPARE(tableRows(), (Rows{{0, 30}, {1, 15}, {0, 0}}));
        countdownPresets()->close();
        QVERIFY(!part<PresetList>(countdownPresets(), "presets")->isActive());
        QVERIFY(launcher()->isVisible());
        // The appended 0 min 0 s row is in the table but not in the rebuilt menu, which is
        // expected to leave out zero-length presets.
        QTRY_COMPARE(countdownMenu(), (QStringList{"0分30秒", "1分15秒", "-", "自定义"}));
    }

    void closingDropsAnUnstoredChange()
    {
        setTable({{1, 0}});
        openPresets();
        // The change is only in the grid and is never stored, so closing must leave the table as
        // it was.
        part<PresetList>(countdownPresets(), "presets")->setData(part<PresetList>(countdownPresets(), "presets")->index(0, 0), QStringLiteral("7"));
        countdownPresets()->close();
        QCOMPARE(tableRows(), (Rows{{1, 0}}));
    }

    void addOnAnEmptyTableAddsOneRow()
    {
        setTable({});
        openPresets();
        countdownPresets()->addPreset();
        QCOMPARE(tableRows(), (Rows{{0, 0}}));
        QCOMPARE(part<PresetList>(countdownPresets(), "presets")->rowCount(), 1);
        countdownPresets()->close();
    }

    void saveOnAnEmptyTableIsRefused()
    {
        setTable({});
        openPresets();
        countdownPresets()->savePreset();
        QCOMPARE(m_boxes->texts, QStringList{"不能大于59分钟,且不能为空"});
        m_boxes->texts.clear();
        // The refused save leaves the model in Insert state, holding the row it would have added.
        QCOMPARE(part<PresetList>(countdownPresets(), "presets")->state(), PresetList::State::Insert);
        countdownPresets()->close();
        QCOMPARE(tableRows(), Rows{});
    }

    // A store that the database refuses: the message, the row kept as typed
    // and the table unchanged.
    void refusedStore_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("viaAdd");
        QTest::addColumn<QString>("message");
        // Save refuses 60 minutes, empty cells and fractions with one message; add refuses 60
        // minutes with a shorter one.
        QTest::newRow("save: 60 minutes") << 0 << "60" << false << "不能大于59分钟,且不能为空";
        QTest::newRow("save: empty minutes") << 0 << "" << false << "不能大于59分钟,且不能为空";
        QTest::newRow("save: empty seconds") << 1 << "" << false << "不能大于59分钟,且不能为空";
        QTest::newRow("save: a fraction") << 1 << "2.5" << false << "不能大于59分钟,且不能为空";
        QTest::newRow("add: 60 minutes") << 0 << "60" << true << "不能大于59分钟";
    }

    void refusedStore()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(bool, viaAdd);
        QFETCH(QString, message);
        setTable({{1, 30}, {2, 0}});
        openPresets();
        PresetList *presets = part<PresetList>(countdownPresets(), "presets");
        // The model accepts the typed text, so the refusal happens only at the store.
        QVERIFY(presets->setData(presets->index(0, column), typed));
        QStringList &boxes = m_boxes->texts;
        if (viaAdd)
            countdownPresets()->addPreset();
        else
            countdownPresets()->savePreset();
        QCOMPARE(boxes, QStringList{message});
        QCOMPARE(tableRows(), (Rows{{1, 30}, {2, 0}}));
        QCOMPARE(presets->rowCount(), 2);
        // After the refusal the row keeps what was typed and the model stays in Edit state, while
        // the table is unchanged.
        QCOMPARE(presets->state(), PresetList::State::Edit);
        QCOMPARE(cell(0, column), typed);

        // Put right, the row stores.
        presets->setData(presets->index(0, column), QStringLiteral("5"));
        countdownPresets()->savePreset();
        // A successful store adds no new message to the one already caught.
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(tableRows().first(), column == 0 ? (QPair<QVariant, QVariant>{5, 30}) : (QPair<QVariant, QVariant>{1, 5}));
        boxes.clear();
        countdownPresets()->close();
    }

    // Escape takes back a refused row: the grid shows what the table holds
    // and the next "增加" goes through.
    void escapeTakesBackARefusedRow_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("inEditor");
        QTest::newRow("60 minutes, Escape in the grid") << 0 << "60" << false;
        QTest::newRow("empty seconds, Escape in the grid") << 1 << "" << false;
        QTest::newRow("60 minutes, Escape in the open cell") << 0 << "60" << true;
    }

    void escapeTakesBackARefusedRow()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(bool, inEditor);
        setTable({{1, 30}, {2, 0}});
        openPresets();
        PresetList *presets = part<PresetList>(countdownPresets(), "presets");
        QTableView *grid = part<QTableView>(countdownPresets(), "grid");
        // The current index is set first, so the Escape key applies to the refused row.
        grid->setCurrentIndex(presets->index(0, column));
        QVERIFY(presets->setData(presets->index(0, column), typed));
        countdownPresets()->savePreset();
        QCOMPARE(m_boxes->texts.size(), 1);
        m_boxes->texts.clear();
        QCOMPARE(cell(0, column), typed);

        QWidget *target = grid;
        if (inEditor) {
            grid->edit(presets->index(0, column));
            target = grid->findChild<QLineEdit *>();
            QVERIFY(target);
        }
        QTest::keyClick(target, Qt::Key_Escape);
        // The model may return to Browse only after events are processed, hence QTRY.
        QTRY_COMPARE(presets->state(), PresetList::State::Browse);
        QCOMPARE(cell(0, column), column == 0 ? QStringLiteral("1") : QStringLiteral("30"));

        // Once the row has been taken back, adding succeeds with no message and appends 0 min 0 s.
        countdownPresets()->addPreset();
        QVERIFY(m_boxes->texts.isEmpty());
        QCOMPARE(tableRows(), (Rows{{1, 30}, {2, 0}, {0, 0}}));
        countdownPresets()->close();
    }

    void keysInTheGrid()
    {
        setTable({{1, 30}, {2, 0}});
        openPresets();
        QTableView *grid = part<QTableView>(countdownPresets(), "grid");
        grid->setFocus();
        grid->setCurrentIndex(part<PresetList>(countdownPresets(), "presets")->index(0, 0));

        // A letter is expected to beep once, open no editor and leave the cell at "1".
        QTest::keyClick(grid, Qt::Key_A, Qt::NoModifier);
        QCOMPARE(m_platform.beeps, 1);
        QVERIFY(!grid->findChild<QLineEdit *>()); // nothing opened, nothing typed
        QCOMPARE(cell(0, 0), QStringLiteral("1"));

        // A digit opens the editor with that digit already typed, and without a beep.
        QTest::keyClick(grid, Qt::Key_7, Qt::NoModifier);
        QCOMPARE(m_platform.beeps, 1);
        auto *editor = grid->findChild<QLineEdit *>();
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("7"));
        // Minus and comma each beep, taking the count from 1 to 3, and are not typed.
        QTest::keyClick(editor, Qt::Key_Minus, Qt::NoModifier);
        QTest::keyClick(editor, Qt::Key_Comma, Qt::NoModifier);
        QCOMPARE(m_platform.beeps, 3);
        // A period is typed without a beep, and Backspace removes it, leaving "7".
        QTest::keyClick(editor, Qt::Key_Period, Qt::NoModifier);
        QTest::keyClick(editor, Qt::Key_Backspace, Qt::NoModifier);
        QCOMPARE(editor->text(), QStringLiteral("7"));
        QCOMPARE(m_platform.beeps, 3);

        // Enter stores the row and moves on.
        QTest::keyClick(editor, Qt::Key_Return, Qt::NoModifier);
        QTRY_COMPARE(part<PresetList>(countdownPresets(), "presets")->current(), 1);
        QCOMPARE(tableRows(), (Rows{{7, 30}, {2, 0}}));
        QCOMPARE(grid->currentIndex().row(), 1);
        countdownPresets()->close();
    }

    void refusedRowStaysWhenMovingAway()
    {
        setTable({{1, 30}, {2, 0}});
        openPresets();
        PresetList *presets = part<PresetList>(countdownPresets(), "presets");
        presets->setData(presets->index(0, 0), QStringLiteral("75"));
        QStringList &boxes = m_boxes->texts;
        // Moving the current row triggers a store of row 0; the 75 minutes are refused, the
        // current row moves back to 0 and the typed value stays.
        part<QTableView>(countdownPresets(), "grid")->setCurrentIndex(presets->index(1, 0));
        QTRY_COMPARE(boxes.size(), 1);
        QVERIFY(boxes.first().startsWith(QStringLiteral("这一行没有保存")));
        QTRY_COMPARE(part<QTableView>(countdownPresets(), "grid")->currentIndex().row(), 0);
        QCOMPARE(presets->current(), 0);
        QCOMPARE(cell(0, 0), QStringLiteral("75"));
        QCOMPARE(tableRows(), (Rows{{1, 30}, {2, 0}}));
        boxes.clear();
        countdownPresets()->close();
    }

    void deleteRow()
    {
        setTable({{1, 30}, {2, 0}});
        openPresets();
        part<QTableView>(countdownPresets(), "grid")->setCurrentIndex(part<PresetList>(countdownPresets(), "presets")->index(0, 0));
        // Ctrl+Delete asks for confirmation, and the table shows that the catcher's answer lets
        // the delete go ahead.
        QTest::keyClick(part<QTableView>(countdownPresets(), "grid"), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(m_boxes->texts, QStringList{"删除这条记录吗？"});
        m_boxes->texts.clear();
        QCOMPARE(tableRows(), (Rows{{2, 0}}));
        QCOMPARE(part<PresetList>(countdownPresets(), "presets")->rowCount(), 1);
        QCOMPARE(cell(0, 0), QStringLiteral("2")); // the row left, not the one deleted
        countdownPresets()->close();
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestCountdown)
#include "test_countdown.moc"
