#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariantList>

class ClassDb;

// Runs one statement on the class database with its values bound, and
// returns it positioned before its first row. Throws DbError with a message
// for the user when the database is not open or the statement fails.
QSqlQuery runStatement(ClassDb &db, const QString &sql, const QVariantList &values = {});
