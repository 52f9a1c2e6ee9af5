/*
 * Tests the pointer feature end to end: the launcher commands that start or stop the pointer, the
 * pointer window tracking the mouse, and the settings dialog reading and writing the pointer
 * settings file. One WindowSetFixture, built once over a RecordingWindowSystem, holds every window
 * for the whole run. Before each test, init hides all top-level windows, shows the launcher and
 * resets the shared PointerState, so no test sees another's leftovers. Tests set up the settings
 * file with writeSettings before acting, read it back with savedSettings, and query the recording
 * platform for cursor position, mouse motions and window owners.
 */
#include "testsupport.h"
#include "windowaccess.h"

#include "common/datafolder.h"
#include "app/launcherwindow.h"
#include "common/services.h"
#include "common/sound.h"
#include "common/speech.h"
#include "app/windowset.h"
#include "components/picturebutton.h"
#include "drawing/drawingoverlay.h"
#include "pointer/pointerwindow.h"
#include "pointer/pointersettingsdialog.h"
#include "pointer/pointersettings.h"
#include "components/smallcontrols.h"
#include "windowsetfixture.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

// The pointer commands, the pointer window and the settings dialog with the
// whole window set on the offscreen platform.
class TestPointer : public QObject
{
    Q_OBJECT

private:
    // Declared before m_set so that, by C++ member order, it is destroyed after the fixture that
    // was built on it; tests set its cursor, send motions through moveMouse and read its owners
    // map.
    RecordingWindowSystem m_platform;
    // Created in initTestCase and reset in cleanupTestCase, so every test shares one window set;
    // its dir holds the data subfolder that the unwritable-folder test renames away.
    std::unique_ptr<WindowSetFixture> m_set;

    // A null array, as QByteArray() gives, leaves no file at all, which is what the "no file" rows
    // need. Because QVERIFY returns only from this helper, a failed open marks the test failed but
    // the caller carries on.
    void writeSettings(const QByteArray &text)
    {
        // Removed first so a file written by an earlier row or test never survives into this one.
        QFile::remove(DataFolder::pointerSettings());
        if (text.isNull())
            return;
        QFile file(DataFolder::pointerSettings());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QByteArray savedSettings()
    {
        QFile file(DataFolder::pointerSettings());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }

    // The pointer menu's item of a picture ("pencil": its pencilItem).
    static QAction *pictureItem(const QString &picture)
    {
        // Looks the item up by object name in the launcher's Pointer submenu: picture "ruler"
        // gives the name "rulerItem".
        return part<QAction>(launcher()->submenu(MainMenuItem::Pointer), qPrintable(picture + QStringLiteral("Item")));
    }

private slots:
    void initTestCase()
    {
        // Built once rather than per test, so windows persist; init instead puts their state back.
        m_set = std::make_unique<WindowSetFixture>(m_platform);
    }

    void cleanupTestCase()
    {
        m_set.reset();
    }

    // After this, the launcher is the only visible window, the picture is bamboo, the mode is Off
    // and the cursor is at (300, 200), the point the mouse-follow test expects as the window's
    // first position.
    void init()
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            window->hide();
        launcher()->show();
        pointerState().picture = PointerPicture::Bamboo;
        pointerState().setMode(PointerState::Mode::Off);
        m_platform.cursor = QPoint(300, 200);
    }

