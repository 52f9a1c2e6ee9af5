/*
 * Checks the drawing rules without any window. It covers how pen-width text and keys are accepted,
 * which mouse press closes the overlay, how ToolStroke draws each tool on a DrawingCanvas, which
 * areas are repainted, where the magnifier sits, and how RepaintPacer batches repaints. Most tests
 * fill a canvas with a plain picture, drive a ToolStroke through press, move and release, and read
 * pixels back. picture() holds what has been committed. composed() also shows the rubber band
 * still being dragged, as the polygon rubber-band test shows.
 */
#include "drawing/drawingcanvas.h"
#include "drawing/drawingrules.h"
#include "drawing/polygonchain.h"
#include "drawing/repaintpacer.h"
#include "drawing/toolstroke.h"

#include "platform/motionsource.h"

#include <QtTest>

using Points = QList<QPoint>;

namespace {

// Opaque white in the same ARGB form that QImage::pixel returns for an RGB32 image.
constexpr QRgb white = 0xFFFFFFFF;

QImage blank(QSize size = {800, 600}, QRgb colour = white)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The number of pixels of `colour` along a row or a column.
int countInRow(const QImage &image, int y, QRgb colour)
{
    int count = 0;
    for (int x = 0; x < image.width(); ++x)
        count += image.pixel(x, y) == colour;
    return count;
}

int countInColumn(const QImage &image, int x, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        count += image.pixel(x, y) == colour;
    return count;
}

// A stroke as the overlay runs it: press, moves, release at the last move.
void stroke(ToolStroke &tool, Tool kind, const Points &points, const ToolbarValues &values)
{
    // A list of two points gives one move and a release at that same point, which is how most
    // single drags here are made.
    tool.press(kind, points.first());
    for (const QPoint &p : points.mid(1))
        tool.move(kind, p, values);
    tool.release(kind, points.last(), values);
}

} // namespace

