/*
 * One WindowSetFixture, built once over a RecordingWindowSystem, hosts all windows for the whole
 * run. init hides every top-level window, stops any glide and mouse following, shows the launcher
 * and puts the recorded cursor at a fixed spot, so each test starts from the launcher alone. Free
 * functions such as chooserPosition, glideStep, wheelDown, wheelUp, pressCloses, circleIn and
 * holeOf are checked with data tables on a 1920 x 1080 screen. The windows are then driven by
 * direct calls, sent events and QTest input, and read back through accessors such as glide(),
 * gif() and bandBounds() and through the platform's recorded owners and cursor. Glides advance
 * only through explicit step calls, so positions and step counts are exact.
 */
#include "testsupport.h"
#include "windowaccess.h"

#include "common/datafolder.h"
#include "app/launcherwindow.h"
#include "common/services.h"
#include "common/sound.h"
#include "common/speech.h"
#include "app/windowset.h"
#include "classroom/emoticonchooser.h"
#include "classroom/emoticonwindow.h"
#include "classroom/chooserplacement.h"
#include "classroom/emoticonimage.h"
#include "classroom/glide.h"
#include "classroom/searchlightgeometry.h"
#include "classroom/searchlightwindow.h"
#include "pointer/pointerwindow.h"
#include "windowsetfixture.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The emoticon chooser and display and the searchlight: their rules as
// tables, and their windows with the whole window set offscreen.
class TestClassroom : public QObject
{
    Q_OBJECT

private:
    // Declared before the fixture, which takes it by reference, so it is destroyed after the
    // fixture.
    RecordingWindowSystem m_platform;
    std::unique_ptr<WindowSetFixture> m_set;

    // The release is sent only if the press left the window up: a press that closes the
    // searchlight leaves nothing to release on.
    static void click(QWidget *widget, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at)
    {
        QTest::mousePress(widget, button, modifiers, at);
        if (widget->isVisible())
            QTest::mouseRelease(widget, button, modifiers, at);
    }

