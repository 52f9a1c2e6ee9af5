/*
 * Checks two picture-driven widgets: PictureShape, which reduces an image to rectangle runs and a
 * window mask by cutting away the colour of the bottom-left pixel, and PictureButton, which
 * switches between its normal, pressed, mouse-in, selected and disabled pictures as events and
 * state changes arrive. Test pictures are built in memory, either from letter grids or as solid
 * fills. Each data row can therefore state its input in a few characters next to the expected
 * runs, look and signal counts. The button tests play a whole script of synthetic events first and
 * only then compare the final look with what the signal spies counted.
 */
#include "components/pictureshape.h"
#include "components/picturebutton.h"

#include <QEnterEvent>
#include <QSignalSpy>
#include <QtTest>

using Rects = QVector<QRect>;
// Registering QVector<QRect> and the Look enum as metatypes is what lets them serve as QTest
// columns and be read back with QFETCH.
Q_DECLARE_METATYPE(Rects)
Q_DECLARE_METATYPE(PictureButton::Look)

namespace {

// Each letter in picture() maps to one of these ARGB values; key and grey are the colours that end
// up at the bottom-left in the data rows.
constexpr QRgb key = 0xFFFF00FF;
constexpr QRgb red = 0xFFFF0000;
constexpr QRgb grey = 0xFF808080;

// A picture from rows of letters: k key colour, r red, g grey, K the key
// colour with alpha 0 (differs from k only in the top byte).
QImage picture(const QStringList &rows)
{
    // Width is taken from the first row, so every row must be at least as long as the first.
    QImage image(int(rows.first().size()), int(rows.size()), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const char c = rows[y][x].toLatin1();
            // 'K' clears only the alpha byte: 0xFFFF00FF & 0x00FFFFFF gives 0x00FF00FF, the same
            // RGB as 'k' with alpha 0.
            image.setPixel(x, y, c == 'r' ? red : c == 'g' ? grey : c == 'K' ? key & 0x00FFFFFF : key);
        }
    }
    return image;
}

// Used wherever only the size and colour of a button picture matter to the test.
QImage solid(QSize size, QColor color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

} // namespace

