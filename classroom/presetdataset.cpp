/*
 * Holds the countdown presets that readPresetRecords returns as an in-memory two-column table
 * model (minutes, seconds) with one current row, and drives a RowEditState through browse, edit
 * and insert. Typing reaches the model through setData, which calls edit() and keeps a copy of the
 * row in m_before. Leaving a row through next, setCurrent or appendRecord goes through
 * checkBrowseMode, which posts or cancels. post() stores through storePreset, and deleteCurrent()
 * removes through deletePreset. Every change to m_rows is wrapped in the model's reset, insert or
 * remove notifications, and headerDataChanged redraws the row marker.
 */
#include "presetdataset.h"


namespace {

// Horizontal header captions, indexed by column: 0 is minutes, 1 is seconds.
const char *const kFields[] = {"分", "秒"};

// What a grid cell holds after typing: nothing typed is no value at all.
QVariant cellValue(const QVariant &typed)
{
    // Only text is trimmed: " 5 " becomes "5" and "   " becomes a null QVariant. Values of any
    // other type pass through unchanged.
    if (typed.typeId() == QMetaType::QString) {
        const QString text = typed.toString().trimmed();
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    return typed;
}

} // namespace

PresetDataSet::PresetDataSet(ClassDb &db, QObject *parent)
    : QAbstractTableModel(parent)
    , m_db(db)
{
}

void PresetDataSet::open()
{
    // The whole reload sits inside one reset, so views drop the old rows. With m_edit closed,
    // isActive() is false until the rows have been read.
    beginResetModel();
    m_rows.clear();
    m_current = 0;
    m_edit.close();
    try {
        m_rows = readPresetRecords(m_db);
    } catch (const DbError &) {
        // On DbError the reset still ends, with no rows and the edit state closed, so the set
        // stays inactive and the error goes on to the caller.
        m_rows.clear();
        endResetModel();
        throw;
    }
    // The state opens into browse only after the read has succeeded.
    m_edit.browse();
    endResetModel();
}

void PresetDataSet::close()
{
    beginResetModel();
    m_rows.clear();
    m_current = 0;
    m_edit.close();
    endResetModel();
}

void PresetDataSet::edit()
{
    // Only a browsed row starts an edit, so a second call during an edit keeps the m_before of the
    // first call.
    if (m_edit.state() != State::Browse)
        return;
    // An empty table has no row to change, so a blank row is inserted at 0, made current and put
    // in insert state; cancelling it removes the row again.
    if (m_rows.isEmpty()) {
        beginInsertRows({}, 0, 0);
        m_rows.append(Row{});
        endInsertRows();
        m_current = 0;
        m_before = Row{};
        m_edit.startInsert();
    } else {
        m_before = m_rows.at(m_current);
        m_edit.startEdit();
    }
    // The current row's marker changes from "▶" to "I" or "*".
    emit headerDataChanged(Qt::Vertical, m_current, m_current);
}

void PresetDataSet::post()
{
    if (!m_edit.isEditing())
        return;
    // storePreset may throw DbError. browse() is then never reached, so the row keeps its edit
    // state and its typed values.
    storePreset(m_db, m_rows[m_current]);
    m_edit.browse();
    rowChanged(m_current);
}

void PresetDataSet::cancel()
{
    if (m_edit.state() == State::Edit) {
        // An edit goes back to the copy that edit() kept.
        m_rows[m_current] = m_before;
        m_edit.browse();
        rowChanged(m_current);
    } else if (m_edit.state() == State::Insert) {
        beginRemoveRows({}, m_current, m_current);
        m_rows.removeAt(m_current);
        endRemoveRows();
        // For example, cancelling a new row 3 of 4 leaves 3 rows, and qBound(0, 3, 2) gives 2.
        // With no rows left, qBound(0, 0, -1) gives 0.
        m_current = qBound(0, m_current, int(m_rows.size()) - 1);
        m_edit.browse();
        emit currentMoved(m_current);
    }
}

void PresetDataSet::checkBrowseMode()
{
    // RowEditState decides whether leaving the row stores it, drops it or does nothing.
    switch (m_edit.leaving()) {
    case RowEditState::Leaving::Post: post(); break;
    case RowEditState::Leaving::Cancel: cancel(); break;
    case RowEditState::Leaving::Nothing: break;
    }
}

void PresetDataSet::appendRecord(const QVariant &minutes, const QVariant &seconds)
{
    if (!isActive())
        return;
    checkBrowseMode();
    // The row that was current before is kept so that a refused new row can hand it back.
    const int previous = m_current;
    const int row = int(m_rows.size());
    beginInsertRows({}, row, row);
    m_rows.append(Row{0, minutes, seconds});
    endInsertRows();
    m_current = row;
    m_edit.startInsert(true);
    // If the database refuses the new row, it is removed again, the earlier current row returns
    // and the state goes back to browse before the DbError is rethrown. currentMoved is emitted
    // only on success.
    try {
        post();
    } catch (const DbError &) {
        beginRemoveRows({}, row, row);
        m_rows.removeAt(row);
        endRemoveRows();
        m_current = previous;
        m_edit.browse();
        throw;
    }
    emit currentMoved(m_current);
}

void PresetDataSet::next()
{
    if (!isActive())
        return;
    checkBrowseMode();
    // On the last row, only the leaving step takes effect.
    if (m_current + 1 < m_rows.size())
        setCurrent(m_current + 1);
}

void PresetDataSet::setCurrent(int row)
{
    if (!isActive() || row == m_current || row < 0 || row >= m_rows.size())
        return;
    // Worked out before checkBrowseMode, because dropping an unmodified new row shifts every later
    // row up by one. With a new row at 1 and a move to 3, the target becomes 2.
    const bool dropsNewRow = m_edit.state() == State::Insert && !m_edit.isModified() && row > m_current;
    checkBrowseMode();
    m_current = qBound(0, dropsNewRow ? row - 1 : row, int(m_rows.size()) - 1);
    // The whole vertical header is refreshed, because the marker leaves one row and appears on
    // another.
    emit headerDataChanged(Qt::Vertical, 0, int(m_rows.size()) - 1);
    emit currentMoved(m_current);
}

void PresetDataSet::deleteCurrent()
{
    if (!isActive() || m_rows.isEmpty())
        return;
    // A new row was never stored, so it is only cancelled, with no database delete.
    if (m_edit.state() == State::Insert) {
        cancel();
        return;
    }
    // The database delete comes first: if deletePreset throws, the row stays in the model.
    deletePreset(m_db, m_rows.at(m_current).id);
    beginRemoveRows({}, m_current, m_current);
    m_rows.removeAt(m_current);
    endRemoveRows();
    // Deleting row 2 of 3 leaves 2 rows, and the current row is clamped to 1.
    m_current = qBound(0, m_current, int(m_rows.size()) - 1);
    m_edit.browse();
    emit currentMoved(m_current);
}

void PresetDataSet::rowChanged(int row)
{
    emit dataChanged(index(row, 0), index(row, 1));
    emit headerDataChanged(Qt::Vertical, row, row);
}

int PresetDataSet::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PresetDataSet::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant PresetDataSet::data(const QModelIndex &index, int role) const
{
    // Rows past the end yield nothing for every role.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    const QVariant &value = index.column() == 0 ? row.minutes : row.seconds;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // Display and edit roles give the same text, so an editor opens on what the cell shows; a
        // null value shows as empty text.
        return value.isNull() ? QString() : value.toString();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

bool PresetDataSet::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Every cell is flagged editable, but only the current row accepts a value; other rows return
    // false.
    if (role != Qt::EditRole || !index.isValid() || !isActive() || index.row() != m_current)
        return false;
    const QVariant typed = cellValue(value);
    const QVariant &field = index.column() == 0 ? m_rows.at(m_current).minutes : m_rows.at(m_current).seconds;
    // A value equal to the stored one (both null, or the same text) reports success without
    // starting an edit. Typing "5" over "5" leaves the row in browse.
    if (field.isNull() == typed.isNull() && field.toString() == typed.toString())
        return true;
    edit();
    Row &row = m_rows[m_current];
    (index.column() == 0 ? row.minutes : row.seconds) = typed;
    // Marked as modified, so leaving the row stores it instead of dropping it.
    m_edit.markModified();
    rowChanged(m_current);
    return true;
}

Qt::ItemFlags PresetDataSet::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant PresetDataSet::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole && section >= 0 && section < 2)
            return QString::fromUtf8(kFields[section]);
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignCenter);
        return {};
    }
    if (role != Qt::DisplayRole)
        return {};
    // The row marker at the left: the current row, and "*" for one not yet stored.
    if (section != m_current)
        return QString();
    // "*" marks a new row, "I" a changed row and "▶" a browsed current row.
    return m_edit.state() == State::Insert ? QStringLiteral("*") : m_edit.state() == State::Edit ? QStringLiteral("I") : QStringLiteral("▶");
}
