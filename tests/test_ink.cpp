/*
 * Exercises the drawing canvas without any window: a patterned snapshot is set as the picture, ink
 * is laid through ToolStroke as the overlay would lay it, and whole pictures or single pixels are
 * compared around undo, redo, board changes, taking and restoring pages, and saving. The helpers
 * build the snapshot, drive a full press-move-release stroke, perform one action of each kind on
 * top of a first ink step, and check that an undo or redo region covers every pixel it changed.
 * Keys are mapped through drawingKeyFor, and PictureSaver is checked for file names, name clashes
 * and folders it cannot write.
 */
#include "drawing/closeddrawing.h"
#include "drawing/drawingcanvas.h"
#include "drawing/drawingkeys.h"
#include "drawing/drawingrules.h"
#include "drawing/inkpage.h"
#include "drawing/picturesaver.h"
#include "drawing/toolstroke.h"
#include "unprivileged.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using Points = QList<QPoint>;

namespace {

// A snapshot in which neighbouring pixels differ, so that any pixel that
// comes back wrong shows.
QImage pattern(QSize size = {640, 480})
{
    // Each channel is x, y or x^y times a small factor modulo a prime, so neighbouring pixels
    // differ and a pixel restored from the wrong place is seen.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 37) % 251, (y * 53) % 241, ((x ^ y) * 11) % 239));
    return image;
}

// points must not be empty: press takes the first point, every later point including the last is a
// move, and release repeats the last, so two points give one move.
void stroke(ToolStroke &tool, Tool kind, const Points &points, const ToolbarValues &values)
{
    tool.press(kind, points.first());
    for (const QPoint &p : points.mid(1))
        tool.move(kind, p, values);
    tool.release(kind, points.last(), values);
}

// The three Clear kinds perform the same clear; they differ only in the first ink drawFirstInk
// lays down.
enum class Action { Pen, Line, FilledEllipse, Rectangle, PolygonSegment, Text, Eraser, Clear, ClearCoveredPage, ClearStripedPage, Doodle };

// One drawing action of each kind, as the overlay runs it.
void perform(DrawingCanvas &canvas, Action action)
{
    ToolStroke tool(canvas);
    // Blue, a width of 6 given as text, 0 in the third field and green last; the filled ellipse
    // passes 1 and yellow instead.
    const ToolbarValues values{Qt::blue, "6", 0, Qt::green};
    switch (action) {
    case Action::Pen: stroke(tool, Tool::Pen, {{50, 300}, {120, 320}, {200, 250}, {400, 400}}, values); break;
    case Action::Line: stroke(tool, Tool::Line, {{10, 470}, {300, 100}, {630, 10}}, values); break;
    case Action::FilledEllipse:
        stroke(tool, Tool::Ellipse, {{100, 100}, {300, 260}}, {Qt::magenta, "3", 1, Qt::yellow});
        break;
    case Action::Rectangle: stroke(tool, Tool::Rectangle, {{400, 50}, {600, 200}}, values); break;
    case Action::PolygonSegment:
        // The polygon tool is started first, so the stroke that follows adds one segment.
        tool.polygon().start();
        stroke(tool, Tool::Polygon, {{20, 20}, {300, 400}}, values);
        break;
    case Action::Text:
        canvas.drawText({200, 200}, QStringLiteral("课堂"), committedTextFont(), Qt::darkGreen);
        break;
    case Action::Eraser: stroke(tool, Tool::Eraser, {{60, 60}, {100, 60}, {160, 80}, {250, 60}}, values); break;
    case Action::Clear:
    case Action::ClearCoveredPage:
    case Action::ClearStripedPage: canvas.clearInk(); break;
    case Action::Doodle: {
        // The doodle takes its own pen and points rather than ToolbarValues.
        DoodleStroke doodle(canvas);
        doodle.setPen(Qt::red, 8);
        doodle.press({300, 50});
        doodle.move({350, 150});
        doodle.move({500, 120});
        doodle.release();
        break;
    }
    }
}

// Ink to act on: a thick stroke right across the picture; for a clear of a
// covered page one so wide that it covers most of it in one colour, or
// stripes through every part of it.
void drawFirstInk(DrawingCanvas &canvas, Action before = Action::Pen)
{
    ToolStroke tool(canvas);
    if (before == Action::ClearStripedPage) {
        // beginAction and endAction make the 40 lines, y 4 to 472 in steps of 12, a single history
        // step; undoAndRedoEveryAction relies on two undos reaching the bare picture.
        canvas.beginAction();
        for (int y = 4; y < 480; y += 12)
            canvas.drawLine(QPen(QColor::fromHsv(y % 360, 255, 255), 5), {0, y}, {639, y + 5});
        canvas.endAction();
    } else if (before == Action::ClearCoveredPage)
        stroke(tool, Tool::Pen, {{0, 240}, {320, 250}, {639, 240}}, {Qt::red, "400", 0, Qt::gray});
    else
        stroke(tool, Tool::Pen, {{0, 60}, {320, 70}, {639, 60}}, {Qt::red, "30", 0, Qt::gray});
}

// Every pixel that differs between two pictures lies in `area`.
bool differencesInside(const QImage &a, const QImage &b, const QRegion &area)
{
    // a and b must be the same size; the scan returns false at the first differing pixel outside
    // area.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && !area.contains(QPoint(x, y)))
                return false;
    return true;
}

} // namespace

