#include "statement.h"

#include "classdb.h"

#include <QSqlError>

QSqlQuery runStatement(ClassDb &db, const QString &sql, const QVariantList &values)
{
    if (!db.isOpen())
        throw DbError(QStringLiteral("班级数据库没有打开。"));
    QSqlQuery query(db.database());
    query.setForwardOnly(true);
    query.prepare(toSqlite(sql));
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        const QSqlError error = query.lastError();
        const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
        throw DbError(QStringLiteral("数据库操作失败：%1").arg(text));
    }
    return query;
}

void runInTransaction(ClassDb &db, const std::function<void()> &work)
{
    if (!db.isOpen())
        throw DbError(QStringLiteral("班级数据库没有打开。"));
    QSqlDatabase connection = db.database();
    auto errorText = [](const QSqlError &error) {
        return error.databaseText().isEmpty() ? error.text() : error.databaseText();
    };
    if (!connection.transaction())
        throw DbError(QStringLiteral("数据库操作失败：%1").arg(errorText(connection.lastError())));
    try {
        work();
    } catch (const DbError &) {
        connection.rollback();
        throw;
    }
    if (!connection.commit()) {
        const QString reason = errorText(connection.lastError());
        connection.rollback();
        throw DbError(QStringLiteral("数据库操作失败：%1").arg(reason));
    }
}
