#include "testsupport.h"
#include "windowsetfixture.h"
#include "x11support.h"

#include "platform/alphawindow.h"
#include "platform/platform.h"
#include "platform/windowsystem.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

// A screen of 200 %: tools/test runs this on a 3840x2160 X server with
// QT_SCALE_FACTOR=2, a logical 1920x1080. Screenshots and xdotool work in
// the server's (device) pixels, the program in logical ones.
class TestDenseGui : public QObject
{
    Q_OBJECT

    // The window system as the program loads it.
    const std::unique_ptr<WindowSystem> m_system = WindowSystem::load();

private:
    std::unique_ptr<WindowSetFixture> m_set;
    static constexpr int kRatio = 2;

    // A plain window under the launcher that counts the presses it gets.
    struct Beneath : QWidget
    {
        int presses = 0;
        Beneath()
        {
            setObjectName(QStringLiteral("beneath"));
            setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
            setAutoFillBackground(true);
            QPalette palette = this->palette();
            palette.setColor(QPalette::Window, QColor(0x30, 0x90, 0xd0));
            setPalette(palette);
        }
        void mousePressEvent(QMouseEvent *) override { ++presses; }
    };

    static void xdotoolAt(QPoint logical, const QStringList &then)
    {
        const QPoint device = logical * kRatio;
        x11::xdotool(QStringList{"mousemove", QString::number(device.x()), QString::number(device.y())} + then);
    }

