// The command line as a table, the request lines between two starts, and
// what the running program does with each request.
#include "rollcallfixture.h"

#include "app/commandline.h"
#include "app/instanceactions.h"

#include <QProcess>

using Action = InstanceRequest::Action;
using Outcome = CommandLine::Outcome;
// Registers InstanceRequest with Qt's meta-type system, which QTest::addColumn<InstanceRequest>
// and QFETCH in requestsRunTheLaunchersCommands need.
Q_DECLARE_METATYPE(InstanceRequest)

namespace {

// Hides every top-level widget and turns the pointer mode off, so a test starts and ends in a
// known state. The previous row's Doodle or Cursor mode must not leak into the next row's mode
// check.
void hideEverything()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        widget->hide();
    pointerState().setMode(PointerState::Mode::Off);
}

} // namespace

// Parses arguments into a CommandLine, round-trips request lines, and carries out requests on a
// filled window set. The last part relies on the fixture built once in initTestCase.
class TestCommandLine : public QObject
{
    Q_OBJECT

private:
    // Declared before m_set, so it is built first and destroyed last; the fixture takes it by
    // reference.
    RecordingWindowSystem m_platform;
    // Created in initTestCase and reset in cleanupTestCase, so the windows go away before the
    // window system does.
    std::unique_ptr<RollCallFixture> m_set;

private slots:
    void initTestCase()
    {
        m_set = std::make_unique<RollCallFixture>(m_platform);
        // Two names are needed so that rollCallStartsTheCountOnlyWithNames finds a non-empty list
        // at first.
        QVERIFY(m_set->fill(QStringLiteral("name"), {{QStringLiteral("张三")}, {QStringLiteral("李四")}}));
    }

    void cleanupTestCase() { m_set.reset(); }

