// .xls workbooks (BIFF5 and BIFF8) through libfreexl in a helper program
// of its own (xlsreader.h), checked and completed by a scan of the records
// (biffscan.h).
#include "biffscan.h"
#include "workbook_readers.h"
#include "xlsreader.h"

#include "platform/isolated.h"

#include <QDataStream>
#include <QDir>
#include <QSet>
#include <QTemporaryFile>

namespace {

class XlsWorkbook : public Workbook
{
public:
    XlsWorkbook(const QByteArray &data, const QString &name, const QString &path)
        : m_name(name)
        , m_path(path)
    {
        // The library reads files only; a workbook handed in as bytes goes
        // through a private temporary file.
        if (m_path.isEmpty()) {
            m_temporary.setFileTemplate(QDir::tempPath() + QStringLiteral("/ketang-xls-XXXXXX.xls"));
            if (!m_temporary.open() || m_temporary.write(data) != data.size() || !m_temporary.flush())
                throw WorkbookError(QStringLiteral("无法读取文件“%1”：临时文件写入失败。").arg(name));
            m_path = m_temporary.fileName();
        }
        const auto scanned = scanBiff(data);
        if (!scanned)
            throw damaged(name, QStringLiteral("文件结构无法识别"));
        m_scanned = scanned->sheets;
        m_biff8 = scanned->biff8;

        QDataStream in(isolated({QStringLiteral("sheets"), m_path, m_name}));
        quint32 count = 0;
        in >> count;
        for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
            SheetInfo sheet;
            quint32 rows = 0;
            quint32 columns = 0;
            in >> sheet.name >> rows >> columns;
            sheet.lastRow = int(qMin(rows, 1u << 30));
            sheet.lastColumn = int(qMin(columns, 1u << 30));
            // A cell the library skips still belongs to the used range.
            for (const QPoint &cell : scannedSheet(sheet.name, int(i)).valueCells) {
                sheet.lastRow = qMax(sheet.lastRow, cell.y() + 1);
                sheet.lastColumn = qMax(sheet.lastColumn, cell.x() + 1);
            }
            m_sheets << sheet;
        }
        if (in.status() != QDataStream::Ok)
            throw damaged(m_name, QStringLiteral("无法读取工作表列表"));
    }

    SheetCells readSheet(int index) override
    {
        if (index < 0 || index >= m_sheets.size())
            throw WorkbookError(QStringLiteral("文件“%1”中没有这张工作表。").arg(m_name));
        const BiffSheet &records = scannedSheet(m_sheets.at(index).name, index);
        QByteArray listed;
        try {
            listed = isolated({QStringLiteral("cells"), QString::number(index), m_path, m_name});
        } catch (const WorkbookError &) {
            // The library cannot load some Excel 95 workbooks that it lists
            // well; their records hold every string cell as text, so the
            // scan reads them on its own.
            if (m_biff8)
                throw;
        }
        QSet<QPoint> pending(records.valueCells.cbegin(), records.valueCells.cend());
        SheetCells cells;
        readListed(listed, cells, pending);
        // A value record the library returned nothing for (text with
        // formatting runs, for one) is read from the record itself, or else
        // reported: it must not vanish as a blank cell.
        for (const QPoint &cell : std::as_const(pending)) {
            if (cell.y() > kMaxSheetRows)
                continue;
            const auto value = records.values.constFind(cell);
            if (value != records.values.cend())
                cells.setText(cell.y() + 1, cell.x() + 1, *value);
            else
                cells.setUnreadable(cell.y() + 1, cell.x() + 1);
        }
        cells.lastRow = qMax(cells.lastRow, m_sheets.at(index).lastRow);
        cells.lastColumn = qMax(cells.lastColumn, m_sheets.at(index).lastColumn);
        return cells;
    }

private:
    // The helper's result for `arguments` (xlsreader.h).
    QByteArray isolated(const QStringList &arguments)
    {
        const auto bytes = runIsolated(programBeside(QLatin1String(kXlsReaderProgram)), arguments);
        if (!bytes)
            throw damaged(m_name, QStringLiteral("读取时出错"));
        QDataStream in(*bytes);
        bool ok = false;
        in >> ok;
        if (!ok) {
            QString message;
            in >> message;
            throw WorkbookError(in.status() == QDataStream::Ok ? message : QStringLiteral("无法读取文件“%1”。").arg(m_name));
        }
        QByteArray result;
        in >> result;
        if (in.status() != QDataStream::Ok)
            throw damaged(m_name, QStringLiteral("读取时出错"));
        return result;
    }

    // The cells the library listed, each taken off `pending`.
    void readListed(const QByteArray &listed, SheetCells &cells, QSet<QPoint> &pending) const
    {
        if (listed.isEmpty())
            return;
        QDataStream in(listed);
        quint32 rows = 0;
        quint32 columns = 0;
        in >> rows >> columns;
        while (!in.atEnd() && in.status() == QDataStream::Ok) {
            quint32 r = 0;
            quint32 c = 0;
            bool failed = false;
            QString text;
            in >> r >> c >> failed >> text;
            if (in.status() != QDataStream::Ok || r > quint32(kMaxSheetRows) || c > 0xFFFF)
                break;
            pending.remove(QPoint(int(c), int(r)));
            if (failed)
                cells.setUnreadable(int(r) + 1, int(c) + 1);
            else
                cells.setText(int(r) + 1, int(c) + 1, text);
        }
        if (in.status() != QDataStream::Ok)
            throw damaged(m_name, QStringLiteral("无法读取工作表"));
    }

    const BiffSheet &scannedSheet(const QString &sheetName, int index) const
    {
        static const BiffSheet none;
        for (const BiffSheet &sheet : m_scanned) {
            if (sheet.name == sheetName)
                return sheet;
        }
        // Names in a BIFF5 code page may not decode alike; fall back on the order.
        return index < m_scanned.size() ? m_scanned.at(index) : none;
    }

    QString m_name;
    QString m_path;
    QTemporaryFile m_temporary;
    QList<BiffSheet> m_scanned;
    bool m_biff8 = false;
};

} // namespace

std::unique_ptr<Workbook> openXls(const QByteArray &data, const QString &name, const QString &path)
{
    return std::make_unique<XlsWorkbook>(data, name, path);
}
