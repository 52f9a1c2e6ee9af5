/*
 * Tests the launcher in two ways. First, data-driven slots feed tables of rows to its pure helpers
 * (menu entries built from presets, names and phrases, blank removal, placement near the mouse,
 * edge snapping, keeping a frame on a screen) and compare each result with the expected value.
 * Second, other slots build windows from recording doubles for the platform, voice and sound, plus
 * a MessageBoxCatcher, and then check menus, positions, requests and message boxes. Slots that use
 * startUp point DataFolder at a temporary folder and undo that at their end. They also set
 * testWindows so the window accessors used afterwards reach that set.
 */
#include "testsupport.h"
#include "doubles.h"
#include "windowaccess.h"
#include "windowsetfixture.h"

#include "common/datafolder.h"
#include "app/hotspot.h"
#include "app/launchermenu.h"
#include "store/phrases.h"
#include "app/launcherwindow.h"
#include "common/menucaption.h"
#include "common/placement.h"
#include "common/blanks.h"
#include "common/windowdragger.h"
#include "common/services.h"
#include "common/sound.h"
#include "common/speech.h"
#include "app/startup.h"
#include "app/windowset.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

// Registering ChineseVoice with the meta-type system lets it be used as a QTest data column and
// fetched with QFETCH.
Q_DECLARE_METATYPE(ChineseVoice)

using Entries = QList<MenuEntry>;
using Presets = QList<QPair<QVariant, QVariant>>;
Q_DECLARE_METATYPE(Entries)

class TestLauncher : public QObject
{
    Q_OBJECT

private:
    // Gives one string per action: a separator shows its object name alone, and any other action
    // shows its object name, '=' and its caption. An unnamed submenu entry therefore shows as
    // "=caption", as in "=电子教鞭". The caption keeps a single '&' even where the action text doubles
    // it (see "A&B" against "A&&B" below).
    QStringList itemNames(QMenu *menu)
    {
        QStringList names;
        for (QAction *action : menu->actions())
            names << action->objectName() + (action->isSeparator() ? QString() : '=' + caption(action));
        return names;
    }

private slots:
    // Each preset is a (minutes, seconds) pair of variants. Numbering follows the preset's place
    // in the table, so dropping {0,0} makes {1,30} presetItem2. A duration appears only when both
    // values read as whole numbers: 1 and 30 give 90s, " 2" and 0 give 120s, and 12 and 5 give
    // 725s. Text such as "1.5", "a" or an empty value still gives a caption, but no duration. Any
    // table that has rows ends with the separator and the custom editor, even when every row was
    // skipped.
    void presetEntries_data()
    {
        using namespace std::chrono_literals;
        using Kind = MenuEntry::Kind;
        const MenuEntry separator{.kind = Kind::Separator, .name = "countdownSeparator"};
        const MenuEntry custom{.kind = Kind::Editor, .name = "customCountdownItem", .caption = "自定义"};
        // Builds the expected entry for the nth preset; kind is left at its default.
        auto preset = [](int n, const char *caption, std::optional<std::chrono::seconds> duration) {
            return MenuEntry{.name = QStringLiteral("presetItem%1").arg(n), .caption = QString::fromUtf8(caption), .duration = duration};
        };
        QTest::addColumn<Presets>("presets");
        QTest::addColumn<Entries>("expected");
        QTest::newRow("0分0秒 skipped but keeps its number")
            << Presets{{0, 0}, {1, 30}, {5, 0}}
            << Entries{preset(2, "1分30秒", 90s), preset(3, "5分0秒", 300s), separator, custom};
        QTest::newRow("minutes as text with a blank")
            << Presets{{QStringLiteral(" 2"), 0}} << Entries{preset(1, "2分0秒", 120s), separator, custom};
        QTest::newRow("seconds beyond 59 count in full")
            << Presets{{0, 60}, {12, 5}} << Entries{preset(1, "0分60秒", 60s), preset(2, "12分5秒", 725s), separator, custom};
        QTest::newRow("no whole numbers: shown, without a time")
            << Presets{{QStringLiteral("1.5"), 0}, {QStringLiteral("a"), 3}, {1, QString()}}
            << Entries{preset(1, "1.5分0秒", {}), preset(2, "a分3秒", {}), preset(3, "1分秒", {}), separator, custom};
        // With 99999999 minutes, the caption is kept but no duration is given.
        QTest::newRow("too long for a count") << Presets{{99999999, 0}} << Entries{preset(1, "99999999分0秒", {}), separator, custom};
        QTest::newRow("empty table: no separator")
            << Presets{} << Entries{custom};
        QTest::newRow("only 0分0秒: separator stays")
            << Presets{{0, 0}} << Entries{separator, custom};
    }

