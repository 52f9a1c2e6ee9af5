/*
 * Drives the drawing feature end to end on the offscreen platform: a WindowSetFixture built once
 * in initTestCase holds the whole window set, and init puts every window, the pointer state, the
 * recorded cursor and beep count, the toolbar's pen colour, width and fill, and the settings file
 * back to a known start before each test. Tests act through launcher and toolbar commands and
 * through synthetic mouse and key events sent straight to the overlay or its view. They then read
 * results back from the canvas's composed image, widget geometry, cursors and the
 * RecordingWindowSystem's records. The helpers below build press-move-release sequences and answer
 * colour dialogs from a timer, because the dialog blocks the call that opens it.
 */
#include "testsupport.h"
#include "windowaccess.h"

#include "common/datafolder.h"
#include "app/launcherwindow.h"
#include "common/placement.h"
#include "common/services.h"
#include "common/sound.h"
#include "common/speech.h"
#include "app/windowset.h"
#include "components/picturebutton.h"
#include "drawing/drawingoverlay.h"
#include "drawing/drawingcommands.h"
#include "drawing/overlaynote.h"
#include "drawing/drawingview.h"
#include "drawing/magnifier.h"
#include "drawing/drawingtoolbar.h"
#include "drawing/toolcursor.h"
#include "pointer/pointerwindow.h"
#include "components/smallcontrols.h"
#include "windowsetfixture.h"

#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QWidget *widget(PointerWindow *window) { return reinterpret_cast<QWidget *>(window); }

// Sends a mouse event the way the X server would.
void mouse(QWidget *target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers modifiers = {})
{
    // The global position comes from the target's current mapToGlobal, so code reading screen
    // coordinates sees where the widget really sits; with the view placed at y 40, local (100,
    // 100) arrives as global (100, 140).
    QMouseEvent event(type, at, target->mapToGlobal(at), button, buttons, modifiers);
    // sendEvent delivers synchronously, so an assertion straight after the call already sees the
    // effect without spinning the event loop.
    QApplication::sendEvent(target, &event);
}

// Presses at the first point, moves through every later point including the last, then releases at
// the last; a two-point list gives press, one move, release. The list must not be empty, since
// first() and last() are read.
void drag(QWidget *target, const QList<QPoint> &points, Qt::MouseButton button = Qt::LeftButton,
          Qt::KeyboardModifiers modifiers = {})
{
    // The press names the button both as the cause and in the held set, as a real press reports
    // it.
    mouse(target, QEvent::MouseButtonPress, points.first(), button, button, modifiers);
    // mid(1) skips the press point; a one-point list sends no move at all, and each move reports
    // the button as still held.
    for (const QPoint &p : points.mid(1))
        mouse(target, QEvent::MouseMove, p, Qt::NoButton, button, modifiers);
    // The release reports no buttons held, as after a real release.
    mouse(target, QEvent::MouseButtonRelease, points.last(), button, Qt::NoButton, modifiers);
}

// Answers the next colour dialog with `colour`.
void answerColorDialog(const QColor &colour)
{
    // The timer is armed before the caller opens the dialog, so the lambda fires 50 ms later from
    // inside the dialog's own event loop; if no visible colour dialog exists at that moment it
    // does nothing.
    QTimer::singleShot(50, [colour] {
        // Every visible QColorDialog among the top-level windows gets the colour and is accepted,
        // which makes the blocked call return with that colour.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QColorDialog *>(window); dialog && dialog->isVisible()) {
                dialog->setCurrentColor(colour);
                dialog->accept();
            }
        }
    });
}

} // namespace

// The drawing command, the toolbar, the overlay in both modes and the
// magnifier with the whole window set on the offscreen platform.
class TestDrawing : public QObject
{
    Q_OBJECT

private:
    // Records what the window system is asked and told: tests set its cursor and leftDown and read
    // back beeps and window owners. Declared before m_set, so it is built before the fixture that
    // holds a reference to it.
    RecordingWindowSystem m_platform;
    // Held by pointer so it can be built in initTestCase, after the application exists, and torn
    // down in cleanupTestCase, while it still exists.
    std::unique_ptr<WindowSetFixture> m_set;

