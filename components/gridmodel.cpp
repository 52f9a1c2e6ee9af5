/*
 * Holds a table's rows in memory with one current row and a Closed, Browse, Edit or Insert state.
 * Moving, next and append first call leaveRow, which posts a row whose cells were typed and
 * cancels an untouched one. setData enters Edit and records the column in m_changed, which every
 * setState clears. Views learn of changes through reset, insert, remove and data signals, and the
 * vertical header marks the current row.
 */
#include "gridmodel.h"

GridModel::GridModel(const QStringList &columns, QObject *parent)
    : QAbstractTableModel(parent)
    , m_columns(columns)
{
}

void GridModel::open()
{
    beginResetModel();
    m_rows.clear();
    m_current = 0;
    setState(State::Closed);
    // If readRows throws, the reset is still ended so views are not left mid-reset, and the model
    // stays Closed with no rows.
    try {
        m_rows = readRows();
    } catch (...) {
        endResetModel();
        throw;
    }
    setState(State::Browse);
    endResetModel();
    emit currentChanged(m_current);
}

void GridModel::close()
{
    beginResetModel();
    m_rows.clear();
    m_current = 0;
    setState(State::Closed);
    endResetModel();
}

void GridModel::edit()
{
    if (m_state != State::Browse)
        return;
    if (m_rows.isEmpty()) {
        append();
        return;
    }
    m_before = m_rows.at(m_current);
    setState(State::Edit);
    emit headerDataChanged(Qt::Vertical, m_current, m_current);
}

void GridModel::append(const QVariantList &values)
{
    if (!isActive())
        return;
    leaveRow();
    Row added;
    added.values = values;
    // Pads with null cells or trims to the column count, so data and setData can index every
    // column.
    added.values.resize(m_columns.size());
    const int row = count();
    beginInsertRows({}, row, row);
    m_rows.append(added);
    endInsertRows();
    // setState clears m_changed, so the given values alone do not count as typed: leaving the row
    // without typing into it drops it again.
    m_before = added;
    setState(State::Insert);
    setCurrent(row);
}

void GridModel::post()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    // If storeRow throws, the state stays Edit or Insert with m_changed intact, so the row keeps
    // what was typed and leaving it tries to store it again.
    storeRow(m_rows[m_current]);
    setState(State::Browse);
    rowChanged(m_current);
}

void GridModel::cancel()
{
    if (m_state == State::Edit) {
        m_rows[m_current] = m_before;
        setState(State::Browse);
        rowChanged(m_current);
    } else if (m_state == State::Insert) {
        const int row = m_current;
        setState(State::Browse);
        beginRemoveRows({}, row, row);
        m_rows.removeAt(row);
        endRemoveRows();
        // Stays at the same index, which now holds the following row. When the removed row was
        // last, it goes to the new last one; for example, removing row 2 of 3 gives qMin(2, 1) =
        // 1. On an emptied table setCurrent's qMax makes it 0.
        setCurrent(qMin(row, count() - 1));
    }
}

void GridModel::leaveRow()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    if (isModified())
        post();
    else
        cancel();
}

void GridModel::moveTo(int row)
{
    if (!isActive() || row == m_current || row < 0 || row >= count())
        return;
    leaveRow();
    // Dropping a new row (always the last) leaves every other row in its place.
    setCurrent(qMin(row, count() - 1));
}

void GridModel::next()
{
    if (!isActive())
        return;
    leaveRow();
    if (m_current + 1 < count())
        setCurrent(m_current + 1);
}

void GridModel::deleteCurrent()
{
    if (!isActive() || m_rows.isEmpty())
        return;
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    // The row in hand: a view may move the current row while it is removed.
    const int row = m_current;
    // The table row is deleted before the model row is removed, so a throw from deleteRow leaves
    // the row shown and current.
    deleteRow(m_rows.at(row).key);
    setState(State::Browse);
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    setCurrent(qMin(row, count() - 1));
}

void GridModel::setCurrent(int row)
{
    const int old = m_current;
    // m_current never goes below 0, even with no rows. Both header updates check against count
    // because the old row may just have been removed.
    m_current = qMax(0, row);
    if (old < count())
        emit headerDataChanged(Qt::Vertical, old, old);
    if (m_current < count())
        emit headerDataChanged(Qt::Vertical, m_current, m_current);
    emit currentChanged(m_current);
}

void GridModel::setState(State state)
{
    m_state = state;
    m_changed.clear();
}

void GridModel::rowChanged(int row)
{
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, row, row);
}

QVariant GridModel::typedValue(int, const QVariant &typed) const
{
    return typed;
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const QVariant value = m_rows.at(index.row()).values.value(index.column());
    return value.isNull() ? QString() : value.toString();
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !isActive() || index.row() != m_current
        || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int column = index.column();
    const QVariant typed = typedValue(column, value);
    const QVariant &cell = m_rows.at(m_current).values.at(column);
    // With typedValue's default, typing "5" over a stored integer 5 counts as the same, since both
    // are non-null and read "5". Such a retype is ignored unless the column is already changed or
    // retypingIsChange says it counts.
    const bool same = cell.isNull() == typed.isNull() && cell.toString() == typed.toString();
    if (same && (isChanged(column) || !retypingIsChange()))
        return true;
    // edit() only acts in Browse, so typing a second cell keeps m_before and the Edit or Insert
    // state.
    edit();
    m_rows[m_current].values[column] = typed;
    m_changed.insert(column);
    rowChanged(m_current);
    return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable : Qt::NoItemFlags;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_columns.value(section);
    if (section != m_current)
        return QString();
    switch (m_state) {
    case State::Edit:
        return QStringLiteral("I");
    case State::Insert:
        return QStringLiteral("*");
    default:
        return QStringLiteral("▶");
    }
}
