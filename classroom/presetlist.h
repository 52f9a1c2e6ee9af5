#pragma once

#include "components/gridmodel.h"

class ClassDb;

// The countdown presets (table daoji) as the presets grid edits them:
// minutes and seconds of every preset in the table's own order. The table
// itself decides what it takes, and a row it refuses stays in the grid as
// typed.
class PresetList : public GridModel
{
    Q_OBJECT
public:
    enum Column { Minutes, Seconds };

    explicit PresetList(ClassDb &db, QObject *parent = nullptr);

    // Leaves the current row, then adds a row of these values at the end and
    // stores it. Throws DbError; a refused new row goes again.
    void appendPreset(const QVariant &minutes, const QVariant &seconds);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

protected:
    QList<Row> readRows() override;
    void storeRow(Row &row) override;
    void deleteRow(qint64 key) override;
    // Blanks around a number are dropped, and an empty cell holds no value at all.
    QVariant typedValue(int column, const QVariant &typed) const override;

private:
    ClassDb &m_db;
};
