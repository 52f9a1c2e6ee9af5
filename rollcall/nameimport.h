#pragma once

#include <QString>
#include <QStringList>

class ClassDb;

// What reading the names of one sheet gave: the names, or why the list
// must stay as it is.
struct SheetNames
{
    enum Outcome { Names, Refused, Failed }; // Refused: a rule; Failed: the file
    Outcome outcome = Failed;
    QStringList names {};
    QString message {};
};

// Reads the names of one sheet of the workbook at `path` under the import's
// rules (the 300-row limit over every sheet, the "姓名" header). The whole
// sheet is read before anything is decided, so that a workbook failing half
// way changes nothing.
SheetNames readSheetNames(const QString &path, const QString &sheet);

// An import asked for on the command line.
struct ImportRequest
{
    QString path;
    QString sheet;     // empty: the only usable sheet
    QString className; // empty: the current class; made when there is none of that name
};

struct ImportResult
{
    int status = 1; // 0 when the list was replaced
    QStringList messages;
};

// Replaces a class's list from a workbook, with the editor's rules and
// messages; a refused import leaves every list as it was.
ImportResult importNameList(ClassDb &db, const ImportRequest &request);