    // Glides until the display says it is over; the number of steps taken.
    static int glideToTheEnd()
    {
        // The cap ends the loop if a glide never reports its end.
        int steps = 0;
        while (emoticonWindow()->glide().step() && steps < 10000)
            ++steps;
        return steps;
    }

private slots:
    // Built once per run, so windows and their state carry over between tests and between data
    // rows; init resets only what it names.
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
        for (QWidget *window : QApplication::topLevelWidgets())
            window->hide();
        // A glide left running by an earlier test would otherwise move or hide the display.
        emoticonWindow()->glide().stop();
        ::searchlight()->setFollowingMouse(false);
        launcher()->show();
        // Tests that follow the mouse start from this known spot.
        m_platform.cursor = QPoint(300, 200);
    }

    // --- the rules ---

    void chooserPlacement_data()
    {
        // before is the chooser's previous outer frame, mouse is the pointer, and expected is the
        // new top-left corner on a 1920 x 1080 screen.
        QTest::addColumn<QRect>("before");
        QTest::addColumn<QPoint>("mouse");
        QTest::addColumn<QPoint>("expected");
        // The chooser's outer size: 336 x 210 of client area and a title bar.
        const QSize outer(338, 235);
        QTest::newRow("first showing: corner at the mouse")
            << QRect(QPoint(0, 0), outer) << QPoint(500, 400) << QPoint(500, 400);
        // 1800 + 338 and 1000 + 235 overrun the screen, so the corner is pulled back to 1582, 845.
        QTest::newRow("first showing at the bottom right: pulled back inside")
            << QRect(QPoint(0, 0), outer) << QPoint(1800, 1000) << QPoint(1920 - 338, 1080 - 235);
        // From a frame at 1582, 845 the chooser opens at 1800 - 250 = 1550; the top 1000 - 80 =
        // 920 would overrun the bottom and is pulled up to 845.
        QTest::newRow("later showing: 250 left, top pulled up above the bottom")
            << QRect(QPoint(1582, 845), outer) << QPoint(1800, 1000) << QPoint(1550, 1080 - 235);
        // 100 - 250 and 50 - 80 give -150, -30, which are left as they are.
        QTest::newRow("later showing, mouse at the top left: partly off the screen")
            << QRect(QPoint(1550, 845), outer) << QPoint(100, 50) << QPoint(-150, -30);
        QTest::newRow("left 250 and top 80 still count as the corner")
            << QRect(QPoint(250, 80), outer) << QPoint(600, 500) << QPoint(600, 500);
        // 600 - 250 = 350 and 500 - 80 = 420.
        QTest::newRow("left 251 and top 81 open left of and above the mouse")
            << QRect(QPoint(251, 81), outer) << QPoint(600, 500) << QPoint(350, 420);
        // The previous frame lies at or left of 250, so the corner goes at the mouse again.
        QTest::newRow("off the screen before: the first rule again")
            << QRect(QPoint(-150, -30), outer) << QPoint(700, 600) << QPoint(700, 600);
    }

    void chooserPlacement()
    {
        QFETCH(QRect, before);
        QFETCH(QPoint, mouse);
        QFETCH(QPoint, expected);
        // The screen size is passed in, so the rule does not depend on the real screen.
        QCOMPARE(chooserPosition(before, mouse, QSize(1920, 1080)), expected);
    }

    void glideEnd_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QRect>("start");
        QTest::addColumn<QPoint>("last");
        QTest::addColumn<int>("steps");
        // 767 to -193 is 960 px at 2 px a step, 480 steps; -193 is the first left edge with more
        // than half of the 385 px off the screen.
        QTest::newRow("left, 385 wide: ends once the left edge is -193")
            << int(GlideLeft) << QRect(767, 365, 385, 349) << QPoint(-193, 365) << 480;
        // At -128 exactly half of the 256 px is off, which is not yet over; one more step reaches
        // -130. (832 + 130) / 2 = 481 steps.
        QTest::newRow("left, 256 wide: -128 is still half, -130 is over")
            << int(GlideLeft) << QRect(832, 412, 256, 256) << QPoint(-130, 412) << 481;
        // The glide ends only once the left edge is past 1920; from 704, (1922 - 704) / 2 = 609
        // steps.
        QTest::newRow("right, 512 PNG from 704: stops beyond 1920 at 1922")
            << int(GlideRight) << QRect(704, 284, 512, 512) << QPoint(1922, 284) << 609;
        QTest::newRow("right from exactly the screen width: one more step")
            << int(GlideRight) << QRect(1920, 0, 100, 100) << QPoint(1922, 0) << 1;
        // (365 + 175) / 2 = 270 steps; twice -175 is -350, past the height of 349.
        QTest::newRow("up, 349 high: ends once the top is -175")
            << int(GlideUp) << QRect(767, 365, 385, 349) << QPoint(767, -175) << 270;
        // Twice -101 is -202, already past -200, so glideStep gives nothing at once.
        QTest::newRow("up, already more than half above: no step")
            << int(GlideUp) << QRect(10, -101, 200, 200) << QPoint(10, -101) << 0;
    }

    void glideEnd()
    {
        QFETCH(int, direction);
        QFETCH(QRect, start);
        QFETCH(QPoint, last);
        QFETCH(int, steps);
        QRect frame = start;
        int taken = 0;
        // glideStep gives the next top-left, or no value once the glide is over.
        while (const std::optional<QPoint> next = glideStep(direction, frame, 1920)) {
            // Every step moves exactly glideStepPixels along one axis.
            QCOMPARE((*next - frame.topLeft()).manhattanLength(), glideStepPixels);
            frame.moveTopLeft(*next);
            QVERIFY(++taken < 5000);
        }
        QCOMPARE(frame.topLeft(), last);
        QCOMPARE(taken, steps);
    }

    // The glide of a window thrown onto a second screen, right of a first
    // one: it ends at that screen's edges, not at the desktop's.
    void glideOffItsScreen_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QPoint>("last");
        QTest::addColumn<int>("steps");
        // The window starts at x 2367; half of 385 beyond the edge at 1920 is 1727, reached after
        // (2367 - 1727) / 2 = 320 steps.
        QTest::newRow("left: half beyond the second screen's left edge") << int(GlideLeft) << QPoint(1920 - 193, 300) << 320;
        // The right edge is 1920 + 1280 = 3200; odd positions step from 3199 to 3201, after 834 /
        // 2 = 417 steps.
        QTest::newRow("right: beyond its right edge") << int(GlideRight) << QPoint(1920 + 1281, 300) << 417;
        // (300 + 176) / 2 = 238 steps; -174 leaves 348 of 349 px above, which is not more than
        // half.
        QTest::newRow("up: half above its top") << int(GlideUp) << QPoint(1920 + 447, -176) << 238;
    }

    void glideOffItsScreen()
    {
        QFETCH(int, direction);
        QFETCH(QPoint, last);
        QFETCH(int, steps);
        QWidget window;
        window.setGeometry(1920 + 447, 300, 385, 349);
        Glide glide(&window);
        QSignalSpy finished(&glide, &Glide::finished);
        // Starting picks a direction at random; the data row then sets its own, so the counts are
        // fixed.
        glide.start(QRect(1920, 0, 1280, 800));
        QVERIFY(glide.isRunning());
        QVERIFY(glide.direction() >= GlideLeft && glide.direction() <= GlideUp);
        glide.setDirection(GlideDirection(direction));
        int taken = 0;
        while (glide.step())
            QVERIFY(++taken < 5000);
        QCOMPARE(window.pos(), last);
        QCOMPARE(taken, steps);
        // finished is emitted once, when step first returns false.
        QCOMPARE(finished.size(), 1);
        QVERIFY(!glide.isRunning());
    }

    void searchlightWheel_data()
    {
        QTest::addColumn<bool>("round");
        QTest::addColumn<QRect>("start");
        QTest::addColumn<int>("notches"); // negative: towards the user (down)
        QTest::addColumn<QSize>("expected");
        QTest::newRow("circle: 16 notches down to 131 x 145")
            << true << designedCircleBounds << -16 << QSize(131, 145);
        QTest::newRow("circle: a 17th notch changes nothing")
            << true << designedCircleBounds << -17 << QSize(131, 145);
        // Growth goes on while the height is below 1080: 77 notches give 1075, the 78th gives
        // 1085, and later notches change nothing.
        QTest::newRow("circle: up until the screen height, then no more")
            << true << designedCircleBounds << 100 << QSize(1071, 1085);
        QTest::newRow("band: 57 down to 47")
            << false << QRect(0, 300, 1920, 57) << -1 << QSize(1920, 47);
        QTest::newRow("band: 47 is the smallest")
            << false << QRect(0, 300, 1920, 57) << -2 << QSize(1920, 47);
        // 217 reaches 47 after 17 notches; the remaining ones change nothing.
        QTest::newRow("band: the designed 217 down to 47")
            << false << QRect(0, 300, 1920, 217) << -30 << QSize(1920, 47);
        // 1077 is below 1080, so one notch adds 10 to both sides; the second notch finds 1087 and
        // stops. The band's width grows too.
        QTest::newRow("band: 1077 up to 1087, which is the largest")
            << false << QRect(0, 300, 1920, 1077) << 2 << QSize(1930, 1087);
    }

    void searchlightWheel()
    {
        QFETCH(bool, round);
        QFETCH(QRect, start);
        QFETCH(int, notches);
        QFETCH(QSize, expected);
        QRect bounds = start;
        // Negative counts step with wheelDown, positive ones with wheelUp against a 1080 px screen
        // height; the top-left never moves.
        for (int i = 0; i < qAbs(notches); ++i)
            bounds = notches < 0 ? wheelDown(bounds, round) : wheelUp(bounds, 1080);
        QCOMPARE(bounds.size(), expected);
        QCOMPARE(bounds.topLeft(), start.topLeft());
    }

    void searchlightPress_data()
    {
        QTest::addColumn<Qt::MouseButtons>("buttons");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("closes");
        // Only the right button alone closes; Ctrl, Shift, Alt, another held button or another
        // button switches the hole shape, and the keypad flag is ignored.
        QTest::newRow("right alone closes") << Qt::MouseButtons(Qt::RightButton) << Qt::KeyboardModifiers() << true;
        QTest::newRow("right with Ctrl switches") << Qt::MouseButtons(Qt::RightButton) << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
        QTest::newRow("right with Shift switches") << Qt::MouseButtons(Qt::RightButton) << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
        QTest::newRow("right with Alt switches") << Qt::MouseButtons(Qt::RightButton) << Qt::KeyboardModifiers(Qt::AltModifier) << false;
        QTest::newRow("right while left is down switches") << (Qt::RightButton | Qt::LeftButton) << Qt::KeyboardModifiers() << false;
        QTest::newRow("left switches") << Qt::MouseButtons(Qt::LeftButton) << Qt::KeyboardModifiers() << false;
        QTest::newRow("middle switches") << Qt::MouseButtons(Qt::MiddleButton) << Qt::KeyboardModifiers() << false;
        QTest::newRow("right with the keypad flag still closes")
            << Qt::MouseButtons(Qt::RightButton) << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
    }

    void searchlightPress()
    {
        QFETCH(Qt::MouseButtons, buttons);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, closes);
        QCOMPARE(pressCloses(buttons, modifiers), closes);
    }

    void circleInItsBounds()
    {
        // With the pointer at (800, 400) the designed circle spans x 800 to
        // 1091 and y 407 to 698.
        const QRect circle = circleIn(designedCircleBounds.translated(800 - 32, 400 - 72));
        // The 291 px circle sits 7 px below the top of its bounds.
        QCOMPARE(circle, QRect(QPoint(800, 407), QSize(291, 291)));
        const QRegion hole = holeOf(QRect(800, 400, 291, 305), true);
        QVERIFY(hole.contains(QPoint(945, 552)));
        QVERIFY(!hole.contains(QPoint(800, 400)));     // the pointer's own spot is black
        // The outline covers y 407 to 409, so 408 stays black and 412 is in the hole.
        QVERIFY(!hole.contains(QPoint(945, 408)));     // under the 3 px outline
        QVERIFY(hole.contains(QPoint(945, 412)));
        // A band hole is its bounds inset by the 3 px outline on every side.
        QCOMPARE(holeOf(QRect(0, 300, 1920, 100), false), QRegion(3, 303, 1914, 94));
    }

    // --- the emoticon windows ---

    void emoticonCommand()
    {
        launcher()->showEmoticons();
        QVERIFY(emoticonChooser()->isVisible());
        QVERIFY(!launcher()->isVisible());
        // The platform records the chooser as owner of the pointer window.
        QCOMPARE(m_platform.owners.value(reinterpret_cast<QWidget *>(pointerWindow())), QPointer<QWidget>(emoticonChooser()));
        QCOMPARE(emoticonChooser()->findChildren<EmoticonImage *>().size(), 12);
        // The pictures lie on a grid whose cells are not all of one size, 84 x 69 here and 83 x 70
        // below.
        QCOMPARE(emoticonChooser()->picture("sweat")->geometry(), QRect(251, 70, 84, 69));
        QCOMPARE(emoticonChooser()->picture("thumbs-down")->geometry(), QRect(1, 139, 83, 70));

        // The close button brings the launcher back.
        emoticonChooser()->close();
        QVERIFY(!emoticonChooser()->isVisible());
        QVERIFY(launcher()->isVisible());
    }

    void chooserHover()
    {
        launcher()->showEmoticons();
        EmoticonImage *still = emoticonChooser()->picture("thumbs-up");
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
        QCoreApplication::sendEvent(still, &enter);
        // Hovering a still picture insets it by 3 px on each side, 83 x 69 becoming 77 x 63;
        // leaving restores it.
        QCOMPARE(still->pictureRect(), QRect(3, 3, 77, 63));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(still, &leave);
        QCOMPARE(still->pictureRect(), QRect(0, 0, 83, 69));

        EmoticonImage *animated = emoticonChooser()->picture("cat");
        QVERIFY(!animated->isAnimating());
        QCoreApplication::sendEvent(animated, &enter);
        QVERIFY(animated->isAnimating());
        QCOMPARE(animated->pictureRect(), QRect(0, 0, 84, 69)); // no margins for animations
        QCoreApplication::sendEvent(animated, &leave);
        QVERIFY(!animated->isAnimating());

        // Chosen while playing: the chooser hides with the mouse still on
        // the picture, and the chooser's copy stops.
        QCoreApplication::sendEvent(animated, &enter);
        // The display's animation runs while the chooser's own copy has stopped.
        animated->clicked();
        QVERIFY(!emoticonChooser()->isVisible());
        QVERIFY(!animated->isAnimating());
        QVERIFY(emoticonWindow()->gif().isRunning());
    }

    // Chosen picture -> still or animated, the display's size, and the glide in each
    // direction to its end, after which only the launcher is up.
    void chooseAndGlide_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("animated");
        QTest::addColumn<QSize>("size");
        // Rows run in order on the shared window set, so each picture shows in the display as the
        // previous row left it.
        QTest::newRow("panda is animated, in the designed window")
            << "panda" << int(GlideLeft) << true << QSize(385, 349);
        QTest::newRow("crying is still and 512 x 512") << "crying" << int(GlideRight) << false << QSize(512, 512);
        // After crying's 512 x 512 window, a GIF keeps that size rather than the designed one.
        QTest::newRow("a GIF after a PNG keeps the PNG's window")
            << "laughing" << int(GlideUp) << true << QSize(512, 512);
        QTest::newRow("thumbs-up is 256 x 256") << "thumbs-up" << int(GlideUp) << false << QSize(256, 256);
    }

    void chooseAndGlide()
    {
        QFETCH(QString, name);
        QFETCH(int, direction);
        QFETCH(bool, animated);
        QFETCH(QSize, size);
        launcher()->showEmoticons();
        emoticonChooser()->picture(name)->clicked();
        QCOMPARE(emoticonChooser()->picture(name)->isAnimated(), animated);
        QVERIFY(emoticonWindow()->isVisible());
        QVERIFY(!emoticonChooser()->isVisible());
        QVERIFY(!launcher()->isVisible());
        QVERIFY(emoticonWindow()->glide().isRunning());
        QCOMPARE(emoticonWindow()->size(), size);
        QCOMPARE(emoticonWindow()->gif().isRunning(), animated);
        // The display has no recorded owner, unlike the chooser's pointer window.
        QCOMPARE(m_platform.owners.value(emoticonWindow()), QPointer<QWidget>());
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // Centred in the available area with integer halves.
        QCOMPARE(emoticonWindow()->pos(), area.topLeft() + QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2));

        // Replaces the random direction so the end checks below can pick their axis.
        emoticonWindow()->glide().setDirection(GlideDirection(direction));
        const QPoint start = emoticonWindow()->pos();
        QVERIFY(glideToTheEnd() > 0);
        const QPoint end = emoticonWindow()->pos();
        QVERIFY(!emoticonWindow()->isVisible());
        QVERIFY(!emoticonWindow()->glide().isRunning());
        QVERIFY(!emoticonWindow()->gif().isRunning());
        QVERIFY(launcher()->isVisible());
        QVERIFY(!emoticonChooser()->isVisible()); // the chooser does not come back by itself
        switch (direction) {
        // The same end rules as glideEnd: more than half off to the left or top, or wholly past
        // the area's width to the right, with the other coordinate unchanged.
        case GlideLeft: QVERIFY(2 * end.x() < -size.width()); QCOMPARE(end.y(), start.y()); break;
        case GlideRight: QVERIFY(end.x() > area.width()); QCOMPARE(end.y(), start.y()); break;
        case GlideUp: QVERIFY(2 * end.y() < -size.height()); QCOMPARE(end.x(), start.x()); break;
        }
    }

    void choosingAgainStartsOver()
    {
        launcher()->showEmoticons();
        emoticonChooser()->picture("broad-grin")->clicked();
        emoticonWindow()->glide().setDirection(GlideLeft);
        for (int i = 0; i < 50; ++i)
            emoticonWindow()->glide().step();
        // 50 steps of 2 px moved the display 100 px left, so adding 100 gives back its centred
        // position.
        const QPoint centred = emoticonWindow()->pos() + QPoint(100, 0);
        emoticonChooser()->show();
        emoticonChooser()->picture("angry")->clicked();
        QVERIFY(emoticonWindow()->isVisible());
        // Choosing another picture stops the old glide and centres the display again.
        QCOMPARE(emoticonWindow()->pos(), centred);
    }

    void directionIsDrawnAtRandom()
    {
        QSet<int> seen;
        // Stops as soon as all three directions have appeared, trying at most 60 times.
        for (int i = 0; i < 60 && seen.size() < 3; ++i) {
            emoticonChooser()->show();
            emoticonChooser()->picture("contented")->clicked();
            const GlideDirection direction = emoticonWindow()->glide().direction();
            QVERIFY(direction >= GlideLeft && direction <= GlideUp);
            seen << direction;
            // Hidden so the next choice starts from a display that is down.
            emoticonWindow()->hide();
        }
        QCOMPARE(seen.size(), 3);
    }

    // --- the searchlight ---

    void searchlight()
    {
        launcher()->startSearchlight();
        QVERIFY(::searchlight()->isVisible());
        // Round, as a click on the band makes it.
        if (!::searchlight()->holeIsRound())
            click(::searchlight(), Qt::LeftButton, Qt::NoModifier, ::searchlight()->bandBounds().center());
        QVERIFY(::searchlight()->holeIsRound());
        QVERIFY(!launcher()->isVisible());
        QVERIFY(::searchlight()->mouseWatcher().isWatching());
        // While the searchlight is up, the cursor is overridden with a blank one.
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
        QCOMPARE(::searchlight()->geometry(), QGuiApplication::primaryScreen()->geometry());
        QCOMPARE(::searchlight()->bandBounds().left(), 0);
        QCOMPARE(::searchlight()->bandBounds().width(), ::searchlight()->width());

        // The circle hangs from the pointer, and the window's shape has the
        // hole cut out.
        m_platform.cursor = QPoint(400, 150);
        // followMouse reports whether the pointer moved; the circle's bounds then start at the
        // pointer.
        QVERIFY(::searchlight()->followMouse());
        QCOMPARE(::searchlight()->circleBounds().topLeft(), QPoint(400, 150));
        QVERIFY(!::searchlight()->followMouse()); // the mouse has not moved
        // The mask leaves the hole out but keeps the pointer's spot, which is black.
        QVERIFY(!::searchlight()->mask().contains(::searchlight()->circleBounds().center()));
        QVERIFY(::searchlight()->mask().contains(QPoint(400, 150)));

        // Keys other than Escape leave it on; a Ctrl right click on the
        // circle switches to the band.
        QTest::keyClick(::searchlight(), Qt::Key_Return);
        QVERIFY(::searchlight()->isVisible());
        click(::searchlight(), Qt::RightButton, Qt::ControlModifier, QPoint(401, 151));
        QVERIFY(::searchlight()->isVisible());
        QVERIFY(!::searchlight()->holeIsRound());
        QCOMPARE(::searchlight()->bandBounds().top(), 151); // the band comes up at the mouse, which did not move
        // Motions reported by the window system move the hole, within a frame.
        m_platform.moveMouse(QPoint(420, 230));
        // The motion reaches the window through the window system, so the check retries for up to
        // 500 ms.
        QTRY_COMPARE_WITH_TIMEOUT(::searchlight()->bandBounds().top(), 230, 500);
        m_platform.cursor = QPoint(400, 250);
        ::searchlight()->followMouse();
        QCOMPARE(::searchlight()->bandBounds().top(), 250);
        // 300 lies inside the band that now starts at 250, so it is cut out of the mask.
        QVERIFY(!::searchlight()->mask().contains(QPoint(400, 300)));

        // A plain left click on the band switches back, one on the black
        // area does nothing.
        click(::searchlight(), Qt::LeftButton, Qt::NoModifier, QPoint(400, 251));
        QVERIFY(::searchlight()->holeIsRound());
        click(::searchlight(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(::searchlight()->holeIsRound());
        QVERIFY(::searchlight()->isVisible());
        // A plain left click inside the hole switches the shape each time.
        click(::searchlight(), Qt::LeftButton, Qt::NoModifier, QPoint(401, 251));
        QVERIFY(!::searchlight()->holeIsRound());

        // The wheel resizes the band.
        const int height = ::searchlight()->bandBounds().height();
        // An angle delta of -120 is one notch down.
        QWheelEvent down(QPointF(400, 300), QPointF(400, 300), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(::searchlight(), &down);
        // One notch down takes 10 px off the band, as in the wheel table.
        QCOMPARE(::searchlight()->bandBounds().height(), height - 10);

        // Escape ends it: launcher back, pointer back.
        QTest::keyClick(::searchlight(), Qt::Key_Escape);
        QVERIFY(!::searchlight()->isVisible());
        // Escape also stops the mouse watcher and removes the cursor override.
        QVERIFY(!::searchlight()->mouseWatcher().isWatching());
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(launcher()->isVisible());

        // The next showing is the band again, with its height kept and its
        // width reset to the screen's.
        launcher()->startSearchlight();
        QVERIFY(!::searchlight()->holeIsRound());
        QCOMPARE(::searchlight()->bandBounds().height(), height - 10);
        QCOMPARE(::searchlight()->bandBounds().width(), ::searchlight()->width());

        // A plain right click on the black area ends it too.
        click(::searchlight(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(!::searchlight()->isVisible());
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(launcher()->isVisible());
    }
};

// The widgets need a full QApplication, so QTEST_MAIN is used.
QTEST_MAIN(TestClassroom)
#include "test_classroom.moc"
