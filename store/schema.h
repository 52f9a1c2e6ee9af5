#pragma once

#include <QStringList>

// The tables of the class database. The rules (no empty name or phrase, no
// more than 59 minutes, whole numbers for times) live in the tables
// themselves, so every way of storing a record meets them. Each table ends
// with a key column that no statement of the program reads.
QStringList schemaStatements();

// What a new class database holds, so that every menu works at first start.
QStringList sampleRecordStatements();
