// Starts the real program on the X server of tools/test and looks at it as
// a teacher would: the apple at the bottom right, the desktop around it, the
// menu on a right click, clicks through its transparent corners.
#include "x11support.h"

#include "app/launchermenu.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace {

// A plain window of one colour under the launcher, which counts the presses
// that reach it.
class Target : public QWidget
{
public:
    Target()
        : QWidget(nullptr, Qt::FramelessWindowHint)
    {
        setGeometry(1500, 760, 420, 320);
        setPalette(QPalette(colour));
        setAutoFillBackground(true);
    }
    static constexpr QRgb colour = qRgb(0x20, 0xC0, 0x40);
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

const QRegularExpression launcherLine(QStringLiteral("\"课堂助手\": \\(\"ketang\" \"ketang\"\\)\\s+(80x104|162x154)"));

bool isShown(const QString &title)
{
    return !x11::run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                               QLatin1Char('^') + title + QLatin1Char('$')})
                .trimmed()
                .isEmpty();
}

// The keys that move the highlight of a newly opened main menu onto
// `item`: Down from the top or Up from the bottom, whichever is fewer. The
// menu passes over separators; the walks here pass over no item that the
// sample data leaves disabled ("重新开始点名").
QStringList keysTo(MainMenuItem item)
{
    QList<MainMenuItem> items;
    for (const MainMenuRow &row : mainMenuRows()) {
        if (row.kind != MainMenuRow::Kind::Separator)
            items << row.item;
    }
    const qsizetype at = items.indexOf(item);
    const qsizetype down = at + 1;
    const qsizetype up = items.size() - at;
    return down <= up ? QStringList(down, QStringLiteral("Down")) : QStringList(up, QStringLiteral("Up"));
}

} // namespace

class TestStart : public QObject
{
    Q_OBJECT

private slots:
    void launcherAppearsAtTheBottomRight()
    {
        Target target;
        target.show();
        QVERIFY(QTest::qWaitForWindowExposed(&target));
        x11::ProgramCopy program(true);
        program.start();
        const QRect launcher = x11::waitForWindow(launcherLine);
        QVERIFY2(launcher.isValid(), "the launcher never appeared");
        QTest::qWait(600);
        // The apple at its start place; expanded, the wider look moves left
        // only as far as the screen's edge needs.
        QCOMPARE(launcher.topLeft(), QPoint(launcher.width() == 80 ? 1920 - 150 : 1920 - 162, 1080 - 180));

        const QImage screen = x11::screenshot();
        const QRgb apple = screen.pixel(1770 + 40, 900 + 60);
        QVERIFY2(qGreen(apple) > 120 && qGreen(apple) > qRed(apple) + 40 && qGreen(apple) > qBlue(apple) + 40,
                 qPrintable(QString::number(apple, 16)));
        // The corners of the picture show the window beneath, not black.
        QVERIFY(x11::near(screen.pixel(1770 + 2, 900 + 100), Target::colour));
        QVERIFY(x11::near(screen.pixel(1770 + 78, 900 + 2), Target::colour));

        // A click on a transparent pixel reaches the window beneath.
        x11::xdotool({"mousemove", "1772", "1000", "click", "1"});
        QTRY_COMPARE_WITH_TIMEOUT(target.presses, 1, 3000);

        // A right click on the apple opens the main menu beside it.
        x11::xdotool({"mousemove", "1810", "960"});
        QTest::qWait(300);
        const QImage before = x11::screenshot();
        x11::xdotool({"click", "3"});
        QTest::qWait(700);
        const QImage after = x11::screenshot();
        int changed = 0;
        for (int y = 400; y < 1080; y += 4)
            for (int x = 1400; x < 1920; x += 4)
                changed += before.pixel(x, y) != after.pixel(x, y);
        QVERIFY2(changed > 2000, qPrintable(QString::number(changed)));
        x11::xdotool({"key", "Escape"});
    }

