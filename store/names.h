#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class ClassDb;

// The class list: table "name", one pupil a row in column "姓名". Every
// function throws DbError.

struct NameRecord
{
    qint64 id = -1; // -1: not yet in the table
    QString name;
};

// The names in table order, as the roll call and the menus read them.
QStringList readNames(ClassDb &db);
// The names with their keys, for the editor's grid.
QList<NameRecord> readNameRecords(ClassDb &db);
// Returns the new row's key.
qint64 insertName(ClassDb &db, const QString &name);
void updateName(ClassDb &db, qint64 id, const QString &name);
void deleteName(ClassDb &db, qint64 id);
void deleteAllNames(ClassDb &db);
// Replaces the whole list in one transaction: on failure the old list stays.
void replaceNames(ClassDb &db, const QStringList &names);
