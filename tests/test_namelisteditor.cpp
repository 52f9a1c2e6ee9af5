/*
 * Drives the name list editor through one WindowSetFixture built on a RecordingWindowSystem and
 * shared by every test. Each test starts with all top-level windows hidden, stores a fresh list
 * with setStored, and opens the editor from the launcher. It then acts through the editor's slots
 * and typed key events, and checks both sides: stored() reads the name table and shown() reads the
 * grid. The workbook chooser is replaced by a lambda returning m_chosenFile, so an import test
 * sets that field first. MessageBoxCatcher gathers the texts of boxes shown, and its answer field
 * is set to Yes where a question must be accepted.
 */
#include "testsupport.h"
#include "windowaccess.h"

#include "common/datafolder.h"
#include "app/launcherwindow.h"
#include "common/menucaption.h"
#include "common/services.h"
#include "common/sound.h"
#include "common/speech.h"
#include "app/windowset.h"
#include "rollcall/namelisteditor.h"
#include "rollcall/namelist.h"
#include "app/classmenu.h"
#include "store/classes.h"
#include "store/names.h"
#include "store/round.h"
#include "windowsetfixture.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

// The name list editor with the whole window set on the offscreen platform:
// typing, the buttons, the import with its sheet choice and its failures.
class TestNameFrm : public QObject
{
    Q_OBJECT

private:
    // The platform the fixture is built on; its owners map shows which widget the pointer window
    // was handed to.
    RecordingWindowSystem m_platform;
    // Built once in initTestCase, so the database, classes and previous list carry over between
    // tests; a test needing a clean state resets it itself, as with setStored or the delete from
    // previous_names.
    std::unique_ptr<WindowSetFixture> m_set;
    // What the replaced workbook chooser returns. init clears it, so a test that never sets it
    // gets an empty path, which cancelledFileDialogChangesNothing relies on.
    QString m_chosenFile;

    // Joins the compile-time source directory with the fixture folder, e.g. "one-sheet.xlsx" gives
    // ".../tests/fixtures/workbooks/one-sheet.xlsx"; import() also uses it to fill the {path}
    // placeholder of expected messages.
    static QString fixture(const QString &name)
    {
        return QStringLiteral(KETANG_SOURCE_DIR "/tests/fixtures/workbooks/") + name;
    }

    // Reads the table directly through the fixture's connection, bypassing the editor, ordered by
    // id so the result can be compared with the grid's row order.
    QStringList stored()
    {
        QSqlQuery query(m_set->db->database());
        query.exec(QStringLiteral("select 姓名 from name order by id"));
        QStringList names;
        while (query.next())
            names << query.value(0).toString();
        return names;
    }

    // A failed QVERIFY here returns only from this helper, but the test is still marked failed.
    void setStored(const QStringList &names)
    {
        QSqlQuery query(m_set->db->database());
        QVERIFY(query.exec(QStringLiteral("delete from name")));
        for (const QString &name : names) {
            // Each name goes in as a bound value, one row at a time in the given order, which
            // stored() reads back by id.
            query.prepare(QStringLiteral("insert into name (姓名) values (?)"));
            query.addBindValue(name);
            QVERIFY(query.exec());
        }
    }

    // What the grid shows, row by row.
    QStringList shown()
    {
        // Column 0 of each grid row as displayed, so it can be compared with stored() item by
        // item.
        QStringList names;
        for (int row = 0; row < part<QTableView>(nameListEditor(), "grid")->model()->rowCount(); ++row)
            names << part<QTableView>(nameListEditor(), "grid")->model()->index(row, 0).data().toString();
        return names;
    }

    // The list is stored before opening so the editor loads it; the editor is hidden first so
    // editNameList opens it anew, and the launcher is shown because the editor opens over it and
    // hands it back on close.
    void openEditor(const QStringList &names)
    {
        setStored(names);
        nameListEditor()->hide();
        launcher()->show();
        launcher()->editNameList();
        QVERIFY(nameListEditor()->isVisible());
    }

