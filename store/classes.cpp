/*
 * Class management over ClassDb, in two modes chosen by hasClasses. In the single-class mode the
 * one class is reported as kOnlyClass with firstClassName(): settings reads return their fallback,
 * and every write goes through requireClasses and throws DbError. In the multi-class mode classes
 * are rows of banji, and the chosen class is kept as the current_class setting. When that setting
 * is resolved, a class that no longer exists gives way to the lowest id.
 */
#include "classes.h"

#include "classdb.h"
#include "schema.h"
#include "statement.h"

namespace {

// The id reported for the one class of a database that was never upgraded. currentClass also
// returns it when banji has no rows.
constexpr qint64 kOnlyClass = 1;

void requireClasses(ClassDb &db)
{
    if (!db.hasClasses())
        throw DbError(QStringLiteral("班级数据库不能写入，只能使用现有的一个班级。"));
}

// Returns the trimmed name, refusing an empty one or one held by another class. self is the class
// being renamed, so keeping its own name passes; addClass passes -1, which matches no found id.
QString checkedClassName(ClassDb &db, const QString &name, qint64 self)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        throw DbError(QStringLiteral("班级名称不能为空"));
    const qint64 other = findClass(db, trimmed);
    if (other >= 0 && other != self)
        throw DbError(QStringLiteral("已经有名为“%1”的班级").arg(trimmed));
    return trimmed;
}

} // namespace

QList<ClassRecord> readClasses(ClassDb &db)
{
    if (!db.hasClasses()) {
        runStatement(db, QStringLiteral("select count(*) from name")); // fails as every read would
        return {{kOnlyClass, firstClassName()}};
    }
    QSqlQuery query = runStatement(db, QStringLiteral("select id, 班名 from banji order by id"));
    QList<ClassRecord> classes;
    while (query.next())
        classes.append({query.value(0).toLongLong(), query.value(1).toString()});
    return classes;
}

qint64 currentClass(ClassDb &db)
{
    if (!db.hasClasses())
        return kOnlyClass;
    // Uses the stored id when that class still exists, otherwise the smallest id. Example:
    // current_class "5" with classes 1 and 3 gives 1.
    QSqlQuery query = runStatement(db, QStringLiteral("select coalesce((select id from banji where id = ?), "
                                                      "(select min(id) from banji))"),
                                   {readSetting(db, QStringLiteral("current_class")).toLongLong()});
    return query.next() && !query.value(0).isNull() ? query.value(0).toLongLong() : kOnlyClass;
}

void setCurrentClass(ClassDb &db, qint64 id)
{
    requireClasses(db);
    writeSetting(db, QStringLiteral("current_class"), QString::number(id));
}

QString className(ClassDb &db, qint64 id)
{
    // Reads the whole list, so a single-class database answers too; an unknown id gives an empty
    // name.
    for (const ClassRecord &record : readClasses(db)) {
        if (record.id == id)
            return record.name;
    }
    return {};
}

qint64 findClass(ClassDb &db, const QString &name)
{
    // Only the trimmed first-class name matches, so both lookups compare trimmed names.
    if (!db.hasClasses())
        return name.trimmed() == firstClassName() ? kOnlyClass : -1;
    QSqlQuery query = runStatement(db, QStringLiteral("select id from banji where 班名 = ?"), {name.trimmed()});
    return query.next() ? query.value(0).toLongLong() : -1;
}

qint64 addClass(ClassDb &db, const QString &name)
{
    requireClasses(db);
    const QString checked = checkedClassName(db, name, -1);
    return runStatement(db, QStringLiteral("insert into banji (班名) values (?)"), {checked}).lastInsertId().toLongLong();
}

void renameClass(ClassDb &db, qint64 id, const QString &name)
{
    requireClasses(db);
    const QString checked = checkedClassName(db, name, id);
    runStatement(db, QStringLiteral("update banji set 班名 = ? where id = ?"), {checked, id});
}

void deleteClass(ClassDb &db, qint64 id)
{
    requireClasses(db);
    // Checked before the transaction, so deleting the last class changes nothing.
    if (readClasses(db).size() <= 1)
        throw DbError(QStringLiteral("至少要保留一个班级"));
    // Its pupils, previous names, the class row and a setting that pointed at it are removed
    // together or not at all.
    runInTransaction(db, [&] {
        runStatement(db, QStringLiteral("delete from name where 班级 = ?"), {id});
        runStatement(db, QStringLiteral("delete from previous_names where 班级 = ?"), {id});
        runStatement(db, QStringLiteral("delete from banji where id = ?"), {id});
        // The class chosen after it is the first one left.
        runStatement(db, QStringLiteral("update settings set value = (select min(id) from banji) "
                                        "where key = 'current_class' and value = ?"), {QString::number(id)});
    });
}

QString readSetting(ClassDb &db, const QString &key, const QString &fallback)
{
    // A database without classes is not queried for settings, so every key gives the fallback.
    if (!db.hasClasses())
        return fallback;
    QSqlQuery query = runStatement(db, QStringLiteral("select value from settings where key = ?"), {key});
    return query.next() ? query.value(0).toString() : fallback;
}

void writeSetting(ClassDb &db, const QString &key, const QString &value)
{
    requireClasses(db);
    runStatement(db, QStringLiteral("insert or replace into settings (key, value) values (?, ?)"), {key, value});
}
