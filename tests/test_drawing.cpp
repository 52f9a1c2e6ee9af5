#include "testsupport.h"

#include "app/datafolder.h"
#include "app/launcherwindow.h"
#include "app/myfunction.h"
#include "app/services.h"
#include "app/shared.h"
#include "app/sound.h"
#include "app/speech.h"
#include "app/windowset.h"
#include "components/picturebutton.h"
#include "drawing/drawingoverlay.h"
#include "drawing/drawingcommands.h"
#include "drawing/overlaynote.h"
#include "drawing/drawingview.h"
#include "drawing/magnifier.h"
#include "drawing/drawingtoolbar.h"
#include "drawing/toolcursor.h"
#include "platform/x11platform.h"
#include "pointer/pointerwindow.h"
#include "pointer/smallcontrols.h"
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
    QMouseEvent event(type, at, target->mapToGlobal(at), button, buttons, modifiers);
    QApplication::sendEvent(target, &event);
}

void drag(QWidget *target, const QList<QPoint> &points, Qt::MouseButton button = Qt::LeftButton,
          Qt::KeyboardModifiers modifiers = {})
{
    mouse(target, QEvent::MouseButtonPress, points.first(), button, button, modifiers);
    for (const QPoint &p : points.mid(1))
        mouse(target, QEvent::MouseMove, p, Qt::NoButton, button, modifiers);
    mouse(target, QEvent::MouseButtonRelease, points.last(), button, Qt::NoButton, modifiers);
}

