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
#include "classroom/glide.h"
#include "classroom/emoticonimage.h"
#include "classroom/searchlightwindow.h"
#include "platform/platform.h"
#include "platform/windowsystem.h"
#include "windowsetfixture.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A stand-in for the desktop with a pattern that no window of the program
// has: each pixel's colour tells where it is.
QRgb patternAt(int x, int y)
{
    return qRgb(x % 200 + 40, y % 200 + 40, 170);
}

class Backdrop : public QWidget
{
public:
    Backdrop()
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    {
        setGeometry(0, 0, 1920, 1060);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QImage image(size(), QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = patternAt(x, y);
        }
        QPainter(this).drawImage(0, 0, image);
    }
};

bool close(QRgb a, QRgb b, int tolerance = 24)
{
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b)) < tolerance;
}

// Share of the points of `area` (on a grid of `step`) where the screen shows
// what `expected` says.
template <typename Expected>
double share(const QImage &screen, const QRegion &area, int step, Expected expected)
{
    int inside = 0;
    int matching = 0;
    const QRect box = area.boundingRect() & screen.rect();
    for (int y = box.top(); y <= box.bottom(); y += step) {
        for (int x = box.left(); x <= box.right(); x += step) {
            if (!area.contains(QPoint(x, y)))
                continue;
            ++inside;
            if (close(screen.pixel(x, y), expected(x, y)))
                ++matching;
        }
    }
    return inside ? double(matching) / inside : 0.0;
}

} // namespace

// The searchlight and the emoticon display on a real X server with a window
// manager and no compositing manager, checked by screenshots and clicks.
class TestClassroomGui : public QObject
{
    Q_OBJECT

    // The window system as the program loads it.
    const std::unique_ptr<WindowSystem> m_system = WindowSystem::load();

private:
    std::unique_ptr<WindowSetFixture> m_set;
    std::unique_ptr<Backdrop> m_backdrop;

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

