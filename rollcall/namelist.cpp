#include "namelist.h"

#include "store/classdb.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

QString errorText(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

} // namespace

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
    m_state = State::Closed;
    m_modified = false;
    m_buffer.clear();
    QSqlQuery query(m_db.database());
    query.setForwardOnly(true);
    if (!m_db.isOpen() || !query.exec(QStringLiteral("select 姓名, id from name"))) {
        endResetModel();
        throw DbError(QStringLiteral("数据库操作失败：%1").arg(m_db.isOpen() ? errorText(query.lastError()) : QStringLiteral("班级数据库没有打开。")));
    }
    while (query.next())
        m_rows.append({query.value(1).toLongLong(), query.value(0).toString()});
    m_state = State::Browse;
    endResetModel();
    emit currentChanged(m_current);
}

void NameList::close()
{
    beginResetModel();
    m_rows.clear();
    m_current = 0;
    m_state = State::Closed;
    m_modified = false;
    endResetModel();
}

QString NameList::name(int row) const
{
    if (row < 0 || row >= count())
        return {};
    return row == m_current && m_state != State::Browse ? m_buffer : m_rows.at(row).name;
}

void NameList::edit()
{
    if (m_state != State::Browse)
        return;
    if (m_rows.isEmpty()) {
        append();
        return;
    }
    m_state = State::Edit;
    m_buffer = m_rows.at(m_current).name;
    m_modified = false;
    emit headerDataChanged(Qt::Vertical, m_current, m_current);
}

void NameList::append()
{
    if (m_state == State::Closed)
        return;
    checkBrowseMode();
    const int row = count();
    beginInsertRows({}, row, row);
    m_rows.append(Row{});
    endInsertRows();
    m_state = State::Insert;
    m_buffer.clear();
    m_modified = false;
    setCurrent(row);
}

void NameList::deleteCurrent()
{
    if (m_state == State::Closed || m_rows.isEmpty())
        return;
    const int row = m_current;
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    QSqlQuery query(m_db.database());
    query.prepare(QStringLiteral("delete from name where id = ?"));
    query.addBindValue(m_rows.at(row).id);
    if (!query.exec())
        throw DbError(QStringLiteral("数据库操作失败：%1").arg(errorText(query.lastError())));
    m_state = State::Browse;
    m_modified = false;
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    setCurrent(qMin(row, count() - 1));
}

void NameList::post()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    QSqlQuery query(m_db.database());
    Row &row = m_rows[m_current];
    if (m_state == State::Insert) {
        query.prepare(QStringLiteral("insert into name (姓名) values (?)"));
        query.addBindValue(m_buffer.isNull() ? QString(QLatin1String("")) : m_buffer);
    } else {
        query.prepare(QStringLiteral("update name set 姓名 = ? where id = ?"));
        query.addBindValue(m_buffer.isNull() ? QString(QLatin1String("")) : m_buffer);
        query.addBindValue(row.id);
    }
    if (!query.exec())
        throw DbError(QStringLiteral("数据库操作失败：%1").arg(errorText(query.lastError())));
    if (m_state == State::Insert)
        row.id = query.lastInsertId().toLongLong();
    row.name = m_buffer;
    m_state = State::Browse;
    m_modified = false;
    emit dataChanged(index(m_current, 0), index(m_current, 0));
    emit headerDataChanged(Qt::Vertical, m_current, m_current);
}

void NameList::cancel()
{
    if (m_state == State::Insert) {
        const int row = m_current;
        m_state = State::Browse;
        m_modified = false;
        beginRemoveRows({}, row, row);
        m_rows.removeAt(row);
        endRemoveRows();
        setCurrent(qMax(0, qMin(row, count() - 1)));
        return;
    }
    if (m_state == State::Edit) {
        m_state = State::Browse;
        m_modified = false;
        emit dataChanged(index(m_current, 0), index(m_current, 0));
        emit headerDataChanged(Qt::Vertical, m_current, m_current);
    }
}

void NameList::checkBrowseMode()
{
    if (m_state == State::Insert && !m_modified)
        cancel();
    else if (m_state == State::Edit && !m_modified)
        cancel();
    else
        post();
}

void NameList::moveTo(int row)
{
    if (m_state == State::Closed || row == m_current || row < 0 || row >= count())
        return;
    const bool droppingLast = m_state == State::Insert && !m_modified && m_current == count() - 1;
    checkBrowseMode();
    // Dropping the new last row leaves every other row where it was.
    if (droppingLast && row >= count())
        row = count() - 1;
    setCurrent(row);
}

void NameList::setEditText(const QString &text)
{
    if (m_state == State::Browse)
        edit();
    if (m_state == State::Closed || (m_buffer == text && m_modified))
        return;
    m_buffer = text;
    m_modified = true;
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
    QSqlDatabase db = m_db.database();
    if (!m_db.isOpen())
        throw DbError(QStringLiteral("班级数据库没有打开。"));
    if (!db.transaction())
        throw DbError(QStringLiteral("数据库操作失败：%1").arg(errorText(db.lastError())));
    QSqlQuery query(db);
    auto fail = [&](const QSqlError &error) {
        const QString reason = errorText(error);
        query.finish();
        db.rollback();
        throw DbError(QStringLiteral("数据库操作失败，名单没有改变：%1").arg(reason));
    };
    if (!query.exec(QStringLiteral("delete from name")))
        fail(query.lastError());
    query.prepare(QStringLiteral("insert into name (姓名) values (?)"));
    for (const QString &name : names) {
        query.addBindValue(name);
        if (!query.exec())
            fail(query.lastError());
    }
    query.finish();
    if (!db.commit())
        fail(db.lastError());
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
    switch (m_state) {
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
