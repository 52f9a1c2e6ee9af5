#pragma once

#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <chrono>
#include <optional>
#include <span>

class QAction;

// The entries of the launcher's main menu that do something, top to bottom.
enum class MainMenuItem {
    Pointer,        // submenu: the pointer's pictures and its settings
    Media,          // "外部媒体"
    Drawing,        // "绘  图"
    RandomRollCall, // "随机点名"
    FairRollCall,   // "不重复点名", checkable
    NewRound,       // "重新开始点名"
    ChosenName,     // submenu: one item per name
    EditNames,      // "编辑名单"
    Classes,        // submenu: the classes
    Emoticons,      // "表 情"
    Phrases,        // submenu: the encouragement phrases
    Countdown,      // submenu: the countdown presets
    Searchlight,    // "探照灯"
    Help,           // submenu: help, demonstration, start at login
    Exit,           // "退  出"
};

// One row of the main menu: a command, a submenu or a separator.
struct MainMenuRow
{
    enum class Kind { Command, Submenu, Separator };
    Kind kind = Kind::Command;
    MainMenuItem item = MainMenuItem::Exit; // not for a separator
    const char *name = "";                  // object name, for tests and debugging
    const char *caption = "";
};

// The main menu's rows in their order on the screen.
std::span<const MainMenuRow> mainMenuRows();

// One entry of a submenu that the launcher builds from the class database.
// Its command gets the entry's own value, never the caption read back.
struct MenuEntry
{
    enum class Kind { Record, Separator, Editor };
    Kind kind = Kind::Record;
    QString name{};    // object name, for tests and debugging
    QString caption{}; // what the menu shows; empty for a separator
    // A name or a phrase: the text itself.
    QString text{};
    // A countdown preset: its time, or nothing when its minutes and seconds
    // are not both whole numbers.
    std::optional<std::chrono::seconds> duration{};

    bool operator==(const MenuEntry &other) const = default;
};
Q_DECLARE_METATYPE(MenuEntry)

// The entry a submenu item was built from, for tests and debugging; a
// default entry for any other action.
MenuEntry menuEntry(const QAction *item);

// "特定点名": one item per name, "nameItem" + its 1-based position.
QList<MenuEntry> nameEntries(const QStringList &names);
// "倒计时": one item per preset (minutes, seconds) in the given order, named
// "presetItem" + position; "0分0秒" is skipped but uses up its number. A
// separator follows when there were records, then always "自定义".
QList<MenuEntry> presetEntries(const QList<QPair<QVariant, QVariant>> &presets);
// "鼓励语音": one item per phrase, "phraseItem" + position, the unfilled
// placeholder skipped; a separator when there were records, then always
// "编辑鼓励".
QList<MenuEntry> phraseEntries(const QStringList &phrases);