    // Every screen pixel of `window` is its picture's own or the desktop
    // beneath (`below`), never a blend of neighbours from scaling up a small
    // picture, and nearly all of the picture is shown.
    static void expectSharp(AlphaWindow *window, QRgb below)
    {
        const QImage picture = window->picture().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(picture.devicePixelRatio(), qreal(kRatio));
        QCOMPARE(window->size() * kRatio, picture.size());
        const QImage shown = AlphaWindow::withoutBlending(picture);
        const QImage desktop = x11::screenshot();
        QCOMPARE(desktop.size(), QSize(3840, 2160));
        const QPoint origin = window->pos() * kRatio;
        int inked = 0, exact = 0, blended = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb onScreen = desktop.pixel(origin + QPoint(x, y));
                const bool own = qAlpha(picture.pixel(x, y)) > 0;
                inked += own;
                if (own && onScreen == shown.pixel(x, y))
                    ++exact;
                else if (onScreen != below)
                    ++blended;
            }
        }
        QVERIFY2(blended == 0, qPrintable(QStringLiteral("%1 pixels neither the picture's nor the desktop's").arg(blended)));
        QVERIFY2(exact > 0.97 * inked, qPrintable(QStringLiteral("%1 of %2 picture pixels shown").arg(exact).arg(inked)));
    }

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb") || QGuiApplication::primaryScreen()->devicePixelRatio() != kRatio)
            QSKIP("needs the 200 % screen of tools/test");
        QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(1920, 1080));
        m_set = std::make_unique<WindowSetFixture>(*m_system);
    }

    void cleanupTestCase() { m_set.reset(); }

    // The apple as its double-size source has it, pixel for pixel: every
    // screen pixel of the window is either the picture's own or the desktop
    // beneath, never a blend of neighbours from scaling up a small picture.
    void launcherAppleIsSharp()
    {
        Beneath beneath;
        beneath.setGeometry(1920 - 300, 1080 - 300, 300, 300);
        beneath.show();
        QVERIFY(QTest::qWaitForWindowExposed(&beneath));
        launcher()->show();
        QVERIFY(QTest::qWaitForWindowExposed(launcher()));
        QTest::qWait(600);
        expectSharp(launcher(), QColor(0x30, 0x90, 0xd0).rgb());
    }

    void pointerPictureIsSharp()
    {
        Beneath beneath;
        beneath.setGeometry(500, 200, 300, 400);
        beneath.show();
        QVERIFY(QTest::qWaitForWindowExposed(&beneath));
        pointerState().picture = PointerPicture::BigArrow;
        pointerWindow()->show();
        pointerWindow()->setFollowingMouse(false);
        pointerWindow()->move(560, 260);
        QVERIFY(QTest::qWaitForWindowExposed(pointerWindow()));
        QTest::qWait(600);
        QCOMPARE(pointerWindow()->pos(), QPoint(560, 260));
        expectSharp(pointerWindow(), QColor(0x30, 0x90, 0xd0).rgb());
        pointerWindow()->close();
    }

    // A click on a transparent pixel of the apple reaches the window beneath;
    // one on the apple does not.
    void clickThroughTransparentPixel()
    {
        Beneath beneath;
        beneath.setGeometry(launcher()->geometry().adjusted(-20, -20, 20, 20));
        beneath.show();
        QVERIFY(QTest::qWaitForWindowExposed(&beneath));
        launcher()->raise();
        QTest::qWait(400);
        const QImage picture = launcher()->picture().convertToFormat(QImage::Format_ARGB32);
        // The first logical pixel of the top row whose whole block is clear,
        // and the middle of the apple.
        QPoint clear(-1, -1);
        for (int x = 0; x < launcher()->width() && clear.x() < 0; ++x) {
            bool empty = true;
            for (int dy = 0; dy < kRatio; ++dy)
                for (int dx = 0; dx < kRatio; ++dx)
                    empty = empty && qAlpha(picture.pixel(x * kRatio + dx, 40 * kRatio + dy)) == 0;
            if (empty)
                clear = QPoint(x, 40);
        }
        QVERIFY(clear.x() >= 0);
        xdotoolAt(launcher()->pos() + clear, {"click", "1"});
        QTRY_COMPARE_WITH_TIMEOUT(beneath.presses, 1, 3000);
        xdotoolAt(launcher()->pos() + QPoint(40, 60), {"click", "1"});
        QTest::qWait(500);
        QCOMPARE(beneath.presses, 1);
    }

    // A picture-shaped window's frame and corner marks as its double-size
    // background has them; where the key colour was cut away, the desktop.
    void shapedWindowIsSharp_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("background");
        QTest::newRow("drawing toolbar") << "toolbar" << ":/toolbar/background@2x.png";
        QTest::newRow("pointer settings") << "pointer settings" << ":/pointer-settings/background@2x.png";
    }

    void shapedWindowIsSharp()
    {
        QFETCH(QString, window);
        QFETCH(QString, background);
        xdotoolAt(QPoint(1500, 200), {});
        QTest::qWait(200);
        const QImage before = x11::screenshot();
        const bool toolbar = window == QLatin1String("toolbar");
        QWidget *shown = toolbar ? static_cast<QWidget *>(drawingToolbar()) : pointerSettingsDialog();
        if (toolbar)
            launcher()->startDrawing();
        else
            pointerSettingsDialog()->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        QTest::qWait(600);
        const QImage picture = QImage(background).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown->size() * kRatio, picture.size());
        const QImage desktop = x11::screenshot();
        const QPoint origin = shown->pos() * kRatio;
        const QRgb key = picture.pixel(0, picture.height() - 1);
        int frame = 0, exact = 0, blended = 0;
        // The top and left bands: frame and marks, no controls over them.
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (y >= 12 && x >= 12)
                    continue;
                const QPoint at = origin + QPoint(x, y);
                const QRgb onScreen = desktop.pixel(at);
                const bool own = picture.pixel(x, y) != key;
                frame += own;
                if (own && onScreen == picture.pixel(x, y))
                    ++exact;
                else if (onScreen != before.pixel(at))
                    ++blended;
            }
        }
        QVERIFY2(blended == 0, qPrintable(QStringLiteral("%1 pixels neither the picture's nor the desktop's").arg(blended)));
        QVERIFY2(exact > 0.97 * frame, qPrintable(QStringLiteral("%1 of %2 frame pixels shown").arg(exact).arg(frame)));
        if (toolbar)
            drawingToolbar()->closeDrawing();
        else
            pointerSettingsDialog()->close();
        QTRY_VERIFY(!shown->isVisible());
        if (toolbar)
            QTRY_VERIFY(launcher()->isVisible());
    }

    // The snapshot has every pixel of the screen, and a real stroke lands
    // under the mouse, as wide as its logical width in screen pixels.
    void strokeLandsUnderTheMouse()
    {
        xdotoolAt(QPoint(1500, 200), {});
        launcher()->startDrawing();
        QVERIFY(QTest::qWaitForWindowExposed(drawingToolbar()));
        drawingToolbar()->choosePen();
        QVERIFY(QTest::qWaitForWindowExposed(drawingOverlay()));
        QTRY_COMPARE(drawingOverlay()->geometry(), QRect(0, 0, 1920, 1080));
        QCOMPARE(drawingOverlay()->snapshot().size(), QSize(3840, 2160));
        QTest::qWait(300);
        // Device pixels straight from xdotool: some fall between logical ones.
        x11::xdotool({"mousemove", "1201", "1401", "mousedown", "1"});
        for (int x = 1301; x <= 1801; x += 100)
            x11::xdotool({"mousemove", QString::number(x), "1401"});
        x11::xdotool({"mouseup", "1"});
        const QRgb red = QColor(Qt::red).rgb();
        QTRY_COMPARE(drawingOverlay()->canvas().picture().pixel(1500, 1401), red);
        // Width 8 at 200 %: 16 screen pixels across.
        QCOMPARE(drawingOverlay()->canvas().picture().pixel(1500, 1401 - 6), red);
        QCOMPARE(drawingOverlay()->canvas().picture().pixel(1500, 1401 + 6), red);
        QVERIFY(drawingOverlay()->canvas().picture().pixel(1500, 1401 - 12) != red);
        QTest::qWait(300);
        const QImage desktop = x11::screenshot();
        QCOMPARE(desktop.pixel(1500, 1401), red);
        QCOMPARE(desktop.pixel(1500, 1401 + 6), red);
        QVERIFY(desktop.pixel(1500, 1401 + 12) != red);

        // The magnifier shows the screen's own pixels twice as large.
        drawingToolbar()->openMagnifier();
        QVERIFY(QTest::qWaitForWindowExposed(magnifier()));
        QCOMPARE(magnifier()->screenImage().devicePixelRatio(), qreal(kRatio));
        QCOMPARE(magnifier()->screenImage().size(), QSize(3840, 2160) + QSize(640, 500) * kRatio);
        QTest::mouseClick(magnifier(), Qt::LeftButton);
        drawingToolbar()->closeDrawing();
        QTRY_VERIFY(launcher()->isVisible());
    }
};

QTEST_MAIN(TestDenseGui)
#include "test_dense_gui.moc"