    // A QVERIFY failure here returns only from this helper; the calling test keeps running but is
    // already marked as failed.
    void writeSettings(const QByteArray &text)
    {
        QFile::remove(DataFolder::pointerSettings());
        QFile file(DataFolder::pointerSettings());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // The composed image is in screen coordinates, as
    // drawingStaysUnderTheMouseWhereverTheOverlayWasPut shows, so pixel checks use screen
    // positions, not view positions.
    QImage shown() const { return drawingOverlay()->canvas().composed(); }

private slots:
    void initTestCase()
    {
        // Built once for every test, so windows and toolbar state carry over from test to test and
        // init has to reset them.
        m_set = std::make_unique<WindowSetFixture>(m_platform);
    }

    // Reopening the toolbar and closing the magnifier leave a tool that draws.
    void toolStaysUsableAfterReopeningAndTheMagnifier()
    {
        // Choosing the pen and then closing leaves no marked button; the reopened toolbar must
        // then select the pen again rather than toggle it off.
        launcher()->startDrawing();
        drawingToolbar()->choosePen();
        drawingToolbar()->closeDrawing();
        QVERIFY(!part<PictureButton>(drawingToolbar(), "penButton")->selected());
        launcher()->startDrawing();
        drawingToolbar()->choosePen();
        QCOMPARE(drawingToolbar()->selectedTool(), Tool::Pen);
        QVERIFY(part<PictureButton>(drawingToolbar(), "penButton")->selected());
        QVERIFY(drawingOverlay()->isVisible());

        drawingToolbar()->openMagnifier();
        // The leading :: reaches the free function for the magnifier window, which this class's
        // slot named magnifier would otherwise hide.
        QTest::mouseClick(::magnifier(), Qt::LeftButton);
        QVERIFY(!::magnifier()->isVisible());
        // After the magnifier closes, the tool chosen before it is back, both as the selected tool
        // and as the marked button and overlay cursor.
        QCOMPARE(drawingToolbar()->selectedTool(), Tool::Pen);
        QVERIFY(part<PictureButton>(drawingToolbar(), "penButton")->selected());
        QVERIFY(!part<PictureButton>(drawingToolbar(), "magnifierButton")->selected());
        QCOMPARE(drawingOverlay()->cursor().hotSpot(), cursorHotSpot("pen"));
        drawingToolbar()->closeDrawing();
    }

    // The tool of every toolbar button is a value the button carries.
    void toolbarButtonsGiveTheirTools()
    {
        DrawingToolbar *toolbar = drawingToolbar();
        // Eight buttons, each paired with the tool it must report; the magnifier button carries
        // Tool::None because it opens the magnifier rather than drawing.
        const std::pair<PictureButton *, Tool> buttons[] = {
            {part<PictureButton>(toolbar, "penButton"), Tool::Pen},           {part<PictureButton>(toolbar, "lineButton"), Tool::Line},
            {part<PictureButton>(toolbar, "ellipseButton"), Tool::Ellipse},   {part<PictureButton>(toolbar, "rectangleButton"), Tool::Rectangle},
            {part<PictureButton>(toolbar, "polygonButton"), Tool::Polygon},   {part<PictureButton>(toolbar, "textButton"), Tool::Text},
            {part<PictureButton>(toolbar, "eraserButton"), Tool::Eraser},     {part<PictureButton>(toolbar, "magnifierButton"), Tool::None},
        };
        // Checking the count against this table means a new toolbar button fails here until it is
        // added to the table.
        QCOMPARE(toolbar->toolButtons().size(), qsizetype(std::size(buttons)));
        for (const auto &[button, tool] : buttons) {
            QCOMPARE(toolbar->toolOf(button), tool);
            // Clearing first makes every selectTool start from nothing selected, so no pass
            // depends on the button the previous pass left selected.
            toolbar->forgetTool();
            toolbar->selectTool(button);
            QCOMPARE(toolbar->selectedTool(), tool);
            QCOMPARE(toolbar->selectedButton(), button);
        }
        toolbar->forgetTool();
        // forgetTool leaves no tool at all, not the last one chosen.
        QCOMPARE(toolbar->selectedTool(), Tool::None);
    }

    void cleanupTestCase()
    {
        // Destroys the window set while the application object still exists.
        m_set.reset();
    }

    // Because the fixture lives across tests, each test starts from the same state: launcher
    // shown, pointer off with the BigArrow picture, mouse at (300, 200), no beeps, red pen of
    // width 8, fill choice 0 and no settings file. Many tests lean on these values, such as the
    // red ink checks and the "8" in widthKeyFilterBeeps.
    void init()
    {
        // The overlay is closed through close() before the blanket hide, so it goes through its
        // own closing path.
        if (drawingOverlay()->isVisible())
            drawingOverlay()->close();
        for (QWidget *window : QApplication::topLevelWidgets())
            window->hide();
        // Clearing the tool ensures the first choose call in a test selects its tool instead of
        // toggling off one left over from an earlier test.
        drawingToolbar()->forgetTool();
        launcher()->show();
        pointerState().setMode(PointerState::Mode::Off);
        pointerState().picture = PointerPicture::BigArrow;
        // Position the recording platform reports for the mouse; toolbar placement and the
        // magnifier read it.
        m_platform.cursor = QPoint(300, 200);
        m_platform.beeps = 0;
        part<ColorSwatch>(drawingToolbar(), "penColorSwatch")->setColor(Qt::red);
        part<QLineEdit>(drawingToolbar(), "penWidthEdit")->setText(QStringLiteral("8"));
        part<QComboBox>(drawingToolbar(), "fillBox")->setCurrentIndex(0);
        QFile::remove(DataFolder::pointerSettings());
    }

    void drawingCommandPlacesTheToolbarNextToTheMouse()
    {
        m_platform.cursor = QPoint(700, 500);
        // The expected spot uses the same nearMousePosition rule with the toolbar's current
        // rectangle and the mouse at (700, 500), so the test follows that rule rather than fixed
        // numbers.
        const QPoint expected = nearMousePosition(QRect(drawingToolbar()->pos(), drawingToolbar()->size()), {700, 500}, screenSize(m_platform));
        launcher()->startDrawing();
        QVERIFY(drawingToolbar()->isVisible());
        QCOMPARE(drawingToolbar()->pos(), expected);
        QVERIFY(!launcher()->isVisible());
        QCOMPARE(pointerState().mode(), PointerState::Mode::Off);
        // Opening the toolbar alone leaves the launcher hidden and the pointer mode unchanged.
        QVERIFY(!drawingOverlay()->isVisible()); // the overlay waits for a tool
        QCOMPARE(drawingToolbar()->size(), QSize(148, 220));
        // The toolbar is shaped: its 148 by 220 mask leaves out the bottom-left corner pixel (0,
        // 219) but covers the centre (74, 110).
        QVERIFY(!drawingToolbar()->mask().isEmpty());
        QVERIFY(!drawingToolbar()->mask().contains(QPoint(0, 219)));
        QVERIFY(drawingToolbar()->mask().contains(QPoint(74, 110)));
    }

    void toolbarControlsSitWhereTheyBelong_data()
    {
        // Each geometry is relative to the control's parent, so the tool buttons are in toolPanel
        // coordinates; magnifierButton at y 92 with height 38 ends on row 129, past the panel's
        // 128 rows, which the next test's art check covers.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("penColorSwatch") << "penColorSwatch" << QRect(47, 139, 64, 17);
        QTest::newRow("penWidthEdit") << "penWidthEdit" << QRect(47, 161, 43, 21);
        QTest::newRow("penWidthArrows") << "penWidthArrows" << QRect(90, 161, 16, 21);
        QTest::newRow("fillBox") << "fillBox" << QRect(47, 191, 55, 20);
        QTest::newRow("fillColorSwatch") << "fillColorSwatch" << QRect(104, 192, 15, 17);
        QTest::newRow("closeButton") << "closeButton" << QRect(125, 183, 23, 31);
        QTest::newRow("toolPanel") << "toolPanel" << QRect(11, 8, 103, 128);
        QTest::newRow("penButton") << "penButton" << QRect(6, 10, 27, 33);
        QTest::newRow("lineButton") << "lineButton" << QRect(37, 23, 32, 10);
        QTest::newRow("ellipseButton") << "ellipseButton" << QRect(73, 10, 30, 37);
        QTest::newRow("textButton") << "textButton" << QRect(76, 50, 30, 35);
        QTest::newRow("polygonButton") << "polygonButton" << QRect(41, 45, 30, 39);
        QTest::newRow("rectangleButton") << "rectangleButton" << QRect(7, 54, 25, 24);
        QTest::newRow("eraserButton") << "eraserButton" << QRect(8, 92, 30, 33);
        QTest::newRow("magnifierButton") << "magnifierButton" << QRect(61, 92, 30, 38);
    }

    void toolbarControlsSitWhereTheyBelong()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        // findChild searches the whole child tree by object name, so tool buttons inside toolPanel
        // are found too.
        auto *control = drawingToolbar()->findChild<QWidget *>(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), geometry);
    }

    // Some buttons reach past the tool well's edge: their art must not, or it
    // is cut. The chosen tool must read from the back of a classroom: a
    // framed plate over most of the button, not a mark of a few pixels.
    void toolArtFitsTheWellAndTheChoiceShows()
    {
        // The well is the panel's own rectangle from the origin, matching button->pos(), which is
        // in panel coordinates.
        const QRect well(QPoint(0, 0), part<QWidget>(drawingToolbar(), "toolPanel")->size());
        for (PictureButton *button : drawingToolbar()->toolButtons()) {
            const char *name = qPrintable(button->objectName());
            // Indexed by the bool: looks[0] is the normal picture, looks[1] the selected one, both
            // converted to ARGB32 so pixel() returns comparable values.
            QImage looks[2];
            for (bool selected : {false, true}) {
                button->setSelected(selected);
                looks[selected] = button->shownPicture().convertToFormat(QImage::Format_ARGB32);
            }
            // Puts the button back unselected so later tests start unmarked.
            button->setSelected(false);
            QCOMPARE(looks[0].size(), looks[1].size());
            int changed = 0, frame = 0, shown = 0;
            for (int y = 0; y < looks[0].height(); ++y) {
                for (int x = 0; x < looks[0].width(); ++x) {
                    const QRgb normal = looks[0].pixel(x, y), chosen = looks[1].pixel(x, y);
                    const bool inside = well.contains(button->pos() + QPoint(x, y));
                    // Any pixel of either picture that falls outside the well must be fully
                    // transparent; otherwise it would be cut off at the panel's edge.
                    for (QRgb pixel : {normal, chosen})
                        QVERIFY2(inside || qAlpha(pixel) == 0, qPrintable(QStringLiteral("%1 at %2,%3").arg(name).arg(x).arg(y)));
                    // Counts only pixels inside the well, the part the user can see.
                    shown += inside;
                    // A pixel counts as changed when the four channel differences add up to more
                    // than 120; opaque white turning pure red differs by 0 + 255 + 255 + 0 = 510,
                    // while 30 on each of four channels makes exactly 120 and does not count.
                    if (qAbs(qRed(normal) - qRed(chosen)) + qAbs(qGreen(normal) - qGreen(chosen))
                            + qAbs(qBlue(normal) - qBlue(chosen)) + qAbs(qAlpha(normal) - qAlpha(chosen)) > 120)
                        ++changed;
                    // Frame pixels are opaque and strongly red in the selected look: red above
                    // 200, green and blue below 90.
                    if (qAlpha(chosen) == 255 && qRed(chosen) > 200 && qGreen(chosen) < 90 && qBlue(chosen) < 90)
                        ++frame;
                }
            }
            // Multiplying avoids division: a 30 by 33 picture wholly inside the well has 990
            // visible pixels, so at least 330 must change.
            QVERIFY2(changed * 3 >= shown, qPrintable(QStringLiteral("%1: %2 of %3 pixels change").arg(name).arg(changed).arg(shown)));
            // The frame count must reach width plus height, 63 for a 30 by 33 picture.
            QVERIFY2(frame >= looks[0].width() + looks[0].height(), qPrintable(QStringLiteral("%1: frame %2").arg(name).arg(frame)));
        }
    }

    void toolSelection()
    {
        launcher()->startDrawing();
        drawingToolbar()->choosePen();
        QCOMPARE(drawingToolbar()->selectedTool(), Tool::Pen);
        QVERIFY(part<PictureButton>(drawingToolbar(), "penButton")->selected());
        QVERIFY(drawingOverlay()->isVisible());
        QVERIFY(part<DrawingView>(drawingOverlay(), "view")->isVisible());
        QCOMPARE(drawingOverlay()->cursor().hotSpot(), cursorHotSpot("pen"));
        // Choosing a tool takes a full-screen snapshot, and the overlay keeps it at screen size.
        QCOMPARE(drawingOverlay()->snapshot().size(), screenSize(m_platform));
        QVERIFY(drawingToolbar()->isVisible()); // back after the snapshot
        // The platform records the overlay as the toolbar's owner, so the toolbar belongs to the
        // overlay while drawing.
        QCOMPARE(m_platform.owners.value(drawingToolbar()), QPointer<QWidget>(drawingOverlay()));

        // Pen, then line: the drawing stays, the cursor becomes the cross.
        drag(part<DrawingView>(drawingOverlay(), "view"), {{100, 100}, {200, 100}});
        drawingToolbar()->chooseLine();
        // (150, 100) is the middle of the pen stroke from x 100 to 200 on row 100, so red there
        // means the stroke survived the change of tool.
        QCOMPARE(shown().pixel(150, 100), QColor(Qt::red).rgb());
        QCOMPARE(drawingOverlay()->cursor().hotSpot(), cursorHotSpot("cross"));
        QVERIFY(!part<PictureButton>(drawingToolbar(), "penButton")->selected());
        QVERIFY(part<PictureButton>(drawingToolbar(), "lineButton")->selected());

        // The selected tool again: nothing selected, nothing drawn, the
        // overlay stays with its drawing and the default cursor.
        drawingToolbar()->chooseLine();
        // Choosing the already selected tool deselects it, leaving no button selected.
        QCOMPARE(drawingToolbar()->selectedButton(), nullptr);
        for (PictureButton *button : drawingToolbar()->toolButtons())
            QVERIFY2(!button->selected(), qPrintable(button->objectName()));
        QVERIFY(drawingOverlay()->isVisible());
        QCOMPARE(drawingOverlay()->cursor().shape(), Qt::ArrowCursor);
        const QImage before = shown();
        drag(part<DrawingView>(drawingOverlay(), "view"), {{300, 300}, {400, 400}});
        // With no tool, a drag leaves the composed image exactly as before.
        QCOMPARE(shown(), before);
        QCOMPARE(shown().pixel(150, 100), QColor(Qt::red).rgb());
    }

    void escapeLeavesTheToolbarAndTheNextToolTakesAFreshSnapshot()
    {
        launcher()->startDrawing();
        drawingToolbar()->choosePen();
        drag(part<DrawingView>(drawingOverlay(), "view"), {{100, 100}, {200, 100}});
        QTest::keyClick(drawingOverlay(), Qt::Key_Escape);
        QVERIFY(!drawingOverlay()->isVisible());
        QVERIFY(drawingToolbar()->isVisible());
        QVERIFY(!part<PictureButton>(drawingToolbar(), "penButton")->selected());
        // Escape unmarks the pen button but the toolbar still remembers the pen as its tool.
        QCOMPARE(drawingToolbar()->selectedTool(), Tool::Pen);
        QVERIFY(!launcher()->isVisible());
        drawingToolbar()->chooseRectangle();
        // The stroke's spot reads opaque white again, as untouched screen does in these tests, so
        // the rectangle tool started on a new snapshot rather than on the closed drawing.
        QCOMPARE(shown().pixel(150, 100), 0xFFFFFFFFu);
    }

    void rightClickAloneClosesButWithCtrlItDraws()
    {
        launcher()->startDrawing();
        drawingToolbar()->choosePen();
        // The right button with Ctrl held draws like the left button.
        drag(part<DrawingView>(drawingOverlay(), "view"), {{100, 100}, {200, 100}}, Qt::RightButton, Qt::ControlModifier);
        QVERIFY(drawingOverlay()->isVisible());
        QCOMPARE(shown().pixel(150, 100), QColor(Qt::red).rgb());
        // A right press without Ctrl closes the overlay at once, before any release.
        mouse(part<DrawingView>(drawingOverlay(), "view"), QEvent::MouseButtonPress, {300, 300}, Qt::RightButton, Qt::RightButton);
        QVERIFY(!drawingOverlay()->isVisible());
        QVERIFY(!part<PictureButton>(drawingToolbar(), "penButton")->selected());
    }

    void textTool()
    {
        launcher()->startDrawing();
        part<ColorSwatch>(drawingToolbar(), "penColorSwatch")->setColor(Qt::blue);
        drawingToolbar()->chooseText();
        QCOMPARE(drawingOverlay()->cursor().shape(), Qt::IBeamCursor);
        // The click point in view coordinates becomes the text box position.
        QTest::mouseClick(part<DrawingView>(drawingOverlay(), "view"), Qt::LeftButton, {}, QPoint(400, 300));
        QVERIFY(part<QLineEdit>(drawingOverlay(), "textEdit")->isVisible());
        QCOMPARE(part<QLineEdit>(drawingOverlay(), "textEdit")->pos(), QPoint(400, 300));
        part<QLineEdit>(drawingOverlay(), "textEdit")->insert(QStringLiteral("学"));
        // Escape while typing drops the text: the overlay stays.
        QTest::keyClick(part<QLineEdit>(drawingOverlay(), "textEdit"), Qt::Key_Escape);
        QVERIFY(drawingOverlay()->isVisible());
        QVERIFY(!part<QLineEdit>(drawingOverlay(), "textEdit")->isVisible());
        QTest::mouseClick(part<DrawingView>(drawingOverlay(), "view"), Qt::LeftButton, {}, QPoint(400, 300));
        // The box reopens empty, so the dropped character was not kept.
        QVERIFY(part<QLineEdit>(drawingOverlay(), "textEdit")->text().isEmpty());
        part<QLineEdit>(drawingOverlay(), "textEdit")->insert(QStringLiteral("教"));
        QTest::keyClick(part<QLineEdit>(drawingOverlay(), "textEdit"), Qt::Key_Return);
        QVERIFY(!part<QLineEdit>(drawingOverlay(), "textEdit")->isVisible());
        // Grows a bounding rectangle from every blue pixel in the 120 by 120 area around the box
        // corner.
        QRect ink;
        const QImage image = shown();
        for (int y = 280; y < 400; ++y)
            for (int x = 380; x < 500; ++x)
                if (image.pixel(x, y) == QColor(Qt::blue).rgb())
                    ink |= QRect(x, y, 1, 1);
        // The text is drawn from the box corner down and to the right, and its ink is taller than
        // 35 pixels.
        QVERIFY2(ink.left() >= 400 && ink.top() >= 300 && ink.height() > 35, qPrintable(QString("%1,%2 %3")
                     .arg(ink.left()).arg(ink.top()).arg(ink.height())));

        // A click elsewhere commits where the box stands, not at the click.
        QTest::mouseClick(part<DrawingView>(drawingOverlay(), "view"), Qt::LeftButton, {}, QPoint(100, 600));
        QTest::keyClicks(part<QLineEdit>(drawingOverlay(), "textEdit"), QStringLiteral("A"));
        // With a box open, this click commits the text where the box stands, not at the click
        // position.
        QTest::mouseClick(part<DrawingView>(drawingOverlay(), "view"), Qt::LeftButton, {}, QPoint(700, 100));
        QVERIFY(!part<QLineEdit>(drawingOverlay(), "textEdit")->isVisible());
        bool nearBox = false;
        // The search stops at the first blue pixel found in the 40 by 60 area below and right of
        // the box at (100, 600).
        for (int y = 600; y < 660 && !nearBox; ++y)
            for (int x = 100; x < 140 && !nearBox; ++x)
                nearBox = shown().pixel(x, y) == QColor(Qt::blue).rgb();
        QVERIFY(nearBox);
    }

    void drawingStaysUnderTheMouseWhereverTheOverlayWasPut()
    {
        launcher()->startDrawing();
        drawingToolbar()->choosePen();
        // A window manager with a top panel puts the overlay 40 pixels down.
        const auto restore = qScopeGuard([] { drawingOverlay()->setWindowState(Qt::WindowMaximized); });
        drawingOverlay()->setWindowState(Qt::WindowNoState);
        // Starts 40 pixels down and is 40 pixels shorter, so the overlay still ends at the
        // screen's bottom.
        drawingOverlay()->setGeometry(QRect(QPoint(0, 40), screenSize(m_platform) - QSize(0, 40)));
        QCOMPARE(part<DrawingView>(drawingOverlay(), "view")->mapToGlobal(QPoint(0, 0)), QPoint(0, 40));
        drag(part<DrawingView>(drawingOverlay(), "view"), {{100, 100}, {200, 100}});
        const QRgb red = QColor(Qt::red).rgb();
        // The drag along view row 100 lands on screen row 140, because the view's origin is at
        // global y 40.
        QCOMPARE(shown().pixel(150, 140), red); // where the mouse was on the screen
        QCOMPARE(shown().pixel(150, 100), 0xFFFFFFFFu);
        // The view grab shows the ink at view row 100, so the view shows the canvas shifted up by
        // the same 40 pixels.
        QCOMPARE(part<DrawingView>(drawingOverlay(), "view")->grab().toImage().pixel(150, 100), red); // and shown under it

        part<ColorSwatch>(drawingToolbar(), "penColorSwatch")->setColor(Qt::blue);
        drawingToolbar()->chooseText();
        QTest::mouseClick(part<DrawingView>(drawingOverlay(), "view"), Qt::LeftButton, {}, QPoint(400, 300));
        // The text box takes view coordinates, while its ink goes to the screen position below.
        QCOMPARE(part<QLineEdit>(drawingOverlay(), "textEdit")->pos(), QPoint(400, 300));
        part<QLineEdit>(drawingOverlay(), "textEdit")->insert(QStringLiteral("教"));
        QTest::keyClick(part<QLineEdit>(drawingOverlay(), "textEdit"), Qt::Key_Return);
        int top = -1;
        for (int y = 300; y < 420 && top < 0; ++y)
            for (int x = 400; x < 470 && top < 0; ++x)
                if (shown().pixel(x, y) == QColor(Qt::blue).rgb())
                    top = y;
        // The top of the ink is expected near 340, which is 300 in the view plus the 40-pixel
        // offset, allowing up to 19 pixels of space above the glyph.
        QVERIFY2(top >= 340 && top < 360, qPrintable(QString::number(top)));
    }

    void pastedWidthThatIsNoNumberDrawsNothingAndSaysSoOnce()
    {
        launcher()->startDrawing();
        drawingToolbar()->chooseLine();
        // Set directly, bypassing the key filter tested in widthKeyFilterBeeps, as a paste would.
        part<QLineEdit>(drawingToolbar(), "penWidthEdit")->setText(QStringLiteral("abc"));
        const QImage before = shown();
        MessageBoxCatcher boxes;
        // Press, three moves and release: several chances to complain, yet exactly one message box
        // must appear.
        drag(part<DrawingView>(drawingOverlay(), "view"), {{100, 100}, {150, 100}, {200, 100}, {250, 100}});
        QCOMPARE(shown(), before);
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts.first().contains(QStringLiteral("abc")), qPrintable(boxes.texts.first()));
        // The refused drag leaves no stroke open for later events to continue.
        QVERIFY(!drawingOverlay()->strokeInProgress());
    }

    void widthKeyFilterBeeps()
    {
        // The toolbar is shown without starting drawing, so only the width field's key handling is
        // exercised.
        drawingToolbar()->show();
        part<QLineEdit>(drawingToolbar(), "penWidthEdit")->setText(QStringLiteral("8"));
        part<QLineEdit>(drawingToolbar(), "penWidthEdit")->setFocus();
        // Moves the cursor to the end without selecting, so typed characters append rather than
        // replace "8".
        part<QLineEdit>(drawingToolbar(), "penWidthEdit")->end(false);
        // A letter is refused and counted as one beep by the recording platform.
        QTest::keyClick(part<QLineEdit>(drawingToolbar(), "penWidthEdit"), Qt::Key_A);
        QCOMPARE(part<QLineEdit>(drawingToolbar(), "penWidthEdit")->text(), QStringLiteral("8"));
        QCOMPARE(m_platform.beeps, 1);
        QTest::keyClick(part<QLineEdit>(drawingToolbar(), "penWidthEdit"), Qt::Key_5);
        QCOMPARE(part<QLineEdit>(drawingToolbar(), "penWidthEdit")->text(), QStringLiteral("85"));
        QTest::keyClick(part<QLineEdit>(drawingToolbar(), "penWidthEdit"), Qt::Key_Backspace);
        // Neither Backspace nor Left adds a beep, so the count stays at 1 and Backspace leaves
        // "8".
        QTest::keyClick(part<QLineEdit>(drawingToolbar(), "penWidthEdit"), Qt::Key_Left); // no character: no beep
        QCOMPARE(part<QLineEdit>(drawingToolbar(), "penWidthEdit")->text(), QStringLiteral("8"));
        QCOMPARE(m_platform.beeps, 1);
    }

    void fillSwatchSwitchesToCustomAndTheNextEllipseIsFilled()
    {
        launcher()->startDrawing();
        answerColorDialog(Qt::green);
        // Picking a fill colour also switches the fill box to entry 1, so the choice takes effect
        // without another step.
        drawingToolbar()->chooseFillColor();
        QCOMPARE(part<QComboBox>(drawingToolbar(), "fillBox")->currentIndex(), 1);
        QCOMPARE(part<ColorSwatch>(drawingToolbar(), "fillColorSwatch")->color(), QColor(Qt::green));
        drawingToolbar()->chooseEllipse();
        drag(part<DrawingView>(drawingOverlay(), "view"), {{100, 100}, {300, 200}});
        // (200, 150) is the centre of the ellipse dragged from (100, 100) to (300, 200), so green
        // there shows it was filled.
        QCOMPARE(shown().pixel(200, 150), QColor(Qt::green).rgb());
        // Cancelling the pen colour changes nothing.
        QTimer::singleShot(50, [] {
            for (QWidget *window : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<QColorDialog *>(window); dialog && dialog->isVisible())
                    dialog->reject();
        });
        drawingToolbar()->choosePenColor();
        // Still the red set in init.
        QCOMPARE(part<ColorSwatch>(drawingToolbar(), "penColorSwatch")->color(), QColor(Qt::red));
    }

    void toolbarDragSnapsToTheLeftAndTopEdges()
    {
        drawingToolbar()->show();
        drawingToolbar()->move(200, 200);
        // The drag follows only while the platform reports the left button down.
        m_platform.leftDown = true;
        mouse(drawingToolbar(), QEvent::MouseButtonPress, {60, 200}, Qt::LeftButton, Qt::LeftButton);
        // Local points are relative to the moving toolbar: at (200, 200), local (-125, 50) is
        // global (75, 250), a move of (-185, -150) from the press at global (260, 400), giving
        // (15, 50); x 15 snaps to 0 and y 50 stays.
        mouse(drawingToolbar(), QEvent::MouseMove, {60 - 185, 200 - 150}, Qt::NoButton, Qt::LeftButton);
        QCOMPARE(drawingToolbar()->pos(), QPoint(0, 50)); // left 15 becomes 0
        // Now at (0, 50), local (80, 200) is global (80, 250), a move of (-180, -150) from the
        // press, so x 20 is far enough from the edge to keep.
        mouse(drawingToolbar(), QEvent::MouseMove, {60 + 20, 200}, Qt::NoButton, Qt::LeftButton);
        QCOMPARE(drawingToolbar()->pos(), QPoint(20, 50));
        m_platform.leftDown = false;
        // With the platform reporting no left button and the event carrying no buttons, the move
        // leaves the toolbar where it was.
        mouse(drawingToolbar(), QEvent::MouseMove, {60 + 200, 200}, Qt::NoButton, Qt::NoButton);
        QCOMPARE(drawingToolbar()->pos(), QPoint(20, 50));
    }

    void cursorPointerGivesWayToDrawingAndComesBack()
    {
        // The cursor-mode pointer is up; the first tool takes it away.
        pointerState().setMode(PointerState::Mode::Cursor);
        widget(pointerWindow())->show();
        launcher()->startDrawing();
        drawingToolbar()->choosePen();
        // The pointer window hides while drawing but the mode stays Cursor, so it can come back.
        QVERIFY(!widget(pointerWindow())->isVisible());
        QCOMPARE(pointerState().mode(), PointerState::Mode::Cursor);
        // Closing the toolbar with the pen selected and the overlay open.
        drawingToolbar()->closeDrawing();
        QVERIFY(!drawingToolbar()->isVisible());
        QVERIFY(!drawingOverlay()->isVisible());
        QVERIFY(launcher()->isVisible());
        QVERIFY(widget(pointerWindow())->isVisible());
        QCOMPARE(pointerState().mode(), PointerState::Mode::Cursor);
        // Closing also drops the selected button, so reopening starts with nothing marked.
        QCOMPARE(drawingToolbar()->selectedButton(), nullptr);
        launcher()->startDrawing();
        QVERIFY(!part<PictureButton>(drawingToolbar(), "penButton")->selected()); // nothing stays marked that is not chosen
    }

    // Closing the toolbar puts the pointer away with the overlay; only the
    // cursor pointer comes back, whether or not a tool had opened the overlay.
    void closingTheToolbarLeavesThePointerAsItWas_data()
    {
        // Four rows: pointer mode Off or Cursor, each with and without a tool having opened the
        // overlay.
        QTest::addColumn<PointerState::Mode>("mode");
        QTest::addColumn<bool>("overlayOpen");
        QTest::newRow("off, no tool chosen") << PointerState::Mode::Off << false;
        QTest::newRow("off, overlay open") << PointerState::Mode::Off << true;
        QTest::newRow("cursor, no tool chosen") << PointerState::Mode::Cursor << false;
        QTest::newRow("cursor, overlay open") << PointerState::Mode::Cursor << true;
    }

    void closingTheToolbarLeavesThePointerAsItWas()
    {
        QFETCH(PointerState::Mode, mode);
        QFETCH(bool, overlayOpen);
        pointerState().setMode(mode);
        if (mode == PointerState::Mode::Cursor)
            widget(pointerWindow())->show();
        launcher()->startDrawing();
        if (overlayOpen)
            drawingToolbar()->choosePen();
        QCOMPARE(drawingOverlay()->isVisible(), overlayOpen);
        drawingToolbar()->closeDrawing();
        QCOMPARE(pointerState().mode(), mode);
        QVERIFY(!drawingOverlay()->isVisible());
        QVERIFY(launcher()->isVisible());
        // The pointer window comes back only in Cursor mode, matching the mode before drawing.
        QCOMPARE(widget(pointerWindow())->isVisible(), mode == PointerState::Mode::Cursor);

        // The next tool draws on a snapshot, not doodles.
        launcher()->startDrawing();
        drawingToolbar()->choosePen();
        QVERIFY(part<DrawingView>(drawingOverlay(), "view")->isVisible());
        // No override cursor may stay behind from the earlier session; doodle mode is the one that
        // sets a blank one.
        QVERIFY(!QGuiApplication::overrideCursor());
        drawingToolbar()->closeDrawing();
    }

    void polygonButtonStartsANewChain()
    {
        launcher()->startDrawing();
        // A thin width keeps the line from (200, 200) to (600, 100) away from the pixel checked
        // below.
        part<QLineEdit>(drawingToolbar(), "penWidthEdit")->setText(QStringLiteral("2"));
        drawingToolbar()->choosePolygon();
        drag(part<DrawingView>(drawingOverlay(), "view"), {{100, 100}, {200, 100}});
        drag(part<DrawingView>(drawingOverlay(), "view"), {{500, 500}, {200, 200}});
        // Two drags leave three points in the chain.
        QCOMPARE(drawingOverlay()->polygon().count(), 3);
        drawingToolbar()->choosePolygon(); // off
        drawingToolbar()->choosePolygon(); // on again: a new chain
        // Choosing the polygon twice starts a new chain of one point, not a continuation of the
        // old one.
        QCOMPARE(drawingOverlay()->polygon().count(), 1);
        drag(part<DrawingView>(drawingOverlay(), "view"), {{600, 100}, {700, 100}});
        QCOMPARE(shown().pixel(650, 100), QColor(Qt::red).rgb());
        // (200, 150) lies on the old chain's segment from (200, 100) to (200, 200), which stays
        // drawn.
        QCOMPARE(shown().pixel(200, 150), QColor(Qt::red).rgb());
        // A line from the old chain's last point (200, 200) to (600, 100) would cross x 400 at y
        // 150; white there shows the new chain was not joined to the old one.
        QCOMPARE(shown().pixel(400, 150), 0xFFFFFFFFu);
    }

    void doodle()
    {
        // The test expects these settings to give blue ink 3 pixels wide.
        writeSettings("[tuya]\nbs=clBlue\nbc=3\n");
        pointerState().picture = PointerPicture::Bamboo;
        pointerState().setMode(PointerState::Mode::Doodle);
        // In doodle mode the overlay is shown directly, without the launcher or toolbar.
        drawingOverlay()->show();
        QVERIFY(!launcher()->isVisible());
        QVERIFY(widget(pointerWindow())->isVisible());
        // The pointer window stays up over the doodle, owned by the overlay according to the
        // platform's records.
        QCOMPARE(m_platform.owners.value(widget(pointerWindow())), QPointer<QWidget>(drawingOverlay()));
        QVERIFY(!part<DrawingView>(drawingOverlay(), "view")->isVisible());
        QVERIFY(QGuiApplication::overrideCursor());
        // The mouse cursor is blanked through an application override cursor while doodling.
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);

        // Events go to the overlay itself, since the view is hidden in this mode.
        drag(drawingOverlay(), {{300, 200}, {310, 200}});
        const QRgb blue = QColor(Qt::blue).rgb();
        // A drag along row 200 leaves ink on row 202.
        QCOMPARE(shown().pixel(305, 202), blue);
        QCOMPARE(shown().pixel(305, 200), 0xFFFFFFFFu); // 3 px wide round 202
        // Ctrl with the right button draws; the right button alone closes.
        drag(drawingOverlay(), {{300, 300}, {310, 300}}, Qt::RightButton, Qt::ControlModifier);
        QCOMPARE(shown().pixel(305, 302), blue);
        mouse(drawingOverlay(), QEvent::MouseButtonPress, {300, 400}, Qt::RightButton, Qt::RightButton);
        QVERIFY(!drawingOverlay()->isVisible());
        // Closing a doodle turns the pointer mode back to Off and removes the override cursor.
        QCOMPARE(pointerState().mode(), PointerState::Mode::Off);
        QVERIFY(!widget(pointerWindow())->isVisible());
        QVERIFY(launcher()->isVisible());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void doodleWithAHandEditedColourDrawsRedAndEscapeCloses()
    {
        // The test expects this hand-edited colour to give red ink and this width of 0 to still
        // leave ink on row 202.
        writeSettings("[tuya]\nbs=clPink\nbc=0\n");
        pointerState().setMode(PointerState::Mode::Doodle);
        drawingOverlay()->show();
        drag(drawingOverlay(), {{300, 200}, {310, 200}});
        QCOMPARE(shown().pixel(305, 202), QColor(Qt::red).rgb());
        QTest::keyClick(drawingOverlay(), Qt::Key_Escape);
        QVERIFY(!drawingOverlay()->isVisible());
        QVERIFY(launcher()->isVisible());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void undoRedoClearAndBoardsByKey()
    {
        launcher()->startDrawing();
        drawingToolbar()->choosePen();
        // The composed image right after choosing the pen, before any ink.
        const QImage snapshot = shown();
        drag(part<DrawingView>(drawingOverlay(), "view"), {{100, 100}, {200, 100}});
        const QImage stroke = shown();
        QTest::keyClick(drawingOverlay(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(shown(), snapshot);
        QTest::keyClick(drawingOverlay(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(shown(), stroke);
        QTest::keyClick(drawingOverlay(), Qt::Key_Z, Qt::ControlModifier);
        // Ctrl+Shift+Z redoes like Ctrl+Y.
        QTest::keyClick(drawingOverlay(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(shown(), stroke);
        // Delete clears back to the snapshot, and the next Ctrl+Z brings the stroke back, so
        // clearing can be undone.
        QTest::keyClick(drawingOverlay(), Qt::Key_Delete);
        QCOMPARE(shown(), snapshot);
        QTest::keyClick(drawingOverlay(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(shown(), stroke);

        // The boards, each with its own ink; black ink shows white on the black one.
        part<ColorSwatch>(drawingToolbar(), "penColorSwatch")->setColor(Qt::black);
        // K shows the black board in place of the screen; the screen stroke is not drawn on it, so
        // (150, 100) reads black.
        QTest::keyClick(drawingOverlay(), Qt::Key_K);
        QCOMPARE(shown().pixel(150, 100), qRgb(0, 0, 0));
        drag(part<DrawingView>(drawingOverlay(), "view"), {{100, 300}, {200, 300}});
        // Black ink is shown white on the black board.
        QCOMPARE(shown().pixel(150, 300), qRgb(255, 255, 255));
        QTest::keyClick(drawingOverlay(), Qt::Key_W);
        // The white board does not carry the black board's ink, so (150, 300) reads white.
        QCOMPARE(shown().pixel(150, 300), qRgb(255, 255, 255));
        drag(part<DrawingView>(drawingOverlay(), "view"), {{100, 400}, {200, 400}});
        QCOMPARE(shown().pixel(150, 400), qRgb(0, 0, 0));
        QTest::keyClick(drawingOverlay(), Qt::Key_W); // back to the screen
        QCOMPARE(shown(), stroke);
        // Each board kept its own ink: the black board's stroke shows white at row 300, and the
        // white board's stroke is not there at row 400.
        QTest::keyClick(drawingOverlay(), Qt::Key_K);
        QCOMPARE(shown().pixel(150, 300), qRgb(255, 255, 255));
        QCOMPARE(shown().pixel(150, 400), qRgb(0, 0, 0));

        // Keys pressed while the toolbar has the keyboard reach the overlay.
        QTest::keyClick(drawingToolbar(), Qt::Key_Z, Qt::ControlModifier);
        // Ctrl+Z sent to the toolbar undid the black board's stroke.
        QCOMPARE(shown().pixel(150, 300), qRgb(0, 0, 0));
        QTest::keyClick(drawingToolbar(), Qt::Key_K);
        QCOMPARE(shown(), stroke);
        // Typing into the text box is typing, not a board.
        drawingToolbar()->chooseText();
        QTest::mouseClick(part<DrawingView>(drawingOverlay(), "view"), Qt::LeftButton, {}, QPoint(400, 300));
        QTest::keyClicks(part<QLineEdit>(drawingOverlay(), "textEdit"), QStringLiteral("wk"));
        QCOMPARE(part<QLineEdit>(drawingOverlay(), "textEdit")->text(), QStringLiteral("wk"));
        // Letters typed into the text box stay text and leave the screen showing.
        QCOMPARE(drawingOverlay()->canvas().board(), Board::Screen);
    }

    void hintAtOpeningNamesTheKeysAndGoes()
    {
        launcher()->startDrawing();
        drawingToolbar()->choosePen();
        OverlayNote *note = drawingOverlay()->commands().note();
        QVERIFY(note->isVisible());
        QVERIFY(note->text().contains(QStringLiteral("Esc")) && note->text().contains(QStringLiteral("Ctrl+Z")));
        // At the bottom edge, small, and not in the picture.
        QVERIFY(note->geometry().bottom() >= drawingOverlay()->height() - 20);
        QVERIFY(note->height() < 40);
        // The note is not drawn into the canvas, so the composed image still equals the snapshot.
        QCOMPARE(shown(), drawingOverlay()->snapshot());
        // The note hides by itself within 3 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!note->isVisible(), 3000);
        // Every tool button's tooltip names the same keys as the note.
        for (PictureButton *button : drawingToolbar()->toolButtons()) {
            QVERIFY2(button->toolTip().contains(QStringLiteral("Ctrl+Z")) && button->toolTip().contains(QStringLiteral("Esc")),
                     qPrintable(button->toolTip()));
        }
    }

    void closedDrawingComesBackOnceWithCtrlZ()
    {
        launcher()->startDrawing();
        drawingToolbar()->choosePen();
        drag(part<DrawingView>(drawingOverlay(), "view"), {{100, 100}, {200, 100}});
        drag(part<DrawingView>(drawingOverlay(), "view"), {{100, 200}, {200, 200}});
        const QImage drawn = shown();
        QTest::keyClick(drawingOverlay(), Qt::Key_Escape); // closes as always
        QVERIFY(!drawingOverlay()->isVisible());

        drawingToolbar()->choosePen();
        // (150, 100) is white, so the new session began on a fresh snapshot.
        QCOMPARE(shown().pixel(150, 100), 0xFFFFFFFFu); // a fresh snapshot
        // The first Ctrl+Z of a new session brings back the drawing closed last time.
        QTest::keyClick(drawingOverlay(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(shown(), drawn);
        // The closed drawing's history came with it: this second Ctrl+Z removes the stroke on row
        // 200 and keeps the one on row 100.
        QTest::keyClick(drawingOverlay(), Qt::Key_Z, Qt::ControlModifier); // its history came along
        QCOMPARE(shown().pixel(150, 200), 0xFFFFFFFFu);
        QCOMPARE(shown().pixel(150, 100), QColor(Qt::red).rgb());

        // Once: closed with nothing drawn, the next opening has nothing to bring back.
        QTest::keyClick(drawingOverlay(), Qt::Key_Delete);
        QTest::keyClick(drawingOverlay(), Qt::Key_Escape);
        drawingToolbar()->choosePen();
        QTest::keyClick(drawingOverlay(), Qt::Key_Z, Qt::ControlModifier);
        // Once cleared and closed, there is nothing to restore, and Ctrl+Z leaves the picture
        // equal to the snapshot.
        QVERIFY(drawingOverlay()->canvas().picture() == drawingOverlay()->snapshot());
        // The right click closes too, and the doodle overlay keeps its own.
        mouse(part<DrawingView>(drawingOverlay(), "view"), QEvent::MouseButtonPress, {300, 300}, Qt::RightButton, Qt::RightButton);
        QVERIFY(!drawingOverlay()->isVisible());
        pointerState().setMode(PointerState::Mode::Doodle);
        drawingOverlay()->show();
        drag(drawingOverlay(), {{300, 200}, {310, 200}});
        const QImage doodled = shown();
        mouse(drawingOverlay(), QEvent::MouseButtonPress, {300, 400}, Qt::RightButton, Qt::RightButton);
        // The right press turned the mode back to Off, so Doodle is set again before reopening.
        pointerState().setMode(PointerState::Mode::Doodle);
        drawingOverlay()->show();
        QTest::keyClick(drawingOverlay(), Qt::Key_Z, Qt::ControlModifier);
        // The doodle overlay's own closed drawing comes back, separate from the pen session's.
        QCOMPARE(shown(), doodled);
        QTest::keyClick(drawingOverlay(), Qt::Key_Escape);
    }

    void saveWritesThePictureIntoThePicturesFolder()
    {
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        // Restores HOME, and unsets XDG_CONFIG_HOME when it was not set before, even if a check
        // returns early.
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", oldHome);
            if (oldConfig.isNull())
                qunsetenv("XDG_CONFIG_HOME");
            else
                qputenv("XDG_CONFIG_HOME", oldConfig);
        });
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toUtf8());
        QDir(home.path()).mkpath(QStringLiteral(".config"));
        QFile dirs(home.filePath(QStringLiteral(".config/user-dirs.dirs")));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        // Names the pictures folder under the temporary home in the XDG user-dirs file, so the
        // save goes there and not into the real home.
        dirs.write("XDG_PICTURES_DIR=\"$HOME/图片\"\n");
        dirs.close();

        launcher()->startDrawing();
        drawingToolbar()->choosePen();
        drag(part<DrawingView>(drawingOverlay(), "view"), {{100, 100}, {200, 100}});
        // The ink goes onto the white board, so the saved picture is the board with its stroke.
        QTest::keyClick(drawingOverlay(), Qt::Key_W);
        drag(part<DrawingView>(drawingOverlay(), "view"), {{100, 300}, {200, 300}});
        const QImage picture = drawingOverlay()->canvas().picture();
        QTest::keyClick(drawingOverlay(), Qt::Key_S, Qt::ControlModifier);
        OverlayNote *note = drawingOverlay()->commands().note();
        // QTRY waits, since the note may appear only after the event loop runs.
        QTRY_VERIFY(note->isVisible() && note->text().contains(QStringLiteral("已保存到")));
        QDir folder(home.filePath(QStringLiteral("图片/ketang")));
        const QStringList files = folder.entryList({QStringLiteral("ketang-*.png")}, QDir::Files);
        // Exactly one file matches the ketang-*.png pattern in the ketang folder under the
        // pictures folder.
        QCOMPARE(files.size(), 1);
        QVERIFY(note->text().contains(folder.filePath(files.first())));
        // Both sides are compared in RGB32, because the format read back from PNG may differ from
        // the canvas's.
        QVERIFY(QImage(folder.filePath(files.first())).convertToFormat(QImage::Format_RGB32) == picture);
        // Saving also puts the same picture on the clipboard.
        QVERIFY(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32) == picture);

        // An unwritable folder: a message, and the ink stays.
        QVERIFY(folder.removeRecursively());
        // A plain file with the folder's name keeps the folder from being created, so the next
        // save fails.
        QFile blocker(folder.path());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        MessageBoxCatcher boxes;
        QTest::keyClick(drawingOverlay(), Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts.first().contains(QStringLiteral("没有保存")), qPrintable(boxes.texts.first()));
        // A failed save keeps the overlay open with its ink unchanged.
        QVERIFY(drawingOverlay()->isVisible());
        QVERIFY(drawingOverlay()->canvas().picture() == picture);
        QTest::keyClick(drawingOverlay(), Qt::Key_Escape);
    }

    void magnifier()
    {
        launcher()->startDrawing();
        drawingToolbar()->chooseEraser();
        QCOMPARE(drawingOverlay()->cursor().hotSpot(), cursorHotSpot("xp"));
        m_platform.cursor = QPoint(500, 400);
        drawingToolbar()->openMagnifier();
        QVERIFY(!drawingToolbar()->isVisible());
        QVERIFY(::magnifier()->isVisible());
        QVERIFY(::magnifier()->mouseWatcher().isWatching());
        // Centred on the mouse: (500 - 160, 400 - 125) for a 320 by 250 window.
        QCOMPARE(::magnifier()->pos(), QPoint(340, 275));
        QCOMPARE(::magnifier()->size(), QSize(320, 250));
        // The screen grab is the screen size plus twice the window size on each axis: 640 is 2
        // times 320 and 500 is 2 times 250.
        QCOMPARE(::magnifier()->screenImage().size(), screenSize(m_platform) + QSize(640, 500));
        QCOMPARE(::magnifier()->cursor().hotSpot(), cursorHotSpot("fangda"));
        QCOMPARE(drawingToolbar()->selectedButton(), part<PictureButton>(drawingToolbar(), "magnifierButton"));
        // While the magnifier is open its button is selected and the overlay takes the magnifier's
        // cursor.
        QCOMPARE(drawingOverlay()->cursor().hotSpot(), cursorHotSpot("fangda")); // the overlay follows the slot
        m_platform.cursor = QPoint(0, 0);
        ::magnifier()->followMouse();
        // At (0, 0) it moves to (-160, -125): it is not kept on the screen.
        QCOMPARE(::magnifier()->pos(), QPoint(-160, -125));
        // Motions reported by the window system move it, within a frame.
        m_platform.moveMouse(QPoint(600, 500));
        // Motion reported by the platform moves it to (600 - 160, 500 - 125); QTRY allows up to
        // 500 ms for it to follow.
        QTRY_COMPARE_WITH_TIMEOUT(::magnifier()->pos(), QPoint(440, 375), 500);
        // A middle press closes it like any other.
        mouse(::magnifier(), QEvent::MouseButtonPress, {160, 125}, Qt::MiddleButton, Qt::MiddleButton);
        QVERIFY(!::magnifier()->isVisible());
        // Closing stops the mouse watching and releases the screen grab.
        QVERIFY(!::magnifier()->mouseWatcher().isWatching());
        QVERIFY(::magnifier()->screenImage().isNull());
        QVERIFY(drawingToolbar()->isVisible());
        QVERIFY(!part<PictureButton>(drawingToolbar(), "magnifierButton")->selected());
        // The eraser chosen before the magnifier is chosen again, with its cursor.
        QCOMPARE(drawingToolbar()->selectedButton(), part<PictureButton>(drawingToolbar(), "eraserButton"));
        QVERIFY(part<PictureButton>(drawingToolbar(), "eraserButton")->selected());
        QCOMPARE(drawingOverlay()->cursor().hotSpot(), cursorHotSpot("xp"));
    }
};

// QTEST_MAIN creates the application and runs every private slot; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestDrawing)
#include "test_drawing.moc"