    // selectAll first, so the typed text replaces whatever the cell held instead of being
    // appended.
    void type(const QString &text)
    {
        QLineEdit *editor = nameListEditor()->cellEditor();
        QVERIFY(editor);
        editor->selectAll();
        // As typed through an input method: key events carrying the text.
        for (QChar ch : text) {
            // Key_unknown with a text payload delivers the character itself, so Chinese characters
            // and blanks reach the line edit without any key code.
            QTest::sendKeyEvent(QTest::Press, editor, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, editor, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }

    // Return on the cell editor is the commit path that typingAndEnter, editingAName and
    // refusedCommits exercise.
    void enter()
    {
        QVERIFY(nameListEditor()->cellEditor());
        QTest::keyClick(nameListEditor()->cellEditor(), Qt::Key_Return);
    }

private slots:
    // The lambda reads m_chosenFile when it is called, not when it is installed, so each test can
    // pick its file later.
    void initTestCase()
    {
        m_set = std::make_unique<WindowSetFixture>(m_platform);
        nameListEditor()->chooseWorkbook = [this](QWidget *) { return m_chosenFile; };
    }

    // Drops the window set while the platform it was built on still exists.
    void cleanupTestCase()
    {
        m_set.reset();
    }

    // Hiding every top-level window leaves no editor, box or launcher from the previous test
    // visible.
    void init()
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            window->hide();
        m_chosenFile.clear();
    }

    // The button's exact rectangle pins the page layout down to the pixel: x 182, y 167, 75 wide,
    // 33 high.
    void opensOverTheHiddenLauncherAndGivesItBack()
    {
        openEditor({QStringLiteral("张三"), QStringLiteral("李四")});
        QVERIFY(!launcher()->isVisible());
        QCOMPARE(nameListEditor()->windowTitle(), QStringLiteral("名单编辑"));
        QCOMPARE(part<QStackedWidget>(nameListEditor(), "pages")->currentWidget(), part<QWidget>(nameListEditor(), "listPage"));
        QCOMPARE(shown(), (QStringList{"张三", "李四"}));
        // The pointer window is cast to QWidget * only to match the key type of the owners map;
        // the test expects the editor to own it while open.
        QCOMPARE(m_platform.owners.value(reinterpret_cast<QWidget *>(pointerWindow())), QPointer<QWidget>(nameListEditor()));
        QCOMPARE(part<QPushButton>(nameListEditor(), "addButton")->text(), QStringLiteral("增加"));
        QCOMPARE(part<QPushButton>(nameListEditor(), "deleteAllButton")->geometry(), QRect(182, 167, 75, 33));

        nameListEditor()->close();
        QVERIFY(launcher()->isVisible());
    }

    // Typing a new name and Enter on the last row store it and leave the
    // cursor there; Enter on an untouched new row drops it.
    void typingAndEnter()
    {
        // addName puts the list in Insert state; after typing and Enter the new name is stored,
        // the cursor stays on the last row (1) and the state returns to Browse.
        openEditor({QStringLiteral("张三")});
        nameListEditor()->addName();
        QCOMPARE(part<NameList>(nameListEditor(), "nameList")->state(), NameList::State::Insert);
        type(QStringLiteral("李四"));
        enter();
        QCOMPARE(stored(), (QStringList{"张三", "李四"}));
        QCOMPARE(part<NameList>(nameListEditor(), "nameList")->current(), 1);
        QCOMPARE(part<NameList>(nameListEditor(), "nameList")->state(), NameList::State::Browse);

        // Enter on the first row moves to the second without writing anything.
        part<NameList>(nameListEditor(), "nameList")->moveTo(0);
        // Nothing was typed on row 0, so Enter only moves the cursor to row 1 and the table is
        // unchanged.
        enter();
        QCOMPARE(part<NameList>(nameListEditor(), "nameList")->current(), 1);

        // Enter on a fresh row with nothing typed drops the row without a box, unlike typed blanks
        // in refusedCommits.
        nameListEditor()->addName();
        enter();
        QCOMPARE(shown(), (QStringList{"张三", "李四"}));
        QCOMPARE(stored(), (QStringList{"张三", "李四"}));
    }

    void editingAName()
    {
        openEditor({QStringLiteral("张三"), QStringLiteral("李四")});
        // The cursor starts on row 0 after opening, so this replaces 张三; Enter stores it and moves
        // to row 1.
        type(QStringLiteral("张小三"));
        enter();
        QCOMPARE(stored(), (QStringList{"张小三", "李四"}));
        QCOMPARE(part<NameList>(nameListEditor(), "nameList")->current(), 1);

        // Escape takes the typing back; moving on then writes nothing.
        type(QStringLiteral("王"));
        // Escape puts back the stored text of row 1, so moving to row 0 afterwards has nothing to
        // write.
        QTest::keyClick(nameListEditor()->cellEditor(), Qt::Key_Escape);
        QCOMPARE(nameListEditor()->cellEditor()->text(), QStringLiteral("李四"));
        part<NameList>(nameListEditor(), "nameList")->moveTo(0);
        QCOMPARE(stored(), (QStringList{"张小三", "李四"}));
    }

    // A refused commit says so and keeps the row in edit with its text.
    void refusedCommits_data()
    {
        // how picks the action that tries to commit; typed is the text entered first, empty
        // meaning nothing is typed. Every row ends in the same refusal.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("typed");
        QTest::newRow("Enter on blanks") << "enter" << "   ";
        QTest::newRow("保存 on a new empty row") << "save" << "";
        QTest::newRow("增加 after blanks") << "add" << " ";
    }

    void refusedCommits()
    {
        QFETCH(QString, how);
        QFETCH(QString, typed);
        openEditor({QStringLiteral("张三")});
        nameListEditor()->addName();
        // With nothing typed the new row stays untouched; saveName still refuses it, while Enter
        // on an untouched row (typingAndEnter) drops it quietly.
        if (!typed.isEmpty())
            type(typed);
        // Created after typing so only boxes raised by the commit attempt are recorded.
        MessageBoxCatcher boxes;
        if (how == QLatin1String("enter"))
            enter();
        else if (how == QLatin1String("save"))
            nameListEditor()->saveName();
        else
            nameListEditor()->addName();
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("姓名不能为空")});
        QCOMPARE(part<NameList>(nameListEditor(), "nameList")->state(), NameList::State::Insert);
        QCOMPARE(nameListEditor()->cellEditor()->text(), typed);
        QCOMPARE(stored(), QStringList{QStringLiteral("张三")});
    }

    void deleteAndDeleteAll()
    {
        openEditor({QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五")});
        // Row 1 is 李四; deleting a single name asks nothing, which the empty texts check below
        // confirms.
        part<NameList>(nameListEditor(), "nameList")->moveTo(1);
        MessageBoxCatcher boxes;
        nameListEditor()->deleteName();
        QCOMPARE(stored(), (QStringList{"张三", "王五"}));
        // A row still being added is just dropped.
        nameListEditor()->addName();
        nameListEditor()->deleteName();
        QCOMPARE(shown(), (QStringList{"张三", "王五"}));

        // Asked first, and No is the answer unless Yes is pressed.
        QVERIFY(boxes.texts.isEmpty());
        // The answer is left at its default here, and the list is unchanged, so that default is
        // not Yes; the question counts the 2 stored names.
        nameListEditor()->deleteAllNames();
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("确定要删除全部 2 个名字吗？")});
        QCOMPARE(stored(), (QStringList{"张三", "王五"}));
        boxes.answer = QMessageBox::Yes;
        nameListEditor()->deleteAllNames();
        QCOMPARE(boxes.texts.size(), 2);
        QVERIFY(stored().isEmpty());
        QVERIFY(shown().isEmpty());
        nameListEditor()->close();
        // With the list empty, both items that need names must be disabled once the launcher has
        // rebuilt its submenus.
        QTest::qWait(1); // the launcher rebuilds its submenus just after the show
        QVERIFY(!launcher()->menuItem(MainMenuItem::RandomRollCall)->isEnabled());
        QVERIFY(!launcher()->menuItem(MainMenuItem::ChosenName)->isEnabled());
    }

    // What is typed reaches the table only as a bound value and comes back
    // exactly: in the table, in the grid and in the launcher's menu.
    void namesStoredExactly_data()
    {
        // Each name must survive byte for byte. The last row cuts the 7-character phrase repeated
        // 15 times (105 characters) to exactly 100.
        QTest::addColumn<QString>("name");
        QTest::newRow("quotes") << QStringLiteral("O'Brien \"小明\"");
        QTest::newRow("semicolon") << QStringLiteral("张三;李四");
        QTest::newRow("SQL") << QStringLiteral("'); delete from name; --");
        QTest::newRow("ampersand") << QStringLiteral("Tom & Jerry");
        QTest::newRow("HTML") << QStringLiteral("<b>王五</b><script>x</script>");
        QTest::newRow("100 characters") << QStringLiteral("超长的姓名测试").repeated(15).left(100);
    }

    void namesStoredExactly()
    {
        QFETCH(QString, name);
        openEditor({QStringLiteral("张三")});
        // Saved with saveName rather than Enter, so the row is committed without moving the
        // cursor.
        nameListEditor()->addName();
        type(name);
        nameListEditor()->saveName();
        QCOMPARE(stored(), (QStringList{QStringLiteral("张三"), name}));
        QCOMPARE(shown(), (QStringList{QStringLiteral("张三"), name}));
        nameListEditor()->close();
        QTest::qWait(1);
        // One menu item per stored name, so two here; the second item's caption must equal the
        // typed name character for character.
        const QList<QAction *> items = launcher()->submenu(MainMenuItem::ChosenName)->actions();
        QCOMPARE(items.size(), 2);
        QCOMPARE(caption(items.at(1)), name);
    }

    // Each row: the workbook, the sheet to check on the choice page (empty:
    // none), the list afterwards, the messages shown.
    void import_data()
    {
        // Each workbook row is added twice by the loop below, once as .xls and once as .xlsx. kept
        // is the list openEditor stores, expected wherever the import fails; a message may hold
        // {path}, which import() replaces, and is matched as a prefix.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("message");
        const QStringList kept{QStringLiteral("旧一"), QStringLiteral("旧二")};
        for (const QString &ext : {QStringLiteral("xls"), QStringLiteral("xlsx")}) {
            // Captures ext by reference from the loop; base "blanks" with ext "xls" gives the row
            // name and file name "blanks.xls".
            auto row = [&](const char *base, const QString &sheet, const QStringList &list, const QString &message) {
                QTest::addRow("%s.%s", base, qPrintable(ext))
                    << QStringLiteral("%1.%2").arg(QLatin1String(base), ext) << sheet << list << message;
            };
            row("one-sheet", {}, {QStringLiteral("王小明"), QStringLiteral("李华"), QStringLiteral("张思远")}, {});
            row("several", QStringLiteral("二班"), {QStringLiteral("王五"), QStringLiteral("赵六"), QStringLiteral("孙七")}, {});
            row("header-b3", {}, {QStringLiteral("刘一鸣"), QStringLiteral("陈雨涵"), QStringLiteral("杨子轩")}, {});
            // Leading and trailing spaces in the cells come through untrimmed.
            row("blanks", {}, {QStringLiteral(" 张三 "), QStringLiteral("李四"), QStringLiteral("  王五"), QStringLiteral("赵六  ")}, {});
            row("all-empty", {}, kept, "{path}无可用的数据");
            // Too many names and a sheet of 65536 rows both end in the same 300-row limit message.
            row("names-300", {}, kept, "为了保证程序的速度与稳定，导入的数据不得超过300行");
            row("rows-65536", {}, kept, "为了保证程序的速度与稳定，导入的数据不得超过300行");
            // The 姓名 header is searched only in the first 5 rows and 10 columns, so a header in
            // row 6 or column 11 is not found.
            row("header-row6", {}, kept, "工作表“名单”的前5行、前10列中没有“姓名”表头，名单没有改变。");
            row("header-col11", {}, kept, "工作表“名单”的前5行、前10列中没有“姓名”表头，名单没有改变。");
            row("damaged", {}, kept, "无法读取文件“{path}”：文件已损坏或不是 Excel 工作簿");
            row("special", {},
                {QStringLiteral("O'Brien"), QStringLiteral("\"引号\""), QStringLiteral("张三;李四"),
                 QStringLiteral("'); delete from name; --"), QStringLiteral("Tom & Jerry"), QStringLiteral("<b>王五</b>"),
                 QStringLiteral("超长的姓名测试").repeated(15).left(100)},
                {});
        }
        // Both encodings must give the same three names, including a comma inside a name and
        // surrounding spaces.
        const QStringList csvNames{QStringLiteral("张三"), QStringLiteral("李,四"), QStringLiteral(" 王五 ")};
        QTest::newRow("names-utf8.csv") << "names-utf8.csv" << QString() << csvNames << QString();
        QTest::newRow("names-gbk.csv") << "names-gbk.csv" << QString() << csvNames << QString();
        QTest::newRow("rich-text.xls") << "rich-text.xls" << QString()
                                       << QStringList{QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五")} << QString();
        // rich-text.xls with its formatted cell turned into a formula record.
        QTest::newRow("unreadable-cell.xls") << "unreadable-cell.xls" << QString() << kept
                                             << "无法读取文件“{path}”中工作表“名单”的单元格 A3";
        // Matched by prefix, so this accepts any detail the editor appends after the file name.
        QTest::newRow("missing-sheet.xlsx") << "missing-sheet.xlsx" << QString() << kept << "无法读取文件“{path}”";
    }

    void import()
    {
        QFETCH(QString, file);
        QFETCH(QString, sheet);
        QFETCH(QStringList, list);
        QFETCH(QString, message);
        // The same path m_chosenFile gets, so the expected text names the file exactly as the
        // editor received it.
        message.replace(QStringLiteral("{path}"), fixture(file));
        openEditor({QStringLiteral("旧一"), QStringLiteral("旧二")});
        m_chosenFile = fixture(file);
        MessageBoxCatcher boxes;
        nameListEditor()->chooseWorkbookToImport();
        // A named sheet means the import stops on the choice page: the label shows the path and
        // the import button stays disabled until exactly one matching sheet is checked.
        if (!sheet.isEmpty()) {
            QCOMPARE(part<QStackedWidget>(nameListEditor(), "pages")->currentWidget(), part<QWidget>(nameListEditor(), "sheetPage"));
            QCOMPARE(part<QLabel>(nameListEditor(), "workbookLabel")->text(), fixture(file));
            QVERIFY(!part<QPushButton>(nameListEditor(), "importSheetButton")->isEnabled());
            const auto items = part<QListWidget>(nameListEditor(), "sheetList")->findItems(sheet, Qt::MatchExactly);
            QCOMPARE(items.size(), 1);
            items.first()->setCheckState(Qt::Checked);
            QVERIFY(part<QPushButton>(nameListEditor(), "importSheetButton")->isEnabled());
            nameListEditor()->importCheckedSheet();
        }
        // Whether or not a sheet was chosen, the import must end on the list page with table and
        // grid agreeing, and show either no box or one starting with the expected message.
        QCOMPARE(part<QStackedWidget>(nameListEditor(), "pages")->currentWidget(), part<QWidget>(nameListEditor(), "listPage"));
        QCOMPARE(stored(), list);
        QCOMPARE(shown(), list);
        if (message.isEmpty()) {
            QCOMPARE(boxes.texts, QStringList());
        } else {
            QCOMPARE(boxes.texts.size(), 1);
            QVERIFY2(boxes.texts.first().startsWith(message), qPrintable(boxes.texts.first()));
        }
    }

    // several.xls has three sheets and only the two with data are listed; checking a second sheet
    // unchecks the first, so at most one is checked.
    void sheetChoice()
    {
        openEditor({QStringLiteral("旧一")});
        m_chosenFile = fixture(QStringLiteral("several.xls"));
        nameListEditor()->chooseWorkbookToImport();
        QListWidget *list = part<QListWidget>(nameListEditor(), "sheetList");
        QCOMPARE(list->count(), 2); // the empty third sheet is not offered
        QCOMPARE(list->item(0)->text(), QStringLiteral("一班"));
        list->item(0)->setCheckState(Qt::Checked);
        list->item(1)->setCheckState(Qt::Checked);
        QCOMPARE(list->item(0)->checkState(), Qt::Unchecked);
        QCOMPARE(list->item(1)->checkState(), Qt::Checked);

        // With the only check mark taken off nothing is imported.
        MessageBoxCatcher boxes;
        // With nothing checked the button stays enabled, but importing shows one box and leaves
        // the list as it was; cancelImport then returns to the list page.
        list->item(1)->setCheckState(Qt::Unchecked);
        QVERIFY(part<QPushButton>(nameListEditor(), "importSheetButton")->isEnabled());
        nameListEditor()->importCheckedSheet();
        QCOMPARE(boxes.texts.size(), 1);
        QCOMPARE(stored(), QStringList{QStringLiteral("旧一")});

        nameListEditor()->cancelImport();
        QCOMPARE(part<QStackedWidget>(nameListEditor(), "pages")->currentWidget(), part<QWidget>(nameListEditor(), "listPage"));
        QCOMPARE(stored(), QStringList{QStringLiteral("旧一")});
    }

    // The list is replaced in one transaction: a name the table refuses
    // half way leaves the whole old list.
    void refusedImportKeepsTheList()
    {
        // The trigger refuses 李华, the second name of one-sheet.xlsx, so the import fails after a
        // row before it could have been written; the unchanged old list shows the whole
        // replacement was undone.
        openEditor({QStringLiteral("旧一"), QStringLiteral("旧二")});
        QSqlQuery query(m_set->db->database());
        QVERIFY(query.exec(QStringLiteral("create trigger refuse before insert on name when new.姓名 = '李华' "
                                          "begin select raise(abort, 'refused'); end")));
        m_chosenFile = fixture(QStringLiteral("one-sheet.xlsx"));
        MessageBoxCatcher boxes;
        nameListEditor()->chooseWorkbookToImport();
        // Dropped before the checks so a failed comparison cannot leave the trigger in the shared
        // database for later tests.
        QVERIFY(query.exec(QStringLiteral("drop trigger refuse")));
        QCOMPARE(boxes.texts.size(), 1);
        QCOMPARE(stored(), (QStringList{"旧一", "旧二"}));
        QCOMPARE(shown(), (QStringList{"旧一", "旧二"}));
    }

    // The list before an import or a delete-all comes back, once.
    void previousListComesBackOnce()
    {
        // Earlier tests in the shared database may have left a previous list; clearing it makes
        // the restore button start disabled.
        QVERIFY(QSqlQuery(m_set->db->database()).exec(QStringLiteral("delete from previous_names")));
        openEditor({QStringLiteral("旧一"), QStringLiteral("旧二")});
        QVERIFY(!part<QPushButton>(nameListEditor(), "restoreButton")->isEnabled());
        QCOMPARE(part<QPushButton>(nameListEditor(), "restoreButton")->text(), QStringLiteral("恢复上一份名单"));
        m_chosenFile = fixture(QStringLiteral("one-sheet.xlsx"));
        MessageBoxCatcher boxes;
        nameListEditor()->chooseWorkbookToImport();
        QCOMPARE(stored(), (QStringList{"王小明", "李华", "张思远"}));
        QVERIFY(part<QPushButton>(nameListEditor(), "restoreButton")->isEnabled());
        // Restoring brings back the list from before the import and disables the button again, so
        // it works once.
        nameListEditor()->restorePreviousList();
        QCOMPARE(stored(), (QStringList{"旧一", "旧二"}));
        QCOMPARE(shown(), (QStringList{"旧一", "旧二"}));
        QVERIFY(!part<QPushButton>(nameListEditor(), "restoreButton")->isEnabled());

        boxes.answer = QMessageBox::Yes;
        nameListEditor()->deleteAllNames();
        QVERIFY(shown().isEmpty());
        QVERIFY(part<QPushButton>(nameListEditor(), "restoreButton")->isEnabled());
        nameListEditor()->restorePreviousList();
        QCOMPARE(shown(), (QStringList{"旧一", "旧二"}));
        // A second restore finds nothing to bring back; it changes nothing and shows no box, which
        // the final count of one confirms.
        nameListEditor()->restorePreviousList(); // nothing more to bring back
        QCOMPARE(stored(), (QStringList{"旧一", "旧二"}));
        QCOMPARE(boxes.texts.size(), 1); // only the question
    }

    // Switching the class from the launcher's menu switches what the menu,
    // the editor and an import work with; the other class keeps its list.
    void classesFromTheLauncherMenu()
    {
        // The first class gets two names, then the editor is closed so the launcher's class menu
        // can be used.
        openEditor({QStringLiteral("一班甲"), QStringLiteral("一班乙")});
        nameListEditor()->close();
        ClassMenu *classes = launcher()->classMenu();
        // Replaces the name prompt so the new class is called 三年级二班 without a dialog.
        classes->askName = [](QWidget *, const QString &, const QString &) { return QStringLiteral("三年级二班"); };
        QTest::qWait(1);
        MessageBoxCatcher boxes;
        launcher()->menuItem(MainMenuItem::Classes)->menu()->findChild<QAction *>(QStringLiteral("newClassItem"))->trigger();
        QTest::qWait(1); // the launcher rebuilds its menu just after the click
        QMenu *menu = launcher()->submenu(MainMenuItem::Classes);
        // The new class appears as item 1 and becomes the current one; it starts with no names.
        QCOMPARE(caption(menu->actions().at(1)), QStringLiteral("三年级二班"));
        QVERIFY(menu->actions().at(1)->isChecked());
        QVERIFY(!launcher()->menuItem(MainMenuItem::RandomRollCall)->isEnabled()); // the new class is empty

        launcher()->editNameList();
        QVERIFY(shown().isEmpty());
        m_chosenFile = fixture(QStringLiteral("one-sheet.xlsx"));
        // The import fills only the new class; its three names give three items in the ChosenName
        // submenu.
        nameListEditor()->chooseWorkbookToImport();
        QCOMPARE(shown(), (QStringList{"王小明", "李华", "张思远"}));
        nameListEditor()->close();
        QTest::qWait(1);
        QCOMPARE(launcher()->submenu(MainMenuItem::ChosenName)->actions().size(), 3);

        // Back to the first class: instant, and its list is untouched.
        menu->actions().at(0)->trigger();
        QTest::qWait(1);
        // Switching back shows the first class's second name again, and readNames confirms its
        // stored list was not touched.
        QCOMPARE(caption(launcher()->submenu(MainMenuItem::ChosenName)->actions().at(1)), QStringLiteral("一班乙"));
        QVERIFY(menu->actions().at(0)->isChecked());
        QCOMPARE(readNames(*m_set->db), (QStringList{"一班甲", "一班乙"}));

        // Deleting a class asks first; the launcher follows the class left.
        menu->actions().at(1)->trigger();
        QTest::qWait(1);
        boxes.answer = QMessageBox::Yes;
        menu->findChild<QAction *>(QStringLiteral("deleteClassItem"))->trigger();
        QTest::qWait(1);
        // The deletion question names the class and its 3 names; with one class left the delete
        // item is disabled.
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("确定要删除班级“三年级二班”和它的 3 个名字吗？")});
        QCOMPARE(readClasses(*m_set->db).size(), 1);
        QCOMPARE(launcher()->submenu(MainMenuItem::ChosenName)->actions().size(), 2);
        QVERIFY(!menu->findChild<QAction *>(QStringLiteral("deleteClassItem"))->isEnabled());
    }

    // "不重复点名" is kept in the database; "重新开始点名" only makes sense with it on.
    void fairRollCallItemIsKept()
    {
        openEditor({QStringLiteral("甲"), QStringLiteral("乙")});
        nameListEditor()->close();
        QTest::qWait(1);
        QAction *fair = launcher()->menuItem(MainMenuItem::FairRollCall);
        QAction *newRound = launcher()->menuItem(MainMenuItem::NewRound);
        // Starts unchecked with NewRound disabled; triggering stores the setting and enables
        // NewRound.
        QVERIFY(fair->isCheckable() && !fair->isChecked());
        QVERIFY(!newRound->isEnabled());
        fair->trigger();
        QVERIFY(fairRollCallOn(*m_set->db));
        QVERIFY(newRound->isEnabled());
        // Rebuilding the submenus reads the setting back from the database, and the item must
        // still be checked.
        launcher()->rebuildSubmenus();
        QVERIFY(fair->isChecked());
        fair->trigger();
        QVERIFY(!fairRollCallOn(*m_set->db));
        QVERIFY(!newRound->isEnabled());
    }

    // m_chosenFile is empty after init, so the chooser returns nothing; no box appears and the
    // list stays as it was.
    void cancelledFileDialogChangesNothing()
    {
        openEditor({QStringLiteral("旧一")});
        MessageBoxCatcher boxes;
        nameListEditor()->chooseWorkbookToImport();
        QVERIFY(boxes.texts.isEmpty());
        QCOMPARE(stored(), QStringList{QStringLiteral("旧一")});
    }
};

// Runs the slots in declaration order with init before each test and each data row, all against
// the one window set built in initTestCase.
QTEST_MAIN(TestNameFrm)
#include "test_namelisteditor.moc"
