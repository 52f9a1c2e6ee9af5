/*
 * Keeps the fair roll call in the database. The on/off flag is the settings value "1" or "0", and
 * the calls of the running round are the name keys in table called. namesNotYetCalled leaves out
 * the called keys, markCalled and markCalledByName add keys, and startNewRound removes the current
 * class's keys. Without classes there is no called table, so every pupil is always due and marks
 * are dropped.
 */
#include "round.h"

#include "classdb.h"
#include "classes.h"
#include "statement.h"

bool fairRollCallOn(ClassDb &db)
{
    // A missing setting counts as "0"; any value other than "1" means off.
    return readSetting(db, QStringLiteral("fair_roll_call"), QStringLiteral("0")) == QLatin1String("1");
}

void setFairRollCall(ClassDb &db, bool on)
{
    writeSetting(db, QStringLiteral("fair_roll_call"), on ? QStringLiteral("1") : QStringLiteral("0"));
}

QList<NameRecord> namesNotYetCalled(ClassDb &db)
{
    if (!db.hasClasses())
        return readNameRecords(db);
    // Table called holds keys from every class; the class condition keeps only the current class's
    // pupils.
    QSqlQuery query = runStatement(db, QStringLiteral("select id, 姓名 from name where 班级 = ? "
                                                      "and id not in (select name_id from called) order by id"),
                                   {currentClass(db)});
    QList<NameRecord> names;
    while (query.next())
        names.append({query.value(0).toLongLong(), query.value(1).toString()});
    return names;
}

void markCalled(ClassDb &db, qint64 nameId)
{
    if (db.hasClasses())
        runStatement(db, QStringLiteral("insert or ignore into called (name_id) values (?)"), {nameId});
}

void markCalledByName(ClassDb &db, const QString &name)
{
    if (!db.hasClasses())
        return;
    // With two uncalled pupils of the same name at keys 3 and 7, the first call marks 3, the
    // second marks 7, and a third marks nothing.
    runStatement(db, QStringLiteral("insert or ignore into called (name_id) "
                                    "select id from name where 班级 = ? and 姓名 = ? "
                                    "and id not in (select name_id from called) order by id limit 1"),
                 {currentClass(db), name});
}

void startNewRound(ClassDb &db)
{
    if (db.hasClasses())
        runStatement(db, QStringLiteral("delete from called where name_id in (select id from name where 班级 = ?)"),
                     {currentClass(db)});
}