// The ink layer, its history, the boards, the keys, keeping a closed
// drawing and saving the picture, without a window.
class TestInk : public QObject
{
    Q_OBJECT

private slots:
    void undoAndRedoEveryAction_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("board");
        QTest::newRow("pen stroke") << int(Action::Pen) << int(Board::Screen);
        QTest::newRow("line") << int(Action::Line) << int(Board::Screen);
        QTest::newRow("filled ellipse") << int(Action::FilledEllipse) << int(Board::Screen);
        QTest::newRow("rectangle") << int(Action::Rectangle) << int(Board::Screen);
        QTest::newRow("polygon segment") << int(Action::PolygonSegment) << int(Board::Screen);
        QTest::newRow("text") << int(Action::Text) << int(Board::Screen);
        QTest::newRow("eraser") << int(Action::Eraser) << int(Board::Screen);
        QTest::newRow("clear") << int(Action::Clear) << int(Board::Screen);
        QTest::newRow("doodle stroke") << int(Action::Doodle) << int(Board::Screen);
        QTest::newRow("pen on the white board") << int(Action::Pen) << int(Board::White);
        QTest::newRow("eraser on the black board") << int(Action::Eraser) << int(Board::Black);
        QTest::newRow("clear on the black board") << int(Action::Clear) << int(Board::Black);
        QTest::newRow("clear of a page covered with ink") << int(Action::ClearCoveredPage) << int(Board::Screen);
        QTest::newRow("clear of a covered white board") << int(Action::ClearCoveredPage) << int(Board::White);
        QTest::newRow("clear of a page striped all over") << int(Action::ClearStripedPage) << int(Board::Screen);
        QTest::newRow("clear of a striped black board") << int(Action::ClearStripedPage) << int(Board::Black);
    }

    void undoAndRedoEveryAction()
    {
        QFETCH(int, action);
        QFETCH(int, board);
        DrawingCanvas canvas;
        canvas.setPicture(pattern());
        canvas.setBoard(Board(board));
        // The chosen board with no ink yet, which the two final undos must give back exactly.
        const QImage bare = canvas.picture();
        drawFirstInk(canvas, Action(action));
        const QImage before = canvas.picture();
        perform(canvas, Action(action));
        const QImage after = canvas.picture();
        // An action that changed nothing would let the undo and redo checks pass without testing
        // anything.
        QVERIFY2(after != before, "the action changed nothing");

        // undo returns the region to repaint; every pixel it changed must lie inside it, or the
        // screen would keep stale ink.
        QRegion changed = canvas.undo();
        QVERIFY(canvas.picture() == before);
        QVERIFY2(differencesInside(after, before, changed), "undo repaints less than it changed");
        changed = canvas.redo();
        QVERIFY(canvas.picture() == after);
        QVERIFY2(differencesInside(before, after, changed), "redo repaints less than it changed");
        QVERIFY(!canvas.canRedo());

        canvas.undo();
        canvas.undo();
        QVERIFY(canvas.picture() == bare);
        QVERIFY(!canvas.canUndo());
        // With nothing left, undo returns an empty region and leaves the picture alone.
        QVERIFY(canvas.undo().isEmpty()); // past the first action: nothing
        QVERIFY(canvas.picture() == bare);
        // The two redos replay the first ink and then the action, in that order.
        canvas.redo();
        canvas.redo();
        QVERIFY(canvas.picture() == after);
    }

    void aNewActionDropsWhatCouldBeRedone()
    {
        DrawingCanvas canvas;
        canvas.setPicture(pattern());
        drawFirstInk(canvas);
        perform(canvas, Action::Line);
        // After the line is undone, the rectangle is a new action, so the line can no longer be
        // redone and redo returns an empty region.
        canvas.undo();
        perform(canvas, Action::Rectangle);
        QVERIFY(!canvas.canRedo());
        const QImage withRectangle = canvas.picture();
        QVERIFY(canvas.redo().isEmpty());
        QVERIFY(canvas.picture() == withRectangle);
    }

    void eraserBringsBackTheSnapshotExactly()
    {
        const QImage snapshot = pattern();
        DrawingCanvas canvas;
        canvas.setPicture(snapshot);
        drawFirstInk(canvas);
        QVERIFY(canvas.picture().pixel(100, 60) == QColor(Qt::red).rgb());
        ToolStroke tool(canvas);
        // The eraser works where the mouse moves: squares side by side.
        stroke(tool, Tool::Eraser, {{100, 60}, {100, 60}, {124, 60}, {148, 60}, {172, 60}}, {});
        const QImage erased = canvas.picture();
        // Squares centred at x 100, 124, 148 and 172 on y 60 cover x 88 to 183 and y 48 to 71 with
        // no gap between them.
        for (int y = 48; y < 72; ++y)
            for (int x = 88; x < 184; ++x)
                QVERIFY2(erased.pixel(x, y) == snapshot.pixel(x, y), qPrintable(QString("%1,%2").arg(x).arg(y)));
        // Outside the squares the ink stays.
        QCOMPARE(canvas.picture().pixel(300, 68), QColor(Qt::red).rgb());
        // eraserSquare centres a 24-px square on the point: 100 - 12 = 88, 60 - 12 = 48.
        QCOMPARE(eraserSquare({100, 60}), QRect(88, 48, 24, 24));
    }

    // A snapshot of a screen of 150 % or 200 %: ink at the screen's own
    // pixels, while strokes, areas and history speak logical pixels.
    void denseSnapshotTakesInkAtItsOwnPixels_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("200 %") << 2.0;
        QTest::newRow("150 %") << 1.5;
    }

    void denseSnapshotTakesInkAtItsOwnPixels()
    {
        QFETCH(qreal, ratio);
        // 320 x 240 logical pixels: 640 x 480 real pixels at 2.0, 480 x 360 at 1.5.
        const QSize pixels = (QSizeF(320, 240) * ratio).toSize();
        QImage snapshot = pattern(pixels);
        snapshot.setDevicePixelRatio(ratio);
        DrawingCanvas canvas;
        canvas.setPicture(snapshot);
        // pictureRect stays in logical pixels whatever the ratio.
        QCOMPARE(canvas.pictureRect(), QRect(0, 0, 320, 240));
        const QRgb red = QColor(Qt::red).rgb();
        ToolStroke tool(canvas);
        stroke(tool, Tool::Pen, {{40, 100}, {200, 100}}, {Qt::red, "4", 0, Qt::gray});
        QCOMPARE(canvas.picture().size(), pixels);
        // Width 4 logical: 4 x ratio pixels across.
        const int middle = qRound(100 * ratio);
        // At 2.0: middle 200, half 4, so rows 197 to 202 must be red; at 1.5: middle 150, half 3,
        // rows 148 to 151.
        const int half = qRound(2 * ratio);
        for (int y = middle - half + 1; y <= middle + half - 2; ++y)
            QCOMPARE(canvas.picture().pixel(qRound(120 * ratio), y), red);
        // Three pixels below the stroke, and at x 250 logical past its end at 200, the snapshot
        // still shows through.
        const QPoint off(qRound(120 * ratio), middle + half + 3);
        QCOMPARE(canvas.picture().pixel(off), snapshot.pixel(off));
        const QPoint beyond(qRound(250 * ratio), middle);
        QCOMPARE(canvas.picture().pixel(beyond), snapshot.pixel(beyond));

        // What is shown is the picture pixel for pixel.
        QImage window(pixels, QImage::Format_RGB32);
        window.setDevicePixelRatio(ratio);
        window.fill(Qt::black);
        {
            QPainter painter(&window);
            // The window image has the same ratio, so paint must put each picture pixel on exactly
            // one window pixel.
            canvas.paint(painter, QRegion(0, 0, 320, 240));
        }
        QCOMPARE(window.convertToFormat(QImage::Format_RGB32), canvas.picture().convertToFormat(QImage::Format_RGB32));

        // Undo gives back the snapshot exactly and names a logical area.
        const QRegion undone = canvas.undo();
        // The undo region is logical: inside 320 x 240 and containing the stroke's middle.
        QVERIFY(QRect(0, 0, 320, 240).contains(undone.boundingRect()));
        QVERIFY(undone.contains(QPoint(120, 100)));
        QVERIFY(canvas.picture() == snapshot.convertToFormat(QImage::Format_RGB32));
    }

    void eraserOnABoardShowsTheBoard_data()
    {
        QTest::addColumn<int>("board");
        QTest::addColumn<QRgb>("colour");
        QTest::newRow("white board") << int(Board::White) << qRgb(255, 255, 255);
        QTest::newRow("black board") << int(Board::Black) << qRgb(0, 0, 0);
    }

    void eraserOnABoardShowsTheBoard()
    {
        QFETCH(int, board);
        QFETCH(QRgb, colour);
        DrawingCanvas canvas;
        canvas.setPicture(pattern());
        canvas.setBoard(Board(board));
        // setBoard covers the snapshot with the board's colour before any ink is drawn.
        QCOMPARE(canvas.picture().pixel(5, 5), colour);
        drawFirstInk(canvas);
        ToolStroke tool(canvas);
        // On a board the eraser brings back the board's colour, not the snapshot beneath.
        stroke(tool, Tool::Eraser, {{100, 60}, {100, 60}}, {});
        QCOMPARE(canvas.picture().pixel(100, 60), colour);
        // 300,68 lies inside the 30-px first stroke, outside the erased square, so it stays red.
        QCOMPARE(canvas.picture().pixel(300, 68), QColor(Qt::red).rgb());
    }

    void boardsKeepTheirOwnInk()
    {
        const QImage snapshot = pattern();
        DrawingCanvas canvas;
        canvas.setPicture(snapshot);
        ToolStroke tool(canvas);
        const ToolbarValues red{Qt::red, "10", 0, Qt::gray};
        stroke(tool, Tool::Line, {{50, 100}, {250, 100}}, red);
        canvas.setBoard(Board::White);
        // The white board starts blank; the screen's line is not on it.
        QCOMPARE(canvas.picture().pixel(150, 100), qRgb(255, 255, 255)); // not the screen's ink
        stroke(tool, Tool::Line, {{50, 200}, {250, 200}}, red);
        canvas.setBoard(Board::Black);
        QCOMPARE(canvas.picture().pixel(150, 200), qRgb(0, 0, 0));
        stroke(tool, Tool::Line, {{50, 300}, {250, 300}}, red);

        canvas.setBoard(Board::White);
        // Back on the white board its own line at y 200 remains, and the black board's line at y
        // 300 is not there.
        QCOMPARE(canvas.picture().pixel(150, 200), QColor(Qt::red).rgb());
        QCOMPARE(canvas.picture().pixel(150, 300), qRgb(255, 255, 255));
        // Undo on a board undoes that board's ink only.
        canvas.undo();
        QCOMPARE(canvas.picture().pixel(150, 200), qRgb(255, 255, 255));
        // The white board had a single step, while the black board keeps its own history, as
        // checked below.
        QVERIFY(!canvas.canUndo());
        canvas.setBoard(Board::Screen);
        QCOMPARE(canvas.picture().pixel(150, 100), QColor(Qt::red).rgb());
        QCOMPARE(canvas.picture().pixel(150, 300), snapshot.pixel(150, 300));
        canvas.setBoard(Board::Black);
        QCOMPARE(canvas.picture().pixel(150, 300), QColor(Qt::red).rgb());
        QVERIFY(canvas.canUndo());
    }

    void inkStaysVisibleOnTheBoards_data()
    {
        QTest::addColumn<int>("board");
        QTest::addColumn<QColor>("pen");
        QTest::addColumn<QColor>("shown");
        // Each row: board, pen colour, and the colour the ink shows; black and navy on the black
        // board and white on the white board are swapped so the ink stays visible, red and black
        // elsewhere are kept.
        QTest::newRow("black on the black board shows white") << int(Board::Black) << QColor(Qt::black) << QColor(Qt::white);
        QTest::newRow("navy on the black board shows white") << int(Board::Black) << QColor(0, 0, 60) << QColor(Qt::white);
        QTest::newRow("red on the black board stays red") << int(Board::Black) << QColor(Qt::red) << QColor(Qt::red);
        QTest::newRow("white on the white board shows black") << int(Board::White) << QColor(Qt::white) << QColor(Qt::black);
        QTest::newRow("black on the white board stays black") << int(Board::White) << QColor(Qt::black) << QColor(Qt::black);
        QTest::newRow("black on the screen stays black") << int(Board::Screen) << QColor(Qt::black) << QColor(Qt::black);
    }

    void inkStaysVisibleOnTheBoards()
    {
        QFETCH(int, board);
        QFETCH(QColor, pen);
        QFETCH(QColor, shown);
        DrawingCanvas canvas;
        canvas.setPicture(pattern());
        canvas.setBoard(Board(board));
        ToolStroke tool(canvas);
        stroke(tool, Tool::Line, {{50, 100}, {250, 100}}, {pen, "6", 0, Qt::gray});
        QCOMPARE(canvas.picture().pixel(150, 100), shown.rgb());
        // The rubber band shows the colour the ink will have.
        tool.press(Tool::Rectangle, {300, 300});
        tool.move(Tool::Rectangle, {400, 400}, {pen, "6", 0, Qt::gray});
        // composed is the picture with the rubber band drawn over it; 350,300 lies on the
        // rectangle's top edge.
        QCOMPARE(canvas.composed().pixel(350, 300), shown.rgb());
        // Released so the rectangle stroke is finished.
        tool.release(Tool::Rectangle, {400, 400}, {pen, "6", 0, Qt::gray});
    }

    void aHundredStepsAreKept()
    {
        DrawingCanvas canvas;
        canvas.setPicture(pattern());
        ToolStroke tool(canvas);
        // Five more lines than the limit, each 4 px below the last at width 1, so each stroke owns
        // its own rows.
        for (int i = 0; i < InkHistory::stepLimit + 5; ++i)
            stroke(tool, Tool::Line, {{10, 10 + 4 * i}, {600, 10 + 4 * i}}, {Qt::red, "1", 0, Qt::gray});
        int undone = 0;
        while (canvas.canUndo()) {
            canvas.undo();
            ++undone;
        }
        // Only stepLimit steps can be undone; the five oldest strokes stay in the picture.
        QCOMPARE(undone, InkHistory::stepLimit);
        // The five oldest strokes can no longer be undone; the rest are gone.
        QCOMPARE(canvas.picture().pixel(300, 10 + 4 * 4), QColor(Qt::red).rgb());
        // Stroke 4 at y 26 is still red; stroke 5 at y 30 was undone back to the snapshot.
        QCOMPARE(canvas.picture().pixel(300, 10 + 4 * 5), pattern().pixel(300, 10 + 4 * 5));
    }

    void historyHoldsWhatChangedNotPictures_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1920x1080") << QSize(1920, 1080);
        QTest::newRow("3840x2160") << QSize(3840, 2160);
    }

    void historyHoldsWhatChangedNotPictures()
    {
        QFETCH(QSize, screen);
        // Bytes of one full 32-bit picture: 1920 x 1080 x 4 = 8,294,400.
        const qint64 picture = qint64(screen.width()) * screen.height() * 4;
        DrawingCanvas canvas;
        canvas.setPicture(pattern(screen));
        ToolStroke tool(canvas);
        // Corner to corner: a full picture per step would cost `picture`.
        stroke(tool, Tool::Pen, {{0, 0}, {screen.width() / 2, screen.height() / 3}, {screen.width() - 1, screen.height() - 1}},
               {Qt::red, "8", 0, Qt::gray});
        // A corner-to-corner stroke must cost under a twentieth of that, 414,720 bytes at 1920 x
        // 1080.
        QVERIFY2(canvas.historyBytes() < picture / 20, qPrintable(QString::number(canvas.historyBytes())));
        // A shape covering the whole screen and clearing it: flat tiles keep
        // one colour each.
        stroke(tool, Tool::Rectangle, {{-10, -10}, {screen.width() + 10, screen.height() + 10}},
               {Qt::red, "4", 1, Qt::yellow});
        // Clearing a page that is almost all one colour must keep the total under a tenth: 829,440
        // bytes at 1920 x 1080.
        canvas.clearInk();
        QVERIFY2(canvas.historyBytes() < picture / 10, qPrintable(QString::number(canvas.historyBytes())));
        // Undoing the clear brings back the rectangle's yellow fill at the top middle, inside its
        // 4-px border.
        canvas.undo();
        QCOMPARE(canvas.picture().pixel(screen.width() / 2, 10), QColor(Qt::yellow).rgb());
    }

    void restoredPagesComeBackOverTheNewSnapshot()
    {
        DrawingCanvas canvas;
        canvas.setPicture(pattern());
        drawFirstInk(canvas);
        canvas.setBoard(Board::White);
        perform(canvas, Action::Rectangle);
        const QImage whiteWithInk = canvas.picture();
        QVERIFY(!canvas.isBlank());
        // takePages hands over the ink and history and leaves a blank canvas on the screen board
        // showing the bare snapshot.
        InkPages kept = canvas.takePages();
        QVERIFY(canvas.isBlank());
        QCOMPARE(canvas.board(), Board::Screen);
        QVERIFY(canvas.picture() == pattern());

        QImage newScreen(pattern().size(), QImage::Format_RGB32);
        newScreen.fill(Qt::darkCyan);
        // A different snapshot, as when the screen below has changed.
        canvas.setPicture(newScreen);
        // The pages come back with the board that was showing when they were taken.
        canvas.restorePages(std::move(kept));
        QCOMPARE(canvas.board(), Board::White);
        QVERIFY(canvas.picture() == whiteWithInk);
        canvas.setBoard(Board::Screen);
        // The screen's ink lies over the new snapshot, and the new snapshot shows where there is
        // no ink.
        QCOMPARE(canvas.picture().pixel(300, 68), QColor(Qt::red).rgb());
        QCOMPARE(canvas.picture().pixel(300, 300), QColor(Qt::darkCyan).rgb());
        // The history came back with the ink.
        canvas.undo();
        // The undo removes the first ink, leaving exactly the new snapshot.
        QVERIFY(canvas.picture() == newScreen);
    }

    void closedDrawingIsOfferedOnceWithinItsTime()
    {
        DrawingCanvas canvas;
        canvas.setPicture(pattern());
        // Keeps handed-over pages for 200 ms.
        ClosedDrawing closed(std::chrono::milliseconds(200));
        drawFirstInk(canvas);
        closed.keep(canvas.takePages(), ClosedDrawing::Mode::Drawing);
        // Asking for another mode also discards the kept pages.
        QVERIFY(!closed.takeFor(ClosedDrawing::Mode::Doodle)); // another mode: gone
        QVERIFY(!closed.holds());

        drawFirstInk(canvas);
        closed.keep(canvas.takePages(), ClosedDrawing::Mode::Drawing);
        QVERIFY(closed.takeFor(ClosedDrawing::Mode::Drawing).has_value());
        QVERIFY(!closed.takeFor(ClosedDrawing::Mode::Drawing)); // once

        drawFirstInk(canvas);
        closed.keep(canvas.takePages(), ClosedDrawing::Mode::Drawing);
        // Polls for up to 2000 ms until the 200 ms have run out.
        QTRY_VERIFY_WITH_TIMEOUT(!closed.holds(), 2000); // its time is over
        QVERIFY(!closed.takeFor(ClosedDrawing::Mode::Drawing));
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("command");
        QTest::newRow("Ctrl+Z undoes") << int(Qt::Key_Z) << int(Qt::ControlModifier) << int(DrawingKey::Undo);
        QTest::newRow("Ctrl+Y redoes") << int(Qt::Key_Y) << int(Qt::ControlModifier) << int(DrawingKey::Redo);
        QTest::newRow("Ctrl+Shift+Z redoes") << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                             << int(DrawingKey::Redo);
        QTest::newRow("Delete clears") << int(Qt::Key_Delete) << 0 << int(DrawingKey::ClearInk);
        QTest::newRow("keypad Delete clears") << int(Qt::Key_Delete) << int(Qt::KeypadModifier) << int(DrawingKey::ClearInk);
        QTest::newRow("Ctrl+S saves") << int(Qt::Key_S) << int(Qt::ControlModifier) << int(DrawingKey::Save);
        QTest::newRow("W white board") << int(Qt::Key_W) << 0 << int(DrawingKey::WhiteBoard);
        QTest::newRow("K black board") << int(Qt::Key_K) << 0 << int(DrawingKey::BlackBoard);
        QTest::newRow("Z alone is nothing") << int(Qt::Key_Z) << 0 << int(DrawingKey::None);
        QTest::newRow("Ctrl+W is nothing") << int(Qt::Key_W) << int(Qt::ControlModifier) << int(DrawingKey::None);
        QTest::newRow("Ctrl+Alt+Z is nothing") << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::AltModifier)
                                               << int(DrawingKey::None);
        QTest::newRow("Ctrl+Delete is nothing") << int(Qt::Key_Delete) << int(Qt::ControlModifier) << int(DrawingKey::None);
    }

    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, command);
        // Each row pairs a key and its modifiers with the command drawingKeyFor must return; an
        // extra Alt, or Ctrl on a key that takes none, gives None, while the keypad flag on Delete
        // still clears.
        QCOMPARE(int(drawingKeyFor(key, Qt::KeyboardModifiers(modifiers))), command);
    }

    void savedPngHasThePicturesPixels()
    {
        QTemporaryDir dir;
        // A nested folder that does not exist yet; write must create it.
        const QString folder = dir.filePath(QStringLiteral("图片/ketang"));
        const QImage picture = pattern();
        const PictureSaver::Result first = PictureSaver::write(picture, folder, QStringLiteral("ketang-20261213-140509.png"));
        QVERIFY2(first.error.isEmpty(), qPrintable(first.error));
        QCOMPARE(first.path, QDir(folder).filePath(QStringLiteral("ketang-20261213-140509.png")));
        // Checks the format of the written bytes, not just the file name.
        QCOMPARE(QImageReader(first.path).format(), QByteArray("png"));
        QVERIFY(QImage(first.path).convertToFormat(QImage::Format_RGB32) == picture);
        // The same second again: a new name, the first file untouched.
        const PictureSaver::Result second = PictureSaver::write(picture, folder, QStringLiteral("ketang-20261213-140509.png"));
        // A name clash adds -2 before the extension and leaves the first file as it was.
        QCOMPARE(QFileInfo(second.path).fileName(), QStringLiteral("ketang-20261213-140509-2.png"));
        const QDateTime when(QDate(2026, 12, 13), QTime(14, 5, 9));
        // The time stamp's digits read year, month, day, then hour, minute, second; both Chinese
        // locales get the Chinese program name, the English one gets ketang.
        QCOMPARE(PictureSaver::fileNameFor(when, QLocale(QLocale::Chinese, QLocale::China)),
                 QStringLiteral("课堂助手-20261213-140509.png"));
        QCOMPARE(PictureSaver::fileNameFor(when, QLocale(QLocale::Chinese, QLocale::Taiwan)),
                 QStringLiteral("课堂助手-20261213-140509.png"));
        QCOMPARE(PictureSaver::fileNameFor(when, QLocale(QLocale::English, QLocale::UnitedKingdom)),
                 QStringLiteral("ketang-20261213-140509.png"));
        // Under a Chinese locale the pictures folder ends in the Chinese program name.
        QVERIFY(PictureSaver::folder(QLocale(QLocale::Chinese, QLocale::China)).endsWith(QStringLiteral("/课堂助手")));
    }

    void unwritableFolderGivesAMessage_data()
    {
        QTest::addColumn<bool>("readOnly"); // else a file stands where the folder belongs
        QTest::newRow("read-only pictures folder") << true;
        QTest::newRow("a file named like the folder") << false;
    }

    void unwritableFolderGivesAMessage()
    {
        QFETCH(bool, readOnly);
        if (readOnly && ranAsUnprivilegedUser("unwritableFolderGivesAMessage:read-only pictures folder"))
            return;
        QTemporaryDir dir;
        const QString pictures = dir.filePath(QStringLiteral("Pictures"));
        QVERIFY(QDir().mkpath(pictures));
        if (readOnly) {
            // Read and list permissions only, so nothing can be created inside the folder.
            QVERIFY(QFile::setPermissions(pictures, QFile::ReadOwner | QFile::ExeOwner));
        } else {
            // A plain file named ketang stands where the folder would be made.
            QFile blocker(QDir(pictures).filePath(QStringLiteral("ketang")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        // Gives write permission back however the test ends, so the temporary directory can be
        // removed.
        const auto restore = qScopeGuard([&] { QFile::setPermissions(pictures, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
        const PictureSaver::Result result =
            PictureSaver::write(pattern(), QDir(pictures).filePath(QStringLiteral("ketang")), QStringLiteral("a.png"));
        // A failed save returns no path, and its message must say the picture was not saved, that
        // the ink is still there, and name the folder in native form.
        QVERIFY(result.path.isEmpty());
        QVERIFY2(result.error.contains(QStringLiteral("没有保存")) && result.error.contains(QStringLiteral("笔迹都还在")),
                 qPrintable(result.error));
        QVERIFY(result.error.contains(QDir::toNativeSeparators(pictures)));
    }
};

QTEST_MAIN(TestInk)
#include "test_ink.moc"
