#pragma once

#include "components/roweditstate.h"
#include "store/presets.h"

#include "store/classdb.h"

#include <QAbstractTableModel>
#include <QList>
#include <QVariant>

// The countdown presets (table daoji) as the presets grid edits them: the
// rows of one query held in memory, with a current row that is browsed,
// changed in place (edit) or newly added and not yet stored (insert). Rows
// are stored one at a time, and the database itself decides what it takes:
// a row it refuses stays changed in the grid, as typed.
class PresetDataSet : public QAbstractTableModel
{
    Q_OBJECT
public:
    using State = RowEditState::State;

    explicit PresetDataSet(ClassDb &db, QObject *parent = nullptr);

    // Runs the statement (minutes and seconds of every preset, in the table's
    // own order) and shows its rows. Throws DbError.
    void open();
    // Closes the rows; a change that was not stored is dropped.
    void close();
    bool isActive() const { return m_edit.isOpen(); }
    State state() const { return m_edit.state(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int current() const { return m_current; }
    bool modified() const { return m_edit.isModified(); }

    // Starts changing the current row; on an empty table it adds a new row
    // instead.
    void edit();
    // Stores the current row when it is being changed or added. Throws
    // DbError; the row then stays as it was typed.
    void post();
    // Forgets the change of the current row (a new row goes away).
    void cancel();
    // Stores a changed current row (an unchanged one is left), then adds a
    // row with these values at the end and stores it. Throws DbError.
    void appendRecord(const QVariant &minutes, const QVariant &seconds);
    // Stores a changed current row, then moves to the next one. Throws DbError.
    void next();
    // Moves to another row after storing a changed current row. Throws DbError
    // and stays put when the change cannot be stored.
    void setCurrent(int row);
    // Removes the current row from the table. Throws DbError.
    void deleteCurrent();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void currentMoved(int row);

private:
    using Row = PresetRecord;
    // Stores a changed row, forgets an unchanged one: what leaving a row does.
    void checkBrowseMode();
    void rowChanged(int row);

    ClassDb &m_db;
    QList<Row> m_rows;
    Row m_before; // the current row as it was before the change
    int m_current = 0;
    RowEditState m_edit;
};