    void presetEntries()
    {
        QFETCH(Presets, presets);
        QFETCH(Entries, expected);
        QCOMPARE(::presetEntries(presets), expected);
    }

    // Name entries are numbered from 1 and carry the name as both caption and text.
    // kPhrasePlaceholder is left out but still takes its number, so "不错" becomes phraseItem3. A
    // phrase list with entries ends with the separator and the editor; an empty list gives the
    // editor alone.
    void nameAndPhraseEntries()
    {
        using Kind = MenuEntry::Kind;
        auto record = [](const char *name, const char *text) {
            return MenuEntry{.name = name, .caption = QString::fromUtf8(text), .text = QString::fromUtf8(text)};
        };
        QCOMPARE(nameEntries({"甲", "乙", "丙"}), (Entries{record("nameItem1", "甲"), record("nameItem2", "乙"), record("nameItem3", "丙")}));
        QCOMPARE(nameEntries({}), Entries{});
        const MenuEntry editPhrases{.kind = Kind::Editor, .name = "editPhrasesItem", .caption = "编辑鼓励"};
        QCOMPARE(phraseEntries({"加油", kPhrasePlaceholder, "不错"}),
                 (Entries{record("phraseItem1", "加油"), record("phraseItem3", "不错"),
                          {.kind = Kind::Separator, .name = "phraseSeparator"}, editPhrases}));
        QCOMPARE(phraseEntries({}), (Entries{editPhrases}));
    }

