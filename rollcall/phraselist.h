#pragma once

#include "components/gridmodel.h"

class ClassDb;

// The encouragement phrases (table guli) as the settings grid edits them:
// the phrase, its sound and the audition cell, which reads like a link and
// cannot be edited.
class PhraseList : public GridModel
{
    Q_OBJECT
public:
    enum Column { Phrase, Sound, Audition };

    explicit PhraseList(ClassDb &db, QObject *parent = nullptr);

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // No row marker: the grid highlights the current row's header instead.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The sound typed into the current row when it is not a file name inside
    // the sound folder ("a/b", "../x"); empty when it can be stored.
    QString typedPathLikeSound() const;
    // Stores the changed row and reads the table anew, so that the grid
    // shows what the table holds. Throws DbError; a refused row stays as typed.
    void store();
    // Adds the placeholder row of a phrase still to be written to the table,
    // and reads the table anew. Throws DbError.
    void appendPlaceholder();

protected:
    QList<Row> readRows() override;
    void storeRow(Row &row) override;
    void deleteRow(qint64 key) override;
    // A cell handed back by its editor counts as typed, even unchanged.
    bool retypingIsChange() const override { return true; }

private:
    ClassDb &m_db;
};

// The phrases and the sound names that the grid's pick lists offer.
QStringList phraseChoices();
QStringList soundChoices();
