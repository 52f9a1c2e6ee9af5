#include "classdb.h"

#include "schema.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <utility>

namespace {

// Prefers the driver's own wording and falls back to Qt's combined text only when the driver gave
// none.
QString errorText(const QSqlError &error)
{
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    return text;
}

void configureConnection(QSqlDatabase &db, const QString &path, bool create)
{
    // As a URI the file is opened read-write without being created when it
    // is missing; a second running program waits for the lock instead of
    // failing at once.
    const QString uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)
        + (create ? QStringLiteral("?mode=rwc") : QStringLiteral("?mode=rw"));
    db.setDatabaseName(uri);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
}

} // namespace

ClassDb::ClassDb(const QString &connectionName)
    : m_connectionName(connectionName)
{
}

ClassDb::~ClassDb()
{
    // The connection exists only after open has run, so a ClassDb that was never opened has
    // nothing to close or remove; database(…, false) fetches the connection without opening it.
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase::database(m_connectionName, false).close();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

void ClassDb::open(const QString &path)
{
    m_path = path;
    if (!QFileInfo(path).isFile())
        throw DbError(QStringLiteral("找不到班级数据库文件：\n%1").arg(QDir::toNativeSeparators(path)));
    // A second call to open reuses the named connection. Closing it first lets the new URI and
    // options apply, since they take effect only when the connection opens.
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
        ? QSqlDatabase::database(m_connectionName, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.close();
    configureConnection(db, path, false);
    if (!db.open())
        throw DbError(QStringLiteral("无法打开班级数据库：\n%1\n%2").arg(QDir::toNativeSeparators(path), errorText(db.lastError())));
    // A damaged file or some other kind of file only shows at the first read.
    QSqlQuery probe(db);
    // The count must be exactly 3, one per required table. If the query itself succeeds but finds
    // fewer tables, the fixed reason about missing tables is shown instead of a driver error.
    if (!probe.exec(QStringLiteral("select count(*) from sqlite_master where name in ('name','daoji','guli')"))
        || !probe.next() || probe.value(0).toInt() != 3) {
        const QString reason = probe.lastError().isValid() ? errorText(probe.lastError()) : QStringLiteral("缺少名单、倒计时或鼓励语的数据表");
        // The probe's statement is finished before the connection closes, so no open statement
        // keeps it busy.
        probe.finish();
        db.close();
        throw DbError(QStringLiteral("班级数据库已损坏或不是本程序的数据库：\n%1\n%2").arg(QDir::toNativeSeparators(path), reason));
    }
    bringUpToDate();
}

void ClassDb::bringUpToDate()
{
    QSqlDatabase db = database();
    QSqlQuery query(db);
    int version = 0;
    if (query.exec(QStringLiteral("pragma user_version")) && query.next())
        version = query.value(0).toInt();
    query.finish();
    m_hasClasses = version >= kSchemaVersion;
    // Cleared on every open, so a notice left by an earlier file is not shown for this one.
    m_notice.clear();
    if (m_hasClasses)
        return;
    QString reason;
    if (!db.transaction()) {
        reason = errorText(db.lastError());
    } else {
        for (const QString &statement : classSchemaStatements()) {
            if (!query.exec(statement)) {
                reason = errorText(query.lastError());
                break;
            }
        }
        query.finish();
        if (reason.isEmpty() && !db.commit())
            reason = errorText(db.lastError());
        // Reached on a failed statement or a failed commit alike, so no half-applied class schema
        // stays behind.
        if (!reason.isEmpty())
            db.rollback();
    }
    // A database that cannot be upgraded still opens; the classes code then treats it as holding a
    // single class.
    m_hasClasses = reason.isEmpty();
    if (!m_hasClasses)
        m_notice = QStringLiteral("班级数据库不能写入，无法升级为多个班级：\n%1\n%2\n名单照常可用，但只有一个班级，"
                                  "也不能记住不重复点名。")
                       .arg(QDir::toNativeSeparators(m_path), reason);
}

QString ClassDb::takeNotice()
{
    // Hands back the notice and leaves it empty, so each notice is shown once.
    return std::exchange(m_notice, QString());
}

bool ClassDb::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName) && QSqlDatabase::database(m_connectionName, false).isOpen();
}

QSqlDatabase ClassDb::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

void ClassDb::createNew(const QString &path)
{
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("文件已存在：%1").arg(path));
    // Uses a separate connection so the main one is left alone. The inner block destroys the
    // QSqlDatabase and QSqlQuery before removeDatabase runs.
    const QString connection = QStringLiteral("ketang-create");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        configureConnection(db, path, true);
        if (!db.open())
            throw DbError(QStringLiteral("无法创建班级数据库：%1\n%2").arg(path, errorText(db.lastError())));
        db.transaction();
        QSqlQuery query(db);
        // Base tables first, then sample rows, then the class schema, all in one transaction. The
        // first failing statement rolls everything back and throws.
        const QStringList statements = schemaStatements() + sampleRecordStatements() + classSchemaStatements();
        for (const QString &statement : statements) {
            if (!query.exec(statement)) {
                const QString reason = errorText(query.lastError());
                db.rollback();
                db.close();
                throw DbError(QStringLiteral("无法创建班级数据库：%1\n%2").arg(path, reason));
            }
        }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

bool runDbAction(const std::function<void()> &action, const std::function<void(const DbError &error)> &report)
{
    try {
        // Only DbError is caught; any other exception passes through to the caller.
        action();
    } catch (const DbError &error) {
        if (report)
            report(error);
        return false;
    }
    return true;
}
