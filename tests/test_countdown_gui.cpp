#include "testsupport.h"
#include "doubles.h"
#include "x11support.h"
#include "windowaccess.h"

#include "common/datafolder.h"
#include "app/launcherwindow.h"
#include "common/services.h"
#include "common/sound.h"
#include "common/speech.h"
#include "app/startup.h"
#include "app/windowset.h"
#include "classroom/countdownwindow.h"
#include "components/pictureshape.h"
#include "platform/platform.h"
#include "platform/windowsystem.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

// The countdown leaf on a real X server with a window manager, checked by
// screenshots: where it stands, the yellow time on it, and the desktop
// showing where the picture's black background was cut away.
class TestCountdownGui : public QObject
{
    Q_OBJECT

    // The window system as the program loads it.
    const std::unique_ptr<WindowSystem> m_system = WindowSystem::load();

private slots:
    void leafAtTheTopRight()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server");
        QTemporaryDir dir;
        DataFolder::setBaseDirForTests(dir.path());
        QDir(dir.path()).mkpath(QStringLiteral("data/voice"));
        ClassDb::createNew(DataFolder::database());
        ClassDb db;
        RecordingVoice voice;
        RecordingPlayer sound;
        Services services{*m_system, db, voice, sound};
        MessageBoxCatcher boxes;
        const std::unique_ptr<WindowSet> windows = startUp(services);
        testWindows = windows.get();
        launcher()->show();
        QTest::qWait(500);
        const QImage desktop = x11::screenshot();
        QCOMPARE(desktop.width(), 1920);

        launcher()->chooseCountdown(std::chrono::seconds(10));
        QVERIFY(QTest::qWaitForWindowExposed(countdown()));
        const QPoint home(1620, 50);
        QTRY_COMPARE(countdown()->pos(), home);
        // The first tick, one second after the showing.
        QTRY_COMPARE_WITH_TIMEOUT(part<QLabel>(countdown(), "timeLabel")->text(), QStringLiteral("00:09"), 3000);

        // What the screen shows of the clock: the yellow figures over the
        // leaf; the leaf where the picture has it; the desktop where it was
        // black and beside the picture.
        const QRect label = part<QLabel>(countdown(), "timeLabel")->geometry().translated(home);
        const QImage leaf = part<PictureShape>(countdown(), "shape")->image().convertToFormat(QImage::Format_RGB32);
        const QRgb key = leaf.pixel(0, leaf.height() - 1);
        int yellow = 0, leafPixels = 0, leafShown = 0, keyPixels = 0, desktopShown = 0;
        auto look = [&](const QImage &screen) {
            yellow = leafPixels = leafShown = keyPixels = desktopShown = 0;
            for (int y = label.top(); y <= label.bottom(); ++y)
                for (int x = label.left(); x <= label.right(); ++x)
                    yellow += x11::near(screen.pixel(x, y), qRgb(255, 255, 0), 40);
            for (int y = 0; y < countdown()->height(); ++y) {
                for (int x = 0; x < countdown()->width(); ++x) {
                    const QPoint at = home + QPoint(x, y);
                    if (!screen.rect().contains(at))
                        continue; // the window reaches past the screen's right edge
                    const bool inPicture = x < leaf.width() && y < leaf.height();
                    if (inPicture && leaf.pixel(x, y) != key) {
                        if (label.contains(at))
                            continue;
                        ++leafPixels;
                        leafShown += x11::near(screen.pixel(at), leaf.pixel(x, y));
                    } else {
                        ++keyPixels;
                        desktopShown += screen.pixel(at) == desktop.pixel(at);
                    }
                }
            }
            return yellow > 400 && leafShown > 0.98 * leafPixels && desktopShown == keyPixels;
        };
        // Until the server shows it: one screenshot for each look.
        QImage screen;
        static_cast<void>(QTest::qWaitFor([&] { return look(screen = x11::screenshot()); }));
        screen.save(QDir::temp().filePath(QStringLiteral("ketang-countdown-leaf.png")));
        QCOMPARE(countdown()->pos(), home);
        QVERIFY2(yellow > 400, qPrintable(QStringLiteral("%1 yellow pixels").arg(yellow)));
        QVERIFY2(leafShown > 0.98 * leafPixels, qPrintable(QStringLiteral("leaf %1 of %2").arg(leafShown).arg(leafPixels)));
        QVERIFY2(desktopShown == keyPixels, qPrintable(QStringLiteral("desktop %1 of %2").arg(desktopShown).arg(keyPixels)));

        // The fall moves the real window down the screen: the rest of the
        // count ticked by hand, then the fall on its own timer.
        while (countdown()->clock().phase() == CountdownClock::Phase::Counting)
            countdown()->clock().tick();
        QTRY_VERIFY(countdown()->pos().y() > home.y() + 150);
        const int fallen = countdown()->pos().y();
        const QImage falling = x11::screenshot();
        const QPoint probe = home + QPoint(40, 65); // inside the leaf, left of the time
        auto green = [](QRgb c) { return qGreen(c) > qRed(c) + 40 && qGreen(c) > qBlue(c) + 40; };
        QVERIFY2(green(falling.pixel(probe + QPoint(0, fallen - home.y()))), "no leaf where it has fallen to");
        QCOMPARE(falling.pixel(probe), desktop.pixel(probe));
        QTRY_VERIFY_WITH_TIMEOUT(!countdown()->isVisible(), 10000);

        // A real right press on the leaf closes the clock.
        launcher()->chooseCountdown(std::chrono::seconds(10));
        QVERIFY(QTest::qWaitForWindowExposed(countdown()));
        QTRY_COMPARE(countdown()->pos(), home);
        x11::xdotool({"mousemove", QString::number(home.x() + 40), QString::number(home.y() + 65), "click", "3"});
        QTRY_VERIFY(!countdown()->isVisible());
        QVERIFY(boxes.texts.isEmpty());
        DataFolder::setBaseDirForTests(QString());
    }
};

QTEST_MAIN(TestCountdownGui)
#include "test_countdown_gui.moc"
