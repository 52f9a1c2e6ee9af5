#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>

// A workbook that cannot be read, with a message fit for the user.
class WorkbookError : public std::runtime_error
{
public:
    explicit WorkbookError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// A class list is never longer than this; a longer sheet refuses the whole
// workbook. Readers may stop counting rows once a sheet is past it.
constexpr int kMaxSheetRows = 300;

// Cells beyond this column count for the used range but are not kept: the
// import never looks past column 10, and a row of a million cells would
// only fill the memory.
constexpr int kMaxKeptColumns = 256;

// One worksheet as the import first sees it: its name and the row and
// column (1-based) of the last cell of its used range; 0, 0 when empty.
struct SheetInfo
{
    QString name;
    int lastRow = 0;
    int lastColumn = 0;

    // Anything beyond cell A1.
    bool usable() const { return lastRow > 1 || lastColumn > 1; }
    bool tooLong() const { return lastRow > kMaxSheetRows; }
};

// The cells of one worksheet by 1-based row and column, as text. A cell the
// reader saw but could not decode is kept as unreadable, so that a name in
// it cannot vanish without a word.
class SheetCells
{
public:
    int lastRow = 0;
    int lastColumn = 0;

    void setText(int row, int column, const QString &text);
    void setUnreadable(int row, int column);
    // Counts a cell for the used range without keeping anything.
    void extend(int row, int column);

    QString text(int row, int column) const { return m_cells.value(key(row, column)); }
    bool isUnreadable(int row, int column) const { return m_unreadable.contains(key(row, column)); }

private:
    static quint64 key(int row, int column) { return (quint64(quint32(row)) << 32) | quint32(column); }

    QHash<quint64, QString> m_cells;
    QHash<quint64, bool> m_unreadable;
};

// A workbook opened for the import. Opening reads the sheet list and the
// used ranges only; the cells of a sheet are read when asked for.
class Workbook
{
public:
    virtual ~Workbook() = default;

    const QList<SheetInfo> &sheets() const { return m_sheets; }
    // The index of the sheet named `name`, or -1.
    int indexOf(const QString &name) const;
    // Reads one sheet's cells; throws WorkbookError.
    virtual SheetCells readSheet(int index) = 0;

protected:
    QList<SheetInfo> m_sheets;
};

// Opens .xls, .xlsx, .ods and .csv files, chosen by their contents (the first
// bytes) rather than the extension; throws WorkbookError naming the file.
std::unique_ptr<Workbook> openWorkbook(const QString &path);
// The same for a file already in memory (`name` is shown in messages and
// names the sheet of a .csv file).
std::unique_ptr<Workbook> openWorkbookData(const QByteArray &data, const QString &name);

// The names of one sheet: the first cell in rows 1-5, columns 1-10 (rows
// first) whose text contains "姓名" is the header; every cell below it in
// its column, down to the last used row, whose text is not blank is a name,
// kept exactly as read.
struct NameSearch
{
    enum Outcome { Found, NoHeader, UnreadableCell };
    Outcome outcome = NoHeader;
    QStringList names;
    // The header cell for Found, the cell that stopped the search for UnreadableCell.
    int row = 0;
    int column = 0;
};
NameSearch findNames(const SheetCells &cells);

// A1-style address of a cell, for messages: (4, 2) gives "B4".
QString cellAddress(int row, int column);
