/*
 * Presents the table named by kPhraseTable as a grid model. The Audition column is read-only and
 * drawn like a red, underlined link, and vertical header labels are blanked. Edits stay cached in
 * the model until they are submitted. firstPathLikeSound scans the cached changes for a sound name
 * that DataFolder rejects, and appendPlaceholder writes a placeholder row straight to the database
 * and then reads the table again. phraseChoices and soundChoices supply the fixed lists that the
 * grid's pick lists offer.
 */
#include "phrasemodel.h"

#include "common/datafolder.h"
#include "store/phrases.h"

#include <QColor>
#include <QFont>
#include <QSqlError>

PhraseModel::PhraseModel(const QSqlDatabase &db, QObject *parent)
    : QSqlTableModel(parent, db)
{
    setTable(kPhraseTable);
    // OnManualSubmit keeps edits in the model's cache until submitAll, so a changed row can be
    // checked before anything reaches the table.
    setEditStrategy(QSqlTableModel::OnManualSubmit);
}

Qt::ItemFlags PhraseModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QSqlTableModel::flags(index);
    // Only the editable bit is cleared, so the audition cell stays enabled and selectable and a
    // click on it still reaches the view.
    if (index.column() == Audition)
        flags &= ~Qt::ItemIsEditable;
    return flags;
}

QVariant PhraseModel::data(const QModelIndex &index, int role) const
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
    return QSqlTableModel::data(index, role);
}

QVariant PhraseModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return QString(); // the row indicator shows the current row, not numbers
    return QSqlTableModel::headerData(section, orientation, role);
}

QString PhraseModel::firstPathLikeSound() const
{
    for (int row = 0; row < rowCount(); ++row) {
        const QModelIndex sound = index(row, Sound);
        // Only dirty cells are checked, so a sound already stored in the table does not block a
        // later save.
        const QString name = sound.data().toString();
        // An empty sound plays nothing and harms nothing, like "无".
        if (isDirty(sound) && !name.isEmpty() && !DataFolder::isPlainSoundName(name))
            return name;
    }
    // Empty when no changed, non-empty sound fails isPlainSoundName.
    return {};
}

bool PhraseModel::appendPlaceholder()
{
    // Written straight to the table: the audition cell is read-only in the model.
    QSqlError error;
    if (!insertPlaceholderPhrase(database(), &error)) {
        setLastError(error);
        return false;
    }
    // select() reads the table again so the new row appears; in OnManualSubmit mode this also
    // drops any cached, unsubmitted edits.
    return select();
}

QStringList phraseChoices()
{
    // The first entry of each list is the same text that the audition click treats as no sound.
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
