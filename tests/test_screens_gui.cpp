#include "testsupport.h"
#include "windowsetfixture.h"
#include "x11support.h"

#include "classroom/emoticonimage.h"
#include "common/placement.h"
#include "platform/platform.h"
#include "platform/windowsystem.h"
#include "rollcall/announcer.h"
#include "rollcall/rollcall.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

#include <QtTest>

// The tools on a desktop of two monitors of different sizes (tools/two-
// screens.sh: 1920x1080 and, right of it, 1280x800 on the output DUMMY1),
// with the mouse on the second one; at the end that monitor is unplugged.
class TestScreensGui : public QObject
{
    Q_OBJECT

    // The window system as the program loads it.
    const std::unique_ptr<WindowSystem> m_system = WindowSystem::load();

private:
    std::unique_ptr<WindowSetFixture> m_set;
    QRect m_first;
    QRect m_second;

    static QString secondOutput() { return qEnvironmentVariable("KETANG_SECOND_OUTPUT", QStringLiteral("DUMMY1")); }

    void mouseOnSecond(QPoint offset = QPoint(400, 300))
    {
        const QPoint at = m_second.topLeft() + offset;
        x11::xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
        QTRY_COMPARE(QCursor::pos(), at);
    }

    // A square of one colour, shown at `at` on the desktop, so that a copy
    // of the wrong screen shows.
    static std::unique_ptr<QWidget> colourMark(QPoint at, QColor colour)
    {
        auto mark = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        mark->setObjectName(QStringLiteral("colourMark"));
        mark->setAutoFillBackground(true);
        QPalette palette = mark->palette();
        palette.setColor(QPalette::Window, colour);
        mark->setPalette(palette);
        mark->setGeometry(QRect(at, QSize(120, 120)));
        mark->show();
        return mark;
    }

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb") || QGuiApplication::screens().size() < 2)
            QSKIP("needs the two monitors of tools/two-screens.sh");
        for (const QScreen *screen : QGuiApplication::screens())
            (screen->geometry().topLeft() == QPoint(0, 0) ? m_first : m_second) = screen->geometry();
        QCOMPARE(m_first.size(), QSize(1920, 1080));
        QCOMPARE(m_second, QRect(1920, 0, 1280, 800));
        m_set = std::make_unique<WindowSetFixture>(*m_system);
        launcher()->show();
        QVERIFY(QTest::qWaitForWindowExposed(launcher()));
    }

    void cleanupTestCase()
    {
        m_set.reset();
        if (!m_second.isNull() && QGuiApplication::screens().size() < 2)
            x11::run(QStringLiteral("xrandr"), {"--output", secondOutput(), "--mode", "1280x800", "--pos", "1920x0"});
    }

    // First, while the launcher is still as the start left it: here, after
    // the help window or the drawing tools were shown and closed, no motion
    // of a drag begun on the collapsed apple reached the program (not yet
    // explained).
    void launcherDraggedOntoTheSecondScreenSnapsToItsEdge()
    {
        launcher()->move(m_first.right() - 400, 300);
        QTest::qWait(500);
        QTRY_COMPARE(launcher()->pos(), QPoint(m_first.right() - 400, 300));
        // Gripped in the middle of the apple, dropped 10 px right of the
        // second screen's left edge.
        const QPoint grip(launcher()->width() / 2, launcher()->height() / 2);
        const QPoint start = launcher()->pos() + grip;
        const QPoint end(m_second.left() + 10 + grip.x(), 300 + grip.y());
        x11::xdotool({"mousemove", QString::number(start.x()), QString::number(start.y()), "mousedown", "1"});
        for (int step = 1; step <= 8; ++step) {
            const QPoint at = start + (end - start) * step / 8;
            x11::xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
            QTest::qWait(30);
        }
        x11::xdotool({"mouseup", "1"});
        QTRY_COMPARE(launcher()->pos(), QPoint(m_second.left(), 300));
    }

    void countdownLeafAtTheSecondScreensTopRight()
    {
        mouseOnSecond();
        launcher()->chooseCountdown(std::chrono::minutes(5));
        const QPoint home(m_second.right() + 1 - 300, m_second.top() + 50);
        QTRY_COMPARE(countdown()->pos(), home);
        auto green = [](QRgb c) { return qGreen(c) > qRed(c) + 40 && qGreen(c) > qBlue(c) + 40; };
        // One screenshot for each look.
        QVERIFY2(QTest::qWaitFor([&] { return green(x11::screenshot().pixel(home + QPoint(40, 65))); }),
                 "no leaf on the second screen");
        QCOMPARE(countdown()->pos(), home);
        countdown()->close();
    }

    void searchlightCoversTheSecondScreen()
    {
        mouseOnSecond();
        launcher()->startSearchlight();
        QVERIFY(QTest::qWaitForWindowExposed(searchlight()));
        QTRY_COMPARE(searchlight()->geometry(), m_second);
        // Dark on the second screen away from the hole, the desktop on the
        // first; one screenshot for each look.
        QImage desktop;
        static_cast<void>(QTest::qWaitFor([&] {
            desktop = x11::screenshot();
            return desktop.pixel(m_second.bottomRight() - QPoint(20, 20)) == qRgb(0, 0, 0);
        }));
        QCOMPARE(desktop.pixel(m_second.bottomRight() - QPoint(20, 20)), qRgb(0, 0, 0));
        QVERIFY(desktop.pixel(m_first.center()) != qRgb(0, 0, 0));
        searchlight()->close();
        QTRY_VERIFY(launcher()->isVisible());
    }

    void emoticonThrownOntoTheSecondScreen()
    {
        mouseOnSecond();
        launcher()->showEmoticons();
        QVERIFY(QTest::qWaitForWindowExposed(emoticonChooser()));
        QVERIFY(m_second.contains(emoticonChooser()->frameGeometry()));
        emoticonChooser()->picture(QStringLiteral("broad-grin"))->clicked();
        emoticonWindow()->glide().stop();
        QVERIFY(QTest::qWaitForWindowExposed(emoticonWindow()));
        QCOMPARE(emoticonWindow()->geometry().center(), m_second.center());
        // It glides off its own screen's left edge, not across the first one.
        emoticonWindow()->glide().setDirection(GlideLeft);
        emoticonWindow()->glide().resume();
        QTRY_VERIFY_WITH_TIMEOUT(!emoticonWindow()->isVisible(), 8000);
        QVERIFY(emoticonWindow()->x() + emoticonWindow()->width() / 2 < m_second.left());
        QVERIFY(emoticonWindow()->x() > m_first.center().x());
        QTRY_VERIFY(launcher()->isVisible());
    }

    void announcementOnTheSecondScreen()
    {
        mouseOnSecond();
        announce(Announcement::CountDigit, QStringLiteral("3"), *m_set->services, {});
        QWidget *digit = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->objectName() == QLatin1String("announcement") && window->isVisible())
                digit = window;
        QVERIFY(digit);
        const AnnouncementPlan plan = announcementPlan(Announcement::CountDigit, m_second.size());
        QVERIFY(m_second.contains(digit->geometry()));
        // The glyph's ink lies a little right of and below its cell's corner.
        const QPoint fromCell = digit->geometry().topLeft() - (m_second.topLeft() + plan.at);
        QVERIFY2(fromCell.x() >= 0 && fromCell.x() < 60 && fromCell.y() >= 0 && fromCell.y() < 150,
                 qPrintable(QStringLiteral("%1,%2").arg(fromCell.x()).arg(fromCell.y())));
        QTest::qWait(300);
        const QImage desktop = x11::screenshot();
        int red = 0;
        for (int y = digit->geometry().top(); y <= digit->geometry().bottom(); ++y)
            for (int x = digit->geometry().left(); x <= digit->geometry().right(); ++x)
                red += qRed(desktop.pixel(x, y)) > 200 && qGreen(desktop.pixel(x, y)) < 60;
        QVERIFY2(red > 1000, qPrintable(QString::number(red)));
        const QRect all = m_second;
        clearDesktopArea(all.left(), all.top(), all.right() + 1, all.bottom() + 1);
        QTRY_VERIFY(!digit->isVisible() || QApplication::topLevelWidgets().count(digit) == 0);
    }

    // The mouse moves to the other screen during the count: every digit of
    // one roll call stays where the first one came up.
    void rollCallStaysOnTheScreenItStartedOn()
    {
        mouseOnSecond();
        QList<QRect> shown;
        QTimer look;
        connect(&look, &QTimer::timeout, this, [&] {
            for (QWidget *window : QApplication::topLevelWidgets())
                if (window->objectName() == QLatin1String("announcement") && window->isVisible()
                    && !shown.contains(window->geometry()))
                    shown << window->geometry();
        });
        look.start(50);
        rollCall()->startRandomRollCall();
        QTRY_VERIFY(!shown.isEmpty());
        const QPoint onFirst = m_first.center();
        x11::xdotool({"mousemove", QString::number(onFirst.x()), QString::number(onFirst.y())});
        QTRY_VERIFY_WITH_TIMEOUT(rollCall()->sequence().count() < 0, 10000);
        rollCall()->sequence().stop();
        look.stop();
        QVERIFY2(shown.size() >= 3, qPrintable(QString::number(shown.size())));
        for (const QRect &text : std::as_const(shown))
            QVERIFY2(m_second.contains(text), qPrintable(QStringLiteral("%1,%2").arg(text.x()).arg(text.y())));
        const QRect all = m_first | m_second;
        clearDesktopArea(all.left(), all.top(), all.right() + 1, all.bottom() + 1);
    }

    void helpAndExitSlideOnTheSecondScreen()
    {
        mouseOnSecond();
        launcher()->showHelp();
        QVERIFY(QTest::qWaitForWindowExposed(helpWindow()));
        QTRY_VERIFY(m_second.contains(helpWindow()->frameGeometry().center()));
        helpWindow()->close();

        // Looked at as it comes up, before its first step; hiding it stops it.
        exitSlide()->show();
        QVERIFY(m_second.contains(exitSlide()->geometry()));
        QCOMPARE(exitSlide()->geometry().center(), m_second.center());
        exitSlide()->hide();
        launcher()->show();
    }

    void drawingOnTheSecondScreen()
    {
        // Something only the second screen shows where the first one has
        // desktop, to tell the copies apart.
        const auto mark = colourMark(m_second.topLeft() + QPoint(100, 100), Qt::magenta);
        mouseOnSecond(QPoint(600, 400));
        QTest::qWait(300);
        launcher()->startDrawing();
        QVERIFY(QTest::qWaitForWindowExposed(drawingToolbar()));
        QVERIFY(m_second.contains(drawingToolbar()->frameGeometry()));
        drawingToolbar()->chooseLine();
        QVERIFY(QTest::qWaitForWindowExposed(drawingOverlay()));
        QTRY_COMPARE(drawingOverlay()->geometry(), m_second);
        const QImage snapshot = drawingOverlay()->snapshot();
        QCOMPARE(snapshot.size(), m_second.size());
        QCOMPARE(snapshot.pixel(150, 150), QColor(Qt::magenta).rgb());
        QVERIFY(snapshot.pixel(1000, 150) != QColor(Qt::magenta).rgb());

        // A real stroke with the mouse lands on the second screen under it.
        QTest::qWait(300);
        const QPoint from = m_second.topLeft() + QPoint(300, 600);
        const QPoint to = from + QPoint(300, 0);
        x11::xdotool({"mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown", "1"});
        x11::xdotool({"mousemove", QString::number(from.x() + 150), QString::number(from.y())});
        x11::xdotool({"mousemove", QString::number(to.x()), QString::number(to.y()), "mouseup", "1"});
        const QPoint middle = (from + to) / 2 - m_second.topLeft();
        QTRY_COMPARE(drawingOverlay()->canvas().picture().pixel(middle), QColor(Qt::red).rgb());
        QTest::qWait(300);
        QCOMPARE(x11::screenshot().pixel(m_second.topLeft() + middle), QColor(Qt::red).rgb());

        // The magnifier copies the same screen and shows the mark twice as large.
        drawingToolbar()->openMagnifier();
        QVERIFY(QTest::qWaitForWindowExposed(magnifier()));
        QCOMPARE(magnifier()->screenOrigin(), m_second.topLeft());
        QCOMPARE(magnifier()->screenImage().size(), m_second.size() + QSize(640, 500));
        mouseOnSecond(QPoint(160, 160));
        QTRY_COMPARE(magnifier()->grab().toImage().pixel(magnifier()->width() / 2, magnifier()->height() / 2),
                     QColor(Qt::magenta).rgb());
        QTest::mouseClick(magnifier(), Qt::LeftButton);
        drawingToolbar()->closeDrawing();
        QTRY_VERIFY(launcher()->isVisible());
    }

    // Last: takes the second monitor away.
    void unpluggingBringsWindowsBack()
    {
        // The launcher, the countdown and a drawing overlay on the second screen.
        launcher()->move(m_second.topLeft() + QPoint(900, 500));
        mouseOnSecond();
        launcher()->chooseCountdown(std::chrono::minutes(5));
        QTRY_COMPARE(countdown()->pos(), QPoint(m_second.right() + 1 - 300, m_second.top() + 50));
        QTest::qWait(600);
        const int secondsBefore = countdown()->clock().secondsLeft();

        x11::run(QStringLiteral("xrandr"), {"--output", secondOutput(), "--off"});
        QTRY_COMPARE(QGuiApplication::screens().size(), 1);
        const QRect left = QGuiApplication::screens().first()->geometry();
        QCOMPARE(left, m_first);
        QTRY_VERIFY(left.contains(countdown()->frameGeometry()));
        QTRY_VERIFY(left.contains(launcher()->frameGeometry()));
        QVERIFY(countdown()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(countdown()->clock().secondsLeft() < secondsBefore, 3000);
        auto green = [](QRgb c) { return qGreen(c) > qRed(c) + 40 && qGreen(c) > qBlue(c) + 40; };
        // One screenshot for each look.
        QVERIFY2(QTest::qWaitFor([&] { return green(x11::screenshot().pixel(countdown()->pos() + QPoint(40, 65))); }),
                 "no leaf after the unplugging");
        countdown()->close();
    }

    void unpluggingClosesTheOverlayOnTheScreenThatWent()
    {
        if (QGuiApplication::screens().size() < 2) {
            x11::run(QStringLiteral("xrandr"), {"--output", secondOutput(), "--mode", "1280x800", "--pos", "1920x0"});
            QTRY_COMPARE(QGuiApplication::screens().size(), 2);
        }
        mouseOnSecond(QPoint(600, 400));
        launcher()->startDrawing();
        QVERIFY(QTest::qWaitForWindowExposed(drawingToolbar()));
        drawingToolbar()->chooseLine();
        QTRY_COMPARE(drawingOverlay()->geometry(), m_second);
        x11::run(QStringLiteral("xrandr"), {"--output", secondOutput(), "--off"});
        QTRY_VERIFY(!drawingOverlay()->isVisible());
        QTRY_VERIFY(m_first.contains(drawingToolbar()->frameGeometry()));
        drawingToolbar()->closeDrawing();
        QTRY_VERIFY(launcher()->isVisible());
        QVERIFY(m_first.contains(launcher()->frameGeometry()));
    }
};

QTEST_MAIN(TestScreensGui)
#include "test_screens_gui.moc"
