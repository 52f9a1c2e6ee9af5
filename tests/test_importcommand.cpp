/*
 * Tests name-list import both through importNameList and through the built program run with
 * --import. init gives each test its own fresh database file whose current class holds two kept
 * names, so each case can show whether the list changed; cleanup closes the file before the next
 * test. The table cases check the status, the start of the first message and the resulting list,
 * and undo each successful import with restorePreviousNames. The named-class case checks that a
 * class is made only when missing, that other classes keep their lists and that the current class
 * stays.
 */
#include "rollcall/nameimport.h"
#include "store/classdb.h"
#include "store/classes.h"
#include "store/names.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The technician's import: the import function with the editor's rules and
// messages, and the program itself run with --import on a data folder.
class TestImportCommand : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ClassDb> m_db;
    const QStringList m_kept{QStringLiteral("旧一"), QStringLiteral("旧二")};

    // KETANG_SOURCE_DIR is a string literal joined to the path at compile time, so fixtures are
    // read from the source tree.
    static QString fixture(const QString &name)
    {
        return QStringLiteral(KETANG_SOURCE_DIR "/tests/fixtures/workbooks/") + name;
    }

private slots:
    void init()
    {
        // Named after the test function so that no two tests share a file; a file left by an
        // earlier run is removed before createNew.
        const QString path = m_dir.filePath(QStringLiteral("import-%1.db").arg(QTest::currentTestFunction()));
        QFile::remove(path);
        ClassDb::createNew(path);
        m_db = std::make_unique<ClassDb>();
        m_db->open(path);
        // Every test starts with these two names in the current class, the list a failed import
        // must leave untouched.
        replaceNames(*m_db, m_kept);
    }

    void cleanup()
    {
        // Closes the database before the next init opens another.
        m_db.reset();
    }

    // Each row: the workbook, --sheet, the current list afterwards, the
    // status, the start of the first message ({path}: the workbook's path).
    void importIntoTheCurrentClass_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const QStringList kept{QStringLiteral("旧一"), QStringLiteral("旧二")};
        const QStringList three{QStringLiteral("王小明"), QStringLiteral("李华"), QStringLiteral("张思远")};
        const QStringList second{QStringLiteral("王五"), QStringLiteral("赵六"), QStringLiteral("孙七")};
        const QString tooLong = QStringLiteral("为了保证程序的速度与稳定，导入的数据不得超过300行");
        // Status 0 means the names replaced the list and 1 that the list stayed; message is only
        // the start of the first message, compared with startsWith.
        QTest::newRow("one sheet") << "one-sheet.xlsx" << QString() << three << 0 << "已从工作表“";
        QTest::newRow("one sheet, .ods") << "one-sheet.ods" << QString() << three << 0 << "已从工作表“";
        QTest::newRow("several, none named") << "several.xls" << QString() << kept << 1
                                             << "文件“{path}”中有多个可用的工作表，请用 --sheet 指定要导入的表：一班、二班";
        QTest::newRow("several, one named") << "several.xls" << "二班" << second << 0 << "已从工作表“二班”导入 3 个名字";
        QTest::newRow("sheet missing") << "several.xls" << "三班" << kept << 1 << "文件“{path}”中找不到工作表“三班”。";
        // The same limit message comes back whether or not a sheet is named.
        QTest::newRow("300 names") << "names-300.xlsx" << QString() << kept << 1 << tooLong;
        QTest::newRow("300 names, sheet named") << "names-300.xlsx" << "名单" << kept << 1 << tooLong;
        QTest::newRow("all empty") << "all-empty.xls" << QString() << kept << 1 << "{path}无可用的数据";
        QTest::newRow("no header") << "header-row6.xlsx" << QString() << kept << 1
                                   << "工作表“名单”的前5行、前10列中没有“姓名”表头，名单没有改变。";
        QTest::newRow("damaged") << "damaged.xls" << QString() << kept << 1 << "无法读取文件“{path}”";
        // For a missing file only the opening word is required.
        QTest::newRow("no such file") << "no-such-file.xlsx" << QString() << kept << 1 << "无法";
    }

    void importIntoTheCurrentClass()
    {
        QFETCH(QString, file);
        QFETCH(QString, sheet);
        QFETCH(QStringList, list);
        QFETCH(int, status);
        QFETCH(QString, message);
        // Puts the workbook's path into the expected text; rows without {path} are left as they
        // are.
        message.replace(QStringLiteral("{path}"), fixture(file));
        // The empty third field imports into the current class.
        const ImportResult result = importNameList(*m_db, {fixture(file), sheet, QString()});
        QCOMPARE(result.status, status);
        QVERIFY(!result.messages.isEmpty());
        QVERIFY2(result.messages.first().startsWith(message), qPrintable(result.messages.first()));
        QCOMPARE(readNames(*m_db), list);
        // An import keeps the list it replaced, to be brought back once.
        if (status == 0) {
            restorePreviousNames(*m_db);
            QCOMPARE(readNames(*m_db), m_kept);
        }
    }

    // --class names a class, made when there is none; the others keep their lists.
    void importIntoANamedClass()
    {
        const qint64 first = currentClass(*m_db);
        // A class name not yet present: the first message reports the class just made.
        ImportResult result = importNameList(*m_db, {fixture(QStringLiteral("one-sheet.xlsx")), {}, QStringLiteral("三年级一班")});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.messages.first(), QStringLiteral("已新建班级“三年级一班”。"));
        const qint64 made = findClass(*m_db, QStringLiteral("三年级一班"));
        QVERIFY(made > 0);
        QCOMPARE(readNames(*m_db, made), (QStringList{"王小明", "李华", "张思远"}));
        QCOMPARE(readNames(*m_db, first), m_kept);
        QCOMPARE(currentClass(*m_db), first); // the teacher's choice stays

        // The same class again, now present: exactly one message, the names replaced, and no third
        // class made.
        result = importNameList(*m_db, {fixture(QStringLiteral("several.xls")), QStringLiteral("二班"), QStringLiteral("三年级一班")});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.messages.size(), 1);
        QCOMPARE(readNames(*m_db, made), (QStringList{"王五", "赵六", "孙七"}));
        QCOMPARE(readNames(*m_db, first), m_kept);
        QCOMPARE(readClasses(*m_db).size(), 2);
    }

    // The program itself, copied with its .xls reader beside a data folder
    // of its own.
    void programImportsIntoItsDataFolder()
    {
        QTemporaryDir install;
        const QString program = install.filePath(QStringLiteral("ketang"));
        // KETANG_BINARY_DIR points at the build output; the program and its xls reader are copied
        // together so the program runs beside a data folder of its own.
        QVERIFY(QFile::copy(QStringLiteral(KETANG_BINARY_DIR "/ketang"), program));
        QVERIFY(QFile::copy(QStringLiteral(KETANG_BINARY_DIR "/ketang-xls-reader"), install.filePath(QStringLiteral("ketang-xls-reader"))));
        QVERIFY(QDir(install.path()).mkpath(QStringLiteral("data")));
        // The database in data/ next to the copied program; the test reads it back after the runs.
        const QString database = install.filePath(QStringLiteral("data/mingdan.db"));
        ClassDb::createNew(database);

        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY")); // no screen is needed
        run.setProcessEnvironment(environment);
        // Imports the second sheet into a new class; success exits 0 and names the class on
        // standard output.
        run.start(program, {QStringLiteral("--import"), fixture(QStringLiteral("several.xls")), QStringLiteral("--sheet"),
                            QStringLiteral("二班"), QStringLiteral("--class"), QStringLiteral("三年级一班")});
        QVERIFY(run.waitForFinished(30000));
        QCOMPARE(run.exitCode(), 0);
        const QString out = QString::fromUtf8(run.readAllStandardOutput());
        QVERIFY2(out.contains(QStringLiteral("到班级“三年级一班”")), qPrintable(out));

        // A workbook over the row limit must fail with a non-zero exit and the limit message on
        // standard error.
        run.start(program, {QStringLiteral("--import"), fixture(QStringLiteral("names-300.xls")), QStringLiteral("--class"),
                            QStringLiteral("三年级一班")});
        QVERIFY(run.waitForFinished(30000));
        QVERIFY(run.exitCode() != 0);
        QVERIFY(QString::fromUtf8(run.readAllStandardError()).contains(QStringLiteral("不得超过300行")));

        // --import with no file also exits non-zero.
        run.start(program, {QStringLiteral("--import")});
        QVERIFY(run.waitForFinished(30000));
        QVERIFY(run.exitCode() != 0);

        // Opened only after all three runs, to check what the program wrote.
        ClassDb db(QStringLiteral("check"));
        db.open(database);
        const qint64 made = findClass(db, QStringLiteral("三年级一班"));
        QVERIFY(made > 0);
        // Only the first run reached the class: three names, untouched by the failed second run.
        QCOMPARE(readNames(db, made).size(), 3);
        QVERIFY(readNames(db).size() == 8); // the first class keeps the sample list
    }
};

QTEST_GUILESS_MAIN(TestImportCommand)
#include "test_importcommand.moc"
