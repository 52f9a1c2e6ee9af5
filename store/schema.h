#pragma once

#include <QStringList>

// The tables of the class database. The rules (no empty name or phrase, no
// more than 59 minutes, whole numbers for times) live in the tables
// themselves, so every way of storing a record meets them. Each table ends
// with a key column that no statement of the program reads.
QStringList schemaStatements();

// What a new class database holds, so that every menu works at first start.
QStringList sampleRecordStatements();

// What a database of the first layout gains so that it holds several
// classes: the table of classes (the old list becomes the first class), a
// class column on "name", the settings that survive a restart (current
// class, fair roll call), the fair roll call's round and the list kept for
// undo. Ends by setting the layout version to kSchemaVersion; run in one
// transaction.
QStringList classSchemaStatements();

// The layout version kept in the file's header (pragma user_version): 0 for
// a database with one list, 1 with classes.
constexpr int kSchemaVersion = 1;

// The class that the list of a first-layout database becomes.
QString firstClassName();
