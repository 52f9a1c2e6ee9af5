#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QVariantList>

// The rows of one database table as an editing grid works on them: one
// current row, which is browsed, changed in place (Edit) or new and not yet
// stored (Insert). Leaving a changed row stores it, leaving an untouched one
// drops the change or the new row, and the table itself judges what is
// stored: a refused row stays as typed until it is put right or taken back
// (cancel). A subclass reads, stores and deletes the rows through store/;
// what those throw (DbError) goes on to the caller unchanged.
class GridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum class State { Closed, Browse, Edit, Insert };

    // Reads the rows; the first one is current.
    void open();
    // Drops the rows; a change that was not stored is lost.
    void close();

    State state() const { return m_state; }
    bool isActive() const { return m_state != State::Closed; }
    int current() const { return m_current; }
    int count() const { return int(m_rows.size()); }
    // Whether the current row was typed into since it was stored, and which cells.
    bool isModified() const { return !m_changed.isEmpty(); }
    bool isChanged(int column) const { return m_changed.contains(column); }
    qint64 key(int row) const { return m_rows.value(row).key; }

    // Starts changing the current row; on an empty table it adds a row.
    void edit();
    // Leaves the current row and adds a new row of these values (empty
    // cells without) at the end, current and not yet stored.
    void append(const QVariantList &values = {});
    // Stores the current row when it is being changed or added; when the
    // table refuses it, throws and the row stays as typed.
    void post();
    // Takes back what was typed into the current row; a new row goes away.
    void cancel();
    // Stores a changed current row and drops an untouched change or new row.
    void leaveRow();
    // Moves to another row after leaving the current one; throws and stays
    // put when the row left cannot be stored.
    void moveTo(int row);
    // Leaves the current row and moves to the next one, if there is one.
    void next();
    // Deletes the current row from the table; a row still being added just goes.
    void deleteCurrent();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    // Cells read as text; the alignment and looks are the subclass's.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Only the current row takes typing.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // The columns' names and, at the left, the row marker: the current row,
    // "I" while it is changed, "*" while it is new.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void currentChanged(int row);

protected:
    struct Row
    {
        qint64 key = 0; // 0 until the row is stored
        QVariantList values;
    };

    GridModel(const QStringList &columns, QObject *parent);

    virtual QList<Row> readRows() = 0;
    // Inserts a new row (and sets its key) or updates a stored one; may read
    // back what the table made of the values.
    virtual void storeRow(Row &row) = 0;
    virtual void deleteRow(qint64 key) = 0;
    // What a cell holds after `typed` was typed into it.
    virtual QVariant typedValue(int column, const QVariant &typed) const;
    // Whether typing a cell's own value again counts as a change, so that
    // the row is stored when it is left.
    virtual bool retypingIsChange() const { return false; }

private:
    void setCurrent(int row);
    void setState(State state);
    void rowChanged(int row);

    QStringList m_columns;
    QList<Row> m_rows;
    Row m_before; // the current row as it was before it was typed into
    int m_current = 0;
    State m_state = State::Closed;
    QSet<int> m_changed;
};
