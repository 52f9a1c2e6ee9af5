#include "testsupport.h"
#include "x11support.h"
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
#include "platform/platform.h"
#include "platform/windowsystem.h"
#include "pointer/pointerwindow.h"
#include "pointer/pointersettings.h"
#include "windowsetfixture.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A picture in which every pixel differs from its neighbours, so that a
// shifted or smoothed copy shows.
QImage pattern(QSize size, int seed)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 37 + seed) % 200 + 30, (y * 53 + seed) % 200 + 30, ((x ^ y) * 11) % 200 + 30));
    return image;
}

// Share of the pixels in `area` where two pictures differ.
double differing(const QImage &a, const QImage &b, const QRegion &area)
{
    qint64 total = 0;
    qint64 different = 0;
    for (const QRect &rect : area) {
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                ++total;
                different += !x11::near(a.pixel(x, y), b.pixel(x, y), 4);
            }
    }
    return total ? double(different) / total : 0.0;
}

QWidget *widget(PointerWindow *window) { return reinterpret_cast<QWidget *>(window); }

} // namespace

// The drawing tools on a real X server with a window manager, checked in
// screenshots of the whole screen.
class TestDrawingGui : public QObject
{
    Q_OBJECT

    // The window system as the program loads it.
    const std::unique_ptr<WindowSystem> m_system = WindowSystem::load();

private:
    std::unique_ptr<WindowSetFixture> m_set;
    QLabel m_background;

