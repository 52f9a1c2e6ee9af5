#pragma once

#include "components/gridmodel.h"

class ClassDb;

// The class list (table name) as the editor's grid edits it: the names of
// the current class in table order, each row written to the table when it is
// left or saved. Every value reaches the database as a bound value.
class NameList : public GridModel
{
    Q_OBJECT
public:
    explicit NameList(ClassDb &db, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

protected:
    QList<Row> readRows() override;
    void storeRow(Row &row) override;
    void deleteRow(qint64 key) override;
    // Whatever is typed into a name counts, also the name it held.
    bool retypingIsChange() const override { return true; }

private:
    ClassDb &m_db;
};
