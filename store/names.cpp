/*
 * Reads and changes the pupil list in table name, one class at a time. rowsOf turns a class into a
 * where clause with its bound value, or into nothing when the database has no class column, so the
 * same statement text then covers the whole table. Functions without a class argument look up
 * currentClass first. A bulk change runs in one transaction that copies the class's rows into
 * previous_names through keepAsPrevious and then rewrites them through replaceInside.
 * restorePreviousNames reads that copy back and then deletes it, so an undo works once.
 */
#include "names.h"

#include "classdb.h"
#include "classes.h"
#include "statement.h"

namespace {

// The rows of one class. A database that could not be brought up to date
// has no class column: its whole table is the one class.
struct ClassRows
{
    // Appended as is to a statement's text; empty when the database has no classes.
    QString where;
    // Bound in order to the ? in where; empty whenever where is empty.
    QVariantList values;
};

// The empty return gives an empty where and no values, so "delete from name" + where clears the
// whole one-list table.
ClassRows rowsOf(ClassDb &db, qint64 classId)
{
    if (!db.hasClasses())
        return {};
    return {.where = QStringLiteral(" where 班级 = ?"), .values = {classId}};
}

// A name never goes in as NULL: the table refuses that, an empty name it takes.
QString notNull(const QString &name)
{
    return name.isNull() ? QString(QLatin1String("")) : name;
}

// Without a class column the one-list table takes only the name.
void insertInto(ClassDb &db, qint64 classId, const QString &name)
{
    if (db.hasClasses())
        runStatement(db, QStringLiteral("insert into name (姓名, 班级) values (?, ?)"), {notNull(name), classId});
    else
        runStatement(db, QStringLiteral("insert into name (姓名) values (?)"), {notNull(name)});
}

// Inside a transaction: the list of `classId` becomes the one to bring back.
void keepAsPrevious(ClassDb &db, qint64 classId)
{
    // A database without classes has no previous_names table, so nothing is kept and
    // hasPreviousNames reports false.
    if (!db.hasClasses())
        return;
    // Cleared first so that the copy holds only this class's latest list.
    runStatement(db, QStringLiteral("delete from previous_names where 班级 = ?"), {classId});
    // Sorted by id so the copy's own keys grow in list order, which is the order
    // restorePreviousNames reads them back in.
    runStatement(db, QStringLiteral("insert into previous_names (班级, 姓名) "
                                    "select 班级, 姓名 from name where 班级 = ? order by id"), {classId});
}

// The deleted rows' keys are not carried over, because every name is inserted as a new row.
// Callers run this inside a transaction, so a failed insert leaves the old list in place.
void replaceInside(ClassDb &db, qint64 classId, const QStringList &names)
{
    const ClassRows rows = rowsOf(db, classId);
    runStatement(db, QStringLiteral("delete from name") + rows.where, rows.values);
    for (const QString &name : names)
        insertInto(db, classId, name);
}

} // namespace

QStringList readNames(ClassDb &db)
{
    return readNames(db, currentClass(db));
}

QStringList readNames(ClassDb &db, qint64 classId)
{
    const ClassRows rows = rowsOf(db, classId);
    // Sorting by key gives the order the names were inserted in.
    QSqlQuery query = runStatement(db, QStringLiteral("select 姓名 from name") + rows.where + QStringLiteral(" order by id"),
                                   rows.values);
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
    const ClassRows rows = rowsOf(db, currentClass(db));
    QSqlQuery query = runStatement(db, QStringLiteral("select 姓名, id from name") + rows.where + QStringLiteral(" order by id"),
                                   rows.values);
    QList<NameRecord> records;
    while (query.next())
        records.append({.id = query.value(1).toLongLong(), .name = query.value(0).toString()});
    return records;
}

qint64 insertName(ClassDb &db, const QString &name)
{
    const qint64 classId = currentClass(db);
    if (db.hasClasses())
        return runStatement(db, QStringLiteral("insert into name (姓名, 班级) values (?, ?)"), {notNull(name), classId})
            .lastInsertId().toLongLong();
    return runStatement(db, QStringLiteral("insert into name (姓名) values (?)"), {notNull(name)}).lastInsertId().toLongLong();
}

void updateName(ClassDb &db, qint64 id, const QString &name)
{
    // Matched by key alone, not by class.
    runStatement(db, QStringLiteral("update name set 姓名 = ? where id = ?"), {notNull(name), id});
}

void deleteName(ClassDb &db, qint64 id)
{
    runStatement(db, QStringLiteral("delete from name where id = ?"), {id});
}

void deleteAllNames(ClassDb &db)
{
    const qint64 classId = currentClass(db);
    // The class is looked up once, before the transaction, and both steps use it.
    runInTransaction(db, [&] {
        // The copy comes first. If the copy fails, the rollback keeps every name in place.
        keepAsPrevious(db, classId);
        replaceInside(db, classId, {});
    });
}

void replaceNames(ClassDb &db, const QStringList &names)
{
    replaceNames(db, currentClass(db), names);
}

void replaceNames(ClassDb &db, qint64 classId, const QStringList &names)
{
    try {
        runInTransaction(db, [&] {
            keepAsPrevious(db, classId);
            replaceInside(db, classId, names);
        });
    } catch (const DbError &error) {
        // Only the prefix that failed() gives every message is swapped; the reason passes on
        // unchanged.
        throw DbError(error.message().replace(QStringLiteral("数据库操作失败："), QStringLiteral("数据库操作失败，名单没有改变：")),
                      error.reason());
    }
}

bool hasPreviousNames(ClassDb &db)
{
    if (!db.hasClasses())
        return false;
    QSqlQuery query = runStatement(db, QStringLiteral("select count(*) from previous_names where 班级 = ?"), {currentClass(db)});
    // An empty copy counts as nothing to restore. For example, a delete-all on an empty class
    // leaves no undo.
    return query.next() && query.value(0).toInt() > 0;
}

void restorePreviousNames(ClassDb &db)
{
    // Also returns quietly for a database without classes.
    if (!hasPreviousNames(db))
        return;
    const qint64 classId = currentClass(db);
    runInTransaction(db, [&] {
        QSqlQuery query = runStatement(db, QStringLiteral("select 姓名 from previous_names where 班级 = ? order by id"), {classId});
        QStringList names;
        while (query.next())
            names << query.value(0).toString();
        // Ends the read of previous_names before this connection changes name and deletes from
        // previous_names.
        query.finish();
        // The list being replaced is not copied first, so a restore cannot itself be undone.
        replaceInside(db, classId, names);
        // The copy is dropped, so a second restore finds nothing to restore.
        runStatement(db, QStringLiteral("delete from previous_names where 班级 = ?"), {classId});
    });
}
