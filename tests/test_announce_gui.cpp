#include "rollcallfixture.h"
#include "x11support.h"
#include "windowaccess.h"

#include "platform/platform.h"
#include "platform/windowsystem.h"

#include "common/placement.h"
#include "rollcall/announcer.h"
#include "rollcall/phrasesettingswindow.h"

#include <QLineEdit>
#include <QTableView>
#include <QMouseEvent>

namespace {

// Tally of one screenshot region. Each pixel counts at most once, tried as red, then dark blue,
// then black, and redBounds grows to the smallest rectangle holding every red pixel.
struct Colours
{
    int red = 0;
    int blue = 0;
    int black = 0;
    QRect redBounds;
};

Colours count(const QImage &shot, const QRect &area)
{
    Colours found;
    // Clipping to the shot keeps pixel() inside the image when the area reaches past the screen
    // edge. A null shot or an empty intersection counts nothing.
    const QRect inside = area.intersected(shot.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb pixel = shot.pixel(x, y);
            if (x11::near(pixel, qRgb(255, 0, 0))) {
                ++found.red;
                found.redBounds |= QRect(x, y, 1, 1);
            } else if (x11::near(pixel, qRgb(0, 0, 160))) {
                ++found.blue;
            } else if (x11::near(pixel, qRgb(0, 0, 0), 2)) {
                ++found.black;
            }
        }
    }
    return found;
}

// Asks xdotool for the X window holding the input focus, printed as a decimal id. An unparsable
// answer becomes 0, which matches no shown window's id.
qulonglong focusedWindow()
{
    return x11::run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}).trimmed().toULongLong();
}

// A teacher's program in front, white behind the place of the announcement;
// it writes down where it is clicked.
class Slide : public QLineEdit
{
public:
    // White and borderless, so any red, blue or black counted over it comes from the announcement.
    Slide()
    {
        setWindowTitle(QStringLiteral("幻灯片"));
        setStyleSheet(QStringLiteral("QLineEdit { background: white; border: none; }"));
        setGeometry(100, 100, 1700, 800);
    }
    QList<QPoint> presses;

protected:
    // Records each press in global screen coordinates, the same space xdotool moves the pointer
    // in, then lets QLineEdit handle the press as usual.
    void mousePressEvent(QMouseEvent *event) override
    {
        presses << event->globalPosition().toPoint();
        QLineEdit::mousePressEvent(event);
    }
};

} // namespace

// The announcement as the class sees it: red letters with a dark-blue
// outline on top of the teacher's program, gone after the display time,
// with the teacher's program keeping the focus and the clicks.
class TestAnnounceGui : public QObject
{
    Q_OBJECT

    // The window system as the program loads it.
    const std::unique_ptr<WindowSystem> m_system = WindowSystem::load();

private slots:
    // Two rows, so the text is checked both drawn straight on the screen and through a compositor.
    void nameOnTheScreen_data()
    {
        QTest::addColumn<bool>("compositor");
        QTest::newRow("without a compositing manager") << false;
        QTest::newRow("with a compositing manager") << true;
    }

