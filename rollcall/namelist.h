#pragma once

#include "components/roweditstate.h"
#include "store/names.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

class ClassDb;

// The class list (table name) as the editor's grid works on it: the names
// in result order, a current row, and at most one row being edited or added
// at a time, written to the table when it is posted. Every value reaches
// the database as a bound value.
class NameList : public QAbstractTableModel
{
    Q_OBJECT
public:
    using State = RowEditState::State;

    explicit NameList(ClassDb &db, QObject *parent = nullptr);

    // Runs "select 姓名 from name" (with the key the grid needs to tell two
    // pupils of one name apart). Throws DbError.
    void open();
    void close();

    State state() const { return m_edit.state(); }
    int current() const { return m_current; }
    int count() const { return int(m_rows.size()); }
    QString name(int row) const;
    bool isModified() const { return m_edit.isModified(); }

    // Starts editing the current row; on an empty list it adds a row.
    void edit();
    // Adds an empty row at the end and makes it current, after posting the row in edit.
    void append();
    // Deletes the current row; a row still being added is just dropped.
    void deleteCurrent();
    // Writes the row in edit; on refusal throws DbError and stays in edit.
    void post();
    // Drops the changes of the row in edit.
    void cancel();
    // Moves to another row: a changed row is posted first (throws DbError
    // and stays put when refused), an unchanged new row is dropped.
    void moveTo(int row);
    // Posts a changed row and drops an unchanged new one; throws DbError.
    void checkBrowseMode();
    // What the user typed into the current row.
    void setEditText(const QString &text);

    // Replaces the whole list by `names` in one transaction: either every
    // name is stored or the list stays as it was. Throws DbError.
    void replaceAll(const QStringList &names);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    void currentChanged(int row);

private:
    void setCurrent(int row);

    ClassDb &m_db;
    QList<NameRecord> m_rows;
    int m_current = 0;
    RowEditState m_edit;
    QString m_buffer;
};
