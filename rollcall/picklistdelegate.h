#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

// A grid cell edited in a box that offers a list of values and takes any
// other text typed into it.
class PickListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    PickListDelegate(const QStringList &choices, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    QStringList m_choices;
};
