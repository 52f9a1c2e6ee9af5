#include "datafolderchoice.h"

#include "datafolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(startLog, "ketang.start")

bool existsAtAll(const QString &path)
{
    // A dangling link is something of the user's too.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Sounds are found without regard to case, so the teacher's "掌声.WAV"
// stands for a default "掌声.wav".
bool existsInAnyCase(const QString &path)
{
    if (existsAtAll(path))
        return true;
    const QFileInfo info(path);
    const QStringList entries = info.dir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return std::any_of(entries.cbegin(), entries.cend(), [&info](const QString &entry) {
        return entry.compare(info.fileName(), Qt::CaseInsensitive) == 0;
    });
}

QString firstFolder(const QStringList &candidates)
{
    for (const QString &candidate : candidates)
        if (QFileInfo(candidate).isDir())
            return QDir::cleanPath(candidate);
    return {};
}

// Copies every file of `from` that `to` lacks. Returns the files copied;
// `failed` gets the ones that could not be.
QStringList copyMissing(const QString &from, const QString &to, QStringList *failed)
{
    QStringList copied;
    const QDir source(from);
    QDirIterator files(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString relative = source.relativeFilePath(file);
        const QString target = to + QLatin1Char('/') + relative;
        if (existsInAnyCase(target))
            continue;
        // QFile::copy writes a temporary file and renames it, and refuses
        // an existing target: a file that appeared meanwhile stays as it is.
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target)) {
            *failed << relative;
            continue;
        }
        // Installed defaults are read-only; the teacher's copy must not be.
        // The class list is the teacher's alone: nobody else may read it.
        QFile::setPermissions(target, (QFile::permissions(file) & QFile::ExeOwner) | QFile::ReadOwner | QFile::WriteOwner);
        copied << relative;
    }
    return copied;
}

} // namespace

DataFolderChoice chooseDataFolder(const QString &programFolder, const QString &userFolder, const QStringList &defaults)
{
    DataFolderChoice choice;
    const QFileInfo beside(programFolder + QStringLiteral("/data"));
    if (beside.isDir() && beside.isWritable()) {
        choice.folder = beside.absoluteFilePath();
        choice.besideProgram = true;
        return choice;
    }

    choice.folder = QDir::cleanPath(userFolder);
    choice.defaults = firstFolder(defaults);
    const QFileInfo user(choice.folder);
    if (existsAtAll(choice.folder) && !user.isDir()) {
        choice.problem = QStringLiteral("数据文件夹 %1 不是文件夹，而是一个文件。课堂助手无法读取或保存名单、设置和声音。"
                                        "请把这个文件移走或改名，然后重新启动课堂助手。")
                             .arg(choice.folder);
        return choice;
    }
    // A folder made here is the teacher's alone (the class list is in it).
    const bool made = !existsAtAll(choice.folder) && QDir().mkpath(QFileInfo(choice.folder).path())
        && QDir().mkdir(choice.folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!made && !QFileInfo(choice.folder).isDir()) {
        choice.problem = QStringLiteral("无法建立数据文件夹 %1。课堂助手无法保存名单、设置和声音。").arg(choice.folder);
        return choice;
    }
    if (!QFileInfo(choice.folder).isWritable()) {
        choice.problem = QStringLiteral("数据文件夹 %1 不可写入：缺少的文件无法补上，对名单、设置和声音的修改也无法保存。")
                             .arg(choice.folder);
        return choice;
    }
    if (choice.defaults.isEmpty())
        return choice;
    QStringList failed;
    choice.copied = copyMissing(choice.defaults, choice.folder, &failed);
    if (!failed.isEmpty())
        choice.problem = QStringLiteral("无法把这些文件从 %1 复制到数据文件夹 %2：%3")
                             .arg(choice.defaults, choice.folder, failed.join(QStringLiteral("、")));
    return choice;
}

QString userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/ketang");
}

QStringList defaultDataFolders(const QString &programFolder)
{
    QStringList folders{programFolder + QStringLiteral("/data"), programFolder + QStringLiteral("/../share/ketang/data")};
    // The first of these is the user's own data home, not an installation.
    const QStringList system = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation).mid(1);
    for (const QString &folder : system)
        folders << folder + QStringLiteral("/ketang/data");
    return folders;
}

DataFolderChoice useChosenDataFolder()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    DataFolderChoice choice = chooseDataFolder(programFolder, userDataFolder(), defaultDataFolders(programFolder));
    DataFolder::use(choice.folder);
    qCInfo(startLog).noquote() << "data folder:" << choice.folder
                               << (choice.besideProgram ? "(beside the program)" : "(the user's data folder)");
    if (!choice.copied.isEmpty())
        qCInfo(startLog).noquote() << "laid out from" << choice.defaults << ":" << choice.copied.join(QStringLiteral(", "));
    return choice;
}