    QImage screenshot(const char *name)
    {
        const QImage screen = m_system->screenGrabber().grabScreen(QGuiApplication::primaryScreen()).convertToFormat(QImage::Format_RGB32);
        screen.save(QDir::temp().filePath(QStringLiteral("ketang-%1.png").arg(QLatin1String(name))));
        return screen;
    }

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server");
        m_set = std::make_unique<WindowSetFixture>(*m_system);
        m_backdrop = std::make_unique<Backdrop>();
        m_backdrop->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_backdrop.get()));
        launcher()->show();
        QTest::qWait(300);
    }

    void cleanupTestCase()
    {
        m_set.reset();
        m_backdrop.reset();
    }

    void searchlight()
    {
        QPushButton beneath(QStringLiteral("按钮"));
        beneath.setGeometry(880, 480, 140, 140);
        int clicks = 0;
        connect(&beneath, &QPushButton::clicked, [&] { ++clicks; });
        beneath.show();
        QVERIFY(QTest::qWaitForWindowExposed(&beneath));

        moveMouse(QPoint(800, 400));
        launcher()->startSearchlight();
        QVERIFY(QTest::qWaitForWindowExposed(::searchlight()));
        QVERIFY(::searchlight()->holeIsRound()); // at its first show
        QTRY_COMPARE(::searchlight()->circleBounds().topLeft(), QPoint(800, 400));

        // Inside the circle the desktop (here the pattern and the button);
        // everywhere else black, the pointer's own corner included.
        const QRegion hole = ::searchlight()->hole();
        const QRegion patternPart = hole - QRegion(beneath.frameGeometry());
        const QRegion black = QRegion(0, 0, 1920, 1080) - hole.boundingRect().adjusted(-2, -2, 2, 2);
        auto blackAt = [](int, int) { return qRgb(0, 0, 0); };
        // Until the server shows it: one screenshot for each look.
        QImage screen;
        double shown = 0, dark = 0;
        static_cast<void>(QTest::qWaitFor([&] {
            screen = screenshot("searchlight-round");
            shown = share(screen, patternPart, 3, patternAt);
            dark = share(screen, black, 17, blackAt);
            return shown > 0.99 && dark > 0.999;
        }));
        QVERIFY2(shown > 0.99, "the hole does not show the desktop");
        QVERIFY2(dark > 0.999, "not black around the hole");
        QVERIFY(close(screen.pixel(801, 401), qRgb(0, 0, 0)));

        // A click inside the hole reaches the button beneath. The hole is
        // held still, as it is for the moment between a move and the next
        // tick.
        ::searchlight()->setFollowingMouse(false);
        moveMouse(QPoint(950, 550));
        xdotool({"click", "1"});
        QTRY_COMPARE(clicks, 1);
        QVERIFY(::searchlight()->isVisible());
        ::searchlight()->setFollowingMouse(true);

        // A click at the pointer lands on the shape and switches to the band,
        // whose top edge follows the mouse.
        moveMouse(QPoint(600, 300));
        QTRY_COMPARE(::searchlight()->circleBounds().topLeft(), QPoint(600, 300));
        xdotool({"click", "1"});
        QTRY_VERIFY(!::searchlight()->holeIsRound());
        QTRY_COMPARE(::searchlight()->bandBounds().top(), 300);
        const QRect band = ::searchlight()->hole().boundingRect();
        QCOMPARE(band, QRect(3, 303, 1914, 211));
        const QRegion bandPart = QRegion(band) - QRegion(beneath.frameGeometry());
        const QRegion aboveBand(0, 0, 1920, 299);
        static_cast<void>(QTest::qWaitFor([&] {
            screen = screenshot("searchlight-band");
            shown = share(screen, bandPart, 7, patternAt);
            dark = share(screen, aboveBand, 17, blackAt);
            return shown > 0.99 && dark > 0.999;
        }));
        QVERIFY2(shown > 0.99, "the band does not show the desktop");
        QVERIFY2(dark > 0.999, "not black above the band");
        QCOMPARE(clicks, 1);

        // Escape from the keyboard ends it.
        xdotool({"key", "Escape"});
        QTRY_VERIFY(!::searchlight()->isVisible());
        QVERIFY(launcher()->isVisible());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void emoticonPng()
    {
        moveMouse(QPoint(900, 500));
        launcher()->showEmoticons();
        QVERIFY(QTest::qWaitForWindowExposed(emoticonChooser()));
        // First showing: the chooser's corner at the mouse.
        QTRY_COMPARE(emoticonChooser()->frameGeometry().topLeft(), QPoint(900, 500));
        moveMouse(QPoint(950, 550));
        QTest::qWait(300);
        screenshot("chooser");
        emoticonChooser()->picture(QStringLiteral("broad-grin"))->clicked();
        emoticonWindow()->glide().stop(); // hold it in the middle for the screenshot
        QVERIFY(QTest::qWaitForWindowExposed(emoticonWindow()));

        const QImage picture = QImage(QStringLiteral(":/emoticons/broad-grin.png")).convertToFormat(QImage::Format_ARGB32);
        QRegion opaque;
        QRegion clear;
        for (int y = 0; y < picture.height(); y += 4) {
            for (int x = 0; x < picture.width(); x += 4) {
                const int alpha = qAlpha(picture.pixel(x, y));
                if (alpha == 255)
                    opaque += QRect(704 + x, 284 + y, 1, 1);
                else if (alpha == 0)
                    clear += QRect(704 + x, 284 + y, 1, 1);
            }
        }
        QVERIFY(!clear.isEmpty());
        auto pictureAt = [&](int x, int y) { return picture.pixel(x - 704, y - 284); };
        // Until the server shows it: one screenshot for each look.
        QImage screen;
        double pictureShown = 0, desktopShown = 0;
        static_cast<void>(QTest::qWaitFor([&] {
            screen = screenshot("emoticon-png");
            pictureShown = share(screen, opaque, 1, pictureAt);
            desktopShown = share(screen, clear, 1, patternAt);
            return pictureShown > 0.98 && desktopShown > 0.99;
        }));
        QCOMPARE(emoticonWindow()->geometry(), QRect(704, 284, 512, 512));
        QVERIFY2(pictureShown > 0.98, "the picture is not in the middle of the screen");
        QVERIFY2(desktopShown > 0.99, "the transparent corners do not show the desktop");
        QVERIFY(close(screen.pixel(706, 286), patternAt(706, 286)));

        // Let it glide: it leaves, and the launcher comes back.
        emoticonWindow()->glide().setDirection(GlideUp);
        emoticonWindow()->glide().resume();
        QTRY_VERIFY_WITH_TIMEOUT(!emoticonWindow()->isVisible(), 5000);
        QVERIFY(emoticonWindow()->y() < -256);
        QVERIFY(launcher()->isVisible());

        // The next showing opens left of and above the mouse, by the frame.
        moveMouse(QPoint(1000, 600));
        launcher()->showEmoticons();
        QVERIFY(QTest::qWaitForWindowExposed(emoticonChooser()));
        QTRY_COMPARE(emoticonChooser()->frameGeometry().topLeft(), QPoint(750, 520));
        emoticonChooser()->close();
        QVERIFY(launcher()->isVisible());
    }

    void emoticonGif()
    {
        // A still picture first, which leaves the window at its size.
        emoticonChooser()->show();
        emoticonChooser()->picture(QStringLiteral("broad-grin"))->clicked();
        emoticonWindow()->glide().stop();
        emoticonWindow()->hide();
        launcher()->showEmoticons();
        QVERIFY(QTest::qWaitForWindowExposed(emoticonChooser()));
        emoticonChooser()->picture(QStringLiteral("sweat"))->clicked();
        emoticonWindow()->glide().stop();
        QVERIFY(QTest::qWaitForWindowExposed(emoticonWindow()));
        // The window keeps the last still picture's size; the animation
        // plays at its top left corner.
        const QRect window = emoticonWindow()->geometry();
        QCOMPARE(window, QRect(704, 284, 512, 512));
        // Two frames in a row, each as the screen shows it.
        for (int shot = 0; shot < 2; ++shot) {
            // Pause the animation for the screenshot, then let it go on.
            GifPlayer &gif = emoticonWindow()->gif();
            if (shot > 0) {
                const int before = gif.currentFrameNumber();
                gif.start();
                QTRY_VERIFY(gif.currentFrameNumber() != before);
            }
            gif.stop();
            const int frame = gif.currentFrameNumber();
            const QImage picture = gif.frame(frame).convertToFormat(QImage::Format_ARGB32);
            QRegion opaque;
            QRegion clear(window);
            for (int y = 0; y < picture.height(); y += 3) {
                for (int x = 0; x < picture.width(); x += 3) {
                    if (qAlpha(picture.pixel(x, y)) == 255)
                        opaque += QRect(704 + x, 284 + y, 1, 1);
                }
            }
            clear -= QRect(window.topLeft(), picture.size());
            auto pictureAt = [&](int x, int y) { return picture.pixel(x - 704, y - 284); };
            // Until the server shows the frame: one screenshot for each look.
            double frameShown = 0, desktopShown = 0;
            static_cast<void>(QTest::qWaitFor([&] {
                const QImage screen = screenshot("emoticon-gif");
                frameShown = share(screen, opaque, 1, pictureAt);
                desktopShown = share(screen, clear, 5, patternAt);
                return frameShown > 0.97 && desktopShown > 0.99;
            }));
            QVERIFY2(frameShown > 0.97, qPrintable(QStringLiteral("frame %1 is not at the window's top left").arg(frame)));
            QVERIFY2(desktopShown > 0.99, "the window around the animation is not see-through");
        }
        emoticonWindow()->close();
    }
};

QTEST_MAIN(TestClassroomGui)
#include "test_classroom_gui.moc"
