#pragma once

#include <QList>
#include <QString>

class ClassDb;

// The classes (table "banji") and which one is current. Everything that
// works with "the class list" works with the current class. A database that
// could not be brought up to date has one class, its whole table "name".
// Every function throws DbError.

struct ClassRecord
{
    qint64 id = 0;
    QString name;
    bool operator==(const ClassRecord &other) const = default;
};

// In the order they were made.
QList<ClassRecord> readClasses(ClassDb &db);
// The current class; the first one when the stored choice has gone.
qint64 currentClass(ClassDb &db);
void setCurrentClass(ClassDb &db, qint64 id);
// The name of a class; empty when there is none with that key.
QString className(ClassDb &db, qint64 id);
// The class of that name, or -1.
qint64 findClass(ClassDb &db, const QString &name);
// Makes a new, empty class and returns its key. Refuses an empty name or
// one that another class has, with a message for the user.
qint64 addClass(ClassDb &db, const QString &name);
void renameClass(ClassDb &db, qint64 id, const QString &name);
// Deletes a class with its list; the last class stays.
void deleteClass(ClassDb &db, qint64 id);

// A value of table "settings", for what must survive a restart.
QString readSetting(ClassDb &db, const QString &key, const QString &fallback = {});
void writeSetting(ClassDb &db, const QString &key, const QString &value);
