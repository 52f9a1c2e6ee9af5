#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

class ClassDb;
class QSqlDatabase;
class QSqlError;

// The encouragement phrases: table "guli", the phrase in "鼓励词", its sound
// name in "音乐" and the audition cell's caption in "试听".

inline const QString kPhraseTable = QStringLiteral("guli");
// What a new row holds until the teacher types a phrase; never offered in the menu.
inline const QString kPhrasePlaceholder = QStringLiteral("请输入鼓励词");
// The sound name of a phrase that has no sound.
inline const QString kNoSound = QStringLiteral("无");

struct PhraseRecord
{
    QString phrase;
    QString sound;
};

// In table order. Throws DbError.
QList<PhraseRecord> readPhrases(ClassDb &db);
// The sound of the first phrase that begins with `caption`, else of the
// first phrase; empty without phrases. Throws DbError.
QString soundForPhrase(ClassDb &db, const QString &caption);
// Adds a row holding the placeholder; false, with `error` set, when refused.
bool insertPlaceholderPhrase(const QSqlDatabase &db, QSqlError *error);
// Deletes the rows of those keys; a row that cannot be deleted stays.
void deletePhrases(ClassDb &db, const QVariantList &ids);
