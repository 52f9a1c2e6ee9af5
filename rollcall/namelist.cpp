#include "namelist.h"

#include "store/classdb.h"


NameList::NameList(ClassDb &db, QObject *parent)
    : QAbstractTableModel(parent)
    , m_db(db)
{
}

void NameList::open()
{
    beginResetModel();
    m_rows.clear();
    m_current = 0;
    m_edit.close();
    m_buffer.clear();
    try {
        m_rows = readNameRecords(m_db);
    } catch (const DbError &) {
        endResetModel();
        throw;
    }
    m_edit.browse();
    endResetModel();
    emit currentChanged(m_current);
}

void NameList::close()
{
    beginResetModel();
    m_rows.clear();
    m_current = 0;
    m_edit.close();
    endResetModel();
}

QString NameList::name(int row) const
{
    if (row < 0 || row >= count())
        return {};
    return row == m_current && m_edit.isEditing() ? m_buffer : m_rows.at(row).name;
}

void NameList::edit()
{
    if (m_edit.state() != State::Browse)
        return;
    if (m_rows.isEmpty()) {
        append();
        return;
    }
    m_edit.startEdit();
    m_buffer = m_rows.at(m_current).name;
    emit headerDataChanged(Qt::Vertical, m_current, m_current);
}

void NameList::append()
{
    if (!m_edit.isOpen())
        return;
    checkBrowseMode();
    const int row = count();
    beginInsertRows({}, row, row);
    m_rows.append(NameRecord{});
    endInsertRows();
    m_edit.startInsert();
    m_buffer.clear();
    setCurrent(row);
}

void NameList::deleteCurrent()
{
    if (!m_edit.isOpen() || m_rows.isEmpty())
        return;
    const int row = m_current;
    if (m_edit.state() == State::Insert) {
        cancel();
        return;
    }
    deleteName(m_db, m_rows.at(row).id);
    m_edit.browse();
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    setCurrent(qMin(row, count() - 1));
}

void NameList::post()
{
    if (!m_edit.isEditing())
        return;
    NameRecord &row = m_rows[m_current];
    if (m_edit.state() == State::Insert)
        row.id = insertName(m_db, m_buffer);
    else
        updateName(m_db, row.id, m_buffer);
    row.name = m_buffer;
    m_edit.browse();
    emit dataChanged(index(m_current, 0), index(m_current, 0));
    emit headerDataChanged(Qt::Vertical, m_current, m_current);
}

void NameList::cancel()
{
    if (m_edit.state() == State::Insert) {
        const int row = m_current;
        m_edit.browse();
        beginRemoveRows({}, row, row);
        m_rows.removeAt(row);
        endRemoveRows();
        setCurrent(qMax(0, qMin(row, count() - 1)));
        return;
    }
    if (m_edit.state() == State::Edit) {
        m_edit.browse();
        emit dataChanged(index(m_current, 0), index(m_current, 0));
        emit headerDataChanged(Qt::Vertical, m_current, m_current);
    }
}

void NameList::checkBrowseMode()
{
    switch (m_edit.leaving()) {
    case RowEditState::Leaving::Post: post(); break;
    case RowEditState::Leaving::Cancel: cancel(); break;
    case RowEditState::Leaving::Nothing: break;
    }
}

void NameList::moveTo(int row)
{
    if (!m_edit.isOpen() || row == m_current || row < 0 || row >= count())
        return;
    const bool droppingLast = m_edit.leaving() == RowEditState::Leaving::Cancel && m_edit.state() == State::Insert
        && m_current == count() - 1;
    checkBrowseMode();
    // Dropping the new last row leaves every other row where it was.
    if (droppingLast && row >= count())
        row = count() - 1;
    setCurrent(row);
}

void NameList::setEditText(const QString &text)
{
    if (m_edit.state() == State::Browse)
        edit();
    if (!m_edit.isOpen() || (m_buffer == text && m_edit.isModified()))
        return;
    m_buffer = text;
    m_edit.markModified();
    emit dataChanged(index(m_current, 0), index(m_current, 0));
}

void NameList::setCurrent(int row)
{
    const int old = m_current;
    m_current = qMax(0, row);
    if (old < count())
        emit headerDataChanged(Qt::Vertical, old, old);
    if (m_current < count())
        emit headerDataChanged(Qt::Vertical, m_current, m_current);
    emit currentChanged(m_current);
}

void NameList::replaceAll(const QStringList &names)
{
    replaceNames(m_db, names);
}

int NameList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

int NameList::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant NameList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return name(index.row());
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

QVariant NameList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return QStringLiteral("姓名");
    // The row indicator: the current row, and whether it is being edited or added.
    if (section != m_current)
        return QString();
    switch (m_edit.state()) {
    case State::Edit:
        return QStringLiteral("I");
    case State::Insert:
        return QStringLiteral("*");
    default:
        return QStringLiteral("▶");
    }
}

Qt::ItemFlags NameList::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable : Qt::NoItemFlags;
}
