/*
 * Binds the grid model to the names table. readRows loads each record's id and name, and deleteRow
 * removes a row by key.
 */
#include "namelist.h"

#include "store/names.h"

NameList::NameList(ClassDb &db, QObject *parent)
    : GridModel({QStringLiteral("姓名")}, parent)
    , m_db(db)
{
}

QVariant NameList::data(const QModelIndex &index, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return index.isValid() ? QVariant(int(Qt::AlignCenter)) : QVariant();
    return GridModel::data(index, role);
}

QList<GridModel::Row> NameList::readRows()
{
    QList<Row> rows;
    for (const NameRecord &record : readNameRecords(m_db))
        rows.append({.key = record.id, .values = {record.name}});
    return rows;
}

void NameList::storeRow(Row &row)
{
    const QString name = row.values.at(0).toString();
    // Key 0 marks a row not yet in the table: it is inserted and takes the new id as its key; any
    // other key is updated.
    if (row.key == 0)
        row.key = insertName(m_db, name);
    else
        updateName(m_db, row.key, name);
}

void NameList::deleteRow(qint64 key)
{
    deleteName(m_db, key);
}
