/*
 * Reads, writes and removes the login autostart entry, and ties it to a checkable item in the help
 * menu. Writing goes from setOn through entryText, which escapes the program path twice: once as a
 * plain string value for TryExec, and once as a quoted Exec argument built by execCommand and
 * execArgument. isOn scans the [Desktop Entry] group for the keys a desktop uses to switch an
 * entry off. The menu item re-reads the file before the menu opens and after each toggle, so its
 * check mark follows the file rather than the last click.
 */
#include "autostart.h"

#include "common/messages.h"
#include "platform/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>

#include <algorithm>

namespace {

// An argument of an Exec line, quoted as desktop entries want it: reserved
// characters inside double quotes, each backslash of that quoting doubled
// again by the escape of string values, and "%" doubled (it starts a field
// code).
QString execArgument(const QString &argument)
{
    // These are the characters that force the whole argument into double quotes. A path with none
    // of them is written bare, except that its percent signs are doubled.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString text = argument;
    text.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // The percent signs are doubled before this scan, and "%" is not reserved, so a percent sign
    // on its own never causes quoting.
    const bool quote = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return reserved.contains(c); });
    if (!quote)
        return text;
    QString quoted;
    for (QChar c : std::as_const(text)) {
        // Inside the quotes, a double quote, backtick or dollar gets two backslashes in front: one
        // for the Exec quoting and one for the string escape. A backslash gets three more, four in
        // all. For example, /a b$c is written as "/a b\\$c".
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$'))
            quoted += QLatin1String("\\\\");
        else if (c == QLatin1Char('\\'))
            quoted += QLatin1String("\\\\\\");
        quoted += c;
    }
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The Exec line's command. GLib looks its first word up as a program before
// it undoes the doubled "%", so a path with "%" in it is handed to env.
QString execCommand(const QString &program)
{
    // The path is escaped the same way with or without env. For example, /opt/100% has no reserved
    // character and becomes env /opt/100%%.
    const QString argument = execArgument(program);
    return program.contains(QLatin1Char('%')) ? QStringLiteral("env ") + argument : argument;
}

// A plain string value: only the backslash is escaped.
QString stringValue(const QString &text)
{
    // TryExec takes the path unquoted, so only the string-value escape applies to it.
    QString value = text;
    return value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
}

bool switchedOff(const QByteArray &key, const QByteArray &value)
{
    // Either of these keys, inside the [Desktop Entry] group, turns the entry off even though the
    // file stays in place.
    return (key == "Hidden" && value == "true") || (key == "X-GNOME-Autostart-enabled" && value == "false");
}

} // namespace

QString Autostart::entryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/autostart/org.ketang.Ketang.desktop");
}

bool Autostart::isOn(const QString &path)
{
    QFile file(path);
    // A path that is missing, is not a regular file or cannot be read counts as off. A readable
    // file with neither switch counts as on.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    bool inEntry = false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        // Any group header resets inEntry, so keys under any other group are ignored.
        if (line.startsWith('[')) {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        // The test equals > 0 skips blank lines and lines that start with "=". A comment line such
        // as #Hidden=true passes this test, but its key never matches.
        const qsizetype equals = line.indexOf('=');
        if (inEntry && equals > 0 && switchedOff(line.left(equals).trimmed(), line.mid(equals + 1).trimmed()))
            return false;
    }
    return true;
}

QByteArray Autostart::entryText(const QString &program)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=课堂助手\n"
                          "Name[en]=Classroom Helper\n"
                          "Comment=登录时启动课堂助手\n"
                          "Comment[en]=Starts ketang at login\n"
                          "TryExec=%1\n"
                          "Exec=%2\n"
                          "Icon=ketang\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(stringValue(program), execCommand(program))
        .toUtf8();
}

bool Autostart::setOn(bool on, const QString &program, QString *error, const QString &path)
{
    const QFileInfo entry(path);
    if (!on) {
        // A dangling symlink reports that it does not exist, but isSymLink catches it, so it is
        // removed as well. When there is nothing to remove, the result is success.
        if ((entry.exists() || entry.isSymLink()) && !QFile::remove(path)) {
            *error = QStringLiteral("无法删除自动启动文件 %1，登录时仍会启动课堂助手。").arg(path);
            return false;
        }
        return true;
    }
    // A newline in the path would end the Exec line early and start lines of its own in the entry.
    if (program.contains(QLatin1Char('\n')) || program.contains(QLatin1Char('\r'))) {
        *error = QStringLiteral("程序的路径 %1 含有换行，无法写进自动启动文件。").arg(program);
        return false;
    }
    // reason is filled in first so that, when mkpath fails, the short-circuit skips the write and
    // this message is the one shown.
    QString reason = QStringLiteral("无法建立文件夹 %1").arg(entry.path());
    if (!QDir().mkpath(entry.path()) || !replaceFileContents(path, entryText(program), &reason)) {
        *error = QStringLiteral("无法写入自动启动文件 %1：%2。登录时不会自动启动课堂助手。").arg(path, reason);
        return false;
    }
    return true;
}

void addAutostartItem(QMenu *helpMenu)
{
    helpMenu->addSeparator();
    QAction *item = helpMenu->addAction(QStringLiteral("登录时自动启动"));
    item->setObjectName(QStringLiteral("startAtLoginItem"));
    item->setCheckable(true);
    item->setChecked(Autostart::isOn());
    // The entry may change outside the program (a desktop's settings).
    QObject::connect(helpMenu, &QMenu::aboutToShow, item, [item] { item->setChecked(Autostart::isOn()); });
    QObject::connect(item, &QAction::triggered, item, [item](bool on) {
        QString error;
        if (!Autostart::setOn(on, QCoreApplication::applicationFilePath(), &error))
            showError(nullptr, error);
        // The mark is read back from the file, so after a failed setOn it does not stay in the
        // state that was clicked.
        item->setChecked(Autostart::isOn());
    });
}