    void nameOnTheScreen()
    {
        // Screenshots, xdotool and the compositor check all need an X display, so other platforms
        // skip.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server");
        QFETCH(bool, compositor);
        // picom starts only for the compositor row. The test then waits up to 10 s until the
        // window system reports a compositor, so the announcement is shown in the mode the row
        // names.
        QProcess picom;
        if (compositor) {
            picom.start(QStringLiteral("picom"), {QStringLiteral("--backend"), QStringLiteral("xrender")});
            QVERIFY2(picom.waitForStarted(), "picom did not start");
            QTRY_VERIFY_WITH_TIMEOUT(m_system->painting().hasCompositor(), 10000);
        } else {
            // Fails if a compositor is already running, which would turn this row into the
            // compositing case.
            QVERIFY(!m_system->painting().hasCompositor());
        }

        RollCallFixture program(*m_system);
        launcher()->show();
        Slide slide;
        slide.show();
        slide.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&slide));
        // X's own focus, not just Qt's active window, must be the slide before the announcement,
        // because the same id is compared afterwards. The 300 ms wait lets the desktop settle.
        QTRY_COMPARE(focusedWindow(), qulonglong(slide.winId()));
        QTest::qWait(300);

        // The planned top-left of the chosen-name text on the screen under the mouse. The checked
        // area reaches 1000 by 400 from there.
        const AnnouncementPlan plan = announcementPlan(Announcement::ChosenName, screenSize(m_system->mouse()));
        const QRect area(plan.at, QSize(1000, 400));
        QImage during;
        QRect window;
        qulonglong focusDuring = 0;
        const QPoint onTheText = plan.at + QPoint(100, 100);
        // Fires 800 ms in, and the wait after callChosenName is only 200 ms. The checks below
        // therefore rely on these values being taken while that call still runs and the name is on
        // screen. The timer records the shot, the focus and the AnnounceWindow's geometry, then
        // clicks on the text.
        QTimer::singleShot(800, [&] {
            during = x11::screenshot();
            focusDuring = focusedWindow();
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (qobject_cast<AnnounceWindow *>(widget))
                    window = widget->geometry();
            x11::xdotool({"mousemove", QString::number(onTheText.x()), QString::number(onTheText.y()), "click", "1"});
        });
        launcher()->callChosenName(QStringLiteral("王小明"));
        // The program below repaints what the text covered when its own
        // event loop gets to it, as any program would.
        QTest::qWait(200);
        const QImage after = x11::screenshot();
        // Setting KETANG_SHOTS to a folder keeps both screenshots, named by the compositor flag,
        // for looking at by hand.
        if (!qEnvironmentVariableIsEmpty("KETANG_SHOTS")) {
            during.save(qEnvironmentVariable("KETANG_SHOTS") + QStringLiteral("/during-%1.png").arg(compositor));
            after.save(qEnvironmentVariable("KETANG_SHOTS") + QStringLiteral("/after-%1.png").arg(compositor));
        }

        const Colours shown = count(during, area);
        // More than 5000 red pixels are needed for the letters and more than 300 blue for their
        // outline. The counts go into the failure message.
        QVERIFY2(shown.red > 5000, qPrintable(QString::number(shown.red)));
        QVERIFY2(shown.blue > 300, qPrintable(QString::number(shown.blue)));
        // The text starts at its place: the glyphs' bearing is all that lies between.
        QVERIFY2(shown.redBounds.left() >= plan.at.x() && shown.redBounds.left() < plan.at.x() + 60
                     && shown.redBounds.top() >= plan.at.y() && shown.redBounds.top() < plan.at.y() + 30,
                 qPrintable(QStringLiteral("%1,%2").arg(shown.redBounds.left()).arg(shown.redBounds.top())));
        // Around the letters the slide shows through, not a black box.
        QVERIFY(!window.isEmpty());
        QCOMPARE(count(during, window).black, 0);
        // The name is spoken exactly once, through the fixture's recording voice.
        QCOMPARE(program.voice.spoken, QStringList{QStringLiteral("王小明")});

        // 200 ms after the call returns, no red or blue may remain in the planned area.
        const Colours left = count(after, area);
        QCOMPARE(left.red, 0);
        QCOMPARE(left.blue, 0);

        // The teacher's program kept the focus and got the click on the text.
        QCOMPARE(focusDuring, qulonglong(slide.winId()));
        QCOMPARE(focusedWindow(), qulonglong(slide.winId()));
        // QTRY is needed because the synthetic click reaches the slide through the event loop. The
        // only press must be at the clicked point, which shows the click passed through the text.
        QTRY_COMPARE(slide.presses, QList<QPoint>{onTheText});

        // picom is stopped, and the test waits until no compositor is reported, so later tests
        // start without one.
        if (compositor) {
            picom.terminate();
            picom.waitForFinished(5000);
            QTRY_VERIFY_WITH_TIMEOUT(!m_system->painting().hasCompositor(), 5000);
        }
    }

    void countDigitStaysUntilTheNameClearsIt()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server");
        RollCallFixture program(*m_system);
        // Both plans use the screen under the mouse. The name's plan supplies the preClear
        // rectangle used below to wipe the digit.
        const AnnouncementPlan digit = announcementPlan(Announcement::CountDigit, screenSize(m_system->mouse()));
        const AnnouncementPlan name = announcementPlan(Announcement::RandomName, screenSize(m_system->mouse()));
        // The callback given to announce shows and raises the launcher. The digit must still be
        // drawn and the launcher visible afterwards, with nothing spoken.
        announce(Announcement::CountDigit, QStringLiteral("3"), program.services, [] {
            launcher()->show();
            launcher()->raise();
        });
        QTest::qWait(300);
        const Colours shown = count(x11::screenshot(), QRect(digit.at, QSize(400, 400)));
        // 250 points: a digit about 220 pixels high, its top a little below the cell's top.
        QVERIFY2(shown.red > 5000 && shown.blue > 300, qPrintable(QStringLiteral("%1 %2").arg(shown.red).arg(shown.blue)));
        QVERIFY(shown.redBounds.left() >= digit.at.x() && shown.redBounds.left() < digit.at.x() + 60);
        QVERIFY(shown.redBounds.height() > 180 && shown.redBounds.height() < 300);
        // Its top where the face's metrics put it: the ascent (0.89 em, the
        // internal leading included) less the figure height (0.68 em), 72 px.
        QVERIFY2(qAbs(shown.redBounds.top() - (digit.at.y() + 72)) <= 8, qPrintable(QString::number(shown.redBounds.top() - digit.at.y())));
        QVERIFY(launcher()->isVisible());
        QVERIFY(program.voice.spoken.isEmpty());

        // QRect's right() and bottom() are inclusive, so +1 turns them into exclusive edges. For
        // example, a rect at x 10 with width 100 passes 10 and 110.
        clearDesktopArea(name.preClear.left(), name.preClear.top(), name.preClear.right() + 1, name.preClear.bottom() + 1);
        QTest::qWait(300);
        // Clearing the name's area must also remove the digit, so no red may be left where it
        // stood.
        QCOMPARE(count(x11::screenshot(), QRect(digit.at, QSize(400, 400))).red, 0);
    }

    void settingsWindow()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server");
        RollCallFixture program(*m_system);
        // Two rows go into the encouragement table, and the second phrase holds & and tag-like
        // text.
        QVERIFY(program.fill("guli", {{"好厉害", "掌声", "试听"}, {"A&B <i>棒</i>", "无", "试听"}}));
        phraseSettings()->show();
        QVERIFY(QTest::qWaitForWindowExposed(phraseSettings()));
        QTest::qWait(300);
        // The expected title ends in a space.
        QCOMPARE(phraseSettings()->windowTitle(), QStringLiteral("鼓励语音设置 "));
        const QImage shot = x11::screenshot();
        if (!qEnvironmentVariableIsEmpty("KETANG_SHOTS"))
            shot.save(qEnvironmentVariable("KETANG_SHOTS") + QStringLiteral("/glset.png"));

        // The audition cells read as red links; the hand shows over them only.
        QTableView *grid = part<QTableView>(phraseSettings(), "grid");
        const QRect audition = grid->visualRect(grid->model()->index(0, 2));
        // The audition cell of row 0 is mapped from viewport coordinates to screen coordinates,
        // the space the full-screen shot is indexed in.
        const QRect cell(grid->viewport()->mapToGlobal(audition.topLeft()), audition.size());
        // Counts the cell's pixels within 40 of pure red, and more than 20 such pixels are
        // required.
        int red = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                red += x11::near(shot.pixel(x, y), qRgb(255, 0, 0), 40);
        QVERIFY2(red > 20, qPrintable(QString::number(red)));
        const QPoint overAudition = cell.center();
        // xdotool moves the real pointer, and QTRY waits until the viewport's cursor follows: a
        // hand over the audition cell, then a plain arrow over the phrase cell.
        x11::xdotool({"mousemove", QString::number(overAudition.x()), QString::number(overAudition.y())});
        QTRY_COMPARE(grid->viewport()->cursor().shape(), Qt::PointingHandCursor);
        const QPoint overPhrase = grid->viewport()->mapToGlobal(grid->visualRect(grid->model()->index(0, 0)).center());
        x11::xdotool({"mousemove", QString::number(overPhrase.x()), QString::number(overPhrase.y())});
        QTRY_COMPARE(grid->viewport()->cursor().shape(), Qt::ArrowCursor);
        phraseSettings()->close();
    }
};

QTEST_MAIN(TestAnnounceGui)
#include "test_announce_gui.moc"
