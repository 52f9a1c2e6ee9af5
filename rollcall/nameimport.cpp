/*
 * Imports a class list from a workbook under the editor's rules, for callers outside the editor
 * window. usableSheets lists the sheets that may be imported, readSheetNames reads one sheet's
 * names, and importNameList picks the sheet, then the class, and replaces that class's names. Each
 * WorkbookError becomes a Failed SheetNames carrying its message, and each broken rule becomes a
 * Refused one. The database changes only after a sheet has been read in full, inside runDbAction,
 * whose DbError handler adds the error's text to the result.
 */
#include "nameimport.h"

#include "workbook.h"

#include "store/classdb.h"
#include "store/classes.h"
#include "store/names.h"

namespace {

const QString kTooLong = QStringLiteral("为了保证程序的速度与稳定，导入的数据不得超过300行");

SheetNames refused(const QString &message)
{
    return {.outcome = SheetNames::Refused, .message = message};
}

// The usable sheets of a workbook, or the message that refuses it.
SheetNames usableSheets(const QString &path)
{
    std::unique_ptr<Workbook> workbook;
    // openWorkbook reports a file it cannot open by throwing WorkbookError, so here the message
    // becomes a Failed outcome instead of an exception for the caller.
    try {
        workbook = openWorkbook(path);
    } catch (const WorkbookError &error) {
        return {.outcome = SheetNames::Failed, .message = error.message()};
    }
    QStringList usable;
    for (const SheetInfo &sheet : workbook->sheets()) {
        // One over-long sheet refuses the whole workbook, even when other sheets would be usable;
        // the loop returns before collecting the rest.
        if (sheet.tooLong())
            return refused(kTooLong);
        if (sheet.usable())
            usable << sheet.name;
    }
    if (usable.isEmpty())
        return refused(path + QStringLiteral("无可用的数据"));
    return {.outcome = SheetNames::Names, .names = usable};
}

} // namespace

SheetNames readSheetNames(const QString &path, const QString &sheet)
{
    try {
        const std::unique_ptr<Workbook> workbook = openWorkbook(path);
        // The file may have changed since its sheets were listed.
        for (const SheetInfo &info : workbook->sheets()) {
            if (info.tooLong())
                return refused(kTooLong);
        }
        // A negative index means there is no sheet of that name. It is thrown so that the catch
        // below adds the note that the list did not change.
        const int index = workbook->indexOf(sheet);
        if (index < 0)
            throw WorkbookError(QStringLiteral("文件“%1”中找不到工作表“%2”。").arg(path, sheet));
        const NameSearch found = findNames(workbook->readSheet(index));
        if (found.outcome == NameSearch::UnreadableCell)
            throw WorkbookError(QStringLiteral("无法读取文件“%1”中工作表“%2”的单元格 %3（可能是带格式的文字：请清除该单元格的格式后重新保存）。")
                                    .arg(path, sheet, cellAddress(found.row, found.column)));
        if (found.outcome == NameSearch::NoHeader)
            return refused(QStringLiteral("工作表“%1”的前5行、前10列中没有“姓名”表头，名单没有改变。").arg(sheet));
        return {.outcome = SheetNames::Names, .names = found.names};
    } catch (const WorkbookError &error) {
        // Each WorkbookError from openWorkbook, readSheet or the throws above ends here, with the
        // unchanged-list note appended.
        return {.outcome = SheetNames::Failed, .message = error.message() + QStringLiteral("\n名单没有改变。")};
    }
}

ImportResult importNameList(ClassDb &db, const ImportRequest &request)
{
    QString sheet = request.sheet;
    if (sheet.isEmpty()) {
        const SheetNames sheets = usableSheets(request.path);
        if (sheets.outcome != SheetNames::Names)
            return {.status = 1, .messages = {sheets.message}};
        // The editor asks which sheet; here the technician says it.
        if (sheets.names.size() > 1)
            return {.status = 1,
                    .messages = {QStringLiteral("文件“%1”中有多个可用的工作表，请用 --sheet 指定要导入的表：%2")
                                     .arg(request.path, sheets.names.join(QStringLiteral("、")))}};
        sheet = sheets.names.first();
    }
    const SheetNames read = readSheetNames(request.path, sheet);
    if (read.outcome != SheetNames::Names)
        return {.status = 1, .messages = {read.message}};

    ImportResult result;
    const bool imported = runDbAction([&] {
        // An empty class name targets the current class. A negative id from either lookup makes a
        // new class with the requested name.
        qint64 classId = request.className.isEmpty() ? currentClass(db) : findClass(db, request.className);
        if (classId < 0) {
            classId = addClass(db, request.className);
            result.messages << QStringLiteral("已新建班级“%1”。").arg(request.className.trimmed());
        }
        replaceNames(db, classId, read.names);
        result.messages << QStringLiteral("已从工作表“%1”导入 %2 个名字到班级“%3”。")
                               .arg(sheet).arg(read.names.size()).arg(className(db, classId));
    }, [&](const DbError &error) { result.messages << error.message(); });
    // Status is 1 whenever runDbAction reports failure; messages added before the error stay in
    // the result.
    result.status = imported ? 0 : 1;
    return result;
}
