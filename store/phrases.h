#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class ClassDb;

// The encouragement phrases: table "guli", the phrase in "鼓励词", its sound
// name in "音乐" and the audition cell's caption in "试听". Every function
// throws DbError.

// What a new row holds until the teacher types a phrase; never offered in the menu.
inline const QString kPhrasePlaceholder = QStringLiteral("请输入鼓励词");
// The sound name of a phrase that has no sound.
inline const QString kNoSound = QStringLiteral("无");

struct PhraseRecord
{
    QString phrase;
    QString sound;
};

// A row as the settings grid edits it: the values as the table holds them
// (a missing sound stays NULL).
struct PhraseRow
{
    qint64 id = 0; // 0 until the row is stored
    QVariant phrase;
    QVariant sound;
    QVariant audition;
};

// In table order.
QList<PhraseRecord> readPhrases(ClassDb &db);
QList<PhraseRow> readPhraseRows(ClassDb &db);
// The sound of the first phrase that begins with `caption`, else of the
// first phrase; empty without phrases.
QString soundForPhrase(ClassDb &db, const QString &caption);
// Stores a new row (id 0) or changes the phrase and sound of a stored one.
void storePhrase(ClassDb &db, PhraseRow &row);
// Adds a row holding the placeholder.
void insertPlaceholderPhrase(ClassDb &db);
void deletePhrase(ClassDb &db, qint64 id);
// Deletes the rows of those keys; a row that cannot be deleted stays, quietly.
void deletePhrases(ClassDb &db, const QList<qint64> &ids);
