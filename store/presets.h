#pragma once

#include <QList>
#include <QVariant>

class ClassDb;

// The countdown presets: table "daoji", minutes in "分" and seconds in "秒".
// Every function throws DbError.

struct PresetRecord
{
    qint64 id = 0; // 0 until the row is stored
    QVariant minutes;
    QVariant seconds;
};

// In table order, for the presets window.
QList<PresetRecord> readPresetRecords(ClassDb &db);
// Shortest first, for the countdown menu.
QList<PresetRecord> readPresetsByLength(ClassDb &db);
// Stores a new row (id 0) or changes a stored one, and reads back what the
// table made of the values ("007" is stored as 7).
void storePreset(ClassDb &db, PresetRecord &preset);
void deletePreset(ClassDb &db, qint64 id);
