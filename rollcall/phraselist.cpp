/*
 * Binds the phrase settings grid to the phrase table with three columns: phrase, sound and
 * audition. readPhraseRows fills the rows, and each changed row is written back whole by
 * storePhrase, whose id becomes the row's key. The audition column cannot be edited and is drawn
 * like a link in red, underlined text. store and appendPlaceholder both reopen the model after
 * writing, so the grid shows what the table holds. phraseChoices and soundChoices give the fixed
 * pick-list entries, and both lists start with the same first entry.
 */
#include "phraselist.h"

#include "common/datafolder.h"
#include "store/phrases.h"

#include <QColor>
#include <QFont>

PhraseList::PhraseList(ClassDb &db, QObject *parent)
    : GridModel({QStringLiteral("鼓励词"), QStringLiteral("音乐"), QStringLiteral("试听")}, parent)
    , m_db(db)
{
}

Qt::ItemFlags PhraseList::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = GridModel::flags(index);
    // Removing the editable flag keeps grid editors off the audition cell whatever the base model
    // allows.
    if (index.column() == Audition)
        flags &= ~Qt::ItemIsEditable;
    return flags;
}

QVariant PhraseList::data(const QModelIndex &index, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return int((index.column() == Audition ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter);
    if (index.column() == Audition) {
        if (role == Qt::ForegroundRole)
            return QColor(Qt::red);
        if (role == Qt::FontRole) {
            QFont font(QStringLiteral("宋体"));
            font.setPointSize(14);
            font.setUnderline(true);
            return font;
        }
    }
    return GridModel::data(index, role);
}

QVariant PhraseList::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Empty vertical header text hides the row numbers, while the other header roles still come
    // from the base model.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return QString();
    return GridModel::headerData(section, orientation, role);
}

QString PhraseList::typedPathLikeSound() const
{
    // A sound left unchanged in this edit is not reported, so values already in the table are not
    // checked again.
    if (!isChanged(Sound))
        return {};
    const QString name = index(current(), Sound).data().toString();
    // An empty sound plays nothing and harms nothing, like "无".
    return name.isEmpty() || DataFolder::isPlainSoundName(name) ? QString() : name;
}

void PhraseList::store()
{
    // post writes the changed row, and open then rereads the table so the grid shows the stored
    // values.
    post();
    open();
}

void PhraseList::appendPlaceholder()
{
    insertPlaceholderPhrase(m_db);
    open();
}

QList<GridModel::Row> PhraseList::readRows()
{
    QList<Row> rows;
    for (const PhraseRow &row : readPhraseRows(m_db))
        rows.append({.key = row.id, .values = {row.phrase, row.sound, row.audition}});
    return rows;
}

void PhraseList::storeRow(Row &row)
{
    PhraseRow phrase{.id = row.key, .phrase = row.values.at(Phrase), .sound = row.values.at(Sound), .audition = row.values.at(Audition)};
    storePhrase(m_db, phrase);
    // Copying the id back gives a newly stored row the table's key.
    row.key = phrase.id;
}

void PhraseList::deleteRow(qint64 key)
{
    deletePhrase(m_db, key);
}

QStringList phraseChoices()
{
    return {QStringLiteral("无"),       QStringLiteral("真了不起"), QStringLiteral("好厉害"),
            QStringLiteral("不错"),     QStringLiteral("加油"),     QStringLiteral("继续努力"),
            QStringLiteral("真可惜"),   QStringLiteral("真遗憾"),   QStringLiteral("还差一点点")};
}

QStringList soundChoices()
{
    return {QStringLiteral("无"),   QStringLiteral("掌声"), QStringLiteral("成功"), QStringLiteral("好棒哦"),
            QStringLiteral("炸弹"), QStringLiteral("风铃"), QStringLiteral("捶打"), QStringLiteral("闹钟"),
            QStringLiteral("苏醒"), QStringLiteral("擂鼓"), QStringLiteral("呼啸"), QStringLiteral("再想想")};
}
