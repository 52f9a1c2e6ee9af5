#include "testsupport.h"

#include "app/datafolder.h"
#include "app/launcherwindow.h"
#include "app/menucaption.h"
#include "app/services.h"
#include "app/sound.h"
#include "app/speech.h"
#include "app/windowset.h"
#include "platform/x11platform.h"
#include "rollcall/namelisteditor.h"
#include "rollcall/namelist.h"
#include "windowsetfixture.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QListWidget>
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
    StandInPlatform m_platform;
    std::unique_ptr<WindowSetFixture> m_set;
    QString m_chosenFile;

    static QString fixture(const QString &name)
    {
        return QStringLiteral(KETANG_SOURCE_DIR "/tests/fixtures/workbooks/") + name;
    }

    QStringList stored()
    {
        QSqlQuery query(m_set->db->database());
        query.exec(QStringLiteral("select 姓名 from name order by id"));
        QStringList names;
        while (query.next())
            names << query.value(0).toString();
        return names;
    }

    void setStored(const QStringList &names)
    {
        QSqlQuery query(m_set->db->database());
        QVERIFY(query.exec(QStringLiteral("delete from name")));
        for (const QString &name : names) {
            query.prepare(QStringLiteral("insert into name (姓名) values (?)"));
            query.addBindValue(name);
            QVERIFY(query.exec());
        }
    }

    // What the grid shows, row by row.
    QStringList shown()
    {
        QStringList names;
        for (int row = 0; row < name_Frm->grid->model()->rowCount(); ++row)
            names << name_Frm->grid->model()->index(row, 0).data().toString();
        return names;
    }

    void openEditor(const QStringList &names)
    {
        setStored(names);
        name_Frm->hide();
        Main_Frm->show();
        Main_Frm->editNameList();
        QVERIFY(name_Frm->isVisible());
    }

    void type(const QString &text)
    {
        QLineEdit *editor = name_Frm->cellEditor();
        QVERIFY(editor);
        editor->selectAll();
        // As typed through an input method: key events carrying the text.
        for (QChar ch : text) {
            QTest::sendKeyEvent(QTest::Press, editor, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, editor, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }

    void enter()
    {
        QVERIFY(name_Frm->cellEditor());
        QTest::keyClick(name_Frm->cellEditor(), Qt::Key_Return);
    }

private slots:
    void initTestCase()
    {
        m_set = std::make_unique<WindowSetFixture>(m_platform);
        name_Frm->chooseWorkbook = [this](QWidget *) { return m_chosenFile; };
    }

    void cleanupTestCase()
    {
        m_set.reset();
    }

    void init()
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            window->hide();
        m_chosenFile.clear();
    }

    void opensOverTheHiddenLauncherAndGivesItBack()
    {
        openEditor({QStringLiteral("张三"), QStringLiteral("李四")});
        QVERIFY(!Main_Frm->isVisible());
        QCOMPARE(name_Frm->windowTitle(), QStringLiteral("名单编辑"));
        QCOMPARE(name_Frm->pages->currentWidget(), name_Frm->listPage);
        QCOMPARE(shown(), (QStringList{"张三", "李四"}));
        QCOMPARE(m_platform.owners.value(reinterpret_cast<QWidget *>(JB_Frm)), QPointer<QWidget>(name_Frm));
        QCOMPARE(name_Frm->addButton->text(), QStringLiteral("增加"));
        QCOMPARE(name_Frm->deleteAllButton->geometry(), QRect(182, 167, 75, 33));

        name_Frm->close();
        QVERIFY(Main_Frm->isVisible());
    }

    // Typing a new name and Enter on the last row store it and leave the
    // cursor there; Enter on an untouched new row drops it.
    void typingAndEnter()
    {
        openEditor({QStringLiteral("张三")});
        name_Frm->addName();
        QCOMPARE(name_Frm->nameList->state(), NameList::State::Insert);
        type(QStringLiteral("李四"));
        enter();
        QCOMPARE(stored(), (QStringList{"张三", "李四"}));
        QCOMPARE(name_Frm->nameList->current(), 1);
        QCOMPARE(name_Frm->nameList->state(), NameList::State::Browse);

        // Enter on the first row moves to the second without writing anything.
        name_Frm->nameList->moveTo(0);
        enter();
        QCOMPARE(name_Frm->nameList->current(), 1);

        name_Frm->addName();
        enter();
        QCOMPARE(shown(), (QStringList{"张三", "李四"}));
        QCOMPARE(stored(), (QStringList{"张三", "李四"}));
    }

    void editingAName()
    {
        openEditor({QStringLiteral("张三"), QStringLiteral("李四")});
        type(QStringLiteral("张小三"));
        enter();
        QCOMPARE(stored(), (QStringList{"张小三", "李四"}));
        QCOMPARE(name_Frm->nameList->current(), 1);

        // Escape takes the typing back; moving on then writes nothing.
        type(QStringLiteral("王"));
        QTest::keyClick(name_Frm->cellEditor(), Qt::Key_Escape);
        QCOMPARE(name_Frm->cellEditor()->text(), QStringLiteral("李四"));
        name_Frm->nameList->moveTo(0);
        QCOMPARE(stored(), (QStringList{"张小三", "李四"}));
    }

    // A refused commit says so and keeps the row in edit with its text.
    void refusedCommits_data()
    {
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
        name_Frm->addName();
        if (!typed.isEmpty())
            type(typed);
        MessageBoxCatcher boxes;
        if (how == QLatin1String("enter"))
            enter();
        else if (how == QLatin1String("save"))
            name_Frm->saveName();
        else
            name_Frm->addName();
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("姓名不能为空")});
        QCOMPARE(name_Frm->nameList->state(), NameList::State::Insert);
        QCOMPARE(name_Frm->cellEditor()->text(), typed);
        QCOMPARE(stored(), QStringList{QStringLiteral("张三")});
    }

    void deleteAndDeleteAll()
    {
        openEditor({QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五")});
        name_Frm->nameList->moveTo(1);
        MessageBoxCatcher boxes;
        name_Frm->deleteName();
        QCOMPARE(stored(), (QStringList{"张三", "王五"}));
        // A row still being added is just dropped.
        name_Frm->addName();
        name_Frm->deleteName();
        QCOMPARE(shown(), (QStringList{"张三", "王五"}));

        name_Frm->deleteAllNames();
        QVERIFY(stored().isEmpty());
        QVERIFY(shown().isEmpty());
        QVERIFY(boxes.texts.isEmpty()); // no question asked
        name_Frm->close();
        QTest::qWait(1); // the launcher rebuilds its submenus just after the show
        QVERIFY(!Main_Frm->menuItem(QStringLiteral("PM_dm1"))->isEnabled());
        QVERIFY(!Main_Frm->menuItem(QStringLiteral("PM_dm2"))->isEnabled());
    }

    // What is typed reaches the table only as a bound value and comes back
    // exactly: in the table, in the grid and in the launcher's menu.
    void namesStoredExactly_data()
    {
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
        name_Frm->addName();
        type(name);
        name_Frm->saveName();
        QCOMPARE(stored(), (QStringList{QStringLiteral("张三"), name}));
        QCOMPARE(shown(), (QStringList{QStringLiteral("张三"), name}));
        name_Frm->close();
        QTest::qWait(1);
        const QList<QAction *> items = Main_Frm->submenu(QStringLiteral("PM_dm2"))->actions();
        QCOMPARE(items.size(), 2);
        QCOMPARE(caption(items.at(1)), name);
    }

    // Each row: the workbook, the sheet to check on the choice page (empty:
    // none), the list afterwards, the messages shown.
    void import_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("message");
        const QStringList kept{QStringLiteral("旧一"), QStringLiteral("旧二")};
        for (const QString ext : {QStringLiteral("xls"), QStringLiteral("xlsx")}) {
            auto row = [&](const char *base, const QString &sheet, const QStringList &list, const QString &message) {
                QTest::addRow("%s.%s", base, qPrintable(ext))
                    << QStringLiteral("%1.%2").arg(QLatin1String(base), ext) << sheet << list << message;
            };
            row("one-sheet", {}, {QStringLiteral("王小明"), QStringLiteral("李华"), QStringLiteral("张思远")}, {});
            row("several", QStringLiteral("二班"), {QStringLiteral("王五"), QStringLiteral("赵六"), QStringLiteral("孙七")}, {});
            row("header-b3", {}, {QStringLiteral("刘一鸣"), QStringLiteral("陈雨涵"), QStringLiteral("杨子轩")}, {});
            row("blanks", {}, {QStringLiteral(" 张三 "), QStringLiteral("李四"), QStringLiteral("  王五"), QStringLiteral("赵六  ")}, {});
            row("all-empty", {}, kept, "{path}无可用的数据");
            row("names-300", {}, kept, "为了保证程序的速度与稳定，导入的数据不得超过300行");
            row("rows-65536", {}, kept, "为了保证程序的速度与稳定，导入的数据不得超过300行");
            row("header-row6", {}, kept, "工作表“名单”的前5行、前10列中没有“姓名”表头，名单没有改变。");
            row("header-col11", {}, kept, "工作表“名单”的前5行、前10列中没有“姓名”表头，名单没有改变。");
            row("damaged", {}, kept, "无法读取文件“{path}”：文件已损坏或不是 Excel 工作簿");
            row("special", {},
                {QStringLiteral("O'Brien"), QStringLiteral("\"引号\""), QStringLiteral("张三;李四"),
                 QStringLiteral("'); delete from name; --"), QStringLiteral("Tom & Jerry"), QStringLiteral("<b>王五</b>"),
                 QStringLiteral("超长的姓名测试").repeated(15).left(100)},
                {});
        }
        const QStringList csvNames{QStringLiteral("张三"), QStringLiteral("李,四"), QStringLiteral(" 王五 ")};
        QTest::newRow("names-utf8.csv") << "names-utf8.csv" << QString() << csvNames << QString();
        QTest::newRow("names-gbk.csv") << "names-gbk.csv" << QString() << csvNames << QString();
        QTest::newRow("rich-text.xls") << "rich-text.xls" << QString()
                                       << QStringList{QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五")} << QString();
        // rich-text.xls with its formatted cell turned into a formula record.
        QTest::newRow("unreadable-cell.xls") << "unreadable-cell.xls" << QString() << kept
                                             << "无法读取文件“{path}”中工作表“名单”的单元格 A3";
        QTest::newRow("missing-sheet.xlsx") << "missing-sheet.xlsx" << QString() << kept << "无法读取文件“{path}”";
    }

    void import()
    {
        QFETCH(QString, file);
        QFETCH(QString, sheet);
        QFETCH(QStringList, list);
        QFETCH(QString, message);
        message.replace(QStringLiteral("{path}"), fixture(file));
        openEditor({QStringLiteral("旧一"), QStringLiteral("旧二")});
        m_chosenFile = fixture(file);
        MessageBoxCatcher boxes;
        name_Frm->chooseWorkbookToImport();
        if (!sheet.isEmpty()) {
            QCOMPARE(name_Frm->pages->currentWidget(), name_Frm->sheetPage);
            QCOMPARE(name_Frm->workbookLabel->text(), fixture(file));
            QVERIFY(!name_Frm->importSheetButton->isEnabled());
            const auto items = name_Frm->sheetList->findItems(sheet, Qt::MatchExactly);
            QCOMPARE(items.size(), 1);
            items.first()->setCheckState(Qt::Checked);
            QVERIFY(name_Frm->importSheetButton->isEnabled());
            name_Frm->importCheckedSheet();
        }
        QCOMPARE(name_Frm->pages->currentWidget(), name_Frm->listPage);
        QCOMPARE(stored(), list);
        QCOMPARE(shown(), list);
        if (message.isEmpty()) {
            QCOMPARE(boxes.texts, QStringList());
        } else {
            QCOMPARE(boxes.texts.size(), 1);
            QVERIFY2(boxes.texts.first().startsWith(message), qPrintable(boxes.texts.first()));
        }
    }

    void sheetChoice()
    {
        openEditor({QStringLiteral("旧一")});
        m_chosenFile = fixture(QStringLiteral("several.xls"));
        name_Frm->chooseWorkbookToImport();
        QListWidget *list = name_Frm->sheetList;
        QCOMPARE(list->count(), 2); // the empty third sheet is not offered
        QCOMPARE(list->item(0)->text(), QStringLiteral("一班"));
        list->item(0)->setCheckState(Qt::Checked);
        list->item(1)->setCheckState(Qt::Checked);
        QCOMPARE(list->item(0)->checkState(), Qt::Unchecked);
        QCOMPARE(list->item(1)->checkState(), Qt::Checked);

        // With the only check mark taken off nothing is imported.
        MessageBoxCatcher boxes;
        list->item(1)->setCheckState(Qt::Unchecked);
        QVERIFY(name_Frm->importSheetButton->isEnabled());
        name_Frm->importCheckedSheet();
        QCOMPARE(boxes.texts.size(), 1);
        QCOMPARE(stored(), QStringList{QStringLiteral("旧一")});

        name_Frm->cancelImport();
        QCOMPARE(name_Frm->pages->currentWidget(), name_Frm->listPage);
        QCOMPARE(stored(), QStringList{QStringLiteral("旧一")});
    }

    // The list is replaced in one transaction: a name the table refuses
    // half way leaves the whole old list.
    void refusedImportKeepsTheList()
    {
        openEditor({QStringLiteral("旧一"), QStringLiteral("旧二")});
        QSqlQuery query(m_set->db->database());
        QVERIFY(query.exec(QStringLiteral("create trigger refuse before insert on name when new.姓名 = '李华' "
                                          "begin select raise(abort, 'refused'); end")));
        m_chosenFile = fixture(QStringLiteral("one-sheet.xlsx"));
        MessageBoxCatcher boxes;
        name_Frm->chooseWorkbookToImport();
        QVERIFY(query.exec(QStringLiteral("drop trigger refuse")));
        QCOMPARE(boxes.texts.size(), 1);
        QCOMPARE(stored(), (QStringList{"旧一", "旧二"}));
        QCOMPARE(shown(), (QStringList{"旧一", "旧二"}));
    }

    void cancelledFileDialogChangesNothing()
    {
        openEditor({QStringLiteral("旧一")});
        MessageBoxCatcher boxes;
        name_Frm->chooseWorkbookToImport();
        QVERIFY(boxes.texts.isEmpty());
        QCOMPARE(stored(), QStringList{QStringLiteral("旧一")});
    }
};

QTEST_MAIN(TestNameFrm)
#include "test_namelisteditor.moc"