    static void xdotool(const QStringList &arguments)
    {
        QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), arguments), 0);
    }

    // Moves the mouse as a mouse does: an absolute "mousemove" is a warp,
    // which no motion event announces, so the last pixel is a relative step.
    void moveMouse(QPoint to)
    {
        xdotool({"mousemove", QString::number(to.x() - 1), QString::number(to.y()), "mousemove_relative", "1", "0"});
        QTRY_COMPARE(m_system->mouse().cursorPos(), to);
    }

    void clickOn(QWidget *control)
    {
        const QPoint centre = control->mapToGlobal(control->rect().center());
        moveMouse(centre);
        xdotool({"click", "1"});
    }

    void showBackground(int seed)
    {
        m_background.setPixmap(QPixmap::fromImage(pattern({1000, 700}, seed)));
        m_background.repaint();
        QTest::qWait(200);
    }

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server");
        m_set = std::make_unique<WindowSetFixture>(*m_system);
        m_background.setWindowFlag(Qt::FramelessWindowHint);
        m_background.setGeometry(250, 150, 1000, 700);
        m_background.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_background));
        showBackground(0);
        launcher()->show();
        QTest::qWait(300);
    }

    void cleanupTestCase()
    {
        m_set.reset();
    }

    void drawingMode()
    {
        // The drawing command: the toolbar beside the mouse, on the screen.
        moveMouse({1500, 300});
        const QPoint expected = nearMousePosition(QRect(drawingToolbar()->pos(), drawingToolbar()->size()), {1500, 300}, screenSize(m_system->mouse()));
        launcher()->startDrawing();
        QVERIFY(QTest::qWaitForWindowExposed(drawingToolbar()));
        QTest::qWait(300);
        QCOMPARE(drawingToolbar()->pos(), expected);
        const QImage toolbarPicture(QStringLiteral(":/toolbar/background.png"));
        QImage screen = x11::screenshot();
        QVERIFY(x11::near(screen.pixel(expected + QPoint(130, 100)), toolbarPicture.pixel(130, 100)));
        QVERIFY(!launcher()->isVisible());

        // The pen: a stroke leaves red pixels, the rest is the snapshot.
        clickOn(part<PictureButton>(drawingToolbar(), "penButton"));
        QTRY_VERIFY(drawingOverlay()->isVisible() && part<DrawingView>(drawingOverlay(), "view")->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(drawingOverlay()));
        QTest::qWait(400);
        const QImage snapshot = drawingOverlay()->snapshot();
        QCOMPARE(snapshot.size(), QSize(1920, 1080));
        // The toolbar was hidden while the screen was copied.
        const QRect toolbar(drawingToolbar()->pos(), drawingToolbar()->size());
        QVERIFY(!x11::near(snapshot.pixel(expected + QPoint(130, 100)), toolbarPicture.pixel(130, 100)));
        QStringList strokeArgs{"mousemove", "600", "700", "mousedown", "1"};
        for (int x = 610; x <= 900; x += 10)
            strokeArgs << "mousemove" << QString::number(x) << "700";
        strokeArgs << "mouseup" << "1";
        xdotool(strokeArgs);
        QTest::qWait(400);
        screen = x11::screenshot();
        screen.save(QDir::temp().filePath(QStringLiteral("ketang-drawing-pen.png")));
        for (int x = 605; x <= 895; x += 5)
            QVERIFY2(screen.pixel(x, 700) == qRgb(255, 0, 0), qPrintable(QString::number(x)));
        QVERIFY(screen.pixel(750, 696) == qRgb(255, 0, 0) && screen.pixel(750, 703) == qRgb(255, 0, 0));
        // The toolbar stays above the overlay that was just clicked.
        QVERIFY(x11::near(screen.pixel(toolbar.topLeft() + QPoint(130, 100)), toolbarPicture.pixel(130, 100)));
        // The opening hint is on the screen, at the bottom edge, for two seconds.
        OverlayNote *hint = drawingOverlay()->commands().note();
        QVERIFY(hint->isVisible());
        const QRect hintArea(hint->mapToGlobal(QPoint(0, 0)), hint->size());
        QVERIFY(hintArea.bottom() >= 1080 - 20);
        QVERIFY(differing(screen, snapshot, hintArea) > 0.2);
        const QRegion rest = QRegion(screen.rect()) - QRect(590, 690, 320, 20) - toolbar - hintArea;
        const double changed = differing(screen, snapshot, rest);
        QVERIFY2(changed < 0.0005, qPrintable(QString::number(changed)));

        // Ctrl+Z takes the stroke away on the screen; Ctrl+Y brings it back.
        xdotool({"key", "ctrl+z"});
        QTest::qWait(300);
        screen = x11::screenshot();
        QVERIFY(differing(screen, snapshot, QRect(600, 690, 300, 20)) < 0.0005);
        xdotool({"key", "ctrl+y"});
        QTest::qWait(300);
        screen = x11::screenshot();
        QCOMPARE(screen.pixel(750, 700), qRgb(255, 0, 0));
        // The hint is gone and left nothing behind.
        QTRY_VERIFY_WITH_TIMEOUT(!hint->isVisible(), 3000);
        QTest::qWait(200);
        screen = x11::screenshot();
        QVERIFY(differing(screen, snapshot, hintArea) < 0.0005);
        // The snapshot is the screen, not a blank picture.
        QVERIFY(x11::near(snapshot.pixel(750, 650), pattern({1000, 700}, 0).pixel(500, 500)));

        // Escape: the overlay goes, the toolbar stays, the pen is unselected.
        xdotool({"key", "Escape"});
        QTRY_VERIFY(!drawingOverlay()->isVisible());
        QVERIFY(drawingToolbar()->isVisible());
        QVERIFY(!part<PictureButton>(drawingToolbar(), "penButton")->selected());

        // The next tool shows a fresh snapshot: the new background, no stroke.
        showBackground(77);
        clickOn(part<PictureButton>(drawingToolbar(), "lineButton"));
        QTRY_VERIFY(drawingOverlay()->isVisible() && part<DrawingView>(drawingOverlay(), "view")->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(drawingOverlay()));
        QTest::qWait(400);
        moveMouse({1600, 900});
        QTest::qWait(200);
        screen = x11::screenshot();
        const QImage fresh = pattern({1000, 700}, 77);
        for (int x = 605; x <= 895; x += 29)
            QVERIFY2(x11::near(screen.pixel(x, 700), fresh.pixel(x - 250, 550)), qPrintable(QString::number(x)));
        // The hint of the new opening aside, the screen is the fresh snapshot.
        QVERIFY(differing(screen, drawingOverlay()->snapshot(), QRegion(screen.rect()) - toolbar - hintArea) < 0.0005);
    }

    void magnifier()
    {
        QVERIFY(drawingToolbar()->isVisible());
        clickOn(part<PictureButton>(drawingToolbar(), "magnifierButton"));
        QTRY_VERIFY(::magnifier()->isVisible());
        QVERIFY(!drawingToolbar()->isVisible());
        const QImage screenBefore = ::magnifier()->screenImage().copy(320, 250, 1920, 1080);
        moveMouse({500, 400});
        QTRY_COMPARE(::magnifier()->pos(), QPoint(340, 275));
        // Every screen pixel of (420,338)-(580,463) as a 2 x 2 block, once
        // the server shows it: one screenshot for each look.
        QImage screen;
        int wrong = 0;
        static_cast<void>(QTest::qWaitFor([&] {
            screen = x11::screenshot();
            wrong = 0;
            for (int y = 0; y < 250; ++y)
                for (int x = 0; x < 320; ++x)
                    wrong += !x11::near(screen.pixel(340 + x, 275 + y), screenBefore.pixel(420 + x / 2, 338 + y / 2), 4);
            return wrong < 320 * 250 / 1000;
        }));
        screen.save(QDir::temp().filePath(QStringLiteral("ketang-drawing-magnifier.png")));
        QVERIFY2(wrong < 320 * 250 / 1000, qPrintable(QString::number(wrong)));
        // A press anywhere on it closes it and brings the toolbar back.
        xdotool({"click", "3"});
        QTRY_VERIFY(!::magnifier()->isVisible());
        QTRY_VERIFY(drawingToolbar()->isVisible());
        QVERIFY(!part<PictureButton>(drawingToolbar(), "magnifierButton")->selected());
        drawingToolbar()->closeDrawing();
        QTRY_VERIFY(launcher()->isVisible());
        QVERIFY(!drawingOverlay()->isVisible());
    }

    void doodle()
    {
        // No settings file: the bamboo stick and a red pen 8 pixels wide.
        QFile::remove(DataFolder::pointerSettings());
        showBackground(5);
        moveMouse({300, 200});
        QVERIFY(launcher()->isVisible());
        const QRect launcherRect = launcher()->geometry();
        launcher()->startDefaultPointer();
        QTRY_VERIFY(drawingOverlay()->isVisible());
        // The snapshot shows the desktop where the launcher stood.
        // (The desktop's colour taken from a corner nothing covers.)
        const QColor desktop = drawingOverlay()->snapshot().pixelColor(1910, 10);
        int desktopPixels = 0;
        for (int y = launcherRect.top(); y <= launcherRect.bottom(); y += 4)
            for (int x = launcherRect.left(); x <= launcherRect.right(); x += 4)
                desktopPixels += x11::near(drawingOverlay()->snapshot().pixel(x, y), desktop.rgb());
        QVERIFY2(desktopPixels > (launcherRect.width() / 4) * (launcherRect.height() / 4) * 9 / 10,
                 qPrintable(QString::number(desktopPixels)));
        QVERIFY(QTest::qWaitForWindowExposed(drawingOverlay()));
        QTRY_VERIFY(widget(pointerWindow())->isVisible());
        QTest::qWait(400);
        QVERIFY(!launcher()->isVisible());
        xdotool({"mousedown", "1", "mousemove", "305", "200", "mousemove", "310", "200", "mouseup", "1"});
        // The right button with Ctrl draws instead of closing.
        xdotool({"mousemove", "300", "260", "keydown", "ctrl", "mousedown", "3", "mousemove", "305", "260",
                 "mousemove", "310", "260", "mouseup", "3", "keyup", "ctrl"});
        QTest::qWait(400);
        QVERIFY(drawingOverlay()->isVisible());
        const QImage screen = x11::screenshot();
        screen.save(QDir::temp().filePath(QStringLiteral("ketang-drawing-doodle.png")));
        QCOMPARE(screen.pixel(303, 202), qRgb(255, 0, 0));
        QCOMPARE(screen.pixel(303, 262), qRgb(255, 0, 0));
        QVERIFY(screen.pixel(303, 190) != qRgb(255, 0, 0));
        // The pointer picture lies above the overlay, at the mouse.
        const QImage bamboo = pointerPicture(PointerPicture::Bamboo);
        int opaque = 0;
        int matching = 0;
        for (int y = 10; y < 200; ++y)
            for (int x = 0; x < bamboo.width(); ++x)
                if (qAlpha(bamboo.pixel(x, y)) == 255) {
                    ++opaque;
                    matching += x11::near(screen.pixel(310 + x, 260 + y), bamboo.pixel(x, y), 12);
                }
        QVERIFY2(opaque > 0 && matching > opaque * 9 / 10, qPrintable(QString("%1/%2").arg(matching).arg(opaque)));

        // A long stroke drawn at a hand's pace, up and to the left so that
        // the pointer picture (below and to the right of the mouse) leaves
        // it uncovered: the screen shows exactly the overlay's picture.
        auto strokePoint = [](int i) { return QPoint(900 - i * 8, 700 - i * 4 - (i % 7) * 3); };
        QStringList stroke{"mousemove", "900", "700", "mousedown", "1"};
        for (int i = 1; i <= 60; ++i)
            stroke << "mousemove" << QString::number(strokePoint(i).x()) << QString::number(strokePoint(i).y())
                   << "sleep" << "0.01";
        xdotool(stroke << "mouseup" << "1");
        QTest::qWait(300);
        const QImage afterStroke = x11::screenshot();
        const QImage drawn = drawingOverlay()->canvas().composed();
        const QRect pointerArea(strokePoint(60) - QPoint(1, 1), bamboo.size() + QSize(2, 2));
        const QRegion strokeArea = QRegion(QRect(420, 440, 490, 270)) - pointerArea;
        int redPixels = 0;
        for (const QRect &rect : strokeArea)
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x <= rect.right(); ++x)
                    redPixels += drawn.pixel(x, y) == qRgb(255, 0, 0);
        QVERIFY2(redPixels > 2000, qPrintable(QString::number(redPixels)));
        QCOMPARE(differing(afterStroke, drawn, strokeArea), 0.0);

        // A right click alone ends it.
        xdotool({"click", "3"});
        QTRY_VERIFY(!drawingOverlay()->isVisible());
        QVERIFY(!widget(pointerWindow())->isVisible());
        QTRY_VERIFY(launcher()->isVisible());
        QCOMPARE(pointerState().mode(), PointerState::Mode::Off);

        // Escape ends it too: the overlay has the keyboard.
        launcher()->startDefaultPointer();
        QTRY_VERIFY(drawingOverlay()->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(drawingOverlay()));
        QTest::qWait(400);
        xdotool({"key", "Escape"});
        QTRY_VERIFY(!drawingOverlay()->isVisible());
        QVERIFY(!widget(pointerWindow())->isVisible());
        QTRY_VERIFY(launcher()->isVisible());
    }
};

QTEST_MAIN(TestDrawingGui)
#include "test_drawing_gui.moc"
