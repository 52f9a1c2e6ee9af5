/*
 * Reads and writes the encouragement phrases in table guli. readPhraseRows holds the only query,
 * readPhrases turns its values into strings, and soundForPhrase searches those strings.
 * storePhrase inserts or updates depending on the row's key, and insertPlaceholderPhrase goes
 * through it.
 */
#include "phrases.h"

#include "classdb.h"
#include "statement.h"

#include <QSqlQuery>

QList<PhraseRecord> readPhrases(ClassDb &db)
{
    QList<PhraseRecord> phrases;
    for (const PhraseRow &row : readPhraseRows(db))
        phrases.append({.phrase = row.phrase.toString(), .sound = row.sound.toString()});
    return phrases;
}

QList<PhraseRow> readPhraseRows(ClassDb &db)
{
    QSqlQuery query = runStatement(db, QStringLiteral("select id, 鼓励词, 音乐, 试听 from guli"));
    QList<PhraseRow> rows;
    while (query.next())
        rows.append({.id = query.value(0).toLongLong(), .phrase = query.value(1), .sound = query.value(2), .audition = query.value(3)});
    return rows;
}

QString soundForPhrase(ClassDb &db, const QString &caption)
{
    const QList<PhraseRecord> phrases = readPhrases(db);
    for (const PhraseRecord &record : phrases) {
        // A prefix match: the first phrase in table order that starts with the caption wins, and
        // an empty caption matches the first phrase.
        if (record.phrase.startsWith(caption))
            return record.sound;
    }
    return phrases.isEmpty() ? QString() : phrases.first().sound;
}

void storePhrase(ClassDb &db, PhraseRow &row)
{
    if (row.id == 0) {
        // The new key is written back into the row, so storing the same row again updates it.
        row.id = runStatement(db, QStringLiteral("insert into guli (鼓励词, 音乐, 试听) values (?, ?, ?)"),
                              {row.phrase, row.sound, row.audition})
                     .lastInsertId().toLongLong();
    } else {
        // The audition caption is written only when a row is inserted.
        runStatement(db, QStringLiteral("update guli set 鼓励词 = ?, 音乐 = ? where id = ?"), {row.phrase, row.sound, row.id});
    }
}

void insertPlaceholderPhrase(ClassDb &db)
{
    PhraseRow row{.phrase = kPhrasePlaceholder, .sound = kNoSound, .audition = QStringLiteral("试听")};
    storePhrase(db, row);
}

void deletePhrase(ClassDb &db, qint64 id)
{
    runStatement(db, QStringLiteral("delete from guli where id = ?"), {id});
}

void deletePhrases(ClassDb &db, const QList<qint64> &ids)
{
    // Each key gets its own runDbAction call and no transaction, so one failed delete does not
    // undo the others.
    for (const qint64 id : ids)
        runDbAction([&] { deletePhrase(db, id); }, {});
}