class TestDrawingRules : public QObject
{
    Q_OBJECT

private slots:
    void penWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width"); // -1: nothing is drawn
        QTest::newRow("empty is 8") << "" << 8;
        QTest::newRow("30") << "30" << 30;
        QTest::newRow("0 stays 0 (a 1-pixel pen)") << "0" << 0;
        QTest::newRow("99 is not limited") << "99" << 99;
        // Text that is not all digits, even with a number in it or only a space, gives no width.
        QTest::newRow("pasted word") << "abc" << -1;
        QTest::newRow("pasted number with text") << "12px" << -1;
        QTest::newRow("pasted blank") << " " << -1;
    }

    void penWidth()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        // An empty optional becomes -1, matching the column's marker for no drawing.
        QCOMPARE(penWidthFromText(text).value_or(-1), width);
    }

    void widthKeys_data()
    {
        QTest::addColumn<QChar>("key");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("digit 0") << QChar('0') << true;
        QTest::newRow("digit 9") << QChar('9') << true;
        // Control characters 8 (backspace) and 13 (carriage return) pass the filter along with the
        // ASCII digits.
        QTest::newRow("backspace") << QChar(8) << true;
        QTest::newRow("enter") << QChar(13) << true;
        QTest::newRow("letter") << QChar('a') << false;
        QTest::newRow("minus") << QChar('-') << false;
        // U+FF11 is a digit in Unicode but is refused, so only the ASCII digits count.
        QTest::newRow("full-width digit") << QChar(0xFF11) << false;
    }

    void widthKeys()
    {
        QFETCH(QChar, key);
        QFETCH(bool, allowed);
        QCOMPARE(widthKeyAllowed(key), allowed);
    }

    void closePress_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("closes");
        // Only the right button pressed alone, with no modifier, closes. Ctrl, Shift or a left
        // button held down turns the press into drawing.
        QTest::newRow("right alone closes") << int(Qt::RightButton) << int(Qt::RightButton) << 0 << true;
        QTest::newRow("right with ctrl draws") << int(Qt::RightButton) << int(Qt::RightButton)
                                               << int(Qt::ControlModifier) << false;
        QTest::newRow("right with shift draws") << int(Qt::RightButton) << int(Qt::RightButton)
                                                << int(Qt::ShiftModifier) << false;
        QTest::newRow("right while left is down draws")
            << int(Qt::RightButton) << int(Qt::RightButton | Qt::LeftButton) << 0 << false;
        QTest::newRow("left draws") << int(Qt::LeftButton) << int(Qt::LeftButton) << 0 << false;
        // The keypad flag does not count as a modifier, so the press still closes.
        QTest::newRow("keypad flag is no modifier") << int(Qt::RightButton) << int(Qt::RightButton)
                                                    << int(Qt::KeypadModifier) << true;
    }

    void closePress()
    {
        QFETCH(int, button);
        QFETCH(int, buttons);
        QFETCH(int, modifiers);
        QFETCH(bool, closes);
        // The columns hold ints, so they are cast back to Qt's button and modifier types here.
        QCOMPARE(isClosePress(Qt::MouseButton(button), Qt::MouseButtons(buttons), Qt::KeyboardModifiers(modifiers)),
                 closes);
    }

    void polygonPressReleaseSequence()
    {
        // Press (100,100), release (200,100), press (500,500), release
        // (200,200): the second press does not matter.
        DrawingCanvas canvas;
        canvas.setPicture(blank());
        ToolStroke tool(canvas);
        // The chain is started before the strokes, as in every polygon test here.
        tool.polygon().start();
        const ToolbarValues values{Qt::blue, "2", 0, Qt::gray};
        // The first press gives vertex (100,100) and its release adds (200,100). The next press is
        // ignored and its release adds (200,200), so there are 3 vertices and (200,150) lies on
        // the second edge.
        stroke(tool, Tool::Polygon, {{100, 100}, {200, 100}}, values);
        stroke(tool, Tool::Polygon, {{500, 500}, {200, 200}}, values);
        const QImage image = canvas.composed();
        const QRgb blue = QColor(Qt::blue).rgb();
        QCOMPARE(image.pixel(150, 100), blue);
        QCOMPARE(image.pixel(200, 150), blue);
        QCOMPARE(image.pixel(350, 350), white); // nothing from the second press
        QCOMPARE(image.pixel(300, 300), white);
        QCOMPARE(image.pixel(150, 150), white); // the chain does not close
        QCOMPARE(tool.polygon().count(), 3);
    }

    void polygonRubberBandFollowsAndOnlyTheLastStays()
    {
        DrawingCanvas canvas;
        canvas.setPicture(blank());
        ToolStroke tool(canvas);
        tool.polygon().start();
        const ToolbarValues values{Qt::blue, "2", 0, Qt::gray};
        tool.press(Tool::Polygon, {100, 100});
        // While the mouse moves, the edge is only a preview in composed(). The next move replaces
        // it, so (100,300) on the first preview turns white again, and the release commits the
        // last one.
        tool.move(Tool::Polygon, {100, 400}, values);
        QCOMPARE(canvas.composed().pixel(100, 300), QColor(Qt::blue).rgb());
        tool.move(Tool::Polygon, {400, 100}, values);
        QCOMPARE(canvas.composed().pixel(100, 300), white);
        tool.release(Tool::Polygon, {400, 100}, values);
        QCOMPARE(canvas.picture().pixel(300, 100), QColor(Qt::blue).rgb());
    }

    void fiftyFirstVertexStartsANewChainFromTheLast()
    {
        PolygonChain chain;
        chain.start();
        // The press gives the first vertex, and with the 49 adds the chain holds 50. The expected
        // counts show that capacity is 50.
        chain.press({0, 0});
        for (int i = 1; i < PolygonChain::capacity; ++i)
            chain.add({i, 0});
        QCOMPARE(chain.count(), 50);
        QCOMPARE(chain.lastVertex(), QPoint(49, 0));
        // When the chain is full, it restarts from its last vertex, so the new chain holds (49,0)
        // and (50,0), a count of 2.
        chain.add({50, 0}); // the 51st
        QCOMPARE(chain.count(), 2);
        QCOMPARE(chain.vertex(0), QPoint(49, 0));
        QCOMPARE(chain.lastVertex(), QPoint(50, 0));
        for (int i = 51; i < 500; ++i) {
            chain.add({i, 0});
            QVERIFY(chain.count() >= 1 && chain.count() <= PolygonChain::capacity);
        }
    }

    void longPolygonStaysUnbroken()
    {
        DrawingCanvas canvas;
        canvas.setPicture(blank());
        ToolStroke tool(canvas);
        tool.polygon().start();
        const ToolbarValues values{Qt::black, "1", 0, Qt::gray};
        for (int i = 1; i <= 60; ++i)
            stroke(tool, Tool::Polygon, {i == 1 ? QPoint(5, 10) : QPoint(0, 0), {5 + 10 * i, 10}}, values);
        // A 1-pixel line from x=5 to x=605 is 601 pixels. Any gap left where the chain restarted
        // would lower the count.
        QCOMPARE(countInRow(canvas.picture(), 10, QColor(Qt::black).rgb()), 601);
    }

    void shapes_data()
    {
        QTest::addColumn<int>("tool");
        // Fill 0 means no fill, 1 means the chosen fill colour, and -1 stands for typed fill text.
        // Both 1 and -1 are expected to fill.
        QTest::addColumn<int>("fill");
        QTest::addColumn<bool>("filled");
        QTest::newRow("ellipse, fill 无: outline only") << int(Tool::Ellipse) << 0 << false;
        QTest::newRow("ellipse, fill 自定义") << int(Tool::Ellipse) << 1 << true;
        QTest::newRow("ellipse, typed fill text fills") << int(Tool::Ellipse) << -1 << true;
        QTest::newRow("rectangle, fill 无") << int(Tool::Rectangle) << 0 << false;
        QTest::newRow("rectangle, fill 自定义") << int(Tool::Rectangle) << 1 << true;
    }

    void shapes()
    {
        QFETCH(int, tool);
        QFETCH(int, fill);
        QFETCH(bool, filled);
        // Red outline 4 pixels wide, the fill choice from the row, and green as the fill colour.
        const ToolbarValues values{Qt::red, "4", fill, Qt::green};
        QImage drawn[2];
        // The two drags share their end points in opposite order and differ in the middle point,
        // so equal pictures show the shape depends only on the press and the release, not on
        // direction.
        const Points drags[2] = {{{100, 100}, {250, 180}, {300, 200}}, {{300, 200}, {150, 120}, {100, 100}}};
        for (int i = 0; i < 2; ++i) {
            DrawingCanvas canvas;
            canvas.setPicture(blank());
            ToolStroke stroker(canvas);
            stroke(stroker, Tool(tool), drags[i], values);
            drawn[i] = canvas.picture();
        }
        QVERIFY2(drawn[0] == drawn[1], "dragging the other way gives another shape");
        // (200,150) is the centre of the box from (100,100) to (300,200).
        QCOMPARE(drawn[0].pixel(200, 150), filled ? QColor(Qt::green).rgb() : white);
        // The 4-pixel pen centred on y=100 covers y=101.
        QCOMPARE(drawn[0].pixel(200, 101), QColor(Qt::red).rgb()); // the outline's top
        QCOMPARE(drawn[0].pixel(200, 90), white);
        QCOMPARE(drawn[0].pixel(220, 250), white); // only the last move's shape stays
    }

    void penWidthsDrawn_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::newRow("empty: 8 pixels") << "" << 8 << 9;
        QTest::newRow("30 pixels") << "30" << 30 << 31;
        // Width 0 still draws exactly one pixel across. The pasted word draws none and sets
        // badWidth.
        QTest::newRow("0: still a visible 1-pixel line") << "0" << 1 << 1;
        QTest::newRow("pasted word: nothing") << "abc" << 0 << 0;
    }

    void penWidthsDrawn()
    {
        QFETCH(QString, text);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        for (Tool kind : {Tool::Pen, Tool::Line}) {
            DrawingCanvas canvas;
            canvas.setPicture(blank());
            ToolStroke tool(canvas);
            bool badWidth = false;
            tool.press(kind, {100, 300});
            // Only move is given the flag for a width text it cannot read.
            tool.move(kind, {400, 300}, {Qt::red, text, 0, Qt::gray}, &badWidth);
            tool.release(kind, {400, 300}, {Qt::red, text, 0, Qt::gray});
            // Column 250 is halfway along the drag from x=100 to x=400, so the count is the line's
            // thickness.
            const int across = countInColumn(canvas.picture(), 250, QColor(Qt::red).rgb());
            QVERIFY2(across >= minimum && across <= maximum, qPrintable(QString::number(across)));
            QCOMPARE(badWidth, maximum == 0);
        }
    }

    void penFollowsTheMouseAndDrawsAtOnce()
    {
        DrawingCanvas canvas;
        canvas.setPicture(blank());
        ToolStroke tool(canvas);
        const ToolbarValues values{Qt::red, "1", 0, Qt::gray};
        tool.press(Tool::Pen, {10, 10});
        // Each pen move draws into picture() at once and returns only the area it changed.
        const QRegion changed = tool.move(Tool::Pen, {10, 100}, values);
        tool.move(Tool::Pen, {100, 100}, values);
        QCOMPARE(canvas.picture().pixel(10, 50), QColor(Qt::red).rgb());
        QCOMPARE(canvas.picture().pixel(50, 100), QColor(Qt::red).rgb());
        QVERIFY(changed.contains(QPoint(10, 50)));
        QVERIFY(!changed.contains(QPoint(60, 50))); // only what changed repaints
        tool.release(Tool::Pen, {100, 100}, values);
        // After the release, a move with no press draws nothing and returns an empty area.
        QVERIFY(tool.move(Tool::Pen, {200, 200}, values).isEmpty()); // no press, no drawing
        QCOMPARE(canvas.picture().pixel(150, 150), white);
    }

    void eraserTakesTheInkOffItsSquare()
    {
        DrawingCanvas canvas;
        // A black picture, so erased pixels show the picture again and not white.
        canvas.setPicture(blank({200, 200}, 0xFF000000));
        ToolStroke tool(canvas);
        stroke(tool, Tool::Line, {{0, 50}, {199, 50}}, {Qt::red, "40", 0, Qt::gray});
        tool.press(Tool::Eraser, {50, 50});
        tool.move(Tool::Eraser, {50, 50}, {});
        // The square is 24 by 24 and centred on the point: 50 - 12 = 38, and it reaches 61.
        QCOMPARE(eraserSquare({50, 50}), QRect(38, 38, 24, 24));
        const QImage image = canvas.picture();
        const QRgb red = QColor(Qt::red).rgb();
        QCOMPARE(image.pixel(38, 38), 0xFF000000u); // the snapshot again, not white
        QCOMPARE(image.pixel(61, 61), 0xFF000000u);
        QCOMPARE(image.pixel(62, 50), red);
        QCOMPARE(image.pixel(50, 37), red);
        // Of the 200 red pixels in row 50, the 24 inside the square are erased.
        QCOMPARE(countInRow(image, 50, red), 200 - 24);
    }

    void textIsDrawnAtItsTopLeftCorner()
    {
        DrawingCanvas canvas;
        canvas.setPicture(blank());
        // Text is placed by its top-left corner. The ink is expected within 12 pixels right and 20
        // pixels below (400,300), and between 35 and 60 pixels high, in the bold committed font.
        canvas.drawText({400, 300}, QStringLiteral("教"), committedTextFont(), Qt::blue);
        QRect ink;
        const QImage image = canvas.picture();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == QColor(Qt::blue).rgb())
                    ink |= QRect(x, y, 1, 1);
        QVERIFY2(ink.left() >= 400 && ink.left() < 412, qPrintable(QString::number(ink.left())));
        QVERIFY2(ink.top() >= 300 && ink.top() < 320, qPrintable(QString::number(ink.top())));
        QVERIFY2(ink.height() > 35 && ink.height() < 60, qPrintable(QString::number(ink.height())));
        QVERIFY(committedTextFont().bold());
    }

    void rubberBandRepaintsOnlyAlongItself()
    {
        // A long diagonal repaints a narrow band, not its bounding box.
        const QRegion line = DrawingCanvas::lineArea({0, 0}, {3839, 2159}, 8);
        QVERIFY(line.contains(QPoint(1920, 1080)));
        QVERIFY(!line.contains(QPoint(3000, 500)));
        qint64 area = 0;
        for (const QRect &r : line)
            area += qint64(r.width()) * r.height();
        // The band along a full 4K diagonal covers less than a twentieth of the screen.
        QVERIFY2(area < 3840LL * 2160 / 20, qPrintable(QString::number(area)));
        // An outline rectangle: its four edges only.
        const QRegion frame = DrawingCanvas::area({RubberBand::Kind::Rectangle, QPen(Qt::red, 4), QBrush(),
                                                   {100, 100}, {1000, 800}});
        QVERIFY(frame.contains(QPoint(100, 500)));
        QVERIFY(!frame.contains(QPoint(500, 500)));
    }

    void magnifier_data()
    {
        QTest::addColumn<QPoint>("mouse");
        QTest::addColumn<QPoint>("window");
        QTest::addColumn<QRect>("shownOnScreen");
        // The window sits at the mouse minus (160,125). The source is a 160 by 125 box around the
        // mouse: 500 - 80 = 420 and 400 - 62 = 338, with 125/2 rounded down.
        QTest::newRow("mouse at (500,400)") << QPoint(500, 400) << QPoint(340, 275) << QRect(420, 338, 160, 125);
        // At (0,0) the window and the source both begin off the screen, with negative coordinates.
        QTest::newRow("top left corner") << QPoint(0, 0) << QPoint(-160, -125) << QRect(-80, -62, 160, 125);
        QTest::newRow("bottom right of 1920x1080") << QPoint(1919, 1079) << QPoint(1759, 954)
                                                   << QRect(1839, 1017, 160, 125);
    }

    void magnifier()
    {
        QFETCH(QPoint, mouse);
        QFETCH(QPoint, window);
        QFETCH(QRect, shownOnScreen);
        QCOMPARE(magnifierWindowPos(mouse, magnifierSize), window);
        const QRect source = magnifierSource(mouse, magnifierSize, 2);
        // The source is in snapshot coordinates and shifted by the margins, so taking the margins
        // off gives screen coordinates.
        QCOMPARE(source.translated(-magnifierMarginX, -magnifierMarginY), shownOnScreen);
        // Inside the snapshot wherever the mouse is on the screen.
        QVERIFY(QRect(0, 0, 1920 + 640, 1080 + 500).contains(source));
    }

    void magnifierSnapshotHasTheScreenInTheMiddle_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1024x768") << QSize(1024, 768);
        QTest::newRow("3840x2160") << QSize(3840, 2160);
    }

    void magnifierSnapshotHasTheScreenInTheMiddle()
    {
        QFETCH(QSize, screen);
        QImage picture = blank(screen, 0xFF102030);
        // One red pixel in the last corner shows where the screen lands inside the snapshot.
        picture.setPixel(screen.width() - 1, screen.height() - 1, 0xFFFF0000);
        const QImage snapshot = magnifierSnapshot(picture);
        QCOMPARE(snapshot.size(), screen + QSize(640, 500));
        // The screen's origin lands at (320,250) in the snapshot.
        QCOMPARE(snapshot.pixel(320, 250), 0xFF102030u);
        // The margin is one colour, from its corner to the pixel just before the screen.
        QCOMPARE(snapshot.pixel(319, 249), snapshot.pixel(0, 0)); // one blank colour
        QCOMPARE(snapshot.pixel(320 + screen.width() - 1, 250 + screen.height() - 1), 0xFFFF0000u);
        const QPoint corner(screen.width() - 1, screen.height() - 1);
        QVERIFY(snapshot.rect().contains(magnifierSource(corner, magnifierSize, 2)));
    }

    void strokesAtTheFarCornerOfBigScreens_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1024x768") << QSize(1024, 768);
        QTest::newRow("3840x2160") << QSize(3840, 2160);
    }

    void strokesAtTheFarCornerOfBigScreens()
    {
        QFETCH(QSize, screen);
        DrawingCanvas canvas;
        canvas.setPicture(blank(screen));
        ToolStroke tool(canvas);
        // Five pixels in from the bottom-right corner, on a small and on a 4K picture.
        const QPoint corner(screen.width() - 5, screen.height() - 5);
        stroke(tool, Tool::Line, {corner - QPoint(100, 0), corner}, {Qt::red, "2", 0, Qt::gray});
        QCOMPARE(canvas.picture().pixel(corner - QPoint(50, 0)), QColor(Qt::red).rgb());
        // A drag beyond the picture is clipped, not a crash.
        stroke(tool, Tool::Rectangle, {corner, corner + QPoint(500, 500)}, {Qt::red, "2", 1, Qt::green});
        QCOMPARE(canvas.picture().pixel(screen.width() - 1, screen.height() - 1), QColor(Qt::green).rgb());
    }

    void strokeRepaintsComeAboutOncePerFrame()
    {
        QList<QRegion> painted;
        // Each call of the callback records the area painted in one repaint.
        RepaintPacer pacer([&](const QRegion &area) { painted << area; });
        pacer.paintSoon(QRect(0, 0, 10, 10));
        // The first paintSoon paints at once. Calls that come within the same frame wait and are
        // merged: (10,0,10,10) and (20,0,10,10) become (10,0,20,10).
        QCOMPARE(painted.size(), 1); // the first move at once
        pacer.paintSoon(QRect(10, 0, 10, 10));
        pacer.paintSoon(QRect(20, 0, 10, 10));
        QCOMPARE(painted.size(), 1); // the next ones wait...
        QTRY_COMPARE(painted.size(), 2); // ...at most a frame once the mouse stops
        QCOMPARE(painted.last(), QRegion(QRect(10, 0, 20, 10)));

        // A repaint now (a press, a release, an undo) takes along what waits.
        pacer.paintNow(QRect(30, 0, 10, 10));
        pacer.paintSoon(QRect(40, 0, 10, 10));
        pacer.paintNow(QRect(50, 0, 10, 10));
        QCOMPARE(painted.size(), 4);
        QCOMPARE(painted.last(), QRegion(QRect(40, 0, 20, 10)));
        // Nothing is left waiting after a paintNow, so no further repaint comes.
        QTest::qWait(2 * frameMilliseconds());
        QCOMPARE(painted.size(), 4);
    }
};

QTEST_MAIN(TestDrawingRules)
#include "test_drawingrules.moc"
