#pragma once

// The readers behind openWorkbook(), one per format. `name` is the file's
// path or name as shown in messages; `path`, when not empty, is the file on
// disk holding `data`.
#include "workbook.h"

#include <QByteArray>

constexpr qint64 kMaxWorkbookBytes = qint64(64) << 20;

std::unique_ptr<Workbook> openWorkbookFrom(const QByteArray &data, const QString &name, const QString &path);
std::unique_ptr<Workbook> openXls(const QByteArray &data, const QString &name, const QString &path);
std::unique_ptr<Workbook> openXlsx(const QByteArray &data, const QString &name);
std::unique_ptr<Workbook> openOds(const QByteArray &data, const QString &name);
// A zip archive whose "mimetype" entry names an OpenDocument spreadsheet.
bool isOpenDocumentSpreadsheet(const QByteArray &data);
std::unique_ptr<Workbook> openCsv(const QByteArray &data, const QString &name);

// A damaged-file message naming the file, with what was found wrong.
inline WorkbookError damaged(const QString &name, const QString &detail)
{
    return WorkbookError(QStringLiteral("无法读取文件“%1”：文件已损坏或不是 Excel 工作簿（%2）。").arg(name, detail));
}