class TestComponents : public QObject
{
    Q_OBJECT

private slots:
    // The expected runs are listed row by row, left to right, because bitmapToRegion compares the
    // list exactly and not just the covered area.
    void bitmapToRegion_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<Rects>("runs");
        QTest::newRow("3x1 key red key: the middle pixel")
            << QStringList{"krk"} << Rects{QRect(1, 0, 1, 1)};
        QTest::newRow("4x1 run to the right edge includes the last column")
            << QStringList{"krrr"} << Rects{QRect(1, 0, 3, 1)};
        // The bottom-left pixel (0,2) is grey, so grey becomes the key. The whole frame and the
        // grey at (2,1) are cut, leaving the red pixels at (1,1) and (3,1).
        QTest::newRow("grey frame: bottom-left grey is the key, inner grey cut too")
            << QStringList{"ggggg", "grgrg", "ggggg"}
            << Rects{QRect(1, 1, 1, 1), QRect(3, 1, 1, 1)};
        // 'K' (0x00FF00FF) and 'k' (0xFFFF00FF) must count as the key alike, so only the red at
        // (1,0) remains.
        QTest::newRow("colours differing only in the top byte are equal")
            << QStringList{"KrK", "kKk"} << Rects{QRect(1, 0, 1, 1)};
        // The red columns at x=0 and x=2 give four 1-pixel-high runs: vertically adjacent runs
        // stay separate entries.
        QTest::newRow("two runs in a row, rows not merged")
            << QStringList{"rkr", "rkr", "kkk"}
            << Rects{QRect(0, 0, 1, 1), QRect(2, 0, 1, 1), QRect(0, 1, 1, 1), QRect(2, 1, 1, 1)};
        QTest::newRow("all key colour: nothing") << QStringList{"kk", "kk"} << Rects{};
    }

    // Checks both the raw run list, order included, and that regionOf covers exactly the union of
    // those runs.
    void bitmapToRegion()
    {
        QFETCH(QStringList, rows);
        QFETCH(Rects, runs);
        const QImage image = picture(rows);
        QCOMPARE(PictureShape::opaqueRuns(image), runs);
        QRegion expected;
        for (const QRect &run : runs)
            expected += run;
        QCOMPARE(PictureShape::regionOf(image), expected);
    }

    // A second apply must yield an identical mask, and the window must also be made frameless.
    void showImageTwiceGivesTheSameOutline()
    {
        QWidget window;
        PictureShape shape(&window);
        shape.setImage(QImage(QStringLiteral(":/pointer-settings/background.png")));
        shape.apply();
        const QRegion first = window.mask();
        shape.apply();
        QCOMPARE(window.mask(), first);
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
        // The magenta key is cut away at the corners, the beige middle stays.
        QVERIFY(!first.contains(QPoint(0, 0)));
        // (0,0) lies in a key-coloured corner of the resource picture, and (87,100) lies inside
        // the kept middle.
        QVERIFY(first.contains(QPoint(87, 100)));
    }

    // An empty mask means the widget has no mask at all, so the whole rectangle stays visible.
    void showImageWithoutPictureLeavesARectangle()
    {
        QWidget window;
        PictureShape shape(&window);
        shape.setImageFileName(QStringLiteral("/nonexistent/picture.png"));
        shape.apply();
        QVERIFY(window.mask().isEmpty());
    }

    // Each row: which pictures the button has (N normal, D pressed, I
    // mouse-in, S selected, X disabled), a script of events, and what
    // it shows afterwards with how many clicks and releases it reported.
    void picButton_data()
    {
        QTest::addColumn<QString>("pictures");
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<PictureButton::Look>("look");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("ups");
        using L = PictureButton::Look;
        QTest::newRow("press shows the pressed picture")
            << "ND" << QStringList{"enter", "press"} << L::MouseDown << 0 << 0;
        QTest::newRow("press without a pressed picture changes nothing")
            << "N" << QStringList{"enter", "press"} << L::Normal << 0 << 0;
        QTest::newRow("release inside: normal, click then up")
            << "ND" << QStringList{"enter", "press", "release"} << L::Normal << 1 << 1;
        // The release lands at (18,20), one past the last pixel of the 18x20 button, and is still
        // expected to count as inside.
        QTest::newRow("release on the right bottom edge counts as inside")
            << "ND" << QStringList{"enter", "press", "release-edge"} << L::Normal << 1 << 1;
        // The release lands at (19,5), right of the button, so the press is neither completed nor
        // reported.
        QTest::newRow("release outside: still pressed, no click, no up")
            << "ND" << QStringList{"enter", "press", "release-out"} << L::MouseDown << 0 << 0;
        QTest::newRow("release outside then leave: normal again")
            << "ND" << QStringList{"enter", "press", "release-out", "leave"} << L::Normal << 0 << 0;
        QTest::newRow("release inside with a mouse-in picture")
            << "NDI" << QStringList{"enter", "press", "release"} << L::MouseIn << 1 << 1;
        QTest::newRow("mouse-in picture goes on leave")
            << "NDI" << QStringList{"enter", "press", "release", "leave"} << L::Normal << 1 << 1;
        // A right-button release emits mouseUp but not clicked, and leaves the look untouched.
        QTest::newRow("right press and release change nothing but report")
            << "ND" << QStringList{"enter", "right-press", "right-release"} << L::Normal << 0 << 1;
        QTest::newRow("selected shows the selected picture")
            << "NS" << QStringList{"select"} << L::Selected << 0 << 0;
        QTest::newRow("selected survives leaving")
            << "NS" << QStringList{"select", "enter", "leave"} << L::Selected << 0 << 0;
        QTest::newRow("unselected: normal")
            << "NS" << QStringList{"select", "unselect"} << L::Normal << 0 << 0;
        QTest::newRow("selected without a selected picture keeps its picture")
            << "N" << QStringList{"select"} << L::Normal << 0 << 0;
        QTest::newRow("disabled with a disabled picture")
            << "NX" << QStringList{"disable"} << L::Disabled << 0 << 0;
        QTest::newRow("disabled without a disabled picture keeps normal")
            << "N" << QStringList{"disable"} << L::Normal << 0 << 0;
        QTest::newRow("enabled again: normal")
            << "NX" << QStringList{"disable", "enable"} << L::Normal << 0 << 0;
    }

    void picButton()
    {
        QFETCH(QString, pictures);
        QFETCH(QStringList, script);
        QFETCH(PictureButton::Look, look);
        QFETCH(int, clicks);
        QFETCH(int, ups);

        // With auto-size on, the button takes the 18x20 size of its pictures, which keeps (5,5)
        // inside and fixes where the edge and outside releases fall.
        PictureButton button;
        button.setAutoSize(true);
        const QSize size(18, 20);
        if (pictures.contains('N')) button.setNormalPicture(solid(size, Qt::white));
        if (pictures.contains('D')) button.setPressedPicture(solid(size, Qt::red));
        if (pictures.contains('I')) button.setHoverPicture(solid(size, Qt::green));
        if (pictures.contains('S')) button.setSelectedPicture(solid(size, Qt::blue));
        if (pictures.contains('X')) button.setDisabledPicture(solid(size, Qt::gray));
        // The spies count emissions over the whole script, so the expected clicks and ups are
        // totals, not per step.
        QSignalSpy clicked(&button, &PictureButton::clicked);
        QSignalSpy released(&button, &PictureButton::mouseUp);

        const QPoint inside(5, 5);
        for (const QString &step : script) {
            if (step == "enter") {
                // Enter and leave are sent straight to the button, since no real pointer moves
                // over it in the test.
                QEnterEvent enter(inside, inside, button.mapToGlobal(inside));
                QCoreApplication::sendEvent(&button, &enter);
            } else if (step == "leave") {
                QEvent leave(QEvent::Leave);
                QCoreApplication::sendEvent(&button, &leave);
            } else if (step == "press") {
                QTest::mousePress(&button, Qt::LeftButton, {}, inside);
            } else if (step == "release") {
                QTest::mouseRelease(&button, Qt::LeftButton, {}, inside);
            } else if (step == "release-edge") {
                QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(button.width(), button.height()));
            } else if (step == "release-out") {
                QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(button.width() + 1, 5));
            } else if (step == "right-press") {
                QTest::mousePress(&button, Qt::RightButton, {}, inside);
            } else if (step == "right-release") {
                QTest::mouseRelease(&button, Qt::RightButton, {}, inside);
            } else if (step == "select" || step == "unselect") {
                button.setSelected(step == "select");
            } else if (step == "disable" || step == "enable") {
                button.setEnabled(step == "enable");
            } else {
                // An unknown step aborts the test at once, so a misspelt script step cannot pass
                // silently.
                QFAIL(qPrintable("unknown step " + step));
            }
        }
        QCOMPARE(button.look(), look);
        QCOMPARE(clicked.count(), clicks);
        QCOMPARE(released.count(), ups);
    }

    // Pressing is expected to shift the caption 3 px right and down while keeping its bottom-right
    // corner, so (0,0,40,30) becomes (3,3,37,27).
    void pressedCaptionMovesAndSwatchIsInset()
    {
        PictureButton button;
        button.setAutoSize(true);
        button.setNormalPicture(solid(QSize(40, 30), Qt::white));
        button.setPressedPicture(solid(QSize(40, 30), Qt::lightGray));
        button.setColor(Qt::red);
        QCOMPARE(button.size(), QSize(40, 30));
        QCOMPARE(button.captionRect(), QRect(0, 0, 40, 30));
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(button.captionRect(), QRect(3, 3, 37, 27));

        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 5));
        // After the release the normal white picture is drawn, and the red colour swatch is
        // expected to cover x 7..32 and y 7..22: inset 7 px on every side of the 40x30 button,
        // with the pixels just outside still white.
        const QImage drawn = button.grab().toImage();
        QCOMPARE(drawn.pixelColor(7, 7), QColor(Qt::red));
        QCOMPARE(drawn.pixelColor(32, 22), QColor(Qt::red));
        QCOMPARE(drawn.pixelColor(6, 6), QColor(Qt::white));
        QCOMPARE(drawn.pixelColor(33, 23), QColor(Qt::white));
    }

    // Auto-size follows the picture currently shown: selecting switches from the 18x20 normal
    // picture to the 30x33 selected one.
    void autoSizeFollowsTheShownPicture()
    {
        PictureButton button;
        button.setAutoSize(true);
        button.setNormalPicture(solid(QSize(18, 20), Qt::white));
        button.setSelectedPicture(solid(QSize(30, 33), Qt::blue));
        QCOMPARE(button.size(), QSize(18, 20));
        button.setSelected(true);
        QCOMPARE(button.size(), QSize(30, 33));
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestComponents)
#include "test_components.moc"
