#include "names.h"

#include "classdb.h"
#include "statement.h"

#include <QSqlError>

QStringList readNames(ClassDb &db)
{
    QSqlQuery query = runStatement(db, QStringLiteral("select * from name"));
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

QList<NameRecord> readNameRecords(ClassDb &db)
{
    // The editor reports a closed database as a failed operation.
    if (!db.isOpen())
        throw DbError(QStringLiteral("数据库操作失败：班级数据库没有打开。"));
    QSqlQuery query = runStatement(db, QStringLiteral("select 姓名, id from name"));
    QList<NameRecord> records;
    while (query.next())
        records.append({query.value(1).toLongLong(), query.value(0).toString()});
    return records;
}

qint64 insertName(ClassDb &db, const QString &name)
{
    // A name never goes in as NULL: the table refuses that, an empty name it takes.
    const QString value = name.isNull() ? QString(QLatin1String("")) : name;
    return runStatement(db, QStringLiteral("insert into name (姓名) values (?)"), {value}).lastInsertId().toLongLong();
}

void updateName(ClassDb &db, qint64 id, const QString &name)
{
    const QString value = name.isNull() ? QString(QLatin1String("")) : name;
    runStatement(db, QStringLiteral("update name set 姓名 = ? where id = ?"), {value, id});
}

void deleteName(ClassDb &db, qint64 id)
{
    runStatement(db, QStringLiteral("delete from name where id = ?"), {id});
}

void deleteAllNames(ClassDb &db)
{
    runStatement(db, QStringLiteral("delete * from name"));
}

void replaceNames(ClassDb &db, const QStringList &names)
{
    if (!db.isOpen())
        throw DbError(QStringLiteral("班级数据库没有打开。"));
    QSqlDatabase connection = db.database();
    auto errorText = [](const QSqlError &error) {
        return error.databaseText().isEmpty() ? error.text() : error.databaseText();
    };
    if (!connection.transaction())
        throw DbError(QStringLiteral("数据库操作失败：%1").arg(errorText(connection.lastError())));
    QSqlQuery query(connection);
    auto fail = [&](const QSqlError &error) {
        const QString reason = errorText(error);
        query.finish();
        connection.rollback();
        throw DbError(QStringLiteral("数据库操作失败，名单没有改变：%1").arg(reason));
    };
    if (!query.exec(QStringLiteral("delete from name")))
        fail(query.lastError());
    query.prepare(QStringLiteral("insert into name (姓名) values (?)"));
    for (const QString &name : names) {
        query.addBindValue(name);
        if (!query.exec())
            fail(query.lastError());
    }
    query.finish();
    if (!connection.commit())
        fail(connection.lastError());
}
