/*
 * Defines the fixed table of the launcher's main menu and builds the entries of its
 * database-driven submenus: names, countdown presets and phrases. Each builder numbers its items
 * by their 1-based position in the input. An input item that is skipped still uses up its number.
 * The preset and phrase lists always end with an editor entry, with a separator before it when the
 * input had rows.
 */
#include "launchermenu.h"

#include "common/blanks.h"
#include "store/phrases.h"

#include <QAction>

#include <limits>

namespace {

using enum MainMenuRow::Kind;

// LauncherWindow::buildMainMenu walks this table top to bottom. A Command becomes an action and a
// Submenu a QMenu, both stored under their item; a Separator has only a name.
constexpr MainMenuRow kMainMenu[] = {
    {.kind = Submenu, .item = MainMenuItem::Pointer, .name = "pointerMenu", .caption = "电子教鞭"},
    {.kind = Separator, .name = "separator1"},
    {.kind = Command, .item = MainMenuItem::Media, .name = "mediaItem", .caption = "外部媒体"},
    {.kind = Command, .item = MainMenuItem::Drawing, .name = "drawingItem", .caption = "绘  图"},
    {.kind = Separator, .name = "separator2"},
    {.kind = Command, .item = MainMenuItem::RandomRollCall, .name = "randomRollCallItem", .caption = "随机点名"},
    {.kind = Command, .item = MainMenuItem::FairRollCall, .name = "fairRollCallItem", .caption = "不重复点名"},
    {.kind = Command, .item = MainMenuItem::NewRound, .name = "newRoundItem", .caption = "重新开始点名"},
    {.kind = Submenu, .item = MainMenuItem::ChosenName, .name = "chosenNameMenu", .caption = "特定点名"},
    {.kind = Command, .item = MainMenuItem::EditNames, .name = "editNamesItem", .caption = "编辑名单"},
    {.kind = Submenu, .item = MainMenuItem::Classes, .name = "classMenu", .caption = "班级"},
    {.kind = Separator, .name = "separator3"},
    {.kind = Command, .item = MainMenuItem::Emoticons, .name = "emoticonsItem", .caption = "表 情"},
    {.kind = Submenu, .item = MainMenuItem::Phrases, .name = "phraseMenu", .caption = "鼓励语音"},
    {.kind = Submenu, .item = MainMenuItem::Countdown, .name = "countdownMenu", .caption = "倒计时"},
    {.kind = Command, .item = MainMenuItem::Searchlight, .name = "searchlightItem", .caption = "探照灯"},
    {.kind = Separator, .name = "separator4"},
    {.kind = Submenu, .item = MainMenuItem::Help, .name = "helpMenu", .caption = "帮助"},
    {.kind = Separator, .name = "separator5"},
    {.kind = Command, .item = MainMenuItem::Exit, .name = "exitItem", .caption = "退  出"},
};

// The text loses its blanks and is trimmed before toInt. A non-number or an empty text gives
// nothing.
std::optional<int> wholeNumber(const QVariant &value)
{
    bool ok = false;
    const int number = removeBlanks(value.toString()).trimmed().toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

// A preset's time: minutes and seconds as whole numbers, the seconds
// counted in full ("0分60秒" is a minute).
std::optional<std::chrono::seconds> presetTime(const QVariant &minutes, const QVariant &seconds)
{
    const std::optional<int> wholeMinutes = wholeNumber(minutes);
    const std::optional<int> wholeSeconds = wholeNumber(seconds);
    if (!wholeMinutes || !wholeSeconds)
        return std::nullopt;
    // The sum is taken in 64 bits so a large minute count cannot overflow. For example, 2 minutes
    // and 75 seconds give 195 seconds. Totals outside int range, negative ones included, give
    // nothing.
    const qint64 total = qint64(*wholeMinutes) * 60 + *wholeSeconds;
    if (total > std::numeric_limits<int>::max() || total < std::numeric_limits<int>::min())
        return std::nullopt;
    return std::chrono::seconds(total);
}

MenuEntry separator(const char *name)
{
    return {.kind = MenuEntry::Kind::Separator, .name = QString::fromLatin1(name)};
}

MenuEntry editor(const char *name, const QString &caption)
{
    return {.kind = MenuEntry::Kind::Editor, .name = QString::fromLatin1(name), .caption = caption};
}

} // namespace

std::span<const MainMenuRow> mainMenuRows()
{
    return kMainMenu;
}

// Reads the MenuEntry stored by fillSubmenu; any other data converts to a default-constructed
// entry.
MenuEntry menuEntry(const QAction *item)
{
    return item->data().value<MenuEntry>();
}

QList<MenuEntry> nameEntries(const QStringList &names)
{
    QList<MenuEntry> entries;
    // n runs from 1, so the first name becomes "nameItem1". A name's caption and its text are the
    // same string.
    for (int n = 1; n <= names.size(); ++n) {
        const QString &name = names.at(n - 1);
        entries.append({.name = QStringLiteral("nameItem%1").arg(n), .caption = name, .text = name});
    }
    return entries;
}

QList<MenuEntry> presetEntries(const QList<QPair<QVariant, QVariant>> &presets)
{
    QList<MenuEntry> entries;
    for (int n = 1; n <= presets.size(); ++n) {
        const auto &[minutes, seconds] = presets.at(n - 1);
        // The caption joins the raw minute and second texts and then removes blanks, so the skip
        // test sees the text without blanks.
        const QString caption = removeBlanks(minutes.toString() + QStringLiteral("分") + seconds.toString() + QStringLiteral("秒"));
        if (caption != QStringLiteral("0分0秒"))
            entries.append({.name = QStringLiteral("presetItem%1").arg(n), .caption = caption, .duration = presetTime(minutes, seconds)});
    }
    // The test is on the input, not on what was kept. Presets [(0,0)] give no preset item, then
    // the separator, then "自定义".
    if (!presets.isEmpty())
        entries.append(separator("countdownSeparator"));
    entries.append(editor("customCountdownItem", QStringLiteral("自定义")));
    return entries;
}

QList<MenuEntry> phraseEntries(const QStringList &phrases)
{
    QList<MenuEntry> entries;
    for (int n = 1; n <= phrases.size(); ++n) {
        const QString &phrase = phrases.at(n - 1);
        // Placeholder rows are dropped, but n still advances, so numbering follows the row's place
        // in the input.
        if (phrase != kPhrasePlaceholder)
            entries.append({.name = QStringLiteral("phraseItem%1").arg(n), .caption = phrase, .text = phrase});
    }
    if (!phrases.isEmpty())
        entries.append(separator("phraseSeparator"));
    entries.append(editor("editPhrasesItem", QStringLiteral("编辑鼓励")));
    return entries;
}
