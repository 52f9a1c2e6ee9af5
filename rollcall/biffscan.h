#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QString>

#include <optional>

// Where an .xls workbook keeps values: for every worksheet, the cells that
// carry a value record of any kind, and the values it can decode itself.
// The .xls reader decodes the cells with its library and checks against
// this list that no value went missing, as happens to text with formatting
// runs (an RSTRING record), which the library returns as an empty cell;
// such a cell's value is taken from here. Where the library cannot load an
// older (Excel 95) workbook at all, every value comes from here.
struct BiffSheet
{
    QString name;
    // 0-based column (x) and row (y) of every value record.
    QList<QPoint> valueCells;
    // As text, by the same position: strings (LABEL, RSTRING), numbers
    // (NUMBER, RK, MULRK) and booleans; not shared strings, errors or
    // formulas.
    QHash<QPoint, QString> values;
};

struct BiffWorkbook
{
    // BIFF8 (Excel 97 and later) rather than BIFF5 (Excel 5.0/95).
    bool biff8 = false;
    QList<BiffSheet> sheets;
};

// Walks the compound file and the records of its workbook stream. Returns
// nothing when the file is no compound file with a BIFF5 or BIFF8 workbook
// stream, or when its structure is damaged.
std::optional<BiffWorkbook> scanBiff(const QByteArray &file);
