/*
 * Tests the class database layer against real SQLite files. Before each test, init creates a fresh
 * database with ClassDb::createNew, opens it and empties the name, daoji and guli tables, so every
 * test starts with no records in them. Tests write either through post, which runs raw SQL on the
 * ClassDb's own connection and returns whether it ran, or through the store functions, and then
 * read back through those functions. Failures inside the store functions arrive as DbError
 * exceptions, which runDbAction turns into a boolean and a report. Later tests build a database in
 * the single-list layout, make files read-only, or open a second connection to the same file.
 */
#include "store/classdb.h"
#include "store/classes.h"
#include "store/names.h"
#include "store/phrases.h"
#include "store/presets.h"
#include "store/statement.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// A class database exactly as the version with one class list writes it.
void writeFirstLayoutDatabase(const QString &path, const QStringList &names)
{
    // A connection name of its own keeps this handle apart from the default connection; the inner
    // braces end the QSqlDatabase object before removeDatabase, which Qt otherwise reports as a
    // connection still in use.
    const QString connection = QStringLiteral("first-layout");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        // QVERIFY returns only from this helper, so a failure here is recorded but the calling
        // test goes on with whatever file was written.
        QVERIFY(db.open());
        QSqlQuery query(db);
        // This layout has no class column: names must not be blank after trimming, minutes are
        // stored integers up to 59, and a phrase must not be empty.
        QVERIFY(query.exec(QStringLiteral("create table name (姓名 text not null check (trim(姓名) <> ''), id integer primary key)")));
        QVERIFY(query.exec(QStringLiteral("create table daoji (分 integer not null check (typeof(分) = 'integer' and 分 <= 59), "
                                          "秒 integer not null check (typeof(秒) = 'integer'), id integer primary key)")));
        QVERIFY(query.exec(QStringLiteral("create table guli (鼓励词 text not null check (鼓励词 <> ''), 音乐 text, 试听 text, "
                                          "id integer primary key)")));
        for (const QString &name : names) {
            query.prepare(QStringLiteral("insert into name (姓名) values (?)"));
            query.addBindValue(name);
            QVERIFY(query.exec());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

// Makes a file read-only, also for root; false when this machine cannot.
bool makeReadOnly(const QString &path)
{
    // Root ignores permission bits, so for root the file is made immutable instead; a failing
    // chattr, for example on a filesystem without that flag, gives false.
    if (geteuid() == 0)
        return QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
    return QFile::setPermissions(path, QFileDevice::ReadOwner);
}

// Undoes makeReadOnly so the temporary directory can delete the file afterwards; an immutable file
// cannot be removed even by root.
void makeWritable(const QString &path)
{
    if (geteuid() == 0)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path});
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

// Each test gets its own database file in one temporary directory shared by the whole run.
class TestClassDb : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_path;
    // Owned here: created in init and deleted in cleanup around every test function and every data
    // row.
    ClassDb *m_db = nullptr;

    // Binds the values positionally, in list order, and reports the result of exec instead of
    // throwing, so tests can assert that the table rules refuse a record.
    bool post(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(m_db->database());
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        return query.exec();
    }

private slots:
    void init()
    {
        // The file name comes from the test function, so the rows of one data-driven test reuse
        // and recreate the same file.
        m_path = m_dir.filePath(QStringLiteral("mingdan-%1.db").arg(QTest::currentTestFunction()));
        // Removed first because createNew throws when the file already exists, as
        // newDatabaseHasSampleRecords checks.
        QFile::remove(m_path);
        ClassDb::createNew(m_path);
        m_db = new ClassDb;
        m_db->open(m_path);
        // createNew writes sample records; deleting them leaves empty tables, while the class rows
        // and the current class stay.
        QVERIFY(post(QStringLiteral("delete from name")));
        QVERIFY(post(QStringLiteral("delete from daoji")));
        QVERIFY(post(QStringLiteral("delete from guli")));
    }

    void cleanup()
    {
        delete m_db;
        m_db = nullptr;
    }

    // Each row is a statement, its bound values, and whether the database must accept it. By the
    // rows, blanks around a name are kept, 60 seconds passes while 60 minutes fails, and digits
    // given as text pass while a word, an empty string or a null fail.
    void rulesRefuseBreakingRecords_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<bool>("accepted");
        const QString name = QStringLiteral("insert into name (姓名) values (?)");
        const QString preset = QStringLiteral("insert into daoji (分, 秒) values (?, ?)");
        const QString phrase = QStringLiteral("insert into guli (鼓励词, 音乐, 试听) values (?, ?, ?)");
        QTest::newRow("name: a name") << name << QVariantList{QStringLiteral("李华")} << true;
        QTest::newRow("name: empty") << name << QVariantList{QString("")} << false;
        QTest::newRow("name: null") << name << QVariantList{QVariant()} << false;
        QTest::newRow("name: blanks kept around a name") << name << QVariantList{QStringLiteral(" 李华 ")} << true;
        QTest::newRow("preset: 59 minutes") << preset << QVariantList{59, 0} << true;
        QTest::newRow("preset: 60 minutes") << preset << QVariantList{60, 0} << false;
        QTest::newRow("preset: 60 seconds") << preset << QVariantList{0, 60} << true;
        QTest::newRow("preset: digits as text") << preset << QVariantList{QStringLiteral("5"), QStringLiteral("0")} << true;
        QTest::newRow("preset: empty minutes") << preset << QVariantList{QString(""), 0} << false;
        QTest::newRow("preset: null seconds") << preset << QVariantList{1, QVariant()} << false;
        QTest::newRow("preset: a word") << preset << QVariantList{QStringLiteral("abc"), 0} << false;
        QTest::newRow("phrase: filled") << phrase << QVariantList{QStringLiteral("加油"), QStringLiteral("无"), QStringLiteral("试听")} << true;
        QTest::newRow("phrase: empty") << phrase << QVariantList{QString(""), QStringLiteral("无"), QStringLiteral("试听")} << false;
    }

    void rulesRefuseBreakingRecords()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, values);
        QFETCH(bool, accepted);
        // post returns false when a rule refuses the insert, so a refusal is compared directly
        // against the expected flag.
        QCOMPARE(post(sql, values), accepted);
    }

    void orderedPresetsAndInsertionOrder()
    {
        // Inserted as 5:0, 0:30, 1:0; readPresetsByLength must give them back shortest first,
        // 0:30, 1:0, 5:0.
        for (const auto &[minutes, seconds] : QList<QPair<int, int>>{{5, 0}, {0, 30}, {1, 0}})
            QVERIFY(post(QStringLiteral("insert into daoji (分, 秒) values (?, ?)"), {minutes, seconds}));
        for (const QString &name : {QStringLiteral("赵"), QStringLiteral("钱"), QStringLiteral("孙")})
            QVERIFY(post(QStringLiteral("insert into name (姓名) values (?)"), {name}));

        QStringList presets;
        for (const PresetRecord &preset : readPresetsByLength(*m_db))
            presets << preset.minutes.toString() + ':' + preset.seconds.toString();
        QCOMPARE(presets, (QStringList{"0:30", "1:0", "5:0"}));
        // Names, unlike presets, come back in insertion order rather than sorted.
        QCOMPARE(readNames(*m_db), (QStringList{"赵", "钱", "孙"}));
    }

    void deletingEveryNameWorksOnAnEmptyListToo()
    {
        // The first call runs on an empty list and must not throw.
        deleteAllNames(*m_db);
        QVERIFY(post(QStringLiteral("insert into name (姓名) values ('甲')")));
        deleteAllNames(*m_db);
        QVERIFY(readNames(*m_db).isEmpty());
        // Deleting names leaves guli as init left it, empty.
        QVERIFY(readPhrases(*m_db).isEmpty());
    }

    // A phrase's sound is that of the first phrase, in table order, that
    // begins with the caption; without one, that of the first phrase.
    void partialKeyLookupTakesFirstInResultOrder()
    {
        const QString phrase = QStringLiteral("insert into guli (鼓励词, 音乐, 试听) values (?, ?, '试听')");
        QVERIFY(post(phrase, {QStringLiteral("真棒"), QStringLiteral("掌声")}));
        QVERIFY(post(phrase, {QStringLiteral("加油啊同学们"), QStringLiteral("擂鼓")}));
        QVERIFY(post(phrase, {QStringLiteral("加油"), QStringLiteral("成功")}));
        // Both the second and third rows begin with the caption; the second comes first in table
        // order, so its sound wins over the exact match. No row begins with the second caption, so
        // the first row's sound is returned.
        QCOMPARE(soundForPhrase(*m_db, QStringLiteral("加油")), QStringLiteral("擂鼓"));
        QCOMPARE(soundForPhrase(*m_db, QStringLiteral("不存在")), QStringLiteral("掌声"));
    }

    void failingStatementThrows()
    {
        // runStatement reports failure by throwing DbError rather than by a return value.
        QVERIFY_THROWS_EXCEPTION(DbError, runStatement(*m_db, QStringLiteral("select * from nosuchtable")));
    }

    // The one way the program reports a refusal: the action stops, the
    // report gets the database's message, and nothing is said otherwise.
    void runDbActionReportsOnlyRefusals()
    {
        QStringList reports;
        auto report = [&](const DbError &error) { reports << error.message(); };
        // On success runDbAction returns true and never calls the report.
        QVERIFY(runDbAction([&] { readNames(*m_db); }, report));
        QVERIFY(reports.isEmpty());
        bool after = false;
        // The throw leaves the action at once, so the assignment to after never runs.
        QVERIFY(!runDbAction([&] {
            runStatement(*m_db, QStringLiteral("select * from nosuchtable"));
            after = true;
        }, report));
        QVERIFY(!after);
        QCOMPARE(reports.size(), 1);
        // The report carries a fixed prefix followed by SQLite's own text; QVERIFY2 prints the
        // whole message if it differs.
        QVERIFY2(reports.first().startsWith(QStringLiteral("数据库操作失败：no such table")), qPrintable(reports.first()));
        // An empty report callable still gives false for a refused null name, but nothing is
        // reported, so the count stays at one.
        QVERIFY(!runDbAction([&] { insertName(*m_db, QString()); }, {})); // quietly
        QCOMPARE(reports.size(), 1);
    }

    void newDatabaseHasSampleRecords()
    {
        const QString path = m_dir.filePath(QStringLiteral("fresh.db"));
        ClassDb::createNew(path);
        // A separate connection name keeps this database apart from m_db's connection.
        ClassDb db(QStringLiteral("fresh"));
        db.open(path);
        QVERIFY(!readNames(db).isEmpty());
        const QList<PresetRecord> presets = readPresetsByLength(db);
        // createNew writes four presets, the shortest of 30 seconds, and eight phrases.
        QCOMPARE(presets.size(), 4);
        QCOMPARE(presets.first().seconds.toInt(), 30);
        QCOMPARE(readPhrases(db).size(), 8);
        QVERIFY_THROWS_EXCEPTION(DbError, ClassDb::createNew(path)); // never over an existing file
    }

    void badFilesAreErrorsAndNothingIsCreated_data()
    {
        // A null array means no file is written; the empty but non-null array of the last row
        // writes a zero-byte file.
        QTest::addColumn<QByteArray>("content"); // null: no file at all
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not a database") << QByteArray("this is a text file, not a class list\n");
        QTest::newRow("empty database") << QByteArray("");
    }

    void badFilesAreErrorsAndNothingIsCreated()
    {
        QFETCH(QByteArray, content);
        const QString path = m_dir.filePath(QStringLiteral("bad.db"));
        QFile::remove(path);
        if (!content.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        ClassDb db(QStringLiteral("bad"));
        // open throws for each row and leaves the object closed.
        QVERIFY_THROWS_EXCEPTION(DbError, db.open(path));
        QVERIFY(!db.isOpen());
        // open neither creates the missing file nor removes a bad one.
        QCOMPARE(QFile::exists(path), !content.isNull());
        // Reading through a database that failed to open throws rather than returning an empty
        // list.
        QVERIFY_THROWS_EXCEPTION(DbError, readNames(db));
    }

    void readOnlyDatabaseRefusesStoresAndKeepsItsRecords()
    {
        QVERIFY(post(QStringLiteral("insert into name (姓名) values ('甲')")));
        const QString path = m_dir.filePath(QStringLiteral("readonly.db"));
        // The copy already holds the one inserted name.
        QVERIFY(QFile::copy(m_path, path));
        // Root ignores permission bits; an immutable file stops root too.
        const bool root = geteuid() == 0;
        if (root && QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) != 0)
            QSKIP("cannot make a file read-only for root here");
        if (!root)
            QFile::setPermissions(path, QFileDevice::ReadOwner);
        // Only the immutable flag needs undoing; a file whose permission bits are read-only can
        // still be deleted from the writable directory.
        auto restore = qScopeGuard([&] {
            if (root)
                QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path});
        });
        ClassDb db(QStringLiteral("readonly"));
        // Opening a read-only file succeeds; only the writes fail.
        db.open(path);
        QSqlQuery insert(db.database());
        // A raw insert reports failure by its result, while runStatement turns the same refusal
        // into DbError.
        QVERIFY(!insert.exec(QStringLiteral("insert into name (姓名) values ('乙')")));
        QVERIFY_THROWS_EXCEPTION(DbError, runStatement(db, QStringLiteral("delete from name")));
        QCOMPARE(readNames(db), QStringList{QStringLiteral("甲")});
    }

    void twoConnectionsShareTheFile()
    {
        ClassDb other(QStringLiteral("other"));
        // A second ClassDb on the same file with its own connection name; rows written through
        // either connection are read back through the first, in insertion order.
        other.open(m_path);
        QSqlQuery first(m_db->database());
        QSqlQuery second(other.database());
        QVERIFY(first.exec(QStringLiteral("insert into name (姓名) values ('一')")));
        QVERIFY(second.exec(QStringLiteral("insert into name (姓名) values ('二')")));
        QCOMPARE(readNames(*m_db), (QStringList{"一", "二"}));
    }

    // A database of the version with one list opens, keeps that list as the
    // first class, and opens again as it is.
    void firstLayoutDatabaseKeepsItsListAsTheFirstClass()
    {
        const QString path = m_dir.filePath(QStringLiteral("first-layout.db"));
        const QStringList names{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")};
        writeFirstLayoutDatabase(path, names);
        // The first pass upgrades the file and the second must find the upgraded layout and leave
        // it as it is.
        for (int opening = 0; opening < 2; ++opening) {
            ClassDb db(QStringLiteral("upgraded"));
            db.open(path);
            QVERIFY(db.hasClasses());
            // Upgrading gives no notice.
            QCOMPARE(db.takeNotice(), QString());
            // The single list becomes class 1 under the default class name.
            QCOMPARE(readClasses(db), (QList<ClassRecord>{{1, QStringLiteral("我的班级")}}));
            QCOMPARE(readNames(db), names);
            // The listed fields keep their places and rules.
            QSqlQuery query(db.database());
            QVERIFY(query.exec(QStringLiteral("select * from name")));
            // select * keeps the column order, so the first field is still the name column of the
            // old layout.
            QCOMPARE(query.record().fieldName(0), QStringLiteral("姓名"));
            // Ends the select before the store writes through the same connection.
            query.finish();
            // The old rule against empty names still holds after the upgrade.
            QVERIFY_THROWS_EXCEPTION(DbError, insertName(db, QString()));
        }
    }

    // A database that cannot be written stays as it is and works with its one list.
    void readOnlyFirstLayoutDatabaseWorksWithOneClass()
    {
        const QString path = m_dir.filePath(QStringLiteral("first-layout-readonly.db"));
        writeFirstLayoutDatabase(path, {QStringLiteral("甲"), QStringLiteral("乙")});
        if (!makeReadOnly(path))
            QSKIP("cannot make a file read-only here");
        auto restore = qScopeGuard([&] { makeWritable(path); });
        ClassDb db(QStringLiteral("readonly-first"));
        // The file cannot be upgraded, so open works on the old layout without classes.
        db.open(path);
        QVERIFY(!db.hasClasses());
        QVERIFY(db.takeNotice().contains(QStringLiteral("只有一个班级")));
        QCOMPARE(db.takeNotice(), QString()); // said once
        // readClasses still reports the one implicit class.
        QCOMPARE(readClasses(db).size(), 1);
        QCOMPARE(readNames(db), (QStringList{"甲", "乙"}));
        QVERIFY_THROWS_EXCEPTION(DbError, addClass(db, QStringLiteral("二班")));
        // With no way to write, there is never a previous list to bring back.
        QVERIFY(!hasPreviousNames(db));
        // The refused replace leaves the two names as they were.
        QVERIFY_THROWS_EXCEPTION(DbError, replaceNames(db, {QStringLiteral("丁")}));
        QCOMPARE(readNames(db), (QStringList{"甲", "乙"}));
    }

    // Each class keeps its own list; the current class survives a restart.
    void classesKeepTheirOwnLists()
    {
        const qint64 first = currentClass(*m_db);
        insertName(*m_db, QStringLiteral("一班甲"));
        // addClass returns the new id but does not make it current.
        const qint64 second = addClass(*m_db, QStringLiteral("三年级二班"));
        // A name equal to an existing one after trimming is refused, as is a blank one.
        QVERIFY_THROWS_EXCEPTION(DbError, addClass(*m_db, QStringLiteral(" 三年级二班 ")));
        QVERIFY_THROWS_EXCEPTION(DbError, addClass(*m_db, QStringLiteral("  ")));
        QCOMPARE(currentClass(*m_db), first);
        setCurrentClass(*m_db, second);
        QVERIFY(readNames(*m_db).isEmpty());
        insertName(*m_db, QStringLiteral("二班甲"));
        replaceNames(*m_db, {QStringLiteral("二班乙"), QStringLiteral("二班丙")});
        // The overload with a class id reads another class's list without changing the current
        // class.
        QCOMPARE(readNames(*m_db, first), QStringList{QStringLiteral("一班甲")});
        // A name stored without a class, as an older program does, joins the current one.
        QVERIFY(post(QStringLiteral("insert into name (姓名) values ('二班丁')")));
        QCOMPARE(readNames(*m_db), (QStringList{"二班乙", "二班丙", "二班丁"}));

        ClassDb reopened(QStringLiteral("reopened"));
        reopened.open(m_path);
        // The current class is stored in the file, so a new connection sees the one chosen before.
        QCOMPARE(currentClass(reopened), second);
        QCOMPARE(className(reopened, second), QStringLiteral("三年级二班"));

        renameClass(*m_db, second, QStringLiteral("三年级三班"));
        QCOMPARE(findClass(*m_db, QStringLiteral("三年级三班")), second);
        // Deleting the current class falls back to the first class, whose names are untouched.
        deleteClass(*m_db, second);
        QCOMPARE(currentClass(*m_db), first); // the chosen class is gone: the first one
        QCOMPARE(readNames(*m_db), QStringList{QStringLiteral("一班甲")});
        QVERIFY(post(QStringLiteral("insert into name (姓名) values ('一班乙')")));
        QCOMPARE(readNames(*m_db), (QStringList{"一班甲", "一班乙"}));
        // The last remaining class cannot be deleted.
        QVERIFY_THROWS_EXCEPTION(DbError, deleteClass(*m_db, first)); // the last class stays
    }

    void previousListComesBackOnceAndOnlyInItsClass()
    {
        replaceNames(*m_db, {QStringLiteral("甲"), QStringLiteral("乙")});
        // The second replace makes the first list the one that can come back.
        replaceNames(*m_db, {QStringLiteral("丙")});
        const qint64 first = currentClass(*m_db);
        const qint64 second = addClass(*m_db, QStringLiteral("二班"));
        // Replacing the second class's list does not touch the first class's previous list.
        replaceNames(*m_db, second, {QStringLiteral("二班甲")});
        QVERIFY(hasPreviousNames(*m_db));
        restorePreviousNames(*m_db);
        QCOMPARE(readNames(*m_db), (QStringList{"甲", "乙"}));
        // Restoring uses up the previous list.
        QVERIFY(!hasPreviousNames(*m_db));
        QCOMPARE(readNames(*m_db, second), QStringList{QStringLiteral("二班甲")});

        deleteAllNames(*m_db);
        QVERIFY(readNames(*m_db).isEmpty());
        QCOMPARE(readNames(*m_db, second), QStringList{QStringLiteral("二班甲")});
        // deleteAllNames clears only the current class and leaves the cleared list as the one to
        // bring back.
        restorePreviousNames(*m_db);
        QCOMPARE(readNames(*m_db, first), (QStringList{"甲", "乙"}));
    }
};

// No GUI is needed, so the test runs under a QCoreApplication.
QTEST_GUILESS_MAIN(TestClassDb)
#include "test_classdb.moc"
