#pragma once

#include <QString>
#include <QStringList>

// Which data folder a start uses, and the first-start layout of a user's
// own folder. A writable "data" beside the executable (the build folder, a
// portable copy) is used as it is; otherwise the user's data folder, into
// which whatever is missing is copied from the installed defaults. Nothing
// that is there already is ever replaced.
struct DataFolderChoice
{
    QString folder;        // the folder to use
    bool besideProgram = false;
    QString defaults;      // the defaults laid out from; empty when none were found
    QStringList copied;    // files copied just now, relative to `folder`
    QString problem;       // for the teacher, in Chinese; empty when all is well
};

// `defaults`: candidate folders of installed default data, best first; the
// first that exists is used.
DataFolderChoice chooseDataFolder(const QString &programFolder, const QString &userFolder, const QStringList &defaults);

// The user's data folder: "ketang" in the XDG data home (~/.local/share).
QString userDataFolder();
// Where installed default data may be for a program in `programFolder`: a
// read-only "data" beside it, share/ketang/data of its prefix, then
// ketang/data in each system data folder.
QStringList defaultDataFolders(const QString &programFolder);

// The choice for this start of the program in QCoreApplication's folder:
// makes DataFolder use the folder chosen and logs which it is and what was
// laid out. The caller reports the choice's problem, if any.
DataFolderChoice useChosenDataFolder();
