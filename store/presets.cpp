/*
 * Reads and writes the countdown presets in table daoji. Both reads go through records() and
 * differ only in their order. storePreset writes a preset and then reads the stored row back into
 * it.
 */
#include "presets.h"

#include "statement.h"

namespace {

// Expects the columns id, minutes, seconds in that order, as both selects list them.
QList<PresetRecord> records(QSqlQuery query)
{
    QList<PresetRecord> presets;
    while (query.next())
        presets.append({.id = query.value(0).toLongLong(), .minutes = query.value(1), .seconds = query.value(2)});
    return presets;
}

} // namespace

QList<PresetRecord> readPresetRecords(ClassDb &db)
{
    return records(runStatement(db, QStringLiteral("select id, 分, 秒 from daoji")));
}

QList<PresetRecord> readPresetsByLength(ClassDb &db)
{
    // Sorted by total seconds, so 1 min 30 s (90) comes before 2 min 0 s (120).
    return records(runStatement(db, QStringLiteral("select id, 分, 秒 from daoji order by (分*60+秒)")));
}

void storePreset(ClassDb &db, PresetRecord &preset)
{
    if (preset.id == 0) {
        preset.id = runStatement(db, QStringLiteral("insert into daoji (分, 秒) values (?, ?)"), {preset.minutes, preset.seconds})
                        .lastInsertId().toLongLong();
    } else {
        runStatement(db, QStringLiteral("update daoji set 分 = ?, 秒 = ? where id = ?"), {preset.minutes, preset.seconds, preset.id});
    }
    // The row is read back after both an insert and an update. A failed check has already thrown
    // before this point. When no row has that key, the values stay as they were.
    QSqlQuery stored = runStatement(db, QStringLiteral("select 分, 秒 from daoji where id = ?"), {preset.id});
    if (stored.next()) {
        preset.minutes = stored.value(0);
        preset.seconds = stored.value(1);
    }
}

void deletePreset(ClassDb &db, qint64 id)
{
    runStatement(db, QStringLiteral("delete from daoji where id = ?"), {id});
}
