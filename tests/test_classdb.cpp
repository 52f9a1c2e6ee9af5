#include "store/classdb.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

class TestClassDb : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_path;
    ClassDb *m_db = nullptr;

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
        m_path = m_dir.filePath(QStringLiteral("mingdan-%1.db").arg(QTest::currentTestFunction()));
        QFile::remove(m_path);
        ClassDb::createNew(m_path);
        m_db = new ClassDb;
        m_db->open(m_path);
        QVERIFY(post(QStringLiteral("delete from name")));
        QVERIFY(post(QStringLiteral("delete from daoji")));
        QVERIFY(post(QStringLiteral("delete from guli")));
    }

    void cleanup()
    {
        delete m_db;
        m_db = nullptr;
    }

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
        QCOMPARE(post(sql, values), accepted);
    }

    void orderedPresetsAndInsertionOrder()
    {
        for (const auto &[minutes, seconds] : QList<QPair<int, int>>{{5, 0}, {0, 30}, {1, 0}})
            QVERIFY(post(QStringLiteral("insert into daoji (分, 秒) values (?, ?)"), {minutes, seconds}));
        for (const QString &name : {QStringLiteral("赵"), QStringLiteral("钱"), QStringLiteral("孙")})
            QVERIFY(post(QStringLiteral("insert into name (姓名) values (?)"), {name}));

        Query query(*m_db);
        openQuery(query, QStringLiteral("select 分,秒 from daoji order by (分*60+秒)"));
        QStringList presets;
        for (query.first(); !query.eof(); query.next())
            presets << query.field(0).toString() + ':' + query.field(1).toString();
        QCOMPARE(presets, (QStringList{"0:30", "1:0", "5:0"}));

        openQuery(query, QStringLiteral("select * from name"));
        QCOMPARE(query.recordCount(), 3);
        QStringList names;
        for (query.first(); !query.eof(); query.next())
            names << query.field(0).toString();
        QCOMPARE(names, (QStringList{"赵", "钱", "孙"}));
    }

    void jetStatementsWork()
    {
        Query query(*m_db);
        execQuery(query, QStringLiteral("delete * from name")); // on an empty table too
        QVERIFY(post(QStringLiteral("insert into name (姓名) values ('甲')")));
        execQuery(query, QStringLiteral("delete * from name"));
        openQuery(query, QStringLiteral("select * from name"));
        QCOMPARE(query.recordCount(), 0);
        QVERIFY(query.eof());
        openQuery(query, QStringLiteral("select* from guli"));
        QCOMPARE(query.recordCount(), 0);
        QCOMPARE(toSqlite(QStringLiteral("DELETE  *  FROM daoji")), QStringLiteral("delete from daoji"));
    }

    void partialKeyLookupTakesFirstInResultOrder()
    {
        const QString phrase = QStringLiteral("insert into guli (鼓励词, 音乐, 试听) values (?, ?, '试听')");
        QVERIFY(post(phrase, {QStringLiteral("真棒"), QStringLiteral("掌声")}));
        QVERIFY(post(phrase, {QStringLiteral("加油啊同学们"), QStringLiteral("擂鼓")}));
        QVERIFY(post(phrase, {QStringLiteral("加油"), QStringLiteral("成功")}));
        Query query(*m_db);
        openQuery(query, QStringLiteral("select* from guli"));
        QVERIFY(query.locatePrefix(QStringLiteral("鼓励词"), QStringLiteral("加油")));
        QCOMPARE(query.field(QStringLiteral("音乐")).toString(), QStringLiteral("擂鼓"));
        query.first();
        QVERIFY(!query.locatePrefix(QStringLiteral("鼓励词"), QStringLiteral("不存在")));
        QCOMPARE(query.recNo(), 0);
    }

    void failingStatementThrowsAndLeavesQueryClosed()
    {
        Query query(*m_db);
        QVERIFY_THROWS_EXCEPTION(DbError, openQuery(query, QStringLiteral("select * from nosuchtable")));
        QVERIFY(!query.isActive());
    }

    void newDatabaseHasSampleRecords()
    {
        const QString path = m_dir.filePath(QStringLiteral("fresh.db"));
        ClassDb::createNew(path);
        ClassDb db(QStringLiteral("fresh"));
        db.open(path);
        Query query(db);
        openQuery(query, QStringLiteral("select * from name"));
        QVERIFY(query.recordCount() > 0);
        openQuery(query, QStringLiteral("select 分,秒 from daoji order by (分*60+秒)"));
        QCOMPARE(query.recordCount(), 4);
        QCOMPARE(query.field(1).toInt(), 30);
        openQuery(query, QStringLiteral("select* from guli"));
        QCOMPARE(query.recordCount(), 8);
        QVERIFY_THROWS_EXCEPTION(DbError, ClassDb::createNew(path)); // never over an existing file
    }

    void badFilesAreErrorsAndNothingIsCreated_data()
    {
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
        QVERIFY_THROWS_EXCEPTION(DbError, db.open(path));
        QVERIFY(!db.isOpen());
        QCOMPARE(QFile::exists(path), !content.isNull());
        Query query(db);
        QVERIFY_THROWS_EXCEPTION(DbError, openQuery(query, QStringLiteral("select * from name")));
    }

    void readOnlyDatabaseRefusesStoresAndKeepsItsRecords()
    {
        QVERIFY(post(QStringLiteral("insert into name (姓名) values ('甲')")));
        const QString path = m_dir.filePath(QStringLiteral("readonly.db"));
        QVERIFY(QFile::copy(m_path, path));
        // Root ignores permission bits; an immutable file stops root too.
        const bool root = geteuid() == 0;
        if (root && QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) != 0)
            QSKIP("cannot make a file read-only for root here");
        if (!root)
            QFile::setPermissions(path, QFileDevice::ReadOwner);
        auto restore = qScopeGuard([&] {
            if (root)
                QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path});
        });
        ClassDb db(QStringLiteral("readonly"));
        db.open(path);
        QSqlQuery insert(db.database());
        QVERIFY(!insert.exec(QStringLiteral("insert into name (姓名) values ('乙')")));
        Query query(db);
        QVERIFY_THROWS_EXCEPTION(DbError, execQuery(query, QStringLiteral("delete * from name")));
        openQuery(query, QStringLiteral("select * from name"));
        QCOMPARE(query.recordCount(), 1);
        QCOMPARE(query.field(0).toString(), QStringLiteral("甲"));
    }

    void twoConnectionsShareTheFile()
    {
        ClassDb other(QStringLiteral("other"));
        other.open(m_path);
        QSqlQuery first(m_db->database());
        QSqlQuery second(other.database());
        QVERIFY(first.exec(QStringLiteral("insert into name (姓名) values ('一')")));
        QVERIFY(second.exec(QStringLiteral("insert into name (姓名) values ('二')")));
        Query query(*m_db);
        openQuery(query, QStringLiteral("select * from name"));
        QCOMPARE(query.recordCount(), 2);
    }
};

QTEST_GUILESS_MAIN(TestClassDb)
#include "test_classdb.moc"