    void parsing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // Enums are stored as ints so the columns need no meta-type registration; parsing casts
        // them back for comparison.
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("countdown"); // seconds
        QTest::addColumn<QString>("errorNames"); // a piece of the message
        // A successful row: outcome Run and no error text; countdown stays 0 for actions that
        // carry no time.
        auto run = [](const char *name, QStringList arguments, Action action, int countdown = 0) {
            QTest::newRow(name) << arguments << int(Outcome::Run) << int(action) << countdown << QString();
        };
        auto error = [](const char *name, QStringList arguments, const QString &names) {
            // The action and countdown of an error row are never compared, since parsing checks
            // them only for Outcome::Run.
            QTest::newRow(name) << arguments << int(Outcome::Error) << int(Action::Show) << 0 << names;
        };
        run("bare start", {}, Action::Show);
        run("roll call", {"--roll-call"}, Action::RollCall);
        run("draw", {"--draw"}, Action::Draw);
        run("doodle", {"--doodle"}, Action::Doodle);
        run("pointer", {"--pointer"}, Action::Pointer);
        run("searchlight", {"--searchlight"}, Action::Searchlight);
        // M:SS becomes seconds, e.g. 3:00 → 3·60 = 180 and 10:05 → 605.
        run("countdown", {"--countdown", "3:00"}, Action::Countdown, 180);
        run("countdown with =", {"--countdown=10:05"}, Action::Countdown, 605);
        run("countdown of seconds", {"--countdown", "0:30"}, Action::Countdown, 30);
        // Minutes may exceed 59; 9999:59 → 599999 seconds is accepted, while 99999:00 below is too
        // long.
        run("countdown of long minutes", {"--countdown", "9999:59"}, Action::Countdown, 9999 * 60 + 59);
        run("countdown with blanks", {"--countdown", " 1:05 "}, Action::Countdown, 65);
        run("emoticons", {"--emoticons"}, Action::Emoticons);
        run("quit", {"--quit"}, Action::Quit);
        run("one dash", {"-draw"}, Action::Draw);
        // Repeating one action is allowed; only two different actions are an error, as the
        // two-actions row shows.
        run("same action twice", {"--draw", "--draw"}, Action::Draw);
        QTest::newRow("help") << QStringList{"--help"} << int(Outcome::Help) << 0 << 0 << QString();
        QTest::newRow("short help") << QStringList{"-h"} << int(Outcome::Help) << 0 << 0 << QString();
        // --help beats an action given alongside it.
        QTest::newRow("help wins") << QStringList{"--draw", "--help"} << int(Outcome::Help) << 0 << 0 << QString();
        QTest::newRow("version") << QStringList{"--version"} << int(Outcome::Version) << 0 << 0 << QString();
        QTest::newRow("short version") << QStringList{"-v"} << int(Outcome::Version) << 0 << 0 << QString();
        error("unknown option", {"--fullscreen"}, "--fullscreen");
        error("unknown short option", {"-x"}, "-x");
        error("unknown among known", {"--draw", "--frob"}, "--frob");
        // The message names both conflicting options.
        error("two actions", {"--draw", "--quit"}, "--draw 和 --quit");
        error("countdown without time", {"--countdown"}, "--countdown");
        error("countdown in words", {"--countdown", "three"}, "three");
        // Seconds must be two digits below 60, and a total of zero or a minus sign is rejected.
        error("countdown of 60 seconds", {"--countdown", "1:60"}, "1:60");
        error("countdown of one digit seconds", {"--countdown", "1:5"}, "1:5");
        error("countdown of nothing", {"--countdown", "0:00"}, "0:00");
        error("countdown negative", {"--countdown", "-1:00"}, "-1:00");
        error("countdown too long", {"--countdown", "99999:00"}, "99999:00");
        error("stray argument", {"file.ppt"}, "file.ppt");
    }

    void parsing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, outcome);
        QFETCH(int, action);
        QFETCH(int, countdown);
        QFETCH(QString, errorNames);
        // Prepends a program name as argv[0], as a real start has.
        const CommandLine line = parseCommandLine(QStringList{QStringLiteral("ketang")} + arguments);
        QCOMPARE(int(line.outcome), outcome);
        if (line.outcome == Outcome::Run) {
            QCOMPARE(int(line.request.action), action);
            QCOMPARE(line.request.countdown.count(), countdown);
        }
        if (line.outcome == Outcome::Error) {
            QVERIFY2(line.error.contains(errorNames), qPrintable(line.error));
            // Every error points the user to the help command.
            QVERIFY2(line.error.contains(QStringLiteral("ketang --help")), qPrintable(line.error));
        }
    }

    // What a teacher types at a terminal, before any display is there.
    void theProgramAnswersWithoutADisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("output"); // a piece of stdout or stderr
        QTest::newRow("help") << QStringList{"--help"} << 0 << "用法：ketang";
        QTest::newRow("help in English") << QStringList{"--help"} << 0 << "--countdown M:SS";
        QTest::newRow("help names the import") << QStringList{"--help"} << 0 << "--import 文件";
        QTest::newRow("version") << QStringList{"--version"} << 0 << "ketang (课堂助手) 0.";
        QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << "未知的选项：--bogus";
        QTest::newRow("bad time") << QStringList{"--countdown", "x"} << 2 << "“x”不是有效的倒计时时间";
    }

    // Starts the built binary with all display variables removed. Help, version and errors must be
    // printed and the process must exit without a GUI platform; errors exit with status 2.
    void theProgramAnswersWithoutADisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, output);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        program.setProcessEnvironment(environment);
        // KETANG_BINARY_DIR is a compile-time definition giving the build directory of the
        // program.
        program.start(QStringLiteral(KETANG_BINARY_DIR "/ketang"), arguments);
        QVERIFY(program.waitForFinished(5000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), status);
        // Both streams are joined, so a row does not depend on which stream its text goes to.
        const QString printed = QString::fromUtf8(program.readAllStandardOutput() + program.readAllStandardError());
        QVERIFY2(printed.contains(output), qPrintable(printed));
    }

    void requestLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("valid");
        // Every action word; only countdown takes a time, written as on the command line.
        for (const char *line : {"show\n", "roll-call\n", "draw\n", "doodle\n", "pointer\n", "searchlight\n",
                                 "countdown 3:00\n", "emoticons\n", "quit\n"})
            QTest::newRow(line) << QByteArray(line) << true;
        // A missing newline is accepted; the round trip below still produces a line ending in
        // '\n'.
        QTest::newRow("without newline") << QByteArray("draw") << true;
        QTest::newRow("empty") << QByteArray("\n") << false;
        QTest::newRow("unknown word") << QByteArray("format-disk\n") << false;
        QTest::newRow("option syntax") << QByteArray("--draw\n") << false;
        // A line is exactly one word (plus a time for countdown); any extra word makes it invalid.
        QTest::newRow("word with extra") << QByteArray("draw now\n") << false;
        QTest::newRow("countdown without time") << QByteArray("countdown\n") << false;
        QTest::newRow("countdown with bad time") << QByteArray("countdown 3:99\n") << false;
        QTest::newRow("countdown of nothing") << QByteArray("countdown 0:00\n") << false;
        QTest::newRow("countdown in words") << QByteArray("countdown abc\n") << false;
        QTest::newRow("binary") << QByteArray("\x00\xff\x01", 3) << false;
    }

    void requestLines()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, valid);
        const std::optional<InstanceRequest> request = parseRequestLine(line);
        QCOMPARE(request.has_value(), valid);
        if (valid)
            QCOMPARE(requestLine(*request), line.endsWith('\n') ? line : line + '\n');
    }

    // Each request runs the launcher's own command: the window that the
    // menu item or hot spot opens comes up.
    void requestsRunTheLaunchersCommands_data()
    {
        QTest::addColumn<InstanceRequest>("request");
        QTest::addColumn<QString>("window"); // object name
        QTest::addColumn<bool>("launcherVisible");
        // A default InstanceRequest means Show.
        QTest::newRow("show") << InstanceRequest{} << "launcher" << true;
        QTest::newRow("draw") << InstanceRequest{.action = Action::Draw} << "drawingToolbar" << false;
        QTest::newRow("doodle") << InstanceRequest{.action = Action::Doodle} << "drawingOverlay" << false;
        QTest::newRow("pointer") << InstanceRequest{.action = Action::Pointer} << "pointerWindow" << true;
        QTest::newRow("searchlight") << InstanceRequest{.action = Action::Searchlight} << "searchlight" << false;
        QTest::newRow("countdown") << InstanceRequest{.action = Action::Countdown, .countdown = std::chrono::seconds(90)} << "countdown" << true;
        QTest::newRow("emoticons") << InstanceRequest{.action = Action::Emoticons} << "emoticonChooser" << false;
        QTest::newRow("quit") << InstanceRequest{.action = Action::Quit} << "exitSlide" << false;
    }

    void requestsRunTheLaunchersCommands()
    {
        QFETCH(InstanceRequest, request);
        QFETCH(QString, window);
        QFETCH(bool, launcherVisible);
        // Starts each row with only the launcher visible; the short wait lets the show be
        // processed before the request runs.
        hideEverything();
        launcher()->show();
        QTest::qWait(50);
        carryOut(*m_set->windows, request);
        QWidget *opened = nullptr;
        // Looks the window up by object name among top-level widgets; if several match, the last
        // one wins.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->objectName() == window)
                opened = widget;
        QVERIFY2(opened, qPrintable(window));
        QVERIFY(opened->isVisible());
        // Show, pointer and countdown leave the launcher up; the others hide it.
        QCOMPARE(launcher()->isVisible(), launcherVisible);
        if (request.action == Action::Doodle)
            QCOMPARE(pointerState().mode(), PointerState::Mode::Doodle);
        if (request.action == Action::Pointer)
            QCOMPARE(pointerState().mode(), PointerState::Mode::Cursor);
        if (request.action == Action::Countdown) {
            QCOMPARE(countdown()->duration(), std::chrono::seconds(90));
            QCOMPARE(countdown()->clock().secondsLeft(), 90);
        }
        // Hidden, the slide stops before it could end the test's own run.
        hideEverything();
    }

    // --pointer, like the hot spot in cursor type, switches the cursor
    // pointer off again.
    void pointerTwiceSwitchesItOff()
    {
        hideEverything();
        carryOut(*m_set->windows, {.action = Action::Pointer});
        QVERIFY(pointerWindow()->isVisible());
        // A second identical request toggles the pointer off and hides its window.
        carryOut(*m_set->windows, {.action = Action::Pointer});
        QVERIFY(!pointerWindow()->isVisible());
        QCOMPARE(pointerState().mode(), PointerState::Mode::Off);
    }

    void rollCallStartsTheCountOnlyWithNames()
    {
        launcher()->show();
        // The launcher's submenus are rebuilt after each change of the names, before the request
        // runs.
        launcher()->rebuildSubmenus();
        carryOut(*m_set->windows, {.action = Action::RollCall});
        QVERIFY(rollCall()->sequence().isRunning());
        // Stopped so the running sequence does not carry into the empty-list check.
        rollCall()->sequence().stop();

        // Empties the list: the same request then must not start the sequence.
        QVERIFY(m_set->fill(QStringLiteral("name"), {}));
        launcher()->rebuildSubmenus();
        carryOut(*m_set->windows, {.action = Action::RollCall});
        QVERIFY(!rollCall()->sequence().isRunning());
        // One name is put back for any test that runs after this one.
        QVERIFY(m_set->fill(QStringLiteral("name"), {{QStringLiteral("张三")}}));
        launcher()->rebuildSubmenus();
    }

    // A request carries a time, never text (a line whose time cannot be
    // read is no request, see requestLines); a later request restarts a
    // running clock.
    void countdownRequestsRestartTheClock()
    {
        carryOut(*m_set->windows, {.action = Action::Countdown, .countdown = std::chrono::seconds(20)});
        QVERIFY(countdown()->isVisible());
        // One tick takes 20 to 19, so the restart below is visible as a jump back up to 60.
        countdown()->clock().tick();
        QCOMPARE(countdown()->clock().secondsLeft(), 19);
        // Goes through the text form to show that a parsed line carries the same time as a built
        // request.
        const std::optional<InstanceRequest> request = parseRequestLine("countdown 1:00\n");
        QVERIFY(request);
        carryOut(*m_set->windows, *request);
        QCOMPARE(countdown()->duration(), std::chrono::seconds(60));
        QCOMPARE(countdown()->clock().secondsLeft(), 60);
        // The fixture's recorded message boxes stay empty: restarting the clock asks nothing of
        // the user.
        QVERIFY(m_set->boxes.texts.isEmpty());
        countdown()->hide();
    }
};

QTEST_MAIN(TestCommandLine)
#include "test_commandline.moc"
