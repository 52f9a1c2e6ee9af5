#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <functional>

class ClassDb;

// Runs one statement on the class database with its values bound, and
// returns it positioned before its first row. Throws DbError with a message
// for the user when the database is not open or the statement fails.
QSqlQuery runStatement(ClassDb &db, const QString &sql, const QVariantList &values = {});

// Runs `work` (statements through runStatement) in one transaction: all of
// it is stored, or, when it throws DbError, none of it and the error goes on.
void runInTransaction(ClassDb &db, const std::function<void()> &work);
