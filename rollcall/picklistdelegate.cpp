/*
 * Edits a grid cell in an editable combo box that lists the given choices but accepts any typed
 * text. The cell's current text is put into the box, and whatever the box shows is written back as
 * the cell's EditRole value.
 */
#include "picklistdelegate.h"

#include <QComboBox>
#include <QLineEdit>

PickListDelegate::PickListDelegate(const QStringList &choices, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_choices(choices)
{
}

QWidget *PickListDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    // NoInsert keeps typed text out of the list, so every editor offers the same choices.
    box->setInsertPolicy(QComboBox::NoInsert);
    // Typed text is kept as typed, not completed to a choice.
    box->setCompleter(nullptr);
    box->addItems(m_choices);
    return box;
}

void PickListDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *box = static_cast<QComboBox *>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    const int found = box->findText(text, Qt::MatchExactly);
    if (found >= 0)
        box->setCurrentIndex(found);
    // Setting the edit text after the index keeps text that matches no choice, which
    // setCurrentIndex alone would replace.
    box->setEditText(text);
}

void PickListDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    model->setData(index, static_cast<QComboBox *>(editor)->currentText(), Qt::EditRole);
}