    // A click makes the program active: the launcher shows its four icons,
    // all of them inside the screen, also at its start place.
    void expandedLauncherStaysOnTheScreen()
    {
        x11::ProgramCopy program(true);
        program.start();
        QVERIFY(x11::waitForWindow(launcherLine).isValid());
        QTest::qWait(500);
        x11::xdotool({"mousemove", "1810", "960", "click", "1"});
        const QRect expanded = x11::waitForWindow(
            QRegularExpression(QStringLiteral("\"课堂助手\": \\(\"ketang\" \"ketang\"\\)\\s+162x154")));
        QVERIFY2(expanded.isValid(), "the launcher never expanded");
        QTest::qWait(300);
        const QRect now = x11::waitForWindow(launcherLine);
        QVERIFY2(QRect(0, 0, 1920, 1080).contains(now), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(now.x()).arg(now.y()).arg(now.width()).arg(now.height())));
        // Moved only as far as needed.
        QCOMPARE(now.topLeft(), QPoint(1920 - 162, 1080 - 180));
        // The picture's right edge is drawn: its last columns are not all transparent.
        const QImage screen = x11::screenshot();
        int drawn = 0;
        for (int y = now.top(); y <= now.bottom(); ++y)
            for (int x = now.right() - 20; x <= now.right(); ++x)
                drawn += screen.pixel(x, y) != screen.pixel(0, 0);
        QVERIFY2(drawn > 50, qPrintable(QString::number(drawn)));
    }

    // The tools' windows are built after the apple is on the screen; the
    // menu used at once still opens them: the drawing toolbar, and the
    // phrase settings with the phrases in their grid.
    void toolsOpenFromTheFirstMenu()
    {
        x11::ProgramCopy program(true);
        program.start();
        QVERIFY(x11::waitForWindow(launcherLine).isValid());
        // "绘  图" from the main menu.
        x11::xdotool({"mousemove", "1810", "960", "click", "3"});
        QTest::qWait(500);
        x11::xdotool(QStringList{"key"} + keysTo(MainMenuItem::Drawing) + QStringList{"Return"});
        QTRY_VERIFY_WITH_TIMEOUT(isShown(QStringLiteral("画图工具")), 5000);
        const QRect toolbar = x11::waitForWindow(QRegularExpression(QStringLiteral("\"画图工具\"")));
        QVERIFY(toolbar.isValid());
        QTest::qWait(300);
        // Its cross closes it and brings the apple back.
        const QPoint cross = toolbar.topLeft() + QPoint(136, 198);
        x11::xdotool({"mousemove", QString::number(cross.x()), QString::number(cross.y()), "click", "1"});
        QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("画图工具")), 5000);

        // "鼓励语音", and its last item, always "编辑鼓励".
        QVERIFY(x11::waitForWindow(launcherLine).isValid());
        QTest::qWait(500);
        x11::xdotool({"mousemove", "1810", "960", "click", "3"});
        QTest::qWait(500);
        x11::xdotool(QStringList{"key"} + keysTo(MainMenuItem::Phrases) + QStringList{"Right"});
        QTest::qWait(300);
        x11::xdotool({"key", "Up", "Return"});
        QTRY_VERIFY_WITH_TIMEOUT(isShown(QStringLiteral("鼓励语音设置 ")), 5000);
        QTest::qWait(500);
        const QRect window = x11::waitForWindow(QRegularExpression(QStringLiteral("\"鼓励语音设置 \"")));
        QVERIFY(window.isValid());
        // The grid shows its rows: more than one colour inside the window.
        const QImage screen = x11::screenshot().copy(window);
        QSet<QRgb> colours;
        for (int y = 0; y < screen.height(); y += 3)
            for (int x = 0; x < screen.width(); x += 3)
                colours.insert(screen.pixel(x, y));
        QVERIFY2(colours.size() > 3, qPrintable(QString::number(colours.size())));
    }

    void withACompositorTheEdgesBlend()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("picom")).isEmpty())
            QSKIP("picom is not installed");
        QProcess compositor;
        compositor.start(QStringLiteral("picom"), {QStringLiteral("--backend"), QStringLiteral("xrender"), QStringLiteral("--no-fading-openclose")});
        QVERIFY(compositor.waitForStarted());
        QTest::qWait(800);
        Target target;
        target.show();
        QVERIFY(QTest::qWaitForWindowExposed(&target));
        x11::ProgramCopy program(true);
        program.start();
        QVERIFY(x11::waitForWindow(launcherLine).isValid());
        QTest::qWait(800);
        const QImage screen = x11::screenshot();
        compositor.kill();
        compositor.waitForFinished();
        QVERIFY(x11::near(screen.pixel(1770 + 2, 900 + 100), Target::colour));
        const QRgb apple = screen.pixel(1770 + 40, 900 + 60);
        QVERIFY(qGreen(apple) > qRed(apple) + 40);
    }

    void exitSlidesAwayAndEndsTheProgram()
    {
        x11::ProgramCopy program(true);
        program.start();
        QVERIFY(x11::waitForWindow(launcherLine).isValid());
        QTest::qWait(500);
        // Right click on the apple, then "退  出".
        x11::xdotool({"mousemove", "1810", "960", "click", "3"});
        QTest::qWait(500);
        QElapsedTimer clock;
        clock.start();
        x11::xdotool(QStringList{"key"} + keysTo(MainMenuItem::Exit) + QStringList{"Return"});
        QVERIFY(program.process().waitForFinished(6000));
        QVERIFY2(clock.elapsed() < 6000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.process().exitCode(), 0);
    }

    void withoutDataTheProgramStillStarts()
    {
        x11::ProgramCopy program(false);
        program.start();
        // The launcher comes up, and an error box names the missing database.
        QVERIFY(x11::waitForWindow(launcherLine).isValid());
        QVERIFY(x11::waitForWindow(QRegularExpression(QStringLiteral("\"课堂助手\": \\(\"ketang\" \"ketang\"\\)\\s+(?!80x104|162x154)\\d+x\\d+\\+"))).isValid());
        QVERIFY(program.process().state() == QProcess::Running);
        QVERIFY(!QFile::exists(program.folder() + QStringLiteral("/data/mingdan.db")));
    }
};

QTEST_MAIN(TestStart)
#include "test_start.moc"