// Answers the next colour dialog with `colour`.
void answerColorDialog(const QColor &colour)
{
    QTimer::singleShot(50, [colour] {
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
    StandInPlatform m_platform;
    std::unique_ptr<WindowSetFixture> m_set;

    void writeSettings(const QByteArray &text)
    {
        QFile::remove(DataFolder::pointerSettings());
        QFile file(DataFolder::pointerSettings());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QImage shown() const { return Draw_Frm->canvas().composed(); }

private slots:
    void initTestCase()
    {
        m_set = std::make_unique<WindowSetFixture>(m_platform);
        Platform::setInstance(&m_platform);
    }

    void cleanupTestCase()
    {
        m_set.reset();
        Platform::setInstance(nullptr);
    }

    void init()
    {
        if (Draw_Frm->isVisible())
            Draw_Frm->close();
        for (QWidget *window : QApplication::topLevelWidgets())
            window->hide();
        for (PictureButton *button : ht_frm->toolButtons())
            button->setSelected(false);
        Main_Frm->show();
        hb = QStringLiteral("no");
        isjb = false;
        jbgb = false;
        jb = QStringLiteral("JB_jt");
        m_platform.cursor = QPoint(300, 200);
        m_platform.beeps = 0;
        ht_frm->penColorSwatch->setColor(Qt::red);
        ht_frm->penWidthEdit->setText(QStringLiteral("8"));
        ht_frm->fillBox->setCurrentIndex(0);
        QFile::remove(DataFolder::pointerSettings());
    }

    void drawingCommandPlacesTheToolbarNextToTheMouse()
    {
        m_platform.cursor = QPoint(700, 500);
        const QPoint expected = nearMousePosition(QRect(ht_frm->pos(), ht_frm->size()), {700, 500}, screenSize());
        Main_Frm->startDrawing();
        QVERIFY(ht_frm->isVisible());
        QCOMPARE(ht_frm->pos(), expected);
        QVERIFY(!Main_Frm->isVisible());
        QVERIFY(!isjb);
        QVERIFY(!Draw_Frm->isVisible()); // the overlay waits for a tool
        QCOMPARE(ht_frm->size(), QSize(148, 220));
        QVERIFY(!ht_frm->mask().isEmpty());
        QVERIFY(!ht_frm->mask().contains(QPoint(0, 219)));
        QVERIFY(ht_frm->mask().contains(QPoint(74, 110)));
    }

    void toolbarControlsSitWhereTheyBelong_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("bs_panel") << "bs_panel" << QRect(47, 139, 64, 17);
        QTest::newRow("bc_Edit") << "bc_Edit" << QRect(47, 161, 43, 21);
        QTest::newRow("UpDown1") << "UpDown1" << QRect(90, 161, 16, 21);
        QTest::newRow("ts_cmbox") << "ts_cmbox" << QRect(47, 191, 55, 20);
        QTest::newRow("ts_Panel") << "ts_Panel" << QRect(104, 192, 15, 17);
        QTest::newRow("close_pbtn") << "close_pbtn" << QRect(125, 183, 23, 31);
        QTest::newRow("Panel1") << "Panel1" << QRect(11, 8, 103, 128);
        QTest::newRow("pen_pbtn") << "pen_pbtn" << QRect(6, 10, 27, 33);
        QTest::newRow("line_pbtn") << "line_pbtn" << QRect(37, 23, 32, 10);
        QTest::newRow("yuan_pbtn") << "yuan_pbtn" << QRect(73, 10, 30, 37);
        QTest::newRow("a_pbtn") << "a_pbtn" << QRect(76, 50, 30, 35);
        QTest::newRow("duo_pbtn") << "duo_pbtn" << QRect(41, 45, 30, 39);
        QTest::newRow("fang_pbtn") << "fang_pbtn" << QRect(7, 54, 25, 24);
        QTest::newRow("xp_pbtn") << "xp_pbtn" << QRect(8, 92, 30, 33);
        QTest::newRow("fd_pbtn") << "fd_pbtn" << QRect(61, 92, 30, 38);
    }

    void toolbarControlsSitWhereTheyBelong()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        auto *control = ht_frm->findChild<QWidget *>(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), geometry);
    }

    void toolSelection()
    {
        Main_Frm->startDrawing();
        ht_frm->choosePen();
        QCOMPARE(hb, QStringLiteral("pen_pbtn"));
        QVERIFY(ht_frm->penButton->selected());
        QVERIFY(Draw_Frm->isVisible());
        QVERIFY(Draw_Frm->view->isVisible());
        QCOMPARE(Draw_Frm->cursor().hotSpot(), cursorHotSpot("pen"));
        QCOMPARE(Draw_Frm->snapshot().size(), screenSize());
        QVERIFY(ht_frm->isVisible()); // back after the snapshot
        QCOMPARE(m_platform.owners.value(ht_frm), QPointer<QWidget>(Draw_Frm));

        // Pen, then line: the drawing stays, the cursor becomes the cross.
        drag(Draw_Frm->view, {{100, 100}, {200, 100}});
        ht_frm->chooseLine();
        QCOMPARE(shown().pixel(150, 100), QColor(Qt::red).rgb());
        QCOMPARE(Draw_Frm->cursor().hotSpot(), cursorHotSpot("cross"));
        QVERIFY(!ht_frm->penButton->selected());
        QVERIFY(ht_frm->lineButton->selected());

        // The selected tool again: nothing selected, nothing drawn, the
        // overlay stays with its drawing and the default cursor.
        ht_frm->chooseLine();
        QCOMPARE(hb, QStringLiteral("no"));
        for (PictureButton *button : ht_frm->toolButtons())
            QVERIFY2(!button->selected(), qPrintable(button->objectName()));
        QVERIFY(Draw_Frm->isVisible());
        QCOMPARE(Draw_Frm->cursor().shape(), Qt::ArrowCursor);
        const QImage before = shown();
        drag(Draw_Frm->view, {{300, 300}, {400, 400}});
        QCOMPARE(shown(), before);
        QCOMPARE(shown().pixel(150, 100), QColor(Qt::red).rgb());
    }

    void escapeLeavesTheToolbarAndTheNextToolTakesAFreshSnapshot()
    {
        Main_Frm->startDrawing();
        ht_frm->choosePen();
        drag(Draw_Frm->view, {{100, 100}, {200, 100}});
        QTest::keyClick(Draw_Frm, Qt::Key_Escape);
        QVERIFY(!Draw_Frm->isVisible());
        QVERIFY(ht_frm->isVisible());
        QVERIFY(!ht_frm->penButton->selected());
        QCOMPARE(hb, QStringLiteral("pen_pbtn"));
        QVERIFY(!Main_Frm->isVisible());
        ht_frm->chooseRectangle();
        QCOMPARE(shown().pixel(150, 100), 0xFFFFFFFFu);
    }

    void rightClickAloneClosesButWithCtrlItDraws()
    {
        Main_Frm->startDrawing();
        ht_frm->choosePen();
        drag(Draw_Frm->view, {{100, 100}, {200, 100}}, Qt::RightButton, Qt::ControlModifier);
        QVERIFY(Draw_Frm->isVisible());
        QCOMPARE(shown().pixel(150, 100), QColor(Qt::red).rgb());
        mouse(Draw_Frm->view, QEvent::MouseButtonPress, {300, 300}, Qt::RightButton, Qt::RightButton);
        QVERIFY(!Draw_Frm->isVisible());
        QVERIFY(!ht_frm->penButton->selected());
    }

    void textTool()
    {
        Main_Frm->startDrawing();
        ht_frm->penColorSwatch->setColor(Qt::blue);
        ht_frm->chooseText();
        QCOMPARE(Draw_Frm->cursor().shape(), Qt::IBeamCursor);
        QTest::mouseClick(Draw_Frm->view, Qt::LeftButton, {}, QPoint(400, 300));
        QVERIFY(Draw_Frm->textEdit->isVisible());
        QCOMPARE(Draw_Frm->textEdit->pos(), QPoint(400, 300));
        Draw_Frm->textEdit->insert(QStringLiteral("教"));
        // Escape belongs to the box: the overlay stays.
        QTest::keyClick(Draw_Frm->textEdit, Qt::Key_Escape);
        QVERIFY(Draw_Frm->isVisible());
        QTest::keyClick(Draw_Frm->textEdit, Qt::Key_Return);
        QVERIFY(!Draw_Frm->textEdit->isVisible());
        QRect ink;
        const QImage image = shown();
        for (int y = 280; y < 400; ++y)
            for (int x = 380; x < 500; ++x)
                if (image.pixel(x, y) == QColor(Qt::blue).rgb())
                    ink |= QRect(x, y, 1, 1);
        QVERIFY2(ink.left() >= 400 && ink.top() >= 300 && ink.height() > 35, qPrintable(QString("%1,%2 %3")
                     .arg(ink.left()).arg(ink.top()).arg(ink.height())));

        // A click elsewhere commits where the box stands, not at the click.
        QTest::mouseClick(Draw_Frm->view, Qt::LeftButton, {}, QPoint(100, 600));
        QTest::keyClicks(Draw_Frm->textEdit, QStringLiteral("A"));
        QTest::mouseClick(Draw_Frm->view, Qt::LeftButton, {}, QPoint(700, 100));
        QVERIFY(!Draw_Frm->textEdit->isVisible());
        bool nearBox = false;
        for (int y = 600; y < 660 && !nearBox; ++y)
            for (int x = 100; x < 140 && !nearBox; ++x)
                nearBox = shown().pixel(x, y) == QColor(Qt::blue).rgb();
        QVERIFY(nearBox);
    }

    void drawingStaysUnderTheMouseWhereverTheOverlayWasPut()
    {
        Main_Frm->startDrawing();
        ht_frm->choosePen();
        // A window manager with a top panel puts the overlay 40 pixels down.
        const auto restore = qScopeGuard([] { Draw_Frm->setWindowState(Qt::WindowMaximized); });
        Draw_Frm->setWindowState(Qt::WindowNoState);
        Draw_Frm->setGeometry(QRect(QPoint(0, 40), screenSize() - QSize(0, 40)));
        QCOMPARE(Draw_Frm->view->mapToGlobal(QPoint(0, 0)), QPoint(0, 40));
        drag(Draw_Frm->view, {{100, 100}, {200, 100}});
        const QRgb red = QColor(Qt::red).rgb();
        QCOMPARE(shown().pixel(150, 140), red); // where the mouse was on the screen
        QCOMPARE(shown().pixel(150, 100), 0xFFFFFFFFu);
        QCOMPARE(Draw_Frm->view->grab().toImage().pixel(150, 100), red); // and shown under it

        ht_frm->penColorSwatch->setColor(Qt::blue);
        ht_frm->chooseText();
        QTest::mouseClick(Draw_Frm->view, Qt::LeftButton, {}, QPoint(400, 300));
        QCOMPARE(Draw_Frm->textEdit->pos(), QPoint(400, 300));
        Draw_Frm->textEdit->insert(QStringLiteral("教"));
        QTest::keyClick(Draw_Frm->textEdit, Qt::Key_Return);
        int top = -1;
        for (int y = 300; y < 420 && top < 0; ++y)
            for (int x = 400; x < 470 && top < 0; ++x)
                if (shown().pixel(x, y) == QColor(Qt::blue).rgb())
                    top = y;
        QVERIFY2(top >= 340 && top < 360, qPrintable(QString::number(top)));
    }

    void pastedWidthThatIsNoNumberDrawsNothingAndSaysSoOnce()
    {
        Main_Frm->startDrawing();
        ht_frm->chooseLine();
        ht_frm->penWidthEdit->setText(QStringLiteral("abc"));
        const QImage before = shown();
        MessageBoxCatcher boxes;
        drag(Draw_Frm->view, {{100, 100}, {150, 100}, {200, 100}, {250, 100}});
        QCOMPARE(shown(), before);
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts.first().contains(QStringLiteral("abc")), qPrintable(boxes.texts.first()));
        QVERIFY(!Draw_Frm->strokeInProgress());
    }

    void widthKeyFilterBeeps()
    {
        ht_frm->show();
        ht_frm->penWidthEdit->setText(QStringLiteral("8"));
        ht_frm->penWidthEdit->setFocus();
        ht_frm->penWidthEdit->end(false);
        QTest::keyClick(ht_frm->penWidthEdit, Qt::Key_A);
        QCOMPARE(ht_frm->penWidthEdit->text(), QStringLiteral("8"));
        QCOMPARE(m_platform.beeps, 1);
        QTest::keyClick(ht_frm->penWidthEdit, Qt::Key_5);
        QCOMPARE(ht_frm->penWidthEdit->text(), QStringLiteral("85"));
        QTest::keyClick(ht_frm->penWidthEdit, Qt::Key_Backspace);
        QTest::keyClick(ht_frm->penWidthEdit, Qt::Key_Left); // no character: no beep
        QCOMPARE(ht_frm->penWidthEdit->text(), QStringLiteral("8"));
        QCOMPARE(m_platform.beeps, 1);
    }

    void fillSwatchSwitchesToCustomAndTheNextEllipseIsFilled()
    {
        Main_Frm->startDrawing();
        answerColorDialog(Qt::green);
        ht_frm->chooseFillColor();
        QCOMPARE(ht_frm->fillBox->currentIndex(), 1);
        QCOMPARE(ht_frm->fillColorSwatch->color(), QColor(Qt::green));
        ht_frm->chooseEllipse();
        drag(Draw_Frm->view, {{100, 100}, {300, 200}});
        QCOMPARE(shown().pixel(200, 150), QColor(Qt::green).rgb());
        // Cancelling the pen colour changes nothing.
        QTimer::singleShot(50, [] {
            for (QWidget *window : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<QColorDialog *>(window); dialog && dialog->isVisible())
                    dialog->reject();
        });
        ht_frm->choosePenColor();
        QCOMPARE(ht_frm->penColorSwatch->color(), QColor(Qt::red));
    }

    void toolbarDragSnapsToTheLeftAndTopEdges()
    {
        ht_frm->show();
        ht_frm->move(200, 200);
        m_platform.leftDown = true;
        mouse(ht_frm, QEvent::MouseButtonPress, {60, 200}, Qt::LeftButton, Qt::LeftButton);
        mouse(ht_frm, QEvent::MouseMove, {60 - 185, 200 - 150}, Qt::NoButton, Qt::LeftButton);
        QCOMPARE(ht_frm->pos(), QPoint(0, 50)); // left 15 becomes 0
        mouse(ht_frm, QEvent::MouseMove, {60 + 20, 200}, Qt::NoButton, Qt::LeftButton);
        QCOMPARE(ht_frm->pos(), QPoint(20, 50));
        m_platform.leftDown = false;
        mouse(ht_frm, QEvent::MouseMove, {60 + 200, 200}, Qt::NoButton, Qt::NoButton);
        QCOMPARE(ht_frm->pos(), QPoint(20, 50));
    }

    void cursorPointerGivesWayToDrawingAndComesBack()
    {
        // The cursor-mode pointer is up; the first tool takes it away.
        isjb = false;
        jbgb = true;
        widget(JB_Frm)->show();
        Main_Frm->startDrawing();
        ht_frm->choosePen();
        QVERIFY(!widget(JB_Frm)->isVisible());
        QVERIFY(!isjb);
        QVERIFY(jbgb);
        // Closing the toolbar with the pen selected and the overlay open.
        ht_frm->closeDrawing();
        QVERIFY(!ht_frm->isVisible());
        QVERIFY(!Draw_Frm->isVisible());
        QVERIFY(Main_Frm->isVisible());
        QVERIFY(widget(JB_Frm)->isVisible());
        QVERIFY(!isjb);
        QCOMPARE(hb, QStringLiteral("no"));
        Main_Frm->startDrawing();
        QVERIFY(ht_frm->penButton->selected()); // still ticked
    }

    void closingTheToolbarWithoutTheOverlayLeavesIsjbSet()
    {
        Main_Frm->startDrawing();
        ht_frm->closeDrawing();
        QVERIFY(isjb);
        QVERIFY(Main_Frm->isVisible());
        QVERIFY(!widget(JB_Frm)->isVisible());
    }

    void polygonButtonStartsANewChain()
    {
        Main_Frm->startDrawing();
        ht_frm->penWidthEdit->setText(QStringLiteral("2"));
        ht_frm->choosePolygon();
        drag(Draw_Frm->view, {{100, 100}, {200, 100}});
        drag(Draw_Frm->view, {{500, 500}, {200, 200}});
        QCOMPARE(Draw_Frm->polygon().count(), 3);
        ht_frm->choosePolygon(); // off
        ht_frm->choosePolygon(); // on again: a new chain
        QCOMPARE(Draw_Frm->polygon().count(), 1);
        drag(Draw_Frm->view, {{600, 100}, {700, 100}});
        QCOMPARE(shown().pixel(650, 100), QColor(Qt::red).rgb());
        QCOMPARE(shown().pixel(200, 150), QColor(Qt::red).rgb());
        QCOMPARE(shown().pixel(400, 150), 0xFFFFFFFFu);
    }

    void doodle()
    {
        writeSettings("[tuya]\nbs=clBlue\nbc=3\n");
        jb = QStringLiteral("JB_zz");
        isjb = true;
        Draw_Frm->show();
        QVERIFY(!Main_Frm->isVisible());
        QVERIFY(widget(JB_Frm)->isVisible());
        QCOMPARE(m_platform.owners.value(widget(JB_Frm)), QPointer<QWidget>(Draw_Frm));
        QVERIFY(!Draw_Frm->view->isVisible());
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);

        drag(Draw_Frm, {{300, 200}, {310, 200}});
        const QRgb blue = QColor(Qt::blue).rgb();
        QCOMPARE(shown().pixel(305, 202), blue);
        QCOMPARE(shown().pixel(305, 200), 0xFFFFFFFFu); // 3 px wide round 202
        // Ctrl with the right button draws; the right button alone closes.
        drag(Draw_Frm, {{300, 300}, {310, 300}}, Qt::RightButton, Qt::ControlModifier);
        QCOMPARE(shown().pixel(305, 302), blue);
        mouse(Draw_Frm, QEvent::MouseButtonPress, {300, 400}, Qt::RightButton, Qt::RightButton);
        QVERIFY(!Draw_Frm->isVisible());
        QVERIFY(!isjb);
        QVERIFY(!widget(JB_Frm)->isVisible());
        QVERIFY(Main_Frm->isVisible());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void doodleWithAHandEditedColourDrawsRedAndEscapeCloses()
    {
        writeSettings("[tuya]\nbs=clPink\nbc=0\n");
        isjb = true;
        Draw_Frm->show();
        drag(Draw_Frm, {{300, 200}, {310, 200}});
        QCOMPARE(shown().pixel(305, 202), QColor(Qt::red).rgb());
        QTest::keyClick(Draw_Frm, Qt::Key_Escape);
        QVERIFY(!Draw_Frm->isVisible());
        QVERIFY(Main_Frm->isVisible());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void undoRedoClearAndBoardsByKey()
    {
        Main_Frm->startDrawing();
        ht_frm->choosePen();
        const QImage snapshot = shown();
        drag(Draw_Frm->view, {{100, 100}, {200, 100}});
        const QImage stroke = shown();
        QTest::keyClick(Draw_Frm, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(shown(), snapshot);
        QTest::keyClick(Draw_Frm, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(shown(), stroke);
        QTest::keyClick(Draw_Frm, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(Draw_Frm, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(shown(), stroke);
        QTest::keyClick(Draw_Frm, Qt::Key_Delete);
        QCOMPARE(shown(), snapshot);
        QTest::keyClick(Draw_Frm, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(shown(), stroke);

        // The boards, each with its own ink; black ink shows white on the black one.
        ht_frm->penColorSwatch->setColor(Qt::black);
        QTest::keyClick(Draw_Frm, Qt::Key_K);
        QCOMPARE(shown().pixel(150, 100), qRgb(0, 0, 0));
        drag(Draw_Frm->view, {{100, 300}, {200, 300}});
        QCOMPARE(shown().pixel(150, 300), qRgb(255, 255, 255));
        QTest::keyClick(Draw_Frm, Qt::Key_W);
        QCOMPARE(shown().pixel(150, 300), qRgb(255, 255, 255));
        drag(Draw_Frm->view, {{100, 400}, {200, 400}});
        QCOMPARE(shown().pixel(150, 400), qRgb(0, 0, 0));
        QTest::keyClick(Draw_Frm, Qt::Key_W); // back to the screen
        QCOMPARE(shown(), stroke);
        QTest::keyClick(Draw_Frm, Qt::Key_K);
        QCOMPARE(shown().pixel(150, 300), qRgb(255, 255, 255));
        QCOMPARE(shown().pixel(150, 400), qRgb(0, 0, 0));

        // Keys pressed while the toolbar has the keyboard reach the overlay.
        QTest::keyClick(ht_frm, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(shown().pixel(150, 300), qRgb(0, 0, 0));
        QTest::keyClick(ht_frm, Qt::Key_K);
        QCOMPARE(shown(), stroke);
        // Typing into the text box is typing, not a board.
        ht_frm->chooseText();
        QTest::mouseClick(Draw_Frm->view, Qt::LeftButton, {}, QPoint(400, 300));
        QTest::keyClicks(Draw_Frm->textEdit, QStringLiteral("wk"));
        QCOMPARE(Draw_Frm->textEdit->text(), QStringLiteral("wk"));
        QCOMPARE(Draw_Frm->canvas().board(), Board::Screen);
    }

    void hintAtOpeningNamesTheKeysAndGoes()
    {
        Main_Frm->startDrawing();
        ht_frm->choosePen();
        OverlayNote *note = Draw_Frm->commands().note();
        QVERIFY(note->isVisible());
        QVERIFY(note->text().contains(QStringLiteral("Esc")) && note->text().contains(QStringLiteral("Ctrl+Z")));
        // At the bottom edge, small, and not in the picture.
        QVERIFY(note->geometry().bottom() >= Draw_Frm->height() - 20);
        QVERIFY(note->height() < 40);
        QCOMPARE(shown(), Draw_Frm->snapshot());
        QTRY_VERIFY_WITH_TIMEOUT(!note->isVisible(), 3000);
        for (PictureButton *button : ht_frm->toolButtons()) {
            QVERIFY2(button->toolTip().contains(QStringLiteral("Ctrl+Z")) && button->toolTip().contains(QStringLiteral("Esc")),
                     qPrintable(button->toolTip()));
        }
    }

    void closedDrawingComesBackOnceWithCtrlZ()
    {
        Main_Frm->startDrawing();
        ht_frm->choosePen();
        drag(Draw_Frm->view, {{100, 100}, {200, 100}});
        drag(Draw_Frm->view, {{100, 200}, {200, 200}});
        const QImage drawn = shown();
        QTest::keyClick(Draw_Frm, Qt::Key_Escape); // closes as always
        QVERIFY(!Draw_Frm->isVisible());

        ht_frm->choosePen();
        QCOMPARE(shown().pixel(150, 100), 0xFFFFFFFFu); // a fresh snapshot
        QTest::keyClick(Draw_Frm, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(shown(), drawn);
        QTest::keyClick(Draw_Frm, Qt::Key_Z, Qt::ControlModifier); // its history came along
        QCOMPARE(shown().pixel(150, 200), 0xFFFFFFFFu);
        QCOMPARE(shown().pixel(150, 100), QColor(Qt::red).rgb());

        // Once: closed with nothing drawn, the next opening has nothing to bring back.
        QTest::keyClick(Draw_Frm, Qt::Key_Delete);
        QTest::keyClick(Draw_Frm, Qt::Key_Escape);
        ht_frm->choosePen();
        QTest::keyClick(Draw_Frm, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(Draw_Frm->canvas().picture() == Draw_Frm->snapshot());
        // The right click closes too, and the doodle overlay keeps its own.
        mouse(Draw_Frm->view, QEvent::MouseButtonPress, {300, 300}, Qt::RightButton, Qt::RightButton);
        QVERIFY(!Draw_Frm->isVisible());
        isjb = true;
        Draw_Frm->show();
        drag(Draw_Frm, {{300, 200}, {310, 200}});
        const QImage doodled = shown();
        mouse(Draw_Frm, QEvent::MouseButtonPress, {300, 400}, Qt::RightButton, Qt::RightButton);
        isjb = true;
        Draw_Frm->show();
        QTest::keyClick(Draw_Frm, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(shown(), doodled);
        QTest::keyClick(Draw_Frm, Qt::Key_Escape);
    }

    void saveWritesThePictureIntoThePicturesFolder()
    {
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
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
        dirs.write("XDG_PICTURES_DIR=\"$HOME/图片\"\n");
        dirs.close();

        Main_Frm->startDrawing();
        ht_frm->choosePen();
        drag(Draw_Frm->view, {{100, 100}, {200, 100}});
        QTest::keyClick(Draw_Frm, Qt::Key_W);
        drag(Draw_Frm->view, {{100, 300}, {200, 300}});
        const QImage picture = Draw_Frm->canvas().picture();
        QTest::keyClick(Draw_Frm, Qt::Key_S, Qt::ControlModifier);
        OverlayNote *note = Draw_Frm->commands().note();
        QTRY_VERIFY(note->isVisible() && note->text().contains(QStringLiteral("已保存到")));
        QDir folder(home.filePath(QStringLiteral("图片/ketang")));
        const QStringList files = folder.entryList({QStringLiteral("ketang-*.png")}, QDir::Files);
        QCOMPARE(files.size(), 1);
        QVERIFY(note->text().contains(folder.filePath(files.first())));
        QVERIFY(QImage(folder.filePath(files.first())).convertToFormat(QImage::Format_RGB32) == picture);
        QVERIFY(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32) == picture);

        // An unwritable folder: a message, and the ink stays.
        QVERIFY(folder.removeRecursively());
        QFile blocker(folder.path());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        MessageBoxCatcher boxes;
        QTest::keyClick(Draw_Frm, Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts.first().contains(QStringLiteral("没有保存")), qPrintable(boxes.texts.first()));
        QVERIFY(Draw_Frm->isVisible());
        QVERIFY(Draw_Frm->canvas().picture() == picture);
        QTest::keyClick(Draw_Frm, Qt::Key_Escape);
    }

    void magnifier()
    {
        Main_Frm->startDrawing();
        ht_frm->chooseEraser();
        QCOMPARE(Draw_Frm->cursor().hotSpot(), cursorHotSpot("xp"));
        m_platform.cursor = QPoint(500, 400);
        ht_frm->openMagnifier();
        QVERIFY(!ht_frm->isVisible());
        QVERIFY(fd_frm->isVisible());
        QVERIFY(fd_frm->followTimer.isActive());
        QCOMPARE(fd_frm->pos(), QPoint(340, 275));
        QCOMPARE(fd_frm->size(), QSize(320, 250));
        QCOMPARE(fd_frm->screenImage.size(), screenSize() + QSize(640, 500));
        QCOMPARE(fd_frm->cursor().hotSpot(), cursorHotSpot("fangda"));
        QCOMPARE(hb, QStringLiteral("fd_pbtn"));
        QCOMPARE(Draw_Frm->cursor().hotSpot(), cursorHotSpot("fangda")); // the overlay follows the slot
        m_platform.cursor = QPoint(0, 0);
        fd_frm->followMouse();
        QCOMPARE(fd_frm->pos(), QPoint(-160, -125));
        // A middle press closes it like any other.
        mouse(fd_frm, QEvent::MouseButtonPress, {160, 125}, Qt::MiddleButton, Qt::MiddleButton);
        QVERIFY(!fd_frm->isVisible());
        QVERIFY(!fd_frm->followTimer.isActive());
        QVERIFY(fd_frm->screenImage.isNull());
        QVERIFY(ht_frm->isVisible());
        QVERIFY(!ht_frm->magnifierButton->selected());
        QCOMPARE(hb, QStringLiteral("fd_pbtn"));
    }
};

QTEST_MAIN(TestDrawing)
#include "test_drawing.moc"
