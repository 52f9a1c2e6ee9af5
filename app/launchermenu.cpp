#include "launchermenu.h"

#include "common/blanks.h"
#include "store/phrases.h"

QList<MenuEntry> nameEntries(const QList<QVariant> &names)
{
    QList<MenuEntry> entries;
    for (int n = 1; n <= names.size(); ++n)
        entries.append({QStringLiteral("nameItem%1").arg(n), names.at(n - 1).toString()});
    return entries;
}

QList<MenuEntry> presetEntries(const QList<QPair<QVariant, QVariant>> &presets)
{
    QList<MenuEntry> entries;
    for (int n = 1; n <= presets.size(); ++n) {
        const auto &[minutes, seconds] = presets.at(n - 1);
        const QString caption = removeBlanks(minutes.toString() + QStringLiteral("分") + seconds.toString() + QStringLiteral("秒"));
        if (caption != QStringLiteral("0分0秒"))
            entries.append({QStringLiteral("presetItem%1").arg(n), caption});
    }
    if (!presets.isEmpty())
        entries.append({QStringLiteral("countdownSeparator"), QStringLiteral("-"), MenuEntry::Separator});
    entries.append({QStringLiteral("customCountdownItem"), QStringLiteral("自定义"), MenuEntry::Editor});
    return entries;
}

QList<MenuEntry> phraseEntries(const QList<QVariant> &phrases)
{
    QList<MenuEntry> entries;
    for (int n = 1; n <= phrases.size(); ++n) {
        const QString caption = phrases.at(n - 1).toString();
        if (caption != kPhrasePlaceholder)
            entries.append({QStringLiteral("phraseItem%1").arg(n), caption});
    }
    if (!phrases.isEmpty())
        entries.append({QStringLiteral("phraseSeparator"), QStringLiteral("-"), MenuEntry::Separator});
    entries.append({QStringLiteral("editPhrasesItem"), QStringLiteral("编辑鼓励"), MenuEntry::Editor});
    return entries;
}