    // Each row: the settings file, the commands in order ("hot" the hot
    // spot, "menu:<picture>" a picture menu item), and the state afterwards:
    // the picture, the pointer's mode, pointer window up, overlay up.
    void commands_data()
    {
        using enum PointerState::Mode;
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<PointerState::Mode>("mode");
        QTest::addColumn<bool>("pointerUp");
        QTest::addColumn<bool>("overlayUp");
        // A cursor-type file whose cursor caption the rows expect to give the finger picture.
        const QByteArray finger("[leixing]\nlx=gb\n[guangbiao]\nmr=手指\n");
        QTest::newRow("no file: hot spot starts doodle with the bamboo")
            << QByteArray() << QStringList{"hot"} << "bamboo" << Doodle << true << true;
        QTest::newRow("cursor type: first click shows the finger")
            << finger << QStringList{"hot"} << "finger" << Cursor << true << false;
        QTest::newRow("cursor type: second click closes it")
            << finger << QStringList{"hot", "hot"} << "finger" << Off << false << false;
        QTest::newRow("cursor type: third click shows it again")
            << finger << QStringList{"hot", "hot", "hot"} << "finger" << Cursor << true << false;
        QTest::newRow("cursor caption outside the list gives the big arrow")
            << QByteArray("[leixing]\nlx=gb\n[guangbiao]\nmr=箭头\n") << QStringList{"hot"} << "bigArrow"
            << Cursor << true << false;
        // The type value is matched case-sensitively: "TY" is not the doodle value "ty", so the
        // row expects the cursor type with its default big arrow.
        QTest::newRow("upper-case TY is the cursor type")
            << QByteArray("[leixing]\nlx=TY\n") << QStringList{"hot"} << "bigArrow" << Cursor << true << false;
        // With no cursor caption the hot spot shows the big arrow; the menu pick then swaps the
        // picture while the mode stays Cursor.
        QTest::newRow("menu while the arrow is up swaps in the pencil")
            << QByteArray("[leixing]\nlx=gb\n") << QStringList{"hot", "menu:pencil"} << "pencil"
            << Cursor << true << false;
        // The menu pick already puts the pencil up, so the hot spot acts as a toggle and turns it
        // off; the picture stays pencil.
        QTest::newRow("hot spot after a menu pick closes the pointer")
            << QByteArray("[leixing]\nlx=gb\n") << QStringList{"menu:pencil", "hot"} << "pencil"
            << Off << false << false;
        // The doodle caption would give the bamboo, but a menu pick names its own picture and
        // starts doodle with the ruler.
        QTest::newRow("doodle from the menu ignores the doodle default")
            << QByteArray("[leixing]\nlx=ty\n[tuya]\nmr=竹子\n") << QStringList{"menu:ruler"} << "ruler"
            << Doodle << true << true;
        // Without a type section the hot spot starts doodle, and an unknown doodle caption gives
        // the bamboo.
        QTest::newRow("doodle caption outside the list falls back to the bamboo")
            << QByteArray("[tuya]\nmr=扫帚\n") << QStringList{"hot"} << "bamboo" << Doodle << true << true;
        // Five bytes that are not settings text; the reader must fall back to every default rather
        // than fail.
        QTest::newRow("binary settings file: doodle with the defaults")
            << QByteArray("\x00\xFF\x13[\x80", 5) << QStringList{"hot"} << "bamboo" << Doodle << true << true;
    }

