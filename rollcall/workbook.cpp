/*
 * Holds sheet cells and reads class lists out of them. SheetCells keeps text or an unreadable mark
 * for each cell while tracking the sheet's extent. findNames looks in the top-left 5×10 corner for
 * a header cell containing the marker text and collects the non-blank cells below it. openWorkbook
 * reads a size-limited regular file, and openWorkbookFrom picks a reader by the data's leading
 * signature, falling back to the file suffix for csv and txt.
 */
#include "workbook.h"

#include "workbook_readers.h"

#include "platform/files.h"

#include <QFileInfo>

void SheetCells::extend(int row, int column)
{
    // The extent grows even for cells beyond kMaxKeptColumns, so lastRow and lastColumn cover
    // every cell the sheet held, not only those kept.
    lastRow = qMax(lastRow, row);
    lastColumn = qMax(lastColumn, column);
}

void SheetCells::setText(int row, int column, const QString &text)
{
    extend(row, column);
    if (column > kMaxKeptColumns)
        return;
    // A cell holds either text or an unreadable mark, never both: setting one clears the other.
    m_unreadable.remove(key(row, column));
    // Empty text is not stored.
    if (text.isEmpty())
        m_cells.remove(key(row, column));
    else
        m_cells.insert(key(row, column), text);
}

void SheetCells::setUnreadable(int row, int column)
{
    extend(row, column);
    if (column > kMaxKeptColumns)
        return;
    m_cells.remove(key(row, column));
    m_unreadable.insert(key(row, column), true);
}

int Workbook::indexOf(const QString &name) const
{
    for (int i = 0; i < m_sheets.size(); ++i) {
        if (m_sheets.at(i).name == name)
            return i;
    }
    return -1;
}

QString cellAddress(int row, int column)
{
    QString letters;
    // Bijective base 26: 1 is A, 26 is Z, 27 is AA. For column 28, (28 - 1) % 26 = 1 gives B, then
    // (28 - 1) / 26 = 1 gives A, so the result is AB. Column 0 gives no letters.
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row);
}

namespace {

// Blank as the header and name tests see it: every character up to the space.
bool isBlank(const QString &text)
{
    for (QChar ch : text) {
        // Space and every character below it count as blank, and an empty text is blank.
        if (ch.unicode() > 32)
            return false;
    }
    return true;
}

constexpr int kHeaderRows = 5;
constexpr int kHeaderColumns = 10;

} // namespace

NameSearch findNames(const SheetCells &cells)
{
    NameSearch result;
    int headerRow = 0;
    int headerColumn = 0;
    // Scans row by row over rows 1 to 5 and columns 1 to 10; the first cell containing the marker
    // text is the header.
    for (int r = 1; r <= kHeaderRows && !headerRow; ++r) {
        for (int c = 1; c <= kHeaderColumns; ++c) {
            // An unreadable cell before the header could have been the header.
            if (cells.isUnreadable(r, c)) {
                result.outcome = NameSearch::UnreadableCell;
                result.row = r;
                result.column = c;
                return result;
            }
            if (cells.text(r, c).contains(QStringLiteral("姓名"))) {
                headerRow = r;
                headerColumn = c;
                break;
            }
        }
    }
    // No header found: the result is returned as constructed, with no names.
    if (!headerRow)
        return result;

    // Every row down to lastRow is read in the header's column; blank cells are skipped, not taken
    // as the end of the list.
    for (int r = headerRow + 1; r <= cells.lastRow; ++r) {
        if (cells.isUnreadable(r, headerColumn)) {
            result.outcome = NameSearch::UnreadableCell;
            result.row = r;
            result.column = headerColumn;
            // Names gathered so far are dropped: one unreadable cell fails the whole list.
            result.names.clear();
            return result;
        }
        const QString text = cells.text(r, headerColumn);
        if (!isBlank(text))
            result.names << text;
    }
    result.outcome = NameSearch::Found;
    result.row = headerRow;
    result.column = headerColumn;
    return result;
}

std::unique_ptr<Workbook> openWorkbookData(const QByteArray &data, const QString &name)
{
    // No path is passed; name alone serves for messages and the suffix test.
    return openWorkbookFrom(data, name, QString());
}

std::unique_ptr<Workbook> openWorkbook(const QString &path)
{
    // Workbooks with a 300-row class list are small; a huge file is no class
    // list. Only a regular file is read: a pipe would hold the import up, a
    // device would never end.
    if (QFileInfo(path).isFile() && QFileInfo(path).size() > kMaxWorkbookBytes)
        throw WorkbookError(QStringLiteral("文件“%1”太大（超过 %2 MB），不是班级名单。").arg(path).arg(kMaxWorkbookBytes >> 20));
    // Filled by readRegularFile when it returns nothing, then shown in the error.
    QString reason;
    const std::optional<QByteArray> data = readRegularFile(path, kMaxWorkbookBytes, &reason);
    if (!data)
        throw WorkbookError(QStringLiteral("无法打开文件“%1”：%2").arg(path, reason));
    return openWorkbookFrom(*data, path, path);
}

std::unique_ptr<Workbook> openWorkbookFrom(const QByteArray &data, const QString &name, const QString &path)
{
    static const QByteArray compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    // The signature is tested before the suffix, so a renamed file still opens by its content.
    if (data.startsWith(compound))
        return openXls(data, name, path);
    // Zip data is either an OpenDocument spreadsheet or is read as xlsx.
    if (data.startsWith("PK\x03\x04"))
        return isOpenDocumentSpreadsheet(data) ? openOds(data, name) : openXlsx(data, name);
    // Only data matching neither signature falls back to the suffix: csv and txt are read as text,
    // and anything else is refused.
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (suffix == QLatin1String("csv") || suffix == QLatin1String("txt"))
        return openCsv(data, name);
    throw WorkbookError(QStringLiteral("文件“%1”不是 Excel 工作簿，或者已经损坏。").arg(name));
}
