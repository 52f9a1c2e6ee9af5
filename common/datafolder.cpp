/*
 * Finds every file the program uses under one data folder, chosen through two file-scope strings.
 * A test base directory wins outright: the folder is then base + "/data", even if use() chose
 * another. Without a test base, a folder chosen by use() is taken, and otherwise the application
 * directory + "/data". Each named file is path() applied to a fixed name. soundFile checks the
 * name first, then looks for an exact file and, failing that, one whose name differs only in case.
 */
#include "datafolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
QString g_baseDir;
QString g_chosenFolder;
}

QString DataFolder::baseDir()
{
    return g_baseDir.isEmpty() ? QCoreApplication::applicationDirPath() : g_baseDir;
}

void DataFolder::setBaseDirForTests(const QString &dir)
{
    g_baseDir = dir;
}

QString DataFolder::folder()
{
    // The chosen folder applies only when no test base is set.
    if (g_baseDir.isEmpty() && !g_chosenFolder.isEmpty())
        return g_chosenFolder;
    return baseDir() + QStringLiteral("/data");
}

void DataFolder::use(const QString &folder)
{
    g_chosenFolder = folder;
}

QString DataFolder::path(const QString &relative)
{
    return folder() + QLatin1Char('/') + relative;
}

QString DataFolder::database() { return path(QStringLiteral("mingdan.db")); }
QString DataFolder::pointerSettings() { return path(QStringLiteral("jbset.ini")); }
QString DataFolder::voiceInstaller() { return path(QStringLiteral("ttscn.sh")); }
QString DataFolder::moviePlayer() { return path(QStringLiteral("FPlayer")); }
QString DataFolder::demoMovie() { return path(QStringLiteral("shower.swf")); }
QString DataFolder::soundFolder() { return path(QStringLiteral("voice")); }

bool DataFolder::isPlainSoundName(const QString &soundName)
{
    // Rejects an empty name and any name holding a slash, a backslash, ".." or a NUL character.
    return !soundName.isEmpty() && !soundName.contains(QLatin1Char('/')) && !soundName.contains(QLatin1Char('\\'))
        && !soundName.contains(QLatin1String("..")) && !soundName.contains(QChar(0));
}

QString DataFolder::soundFile(const QString &soundName)
{
    // A sound name comes from the database, which an older version or another
    // program may have filled: it must not lead out of the folder.
    if (!isPlainSoundName(soundName))
        return {};
    const QString wanted = soundName + QStringLiteral(".wav");
    const QDir folder(soundFolder());
    const QString exact = folder.filePath(wanted);
    if (QFileInfo(exact).isFile())
        return exact;
    // With no exact file, a case-insensitive match is looked for: "Bell.WAV" is found for the name
    // "bell".
    const QStringList entries = folder.entryList(QDir::Files);
    for (const QString &entry : entries) {
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    }
    // An empty string means the name was refused or no file matched.
    return {};
}
