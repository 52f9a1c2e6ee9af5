#pragma once

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QString>

#include <optional>

// Where an .xls workbook keeps values: for every worksheet, the cells that
// carry a value record of any kind. The .xls reader decodes the cells with
// its library and checks against this list that no value went missing, as
// happens to text with formatting runs (an RSTRING record), which the
// library returns as an empty cell.
struct BiffSheet
{
    QString name;
    // 0-based column (x) and row (y) of every value record.
    QList<QPoint> valueCells;
};

// Walks the compound file and the records of its workbook stream. Returns
// nothing when the file is no compound file with a BIFF5 or BIFF8 workbook
// stream, or when its structure is damaged.
std::optional<QList<BiffSheet>> scanBiff(const QByteArray &file);
