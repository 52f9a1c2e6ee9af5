/*
 * Shows the same presets through GridModel. This class supplies the reading, storing, deleting and
 * typed-value rules, and the preset id serves as the row key.
 */
#include "presetlist.h"

#include "store/presets.h"

PresetList::PresetList(ClassDb &db, QObject *parent)
    : GridModel({QStringLiteral("分"), QStringLiteral("秒")}, parent)
    , m_db(db)
{
}

void PresetList::appendPreset(const QVariant &minutes, const QVariant &seconds)
{
    if (!isActive())
        return;
    // The current row is left, and stored if changed, before its index is saved, so that a refused
    // new row can move back to it.
    leaveRow();
    const int previous = current();
    append({minutes, seconds});
    try {
        post();
    } catch (...) {
        cancel();
        moveTo(previous);
        throw;
    }
}

QVariant PresetList::data(const QModelIndex &index, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return index.isValid() ? QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    return GridModel::data(index, role);
}

QList<GridModel::Row> PresetList::readRows()
{
    QList<Row> rows;
    for (const PresetRecord &preset : readPresetRecords(m_db))
        rows.append({.key = preset.id, .values = {preset.minutes, preset.seconds}});
    return rows;
}

void PresetList::storeRow(Row &row)
{
    PresetRecord preset{.id = row.key, .minutes = row.values.at(Minutes), .seconds = row.values.at(Seconds)};
    storePreset(m_db, preset);
    // The row is rebuilt from the preset after storePreset, so whatever storePreset leaves in the
    // record, its id included, reaches the grid.
    row = {.key = preset.id, .values = {preset.minutes, preset.seconds}};
}

void PresetList::deleteRow(qint64 key)
{
    deletePreset(m_db, key);
}

QVariant PresetList::typedValue(int, const QVariant &typed) const
{
    if (typed.typeId() == QMetaType::QString) {
        const QString text = typed.toString().trimmed();
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    return typed;
}