    // Ordinary spaces go everywhere in the text. Tabs and line breaks go only at the ends. The
    // ideographic space U+3000 stays inside the text, while a trailing ASCII space is still
    // removed.
    void removeBlanks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blanks around and inside") << "  12 分 3 秒 " << "12分3秒";
        QTest::newRow("control characters trimmed") << "\t\n加油\r" << "加油";
        QTest::newRow("ideographic space stays") << QString::fromUtf8("加\u3000油 ") << QString::fromUtf8("加\u3000油");
        QTest::newRow("tab inside stays") << "a\tb c" << "a\tbc";
        QTest::newRow("nothing but blanks") << "   " << "";
    }

    void removeBlanks()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(::removeBlanks(text), expected);
    }

    // Worked cases for a 200x150 window. With the mouse at (1023,767) on a 1024x768 screen, the
    // window lands at (824,618): 1024-200 and 768-150, flush with the right and bottom edges. On
    // the right screen, (3199,799) gives 1920+1280-200 = 3000 and 800-150 = 650. On the screen
    // above, y becomes 0-150 = -150.
    void nearMousePosition_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QPoint>("mouse");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("expected");
        const QRect first(0, 0, 1024, 768);
        // A projector right of the laptop screen, and one above it.
        const QRect right(1920, 0, 1280, 800);
        const QRect above(0, -800, 1280, 800);
        QTest::newRow("near the corner: at the mouse") << QRect(10, 10, 200, 150) << QPoint(500, 400) << first << QPoint(500, 400);
        QTest::newRow("far from the corner: up and left") << QRect(900, 700, 200, 150) << QPoint(500, 400) << first << QPoint(300, 320);
        QTest::newRow("bottom right: flush with the edges") << QRect(10, 10, 200, 150) << QPoint(1023, 767) << first << QPoint(824, 618);
        QTest::newRow("second screen: near its corner") << QRect(1930, 10, 200, 150) << QPoint(2500, 400) << right << QPoint(2500, 400);
        QTest::newRow("second screen: far from its corner") << QRect(2300, 500, 200, 150) << QPoint(2500, 400) << right << QPoint(2300, 320);
        QTest::newRow("second screen: flush with its edges") << QRect(1930, 10, 200, 150) << QPoint(3199, 799) << right << QPoint(3000, 650);
        QTest::newRow("screen above: flush with its bottom") << QRect(10, -790, 200, 150) << QPoint(600, -5) << above << QPoint(600, -150);
    }

    // The overload that takes only a size must agree with the rectangle form for screens whose
    // corner is at the origin. For that reason it is checked only on those rows.
    void nearMousePosition()
    {
        QFETCH(QRect, window);
        QFETCH(QPoint, mouse);
        QFETCH(QRect, screen);
        QFETCH(QPoint, expected);
        QCOMPARE(::nearMousePosition(window, mouse, screen), expected);
        if (screen.topLeft() == QPoint(0, 0))
            QCOMPARE(::nearMousePosition(window, mouse, screen.size()), expected);
    }

    // Left and top edges snap to the screen corner's x or y when the target is less than 20 pixels
    // past the corner, or on the wrong side of it. For example, 1935 on a screen whose corner is
    // at 1920 is 15 away, so it becomes 1920, while 1940 stays. Right and bottom edges never snap.
    void snapToEdges_data()
    {
        QTest::addColumn<QPoint>("target");
        QTest::addColumn<QPoint>("screenCorner");
        QTest::addColumn<QPoint>("expected");
        const QPoint first(0, 0);
        const QPoint right(1920, 0);
        const QPoint below(0, 1080);
        QTest::newRow("left 19 becomes 0") << QPoint(19, 300) << first << QPoint(0, 300);
        QTest::newRow("left 20 stays") << QPoint(20, 300) << first << QPoint(20, 300);
        QTest::newRow("left -5 becomes 0") << QPoint(-5, 300) << first << QPoint(0, 300);
        QTest::newRow("top 15 becomes 0") << QPoint(400, 15) << first << QPoint(400, 0);
        QTest::newRow("no snap right or bottom") << QPoint(5000, 5000) << first << QPoint(5000, 5000);
        QTest::newRow("second screen's left edge") << QPoint(1935, 300) << right << QPoint(1920, 300);
        QTest::newRow("second screen: 20 from its edge stays") << QPoint(1940, 300) << right << QPoint(1940, 300);
        QTest::newRow("second screen's top edge") << QPoint(2500, 12) << right << QPoint(2500, 0);
        QTest::newRow("lower screen's top edge") << QPoint(300, 1090) << below << QPoint(300, 1080);
        QTest::newRow("lower screen: no snap to the desktop's top") << QPoint(300, 1200) << below << QPoint(300, 1200);
    }

    void snapToEdges()
    {
        QFETCH(QPoint, target);
        QFETCH(QPoint, screenCorner);
        QFETCH(QPoint, expected);
        QCOMPARE(::snapToEdges(target, screenCorner), expected);
    }

    // A 150x180 frame at x 2500, kept on a 1920-wide screen, moves to 1920-150 = 1770. On the
    // 800-high right screen, y 900 becomes 800-180 = 620. A frame larger than the area gets its
    // top left placed at the area's top left.
    void keptInside_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QPoint>("expected");
        const QRect first(0, 0, 1920, 1080);
        const QRect right(1920, 0, 1280, 800);
        QTest::newRow("inside: stays") << QRect(100, 100, 150, 180) << first << QPoint(100, 100);
        QTest::newRow("left on a screen that went: to its right edge") << QRect(2500, 600, 150, 180) << first << QPoint(1770, 600);
        QTest::newRow("below the smaller screen: up to its bottom") << QRect(2000, 900, 150, 180) << right << QPoint(2000, 620);
        QTest::newRow("larger than the screen: top left inside") << QRect(1800, -50, 1500, 900) << right << QPoint(1920, 0);
    }

    void keptInside()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, area);
        QFETCH(QPoint, expected);
        QCOMPARE(::keptInside(frame, area), expected);
    }

    // Replaces the names with three awkward ones: an ampersand, markup, and a 200-character name.
    // The menu caption must keep each unchanged. The action text doubles the '&' and cuts the long
    // name to 39 characters plus U+2026. The inner scope destroys the window set before the
    // message boxes are checked and the data folder is reset.
    void launcherBuildsItsMenusFromTheDatabase()
    {
        QTemporaryDir dir;
        DataFolder::setBaseDirForTests(dir.path());
        QDir(dir.path()).mkpath(QStringLiteral("data"));
        ClassDb::createNew(DataFolder::database());
        RecordingWindowSystem platform;
        ClassDb db;
        RecordingVoice voice;
        RecordingPlayer sound;
        Services services{platform, db, voice, sound};
        MessageBoxCatcher boxes;
        {
            const std::unique_ptr<WindowSet> windows = startUp(services);
            // Points the window accessors used below, such as launcher() and searchlight(), at
            // this set.
            testWindows = windows.get();
            QSqlQuery query(db.database());
            // Clears the table first, so the submenu lists only the three names inserted below.
            QVERIFY(query.exec(QStringLiteral("delete from name")));
            for (const QString &name : {QStringLiteral("A&B"), QStringLiteral("<b>粗</b>"), QString(200, QChar(u'长'))}) {
                query.prepare(QStringLiteral("insert into name (姓名) values (?)"));
                query.addBindValue(name);
                QVERIFY(query.exec());
            }
            QCOMPARE(launcher()->size(), QSize(80, 104)); // collapsed until the program is active
            launcher()->show();
            QTest::qWait(1); // the submenus are rebuilt just after the show
            const QSize screen = screenSize(platform);
            // At the bottom right; an expanded look stays inside the screen.
            QCOMPARE(launcher()->pos(), QPoint(qMin(screen.width() - 150, screen.width() - launcher()->width()), screen.height() - 180));
            QCOMPARE(pointerState().mode(), PointerState::Mode::Off);
            QCOMPARE(searchlight()->holeIsRound(), true);
            QCOMPARE(itemNames(launcher()->submenu(MainMenuItem::ChosenName)),
                     (QStringList{"nameItem1=A&B", "nameItem2=<b>粗</b>", "nameItem3=" + QString(200, QChar(u'长'))}));
            QCOMPARE(launcher()->submenu(MainMenuItem::ChosenName)->actions().first()->text(), QStringLiteral("A&&B"));
            QCOMPARE(launcher()->submenu(MainMenuItem::ChosenName)->actions().last()->text(), QString(39, QChar(u'长')) + QChar(0x2026));
            QCOMPARE(itemNames(launcher()->submenu(MainMenuItem::Countdown)),
                     (QStringList{"presetItem1=0分30秒", "presetItem2=1分0秒", "presetItem3=3分0秒", "presetItem4=5分0秒", "countdownSeparator", "customCountdownItem=自定义"}));
            QCOMPARE(launcher()->submenu(MainMenuItem::Phrases)->actions().size(), 10);
            QVERIFY(launcher()->menuItem(MainMenuItem::RandomRollCall)->isEnabled());
            // The pointer window is recorded with the launcher as its owner.
            QCOMPARE(platform.owners.value(reinterpret_cast<QWidget *>(pointerWindow())), QPointer<QWidget>(launcher()));

            // Emptied list: both roll calls disabled at the next show.
            QVERIFY(query.exec(QStringLiteral("delete from name")));
            // Hiding and showing again makes the launcher rebuild its submenus from the now empty
            // table.
            launcher()->hide();
            launcher()->show();
            QTest::qWait(1); // the submenus are rebuilt just after the show
            QVERIFY(launcher()->submenu(MainMenuItem::ChosenName)->actions().isEmpty());
            QVERIFY(!launcher()->menuItem(MainMenuItem::RandomRollCall)->isEnabled());
            QVERIFY(!launcher()->menuItem(MainMenuItem::ChosenName)->isEnabled());
            // The voice is chosen once, at start; showing the launcher again does not choose it
            // again.
            QCOMPARE(voice.choices, 1);
        }
        QVERIFY(boxes.texts.isEmpty());
        DataFolder::setBaseDirForTests(QString());
    }

    // Only a voice list that was read to its end and lacks Chinese leads to
    // the box and the installer; a service that could not be asked does not.
    void voiceCheckAtStart_data()
    {
        QTest::addColumn<ChineseVoice>("answer");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("found: quiet") << ChineseVoice::Found << QStringList{};
        QTest::newRow("missing: box, then installer")
            << ChineseVoice::Missing << QStringList{QStringLiteral("语音环境没有安装，将进行自动安装")};
        QTest::newRow("unknown: quiet") << ChineseVoice::Unknown << QStringList{};
    }

    // Writes an empty file where DataFolder::voiceInstaller() points, so the installer exists to
    // be started. The platform records a started program exactly when the expected box was shown.
    // The 50 ms wait lets the check that follows startUp finish before the window set is
    // destroyed.
    void voiceCheckAtStart()
    {
        QFETCH(ChineseVoice, answer);
        QFETCH(QStringList, boxes);
        QTemporaryDir dir;
        DataFolder::setBaseDirForTests(dir.path());
        QDir(dir.path()).mkpath(QStringLiteral("data"));
        ClassDb::createNew(DataFolder::database());
        QFile installer(DataFolder::voiceInstaller());
        QVERIFY(installer.open(QIODevice::WriteOnly));
        installer.close();
        RecordingWindowSystem platform;
        ClassDb db;
        RecordingVoice voice;
        voice.answer = answer;
        RecordingPlayer sound;
        Services services{platform, db, voice, sound};
        MessageBoxCatcher catcher;
        {
            const std::unique_ptr<WindowSet> windows = startUp(services);
            testWindows = windows.get();
            QTest::qWait(50);
        }
        QCOMPARE(catcher.texts, boxes);
        QCOMPARE(platform.started.isEmpty(), boxes.isEmpty());
        QCOMPARE(voice.choices, 1);
        DataFolder::setBaseDirForTests(QString());
    }

    // The real program's start: the launcher alone until it has been painted
    // (or pressed), then every window, wired as in a set built at once.
    void toolsFollowTheLauncher_data()
    {
        QTest::addColumn<bool>("pressFirst");
        QTest::newRow("after the first paint") << false;
        QTest::newRow("a press before the paint") << true;
    }

    // With WindowSet::Building::AfterLauncherShown, only the launcher exists at first, and it
    // already shares the set's PointerState. In the press case, the click on the drawing hot spot
    // completes the set at once, so the toolbar it asks for is already there. In the show case,
    // the tools are wired as the rest of the set appears.
    void toolsFollowTheLauncher()
    {
        QFETCH(bool, pressFirst);
        RecordingWindowSystem platform;
        MessageBoxCatcher boxes;
        {
            WindowSetFixture set(platform, WindowSet::Building::AfterLauncherShown);
            WindowSet &windows = *set.windows;
            const Services &services = *set.services;
            QVERIFY(launcher());
            QVERIFY(!drawingOverlay() && !drawingToolbar() && !phraseSettings() && !windows.pointerCommands());
            QCOMPARE(services.pointer, &pointerState());
            QTest::qWait(20);
            QVERIFY(!windows.isComplete()); // nothing comes while the launcher is hidden

            if (pressFirst) {
                // The press that asks for the toolbar finds it there.
                QTest::mouseClick(launcher()->hotSpot(LauncherWindow::Spot::Drawing), Qt::LeftButton);
                QVERIFY(windows.isComplete());
                QVERIFY(drawingToolbar()->isVisible());
                QVERIFY(!launcher()->isVisible());
            } else {
                launcher()->show();
                QTRY_VERIFY(windows.isComplete());
                QCOMPARE(platform.owners.value(reinterpret_cast<QWidget *>(pointerWindow())), QPointer<QWidget>(launcher()));
                QTest::qWait(1); // the submenus are rebuilt just after the show
                QVERIFY(launcher()->menuItem(MainMenuItem::RandomRollCall)->isEnabled());
                // Each request reaches its tool, and each tool's end the launcher.
                launcher()->menuItem(MainMenuItem::Drawing)->trigger();
                QVERIFY(drawingToolbar()->isVisible());
                QVERIFY(!launcher()->isVisible());
                drawingToolbar()->closeDrawing();
                QTRY_VERIFY(launcher()->isVisible());
                launcher()->submenu(MainMenuItem::Phrases)->actions().last()->trigger();
                QVERIFY(phraseSettings()->isVisible());
                QVERIFY(part<QTableView>(phraseSettings(), "grid")->model()->rowCount() > 0);
                phraseSettings()->close();
                QTRY_VERIFY(launcher()->isVisible());
            }
            // After either path, every tool window of the set exists.
            for (QWidget *window : std::initializer_list<QWidget *>{
                     drawingOverlay(), pointerWindow(), exitSlide(), phraseSettings(), countdownPresets(), countdown(),
                     nameListEditor(), emoticonChooser(), emoticonWindow(), drawingToolbar(), pointerSettingsDialog(),
                     magnifier(), helpWindow(), searchlight()})
                QVERIFY(window);
            QVERIFY(rollCall() && windows.pointerCommands());
            windows.complete(); // a second time changes nothing
            // The toolbar is still up only in the press case; the show case closed it earlier
            // through closeDrawing.
            QCOMPARE(drawingToolbar()->isVisible(), pressFirst);
            drawingToolbar()->hide();
        }
        QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join(' ')));
    }

    // Each command of the main menu, reached by its typed entry, asks for
    // what its caption says.
    void mainMenuCommands_data()
    {
        // The item goes into the column as an int. SIGNAL() gives the signal's signature string in
        // the form QSignalSpy takes.
        QTest::addColumn<int>("item");
        QTest::addColumn<QByteArray>("request");
        auto row = [](const char *name, MainMenuItem item, const char *request) {
            QTest::newRow(name) << int(item) << QByteArray(request);
        };
        row("外部媒体", MainMenuItem::Media, SIGNAL(mediaFileRequested()));
        row("绘  图", MainMenuItem::Drawing, SIGNAL(drawingRequested()));
        row("随机点名", MainMenuItem::RandomRollCall, SIGNAL(randomRollCallRequested()));
        row("编辑名单", MainMenuItem::EditNames, SIGNAL(nameListRequested()));
        row("表 情", MainMenuItem::Emoticons, SIGNAL(emoticonsRequested()));
        row("探照灯", MainMenuItem::Searchlight, SIGNAL(searchlightRequested()));
        row("退  出", MainMenuItem::Exit, SIGNAL(exitRequested()));
    }

    // A lone LauncherWindow, without startUp, is enough. Each of these items has no submenu, and
    // triggering it emits its request exactly once.
    void mainMenuCommands()
    {
        QFETCH(int, item);
        QFETCH(QByteArray, request);
        RecordingWindowSystem platform;
        ClassDb db;
        RecordingVoice voice;
        RecordingPlayer sound;
        Services services{platform, db, voice, sound};
        LauncherWindow launcher(services);
        QCOMPARE(launcher.submenu(MainMenuItem(item)), nullptr);
        QSignalSpy requested(&launcher, request.constData());
        launcher.menuItem(MainMenuItem(item))->trigger();
        QCOMPARE(requested.size(), 1);
    }

    // With no data folder, the database fails, giving two boxes that name mingdan.db, and the
    // voice check is skipped. Entries shown as "=caption" are the unnamed submenu entries. The
    // loop below walks mainMenuRows and checks that the non-separator rows, in order, are exactly
    // the menu's actions once separators are dropped. It also checks that only rows of the Submenu
    // kind have a submenu.
    void mainMenuCaptions()
    {
        QTemporaryDir dir;
        DataFolder::setBaseDirForTests(dir.path()); // no data folder at all
        RecordingWindowSystem platform;
        ClassDb db;
        RecordingVoice voice;
        RecordingPlayer sound;
        Services services{platform, db, voice, sound};
        MessageBoxCatcher boxes;
        const std::unique_ptr<WindowSet> windows = startUp(services);
        testWindows = windows.get();
        launcher()->show();
        QTest::qWait(1); // the submenus are rebuilt just after the show
        QTRY_COMPARE(boxes.texts.size(), 2); // the database at the start, the first query at show
        QVERIFY(boxes.texts.join(QLatin1Char(' ')).contains(QStringLiteral("mingdan.db")));
        QCOMPARE(voice.choices, 0); // the voice check is skipped after the database error
        QCOMPARE(itemNames(launcher()->mainMenu()),
                 (QStringList{"=电子教鞭", "separator1", "mediaItem=外部媒体", "drawingItem=绘  图", "separator2", "randomRollCallItem=随机点名",
                              "fairRollCallItem=不重复点名", "newRoundItem=重新开始点名",
                              "=特定点名", "editNamesItem=编辑名单", "=班级", "separator3", "emoticonsItem=表 情", "=鼓励语音", "=倒计时",
                              "searchlightItem=探照灯", "separator4", "=帮助", "separator5", "exitItem=退  出"}));
        QCOMPARE(itemNames(launcher()->submenu(MainMenuItem::Pointer)),
                 (QStringList{"bambooItem=竹子", "pencilItem=铅笔", "bigArrowItem=大箭头", "rulerItem=执尺", "fingerItem=手指", "pointerSeparator", "pointerSettingsItem=设置"}));
        QCOMPARE(itemNames(launcher()->submenu(MainMenuItem::Help)), (QStringList{"helpItem=使用帮助", "demonstrationItem=使用演示"}));
        // Every entry of the table is the action in its place.
        QList<QAction *> inOrder;
        for (const MainMenuRow &row : mainMenuRows()) {
            if (row.kind == MainMenuRow::Kind::Separator)
                continue;
            inOrder << launcher()->menuItem(row.item);
            QCOMPARE(caption(inOrder.last()), QString::fromUtf8(row.caption));
            QCOMPARE(launcher()->submenu(row.item) != nullptr, row.kind == MainMenuRow::Kind::Submenu);
        }
        QList<QAction *> shown = launcher()->mainMenu()->actions();
        shown.removeIf([](QAction *action) { return action->isSeparator(); });
        QCOMPARE(inOrder, shown);
        QCOMPARE(launcher()->hotSpot(LauncherWindow::Spot::Drawing)->geometry(), QRect(92, 116, 61, 38));
        QCOMPARE(launcher()->hotSpot(LauncherWindow::Spot::Pointer)->toolTip(), QStringLiteral("默认教鞭"));
        DataFolder::setBaseDirForTests(QString());
    }

    // Showing the 80x104 picture and then the 162x154 one resizes the window but leaves its top
    // left at (300,200). The large picture's only non-transparent pixel is (0,0), with alpha 1, so
    // the mask is that single pixel.
    void looksKeepTheTopLeftCorner()
    {
        RecordingWindowSystem platform;
        AlphaWindow window(platform);
        window.move(300, 200);
        QImage small(80, 104, QImage::Format_ARGB32_Premultiplied);
        small.fill(Qt::transparent);
        small.setPixel(40, 50, qRgba(255, 0, 0, 255));
        QImage large(162, 154, QImage::Format_ARGB32_Premultiplied);
        large.fill(Qt::transparent);
        large.setPixel(0, 0, qRgba(0, 0, 0, 1));
        showAlphaPicture(&window, small);
        showAlphaPicture(&window, large);
        QCOMPARE(window.size(), QSize(162, 154));
        QCOMPARE(window.pos(), QPoint(300, 200));
        // The hit area is every pixel with any alpha at all.
        QCOMPARE(window.mask(), QRegion(0, 0, 1, 1));
    }
};

// QTEST_MAIN supplies main, which creates the application and runs the private slots in turn. The
// moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestLauncher)
#include "test_launcher.moc"
