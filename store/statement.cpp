/*
 * Runs every statement of the store. runStatement prepares, binds and executes, and failed() turns
 * a QSqlError into a DbError that carries both a message for the user and the bare reason.
 * runInTransaction wraps a block of runStatement calls in one transaction of the same connection.
 */
#include "statement.h"

#include "classdb.h"

#include <QSqlError>

namespace {

QString errorText(const QSqlError &error)
{
    // The database's own text is preferred; text() is used when the database gives none.
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

DbError failed(const QSqlError &error)
{
    const QString reason = errorText(error);
    // The reason is kept apart from the message so that callers such as replaceNames can rebuild
    // the message around it.
    return DbError(QStringLiteral("数据库操作失败：%1").arg(reason), reason);
}

} // namespace

QSqlQuery runStatement(ClassDb &db, const QString &sql, const QVariantList &values)
{
    if (!db.isOpen())
        throw DbError(QStringLiteral("班级数据库没有打开。"));
    QSqlQuery query(db.database());
    // Forward-only: callers read each row once, in order, with next().
    query.setForwardOnly(true);
    // A statement the database cannot take (a missing table) fails here, with its reason.
    if (!query.prepare(sql))
        throw failed(query.lastError());
    // Bound by position, so the values must follow the order of the ? marks.
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw failed(query.lastError());
    return query;
}

void runInTransaction(ClassDb &db, const std::function<void()> &work)
{
    if (!db.isOpen())
        throw DbError(QStringLiteral("班级数据库没有打开。"));
    QSqlDatabase connection = db.database();
    if (!connection.transaction())
        throw failed(connection.lastError());
    try {
        work();
    } catch (const DbError &) {
        // Undoes every statement that work ran before the error is passed on unchanged.
        connection.rollback();
        throw;
    }
    if (!connection.commit()) {
        // The error is built before the rollback, so the rollback cannot overwrite the
        // connection's last error.
        const DbError error = failed(connection.lastError());
        connection.rollback();
        throw error;
    }
}
