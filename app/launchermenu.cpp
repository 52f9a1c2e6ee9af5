#include "launchermenu.h"

#include "myfunction.h"

QList<MenuEntry> nameEntries(const QList<QVariant> &names)
{
    QList<MenuEntry> entries;
    for (int n = 1; n <= names.size(); ++n)
        entries.append({QStringLiteral("xm%1").arg(n), names.at(n - 1).toString()});
    return entries;
}

QList<MenuEntry> presetEntries(const QList<QPair<QVariant, QVariant>> &presets)
{
    QList<MenuEntry> entries;
    for (int n = 1; n <= presets.size(); ++n) {
        const auto &[minutes, seconds] = presets.at(n - 1);
        const QString caption = removeBlanks(minutes.toString() + QStringLiteral("分") + seconds.toString() + QStringLiteral("秒"));
        if (caption != QStringLiteral("0分0秒"))
            entries.append({QStringLiteral("shi%1").arg(n), caption});
    }
    if (!presets.isEmpty())
        entries.append({QStringLiteral("djsbreak"), QStringLiteral("-")});
    entries.append({QStringLiteral("shiself"), QStringLiteral("自定义")});
    return entries;
}

QList<MenuEntry> phraseEntries(const QList<QVariant> &phrases)
{
    QList<MenuEntry> entries;
    for (int n = 1; n <= phrases.size(); ++n) {
        const QString caption = phrases.at(n - 1).toString();
        if (caption != kPhrasePlaceholder)
            entries.append({QStringLiteral("gl%1").arg(n), caption});
    }
    if (!phrases.isEmpty())
        entries.append({QStringLiteral("glbreak"), QStringLiteral("-")});
    entries.append({QStringLiteral("glseft"), QStringLiteral("编辑鼓励")});
    return entries;
}
