// The real program started more than once on the X server of tools/test:
// later starts hand their requests to the first and end, and the first
// carries them out on the screen.
#include "x11support.h"

namespace {

const QRegularExpression launcherLine(QStringLiteral("\"课堂助手\": \\(\"ketang\" \"ketang\"\\)\\s+(80x104|162x154)"));

int launcherCount()
{
    const QStringList lines = x11::run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")}).split('\n');
    return int(std::count_if(lines.cbegin(), lines.cend(), [](const QString &line) { return launcherLine.match(line).hasMatch(); }));
}

bool isShown(const QString &title)
{
    return !x11::run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                               QLatin1Char('^') + title + QLatin1Char('$')})
                .trimmed()
                .isEmpty();
}

// Another start of the same copy, run to its end; its exit status.
int startAgain(x11::ProgramCopy &copy, const QStringList &arguments, qint64 *ms = nullptr)
{
    QElapsedTimer clock;
    clock.start();
    QProcess again;
    again.setProcessEnvironment(copy.environment());
    again.setProcessChannelMode(QProcess::ForwardedChannels);
    again.start(copy.program(), arguments);
    if (!again.waitForFinished(20000))
        return -1;
    if (ms)
        *ms = clock.elapsed();
    return again.exitStatus() == QProcess::NormalExit ? again.exitCode() : -1;
}

// Red pixels of big announcement letters around the screen's centre.
int redPixelsInTheMiddle()
{
    const QImage screen = x11::screenshot();
    int red = 0;
    for (int y = 240; y < 840; y += 2)
        for (int x = 560; x < 1360; x += 2) {
            const QRgb pixel = screen.pixel(x, y);
            red += qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80;
        }
    return red;
}

} // namespace

class TestInstanceGui : public QObject
{
    Q_OBJECT

private slots:
    void aSecondStartEndsAndLeavesOneApple()
    {
        x11::ProgramCopy program(true);
        program.start();
        QVERIFY(x11::waitForWindow(launcherLine).isValid());
        qint64 ms = 0;
        QCOMPARE(startAgain(program, {}, &ms), 0);
        QVERIFY2(ms < 5000, qPrintable(QString::number(ms)));
        QTest::qWait(500);
        QCOMPARE(launcherCount(), 1);
        QCOMPARE(program.process().state(), QProcess::Running);
    }

    void rollCallFromTheCommandLineShowsACount()
    {
        x11::ProgramCopy program(true);
        program.start();
        QVERIFY(x11::waitForWindow(launcherLine).isValid());
        QTest::qWait(500);
        QCOMPARE(redPixelsInTheMiddle(), 0);
        QCOMPARE(startAgain(program, {QStringLiteral("--roll-call")}), 0);
        // The count changes every half second: each look is a screenshot of
        // its own, and one that shows the letters is enough.
        QVERIFY(QTest::qWaitFor([] { return redPixelsInTheMiddle() > 2000; }, 4000));
    }

    void aFirstStartCarriesOutItsOwnRequest()
    {
        x11::ProgramCopy program(true);
        program.start({QStringLiteral("--countdown"), QStringLiteral("0:30")});
        QVERIFY(x11::waitForWindow(launcherLine).isValid());
        QTRY_VERIFY_WITH_TIMEOUT(isShown(QStringLiteral("倒计时")), 10000);
    }

    void quitEndsTheRunningProgram()
    {
        x11::ProgramCopy program(true);
        program.start();
        QVERIFY(x11::waitForWindow(launcherLine).isValid());
        QCOMPARE(startAgain(program, {QStringLiteral("--quit")}), 0);
        QVERIFY(program.process().waitForFinished(8000));
        QCOMPARE(program.process().exitCode(), 0);
        // With nothing running, there is nothing to quit and nothing starts.
        qint64 ms = 0;
        QCOMPARE(startAgain(program, {QStringLiteral("--quit")}, &ms), 0);
        QVERIFY2(ms < 3000, qPrintable(QString::number(ms)));
        QCOMPARE(launcherCount(), 0);
    }

    // A user data folder that is a file: the program says so in a box and
    // comes up all the same, and the file stays as it was.
    void aUserDataFolderThatIsAFileIsReported()
    {
        x11::ProgramCopy program(false);
        QDir().mkpath(QFileInfo(program.userDataFolder()).path());
        QFile notes(program.userDataFolder());
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("notes of the teacher");
        notes.close();
        program.start();
        QVERIFY(x11::waitForWindow(launcherLine).isValid());
        QVERIFY(x11::waitForWindow(QRegularExpression(QStringLiteral("\"课堂助手\": \\(\"ketang\" \"ketang\"\\)\\s+(?!80x104|162x154)\\d+x\\d+\\+"))).isValid());
        QCOMPARE(program.process().state(), QProcess::Running);
        QVERIFY(notes.open(QIODevice::ReadOnly));
        QCOMPARE(notes.readAll(), QByteArray("notes of the teacher"));
    }

    // A killed program leaves its lock and socket behind.
    void aCrashDoesNotStopTheNextStart()
    {
        x11::ProgramCopy program(true);
        program.start();
        QVERIFY(x11::waitForWindow(launcherLine).isValid());
        program.stop();
        QTRY_COMPARE(launcherCount(), 0);
        program.start();
        QVERIFY(x11::waitForWindow(launcherLine).isValid());
        QCOMPARE(startAgain(program, {QStringLiteral("--draw")}), 0);
        QTRY_VERIFY_WITH_TIMEOUT(isShown(QStringLiteral("画图工具")), 5000);
    }
};

QTEST_MAIN(TestInstanceGui)
#include "test_instance_gui.moc"
