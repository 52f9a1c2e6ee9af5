#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// One entry of a submenu that the launcher builds from the class database.
struct MenuEntry
{
    enum Kind { Record, Separator, Editor };
    QString name;    // object name, for tests and debugging
    QString caption; // "-" for a separator
    Kind kind = Record;
    bool operator==(const MenuEntry &other) const = default;
};

// "特定点名": one item per name, "xm" + its 1-based position.
QList<MenuEntry> nameEntries(const QList<QVariant> &names);
// "倒计时": one item per preset (minutes, seconds) in the given order, named
// "shi" + position; "0分0秒" is skipped but uses up its number. A separator
// follows when there were records, then always "自定义".
QList<MenuEntry> presetEntries(const QList<QPair<QVariant, QVariant>> &presets);
// "鼓励语音": one item per phrase, "gl" + position, the unfilled placeholder
// skipped; a separator when there were records, then always "编辑鼓励".
QList<MenuEntry> phraseEntries(const QList<QVariant> &phrases);
