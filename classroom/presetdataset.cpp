#include "presetdataset.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

const char *const kFields[] = {"分", "秒"};

[[noreturn]] void fail(const QSqlQuery &query)
{
    QString text = query.lastError().databaseText();
    if (text.isEmpty())
        text = query.lastError().text();
    throw DbError(QStringLiteral("数据库操作失败：%1").arg(text));
}

// What a grid cell holds after typing: nothing typed is no value at all.
QVariant cellValue(const QVariant &typed)
{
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
    , m_query(db)
{
}

void PresetDataSet::open(const QString &sql)
{
    beginResetModel();
    m_rows.clear();
    m_current = 0;
    m_state = State::Inactive;
    m_modified = false;
    try {
        openQuery(m_query, sql);
        // The statement names no key; the rows are told apart by their key,
        // read in the same table order.
        QSqlQuery keys(m_db.database());
        keys.setForwardOnly(true);
        if (!keys.exec(QStringLiteral("select id from daoji")))
            fail(keys);
        for (m_query.first(); !m_query.eof(); m_query.next()) {
            if (!keys.next())
                throw DbError(QStringLiteral("倒计时预设在读取时被改动，请重新打开。"));
            m_rows.append(Row{keys.value(0).toLongLong(), m_query.field(0), m_query.field(1)});
        }
    } catch (const DbError &) {
        m_rows.clear();
        m_query.close();
        endResetModel();
        throw;
    }
    m_state = State::Browse;
    endResetModel();
}

void PresetDataSet::close()
{
    beginResetModel();
    m_query.close();
    m_rows.clear();
    m_current = 0;
    m_state = State::Inactive;
    m_modified = false;
    endResetModel();
}

void PresetDataSet::edit()
{
    if (m_state != State::Browse)
        return;
    if (m_rows.isEmpty()) {
        beginInsertRows({}, 0, 0);
        m_rows.append(Row{});
        endInsertRows();
        m_current = 0;
        m_before = Row{};
        m_state = State::Insert;
    } else {
        m_before = m_rows.at(m_current);
        m_state = State::Edit;
    }
    m_modified = false;
    emit headerDataChanged(Qt::Vertical, m_current, m_current);
}

void PresetDataSet::post()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    store(m_rows[m_current]);
    m_state = State::Browse;
    m_modified = false;
    rowChanged(m_current);
}

void PresetDataSet::cancel()
{
    if (m_state == State::Edit) {
        m_rows[m_current] = m_before;
        m_state = State::Browse;
        m_modified = false;
        rowChanged(m_current);
    } else if (m_state == State::Insert) {
        beginRemoveRows({}, m_current, m_current);
        m_rows.removeAt(m_current);
        endRemoveRows();
        m_current = qBound(0, m_current, int(m_rows.size()) - 1);
        m_state = State::Browse;
        m_modified = false;
        emit currentMoved(m_current);
    }
}

void PresetDataSet::checkBrowseMode()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    if (m_modified)
        post();
    else
        cancel();
}

void PresetDataSet::appendRecord(const QVariant &minutes, const QVariant &seconds)
{
    if (!isActive())
        return;
    checkBrowseMode();
    const int previous = m_current;
    const int row = int(m_rows.size());
    beginInsertRows({}, row, row);
    m_rows.append(Row{0, minutes, seconds});
    endInsertRows();
    m_current = row;
    m_state = State::Insert;
    m_modified = true;
    try {
        post();
    } catch (const DbError &) {
        beginRemoveRows({}, row, row);
        m_rows.removeAt(row);
        endRemoveRows();
        m_current = previous;
        m_state = State::Browse;
        m_modified = false;
        throw;
    }
    emit currentMoved(m_current);
}

void PresetDataSet::next()
{
    if (!isActive())
        return;
    checkBrowseMode();
    if (m_current + 1 < m_rows.size())
        setCurrent(m_current + 1);
}

void PresetDataSet::setCurrent(int row)
{
    if (!isActive() || row == m_current || row < 0 || row >= m_rows.size())
        return;
    const bool dropsNewRow = m_state == State::Insert && !m_modified && row > m_current;
    checkBrowseMode();
    m_current = qBound(0, dropsNewRow ? row - 1 : row, int(m_rows.size()) - 1);
    emit headerDataChanged(Qt::Vertical, 0, int(m_rows.size()) - 1);
    emit currentMoved(m_current);
}

void PresetDataSet::deleteCurrent()
{
    if (!isActive() || m_rows.isEmpty())
        return;
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    const Row &row = m_rows.at(m_current);
    QSqlQuery query(m_db.database());
    query.prepare(QStringLiteral("delete from daoji where id = ?"));
    query.addBindValue(row.id);
    if (!query.exec())
        fail(query);
    beginRemoveRows({}, m_current, m_current);
    m_rows.removeAt(m_current);
    endRemoveRows();
    m_current = qBound(0, m_current, int(m_rows.size()) - 1);
    m_state = State::Browse;
    m_modified = false;
    emit currentMoved(m_current);
}

void PresetDataSet::store(Row &row)
{
    QSqlQuery query(m_db.database());
    if (row.id == 0) {
        query.prepare(QStringLiteral("insert into daoji (分, 秒) values (?, ?)"));
    } else {
        query.prepare(QStringLiteral("update daoji set 分 = ?, 秒 = ? where id = ?"));
    }
    query.addBindValue(row.minutes);
    query.addBindValue(row.seconds);
    if (row.id != 0)
        query.addBindValue(row.id);
    if (!query.exec())
        fail(query);
    if (row.id == 0)
        row.id = query.lastInsertId().toLongLong();
    // Show what the table holds now ("007" is stored as 7).
    QSqlQuery stored(m_db.database());
    stored.prepare(QStringLiteral("select 分, 秒 from daoji where id = ?"));
    stored.addBindValue(row.id);
    if (stored.exec() && stored.next()) {
        row.minutes = stored.value(0);
        row.seconds = stored.value(1);
    }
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
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    const QVariant &value = index.column() == 0 ? row.minutes : row.seconds;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return value.isNull() ? QString() : value.toString();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

bool PresetDataSet::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !isActive() || index.row() != m_current)
        return false;
    const QVariant typed = cellValue(value);
    const QVariant &field = index.column() == 0 ? m_rows.at(m_current).minutes : m_rows.at(m_current).seconds;
    if (field.isNull() == typed.isNull() && field.toString() == typed.toString())
        return true;
    edit();
    Row &row = m_rows[m_current];
    (index.column() == 0 ? row.minutes : row.seconds) = typed;
    m_modified = true;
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
    return m_state == State::Insert ? QStringLiteral("*") : m_state == State::Edit ? QStringLiteral("I") : QStringLiteral("▶");
}
