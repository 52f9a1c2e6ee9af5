#include "phrases.h"

#include "classdb.h"
#include "statement.h"

#include <QSqlError>
#include <QSqlQuery>

QList<PhraseRecord> readPhrases(ClassDb &db)
{
    QSqlQuery query = runStatement(db, QStringLiteral("select 鼓励词, 音乐 from guli"));
    QList<PhraseRecord> phrases;
    while (query.next())
        phrases.append({query.value(0).toString(), query.value(1).toString()});
    return phrases;
}

QString soundForPhrase(ClassDb &db, const QString &caption)
{
    const QList<PhraseRecord> phrases = readPhrases(db);
    for (const PhraseRecord &record : phrases) {
        if (record.phrase.startsWith(caption))
            return record.sound;
    }
    return phrases.isEmpty() ? QString() : phrases.first().sound;
}

bool insertPlaceholderPhrase(const QSqlDatabase &db, QSqlError *error)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into guli (鼓励词, 音乐, 试听) values (?, ?, ?)"));
    query.addBindValue(kPhrasePlaceholder);
    query.addBindValue(kNoSound);
    query.addBindValue(QStringLiteral("试听"));
    if (query.exec())
        return true;
    if (error)
        *error = query.lastError();
    return false;
}

void deletePhrases(ClassDb &db, const QVariantList &ids)
{
    QSqlQuery query(db.database());
    for (const QVariant &id : ids) {
        query.prepare(QStringLiteral("delete from guli where id = ?"));
        query.addBindValue(id);
        query.exec();
    }
}
