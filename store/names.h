#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class ClassDb;

// The class list: table "name", one pupil a row in column "姓名", each row
// in one class (store/classes.h). Without a class argument a function works
// on the current class. Every function throws DbError.

struct NameRecord
{
    qint64 id = -1; // -1: not yet in the table
    QString name;
};

// The names in table order, as the roll call and the menus read them.
QStringList readNames(ClassDb &db);
QStringList readNames(ClassDb &db, qint64 classId);
// The names with their keys, for the editor's grid.
QList<NameRecord> readNameRecords(ClassDb &db);
// Returns the new row's key.
qint64 insertName(ClassDb &db, const QString &name);
void updateName(ClassDb &db, qint64 id, const QString &name);
void deleteName(ClassDb &db, qint64 id);
// Empties the list; the names it held can be brought back once.
void deleteAllNames(ClassDb &db);
// Replaces the whole list in one transaction: on failure the old list
// stays. The old list can be brought back once.
void replaceNames(ClassDb &db, const QStringList &names);
void replaceNames(ClassDb &db, qint64 classId, const QStringList &names);

// Whether the list before the last import or delete-all can be brought back.
bool hasPreviousNames(ClassDb &db);
// Brings that list back in place of the current one, once.
void restorePreviousNames(ClassDb &db);
