#pragma once

#include <QSqlTableModel>

// The encouragement phrases as the settings grid shows them: table guli with
// its phrase, its sound and the audition cell, which reads like a link and
// cannot be edited. Changes wait in the model until they are submitted.
class PhraseModel : public QSqlTableModel
{
    Q_OBJECT
public:
    enum Column { Phrase = 0, Sound = 1, Audition = 2, Id = 3 };

    explicit PhraseModel(const QSqlDatabase &db, QObject *parent = nullptr);

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The first changed sound that is not a file name inside the sound
    // folder ("a/b", "../x"); empty when every changed sound can be stored.
    QString firstPathLikeSound() const;

    // Appends the placeholder row of a phrase still to be written.
    bool appendPlaceholder();
};

// The phrases and the sound names that the grid's pick lists offer.
QStringList phraseChoices();
QStringList soundChoices();
