#pragma once

#include <QString>

class QMenu;

// Starting the program at login: an entry in the user's XDG autostart
// folder (~/.config/autostart), written and removed from the help submenu.
class Autostart
{
public:
    // The entry's path under the XDG config home.
    static QString entryPath();

    // On when the entry exists and no desktop has switched it off.
    static bool isOn(const QString &path = entryPath());
    // Writes the entry, starting `program`, or removes it. False, with a
    // message in Chinese, when the folder cannot be written.
    static bool setOn(bool on, const QString &program, QString *error, const QString &path = entryPath());

    // The entry's text for a program at `program` (an absolute path).
    static QByteArray entryText(const QString &program);
};

// Adds the checkable item "登录时自动启动" to the end of `helpMenu`.
void addAutostartItem(QMenu *helpMenu);
