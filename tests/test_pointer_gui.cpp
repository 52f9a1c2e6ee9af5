#include "testsupport.h"
#include "doubles.h"
#include "windowaccess.h"

#include "common/datafolder.h"
#include "app/launcherwindow.h"
#include "common/services.h"
#include "common/sound.h"
#include "common/speech.h"
#include "app/startup.h"
#include "app/windowset.h"
#include "platform/platform.h"
#include "platform/windowsystem.h"
#include "pointer/pointerwindow.h"
#include "pointer/pointersettingsdialog.h"
#include "pointer/pointersettings.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QFile>
#include <QProcess>
#include <QAbstractNativeEventFilter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <xcb/xcb.h>

// The pointer on a real X server with a window manager, checked the way a
// teacher sees it: by screenshots and real clicks.
// Counts the ConfigureNotify events reported to the root window that reach Qt.
struct RootConfigureCounter : QAbstractNativeEventFilter
{
    int count = 0;
    bool nativeEventFilter(const QByteArray &, void *message, qintptr *) override
    {
        auto *event = static_cast<xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY) {
            auto *configure = reinterpret_cast<xcb_configure_notify_event_t *>(event);
            auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
            if (x11 && configure->event == xcb_setup_roots_iterator(xcb_get_setup(x11->connection())).data->root)
                ++count;
        }
        return false;
    }
};

class TestPointerGui : public QObject
{
    Q_OBJECT

    // The window system as the program loads it.
    const std::unique_ptr<WindowSystem> m_system = WindowSystem::load();

private:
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

    // Share of the picture's fully opaque pixels inside `area` that the
    // screen shows in the picture's own colour.
    static double pictureShare(const QImage &screen, const QImage &picture, QPoint at, const QRegion &area)
    {
        int inside = 0;
        int matching = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QPoint onScreen = at + QPoint(x, y);
                const QRgb want = picture.pixel(x, y);
                if (qAlpha(want) < 255 || !area.contains(onScreen) || !screen.rect().contains(onScreen))
                    continue;
                ++inside;
                const QRgb got = screen.pixel(onScreen);
                if (qAbs(qRed(got) - qRed(want)) + qAbs(qGreen(got) - qGreen(want)) + qAbs(qBlue(got) - qBlue(want)) < 24)
                    ++matching;
            }
        }
        return inside ? double(matching) / inside : 0.0;
    }

private slots:
    void cursorPointer()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server");
        QTemporaryDir dir;
        DataFolder::setBaseDirForTests(dir.path());
        QDir(dir.path()).mkpath(QStringLiteral("data"));
        ClassDb::createNew(DataFolder::database());
        {
            QFile ini(DataFolder::pointerSettings());
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write("[leixing]\nlx=gb\n[guangbiao]\nmr=大箭头\n");
        }
        ClassDb db;
        RecordingVoice voice;
        RecordingPlayer sound;
        Services services{*m_system, db, voice, sound};
        MessageBoxCatcher boxes;
        const std::unique_ptr<WindowSet> windows = startUp(services);
        testWindows = windows.get();
        launcher()->show();

        // A window with a big button for the pointer to lie over.
        QPushButton target(QStringLiteral("按钮"));
        target.resize(300, 200);
        target.move(500, 300);
        int clicks = 0;
        connect(&target, &QPushButton::clicked, [&] { ++clicks; });
        target.show();
        QVERIFY(QTest::qWaitForWindowExposed(&target));
        QTest::qWait(200);

        // The hot spot: the big arrow with its top left corner on the mouse.
        const QPoint mouse = target.mapToGlobal(QPoint(30, 30));
        moveMouse(mouse);
        launcher()->startDefaultPointer();
        QVERIFY(pointerWindow()->isVisible());
        QTRY_COMPARE(pointerWindow()->pos(), mouse);
        const QImage arrow = pointerPicture(PointerPicture::BigArrow);
        // Until the server shows it: one screenshot for each look.
        QImage screen;
        double shown = 0;
        static_cast<void>(QTest::qWaitFor([&] {
            screen = m_system->screenGrabber().grabScreen(QGuiApplication::primaryScreen());
            shown = pictureShare(screen, arrow, mouse, QRegion(screen.rect()));
            return shown > 0.95;
        }));
        QVERIFY2(shown > 0.95, "the arrow is not at the mouse");

        // A click at rest reaches the button, and so does one where the
        // picture covers the button (the mouse outran the pointer).
        xdotool({"click", "1"});
        QTRY_COMPARE(clicks, 1);
        pointerWindow()->setFollowingMouse(false);
        moveMouse(mouse + QPoint(40, 40));
        xdotool({"click", "1"});
        QTRY_COMPARE(clicks, 2);
        pointerWindow()->setFollowingMouse(true);
        QTRY_COMPARE(pointerWindow()->pos(), mouse + QPoint(40, 40));

        // It follows the mouse, also off the screen's bottom right corner.
        // Qt never hears of the moves through the root window: it would take
        // each for a change of the screens and ask the server about them all.
        RootConfigureCounter rootNews;
        qApp->installNativeEventFilter(&rootNews);
        for (int x = 1500; x <= 1900; x += 100)
            moveMouse(QPoint(x, 1070));
        QTRY_COMPARE(pointerWindow()->pos(), QPoint(1900, 1070));
        qApp->removeNativeEventFilter(&rootNews);
        QCOMPARE(rootNews.count, 0);

        // The settings dialog takes ownership: the picture lies over it.
        const QPoint overDialog(1000, 400);
        moveMouse(overDialog);
        launcher()->openPointerSettings();
        QVERIFY(QTest::qWaitForWindowExposed(pointerSettingsDialog()));
        QTest::qWait(500);
        const QRect dialog(pointerSettingsDialog()->pos(), pointerSettingsDialog()->size());
        QVERIFY2(dialog.intersects(QRect(overDialog, arrow.size())), "dialog not under the pointer");
        screen = m_system->screenGrabber().grabScreen(QGuiApplication::primaryScreen());
        screen.save(QDir::temp().filePath(QStringLiteral("ketang-pointer-over-dialog.png")));
        QVERIFY2(pictureShare(screen, arrow, overDialog, QRegion(dialog)) > 0.95, "the pointer is under the dialog");

        // Clicking the dialog (the window manager raises it) keeps it below.
        xdotool({"mousemove", QString::number(dialog.x() + 90), QString::number(dialog.y() + 190), "click", "1"});
        moveMouse(dialog.topLeft() + QPoint(30, 60));
        QTest::qWait(400);
        screen = m_system->screenGrabber().grabScreen(QGuiApplication::primaryScreen());
        QVERIFY2(pictureShare(screen, arrow, dialog.topLeft() + QPoint(30, 60), QRegion(dialog)) > 0.95,
                 "the pointer fell under the clicked dialog");

        pointerSettingsDialog()->saveAndClose();
        QVERIFY(launcher()->isVisible());
        QVERIFY(pointerWindow()->isVisible()); // cursor pointer stays up

        // Second hot spot click: gone.
        launcher()->startDefaultPointer();
        QVERIFY(!pointerWindow()->isVisible());
        QVERIFY(boxes.texts.isEmpty());
        DataFolder::setBaseDirForTests(QString());
    }
};

QTEST_MAIN(TestPointerGui)
#include "test_pointer_gui.moc"