    // Replays the commands, then checks the shared state against what is on screen: picture, mode,
    // pointer window and overlay visibility.
    void commands()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QStringList, commands);
        QFETCH(QString, picture);
        QFETCH(PointerState::Mode, mode);
        QFETCH(bool, pointerUp);
        QFETCH(bool, overlayUp);
        writeSettings(ini);
        for (const QString &command : commands) {
            // Any command other than "hot" is a menu pick; section(':', 1) keeps the text after
            // the colon, so "menu:pencil" triggers pictureItem("pencil").
            if (command == "hot")
                launcher()->startDefaultPointer();
            else
                pictureItem(command.section(':', 1))->trigger();
        }
        QCOMPARE(pointerPictureName(pointerState().picture), picture);
        QCOMPARE(pointerState().mode(), mode);
        QCOMPARE(pointerWindow()->isVisible(), pointerUp);
        QCOMPARE(reinterpret_cast<QWidget *>(drawingOverlay())->isVisible(), overlayUp);
        // When the pointer is up, the window must show the state's picture and be sized exactly to
        // that picture's pixmap.
        if (pointerUp) {
            QCOMPARE(pointerPictureName(pointerWindow()->shownPicture()), picture);
            QCOMPARE(pointerWindow()->size(), pointerPicture(pointerWindow()->shownPicture()).size());
        }
    }

    // The mode is one value: a command that leaves it as it was says
    // nothing, each change is said once, and the overlay's end turns it off.
    void modeChangesAreSaidOnce()
    {
        using enum PointerState::Mode;
        // Records every modeChanged emission from here on, including those from the direct setMode
        // call below.
        QSignalSpy changes(&pointerState(), &PointerState::modeChanged);
        writeSettings("[leixing]\nlx=gb\n");
        launcher()->startDefaultPointer();
        // The pencil pick while the arrow is up keeps the mode at Cursor, so it must emit nothing.
        launcher()->choosePointerPicture(PointerPicture::Pencil);
        launcher()->startDefaultPointer();
        // The hot spot just before already turned the pointer off, so this setMode(Off) changes
        // nothing and must also stay silent.
        pointerState().setMode(Off);
        writeSettings("[leixing]\nlx=ty\n");
        launcher()->startDefaultPointer();
        // Escape ends the overlay, and that end alone must turn doodle mode off.
        QTest::keyClick(drawingOverlay(), Qt::Key_Escape);
        QVERIFY(!reinterpret_cast<QWidget *>(drawingOverlay())->isVisible());
        QList<PointerState::Mode> said;
        // Each spy entry is the signal's argument list; its first argument is the new mode.
        for (const QList<QVariant> &change : changes)
            said << change.first().value<PointerState::Mode>();
        // Traced: gb hot spot gives Cursor, pencil pick nothing, second hot spot Off, repeated Off
        // nothing, ty hot spot Doodle, Escape Off.
        QCOMPARE(said, (QList<PointerState::Mode>{Cursor, Off, Doodle, Off}));
    }

    void pointerWindowFollowsTheMouseWithoutKeepingInsideTheScreen()
    {
        pointerState().picture = PointerPicture::Bamboo;
        pointerWindow()->show();
        // The window's top-left sits at the cursor, and its size, 135 by 632, is the bamboo
        // picture's.
        QCOMPARE(pointerWindow()->pos(), QPoint(300, 200));
        QCOMPARE(pointerWindow()->size(), QSize(135, 632));
        QVERIFY(pointerWindow()->mouseWatcher().isWatching());
        QVERIFY(!pointerWindow()->followMouse()); // the mouse did not move: no move
        // A point near the far corner is taken as is, with no clamping for the window's size.
        m_platform.cursor = QPoint(1900, 1060);
        QVERIFY(pointerWindow()->followMouse());
        QCOMPARE(pointerWindow()->pos(), QPoint(1900, 1060));
        // A motion reported by the window system moves it, within a frame.
        m_platform.moveMouse(QPoint(700, 500));
        // QTRY_COMPARE polls for up to 500 ms, since a reported motion moves the window
        // asynchronously rather than in this call.
        QTRY_COMPARE_WITH_TIMEOUT(pointerWindow()->pos(), QPoint(700, 500), 500);
        pointerWindow()->close();
        // Closing stops the watcher, so the later motion and 50 ms wait must leave the window
        // where it was.
        QVERIFY(!pointerWindow()->mouseWatcher().isWatching());
        m_platform.moveMouse(QPoint(20, 30));
        QTest::qWait(50);
        QCOMPARE(pointerWindow()->pos(), QPoint(700, 500));

        // Hide and show with another picture: it shrinks to the finger.
        pointerState().picture = PointerPicture::Finger;
        pointerWindow()->show();
        QCOMPARE(pointerWindow()->size(), QSize(132, 132));
        // The window passes mouse input through, so clicks reach whatever lies under the picture.
        QVERIFY(pointerWindow()->windowFlags() & Qt::WindowTransparentForInput);
    }

    void settingsCommandHidesTheLauncherAndTakesThePointer()
    {
        launcher()->openPointerSettings();
        QVERIFY(!launcher()->isVisible());
        QVERIFY(pointerSettingsDialog()->isVisible());
        // The recording platform must list the dialog as the pointer window's owner once the
        // dialog has taken the pointer.
        QCOMPARE(m_platform.owners.value(reinterpret_cast<QWidget *>(pointerWindow())),
                 QPointer<QWidget>(pointerSettingsDialog()));
        // The dialog is shaped: its mask is non-empty but leaves out the top-left corner pixel.
        QVERIFY(!pointerSettingsDialog()->mask().isEmpty());
        QVERIFY(!pointerSettingsDialog()->mask().contains(QPoint(0, 0)));
    }

    void dialogControlsSitWhereTheyBelong_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        // geometry() is relative to each control's parent, so rows with small offsets, such as the
        // pen swatch at (38, 3), give positions inside their own parent, not the dialog.
        QTest::newRow("doodleTypeButton") << "doodleTypeButton" << QRect(24, 38, 113, 17);
        QTest::newRow("doodleGroup") << "doodleGroup" << QRect(24, 56, 121, 77);
        QTest::newRow("penColorSwatch") << "penColorSwatch" << QRect(38, 3, 64, 17);
        QTest::newRow("penWidthEdit") << "penWidthEdit" << QRect(38, 24, 43, 22);
        QTest::newRow("penWidthArrows") << "penWidthArrows" << QRect(81, 24, 16, 22);
        QTest::newRow("doodlePictureBox") << "doodlePictureBox" << QRect(36, 51, 64, 22);
        QTest::newRow("cursorTypeButton") << "cursorTypeButton" << QRect(24, 135, 113, 17);
        QTest::newRow("cursorGroup") << "cursorGroup" << QRect(24, 155, 121, 25);
        QTest::newRow("cursorPictureBox") << "cursorPictureBox" << QRect(37, 2, 64, 22);
        QTest::newRow("closeButton") << "closeButton" << QRect(149, 16, 18, 20);
    }

    void dialogControlsSitWhereTheyBelong()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        auto *control = pointerSettingsDialog()->findChild<QWidget *>(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), geometry);
    }

    // Each row: the file, what the dialog shows (type, colour, width, doodle
    // caption, cursor caption, which of the four settings are enabled).
    void dialogShowsTheFile_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("no file: the defaults, doodle controls on")
            << QByteArray() << QStringList{"ty", "#ff0000", "8", "竹子", "大箭头", "swatch width doodle"};
        // The colour hex is read with its lowest byte as red: $000080FF gives red FF, green 80,
        // blue 00, shown as #ff8000.
        QTest::newRow("cursor type: only the cursor picture on")
            << QByteArray("[leixing]\nlx=gb\n[tuya]\nbs=$000080FF\nbc=12\nmr=执尺\n[guangbiao]\nmr=手指\n")
            << QStringList{"gb", "#ff8000", "12", "执尺", "手指", "cursor"};
        // clPink is not an accepted name, so red is shown; the width is shown as written even out
        // of range; an unknown or empty caption leaves its box with no selection.
        QTest::newRow("hand edits: red pen, width as written, no selection")
            << QByteArray("[tuya]\nbs=clPink\nbc=99999\nmr=扫帚\n[guangbiao]\nmr=\n")
            << QStringList{"ty", "#ff0000", "99999", "", "", "swatch width doodle"};
        QTest::newRow("width that is a word reads as 8")
            << QByteArray("[tuya]\nbc=abc\n") << QStringList{"ty", "#ff0000", "8", "竹子", "大箭头", "swatch width doodle"};
    }

    void dialogShowsTheFile()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QStringList, shown);
        writeSettings(ini);
        pointerSettingsDialog()->show();
        QStringList enabled;
        if (part<ColorSwatch>(pointerSettingsDialog(), "penColorSwatch")->isEnabled()) enabled << "swatch";
        if (part<QLineEdit>(pointerSettingsDialog(), "penWidthEdit")->isEnabled()) enabled << "width";
        if (part<QComboBox>(pointerSettingsDialog(), "doodlePictureBox")->isEnabled()) enabled << "doodle";
        if (part<QComboBox>(pointerSettingsDialog(), "cursorPictureBox")->isEnabled()) enabled << "cursor";
        // Built in the data column's order; "none" means neither type button is checked.
        QCOMPARE((QStringList{part<QRadioButton>(pointerSettingsDialog(), "doodleTypeButton")->isChecked() ? "ty" : part<QRadioButton>(pointerSettingsDialog(), "cursorTypeButton")->isChecked() ? "gb" : "none",
                              part<ColorSwatch>(pointerSettingsDialog(), "penColorSwatch")->color().name(), part<QLineEdit>(pointerSettingsDialog(), "penWidthEdit")->text(),
                              part<QComboBox>(pointerSettingsDialog(), "doodlePictureBox")->currentText(), part<QComboBox>(pointerSettingsDialog(), "cursorPictureBox")->currentText(),
                              enabled.join(' ')}),
                 shown);
    }

    void closingSavesAllFive()
    {
        // The leading comment line must survive saving, and lx=ty starts the dialog on the doodle
        // type.
        writeSettings("; mine\n[leixing]\nlx=ty\n");
        pointerSettingsDialog()->show();
        part<QRadioButton>(pointerSettingsDialog(), "cursorTypeButton")->click();
        // Choosing the cursor type disables the doodle controls and enables the cursor picture
        // box.
        QVERIFY(!part<QLineEdit>(pointerSettingsDialog(), "penWidthEdit")->isEnabled());
        QVERIFY(part<QComboBox>(pointerSettingsDialog(), "cursorPictureBox")->isEnabled());
        // Text set into the disabled edit is still what gets saved, as bc=99 below shows.
        part<QLineEdit>(pointerSettingsDialog(), "penWidthEdit")->setText(QStringLiteral("99"));
        pointerSettingsDialog()->saveAndClose();
        // All five keys are written in three blank-line-separated sections, with defaults (clRed
        // and the two default captions) filling what the file lacked.
        QCOMPARE(QString::fromUtf8(savedSettings()),
                 QStringLiteral("; mine\n[leixing]\nlx=gb\n\n[tuya]\nbs=clRed\nbc=99\nmr=竹子\n\n[guangbiao]\nmr=大箭头\n"));
        QVERIFY(!pointerSettingsDialog()->isVisible());
        QVERIFY(launcher()->isVisible());
    }

    void badWidthWritesNothingAndStaysOpen()
    {
        writeSettings("[leixing]\nlx=gb\n");
        pointerSettingsDialog()->show();
        part<QRadioButton>(pointerSettingsDialog(), "doodleTypeButton")->click();
        part<QLineEdit>(pointerSettingsDialog(), "penWidthEdit")->setText(QStringLiteral("12a"));
        // Collects the text of every message box shown while it lives, so it must exist before
        // saveAndClose.
        MessageBoxCatcher boxes;
        pointerSettingsDialog()->saveAndClose();
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY(boxes.texts.first().contains(QStringLiteral("12a")));
        // A bad width aborts the whole save: the file stays byte for byte as written and the
        // dialog stays open.
        QCOMPARE(savedSettings(), QByteArray("[leixing]\nlx=gb\n"));
        QVERIFY(pointerSettingsDialog()->isVisible());
    }

    void unwritableDataFolderNamesTheFile()
    {
        writeSettings(QByteArray());
        const QString data = m_set->dir.filePath(QStringLiteral("data"));
        QDir(m_set->dir.path()).rename(QStringLiteral("data"), QStringLiteral("data.away"));
        // The guard renames the folder back even when a check below returns early, so later tests
        // still find the data folder.
        const auto back = qScopeGuard([&] { QDir(m_set->dir.path()).rename(QStringLiteral("data.away"), QStringLiteral("data")); });
        pointerSettingsDialog()->show();
        MessageBoxCatcher boxes;
        pointerSettingsDialog()->saveAndClose();
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts.first().contains(DataFolder::pointerSettings()), qPrintable(boxes.texts.first()));
        QVERIFY(pointerSettingsDialog()->isVisible());
        // A failed save must not recreate the data folder.
        QVERIFY(!QFile::exists(data));
    }

    // Saving the doodle type while the cursor pointer is up switches straight to doodle, keeps the
    // finger picture and shows the overlay.
    void savingDoodleTypeWhileTheCursorPointerIsUpStartsDoodle()
    {
        writeSettings("[leixing]\nlx=gb\n[guangbiao]\nmr=手指\n");
        launcher()->startDefaultPointer();
        QCOMPARE(pointerState().mode(), PointerState::Mode::Cursor);
        launcher()->openPointerSettings();
        part<QRadioButton>(pointerSettingsDialog(), "doodleTypeButton")->click();
        pointerSettingsDialog()->saveAndClose();
        QCOMPARE(pointerState().mode(), PointerState::Mode::Doodle);
        QCOMPARE(pointerState().picture, PointerPicture::Finger);
        QVERIFY(reinterpret_cast<QWidget *>(drawingOverlay())->isVisible());
    }

    void widthArrowsStartFromTheTypedNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("delta");
        QTest::addColumn<QString>("after");
        QTest::newRow("up from 8") << "8" << 1 << "9";
        QTest::newRow("up stops at 40") << "40" << 1 << "40";
        // Stepping clamps the typed number into 1 to 40 first: 99 becomes 40, then one step down
        // gives 39.
        QTest::newRow("typed 99 steps down into range") << "99" << -1 << "39";
        QTest::newRow("down stops at 1") << "1" << -1 << "1";
    }

    void widthArrowsStartFromTheTypedNumber()
    {
        QFETCH(QString, typed);
        QFETCH(int, delta);
        QFETCH(QString, after);
        part<QLineEdit>(pointerSettingsDialog(), "penWidthEdit")->setText(typed);
        part<UpDownArrows>(pointerSettingsDialog(), "penWidthArrows")->step(delta);
        QCOMPARE(part<QLineEdit>(pointerSettingsDialog(), "penWidthEdit")->text(), after);
    }
};

// QTEST_MAIN creates the application and runs each private slot in turn; the moc include is needed
// because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(TestPointer)
#include "test_pointer.moc"
