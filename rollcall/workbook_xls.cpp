// .xls workbooks (BIFF5 and BIFF8) through libfreexl.
#include "biffscan.h"
#include "workbook_readers.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryFile>

#include <freexl.h>

namespace {

class FreexlHandle
{
public:
    FreexlHandle() = default;
    ~FreexlHandle()
    {
        if (m_handle)
            freexl_close(m_handle);
    }
    FreexlHandle(const FreexlHandle &) = delete;
    FreexlHandle &operator=(const FreexlHandle &) = delete;
    const void **out() { return &m_handle; }
    const void *get() const { return m_handle; }

private:
    const void *m_handle = nullptr;
};

QString freexlText(const FreeXL_CellValue &value)
{
    switch (value.type) {
    case FREEXL_CELL_INT:
        return QString::number(value.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return QString::number(value.value.double_value, 'g', 15);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return value.value.text_value ? QString::fromUtf8(value.value.text_value) : QString();
    default:
        return {};
    }
}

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
        m_scanned = *scanned;
        readSheetList();
    }

    SheetCells readSheet(int index) override
    {
        if (index < 0 || index >= m_sheets.size())
            throw WorkbookError(QStringLiteral("文件“%1”中没有这张工作表。").arg(m_name));
        FreexlHandle handle;
        open(handle, false);
        if (freexl_select_active_worksheet(handle.get(), quint16(index)) != FREEXL_OK)
            throw damaged(m_name, QStringLiteral("无法选择工作表"));
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_worksheet_dimensions(handle.get(), &rows, &columns) != FREEXL_OK)
            throw damaged(m_name, QStringLiteral("无法读取工作表大小"));

        const QList<QPoint> valueCells = scannedCells(m_sheets.at(index).name, index);
        const QSet<QPoint> withValue(valueCells.cbegin(), valueCells.cend());
        SheetCells cells;
        // Rows past the limit are never needed: such a workbook is refused.
        const unsigned int rowsRead = qMin(rows, unsigned(kMaxSheetRows + 1));
        for (unsigned int r = 0; r < rowsRead; ++r) {
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue value;
                if (freexl_get_cell_value(handle.get(), r, c, &value) != FREEXL_OK)
                    cells.setUnreadable(int(r) + 1, c + 1);
                else if (value.type == FREEXL_CELL_NULL && withValue.contains(QPoint(c, int(r))))
                    cells.setUnreadable(int(r) + 1, c + 1);
                else if (value.type != FREEXL_CELL_NULL)
                    cells.setText(int(r) + 1, c + 1, freexlText(value));
            }
        }
        // A value the library did not even place inside the sheet is unreadable too.
        for (const QPoint &cell : valueCells) {
            if (cell.y() < int(rowsRead) && (unsigned(cell.y()) >= rows || cell.x() >= columns))
                cells.setUnreadable(cell.y() + 1, cell.x() + 1);
        }
        cells.lastRow = qMax(cells.lastRow, m_sheets.at(index).lastRow);
        cells.lastColumn = qMax(cells.lastColumn, m_sheets.at(index).lastColumn);
        return cells;
    }

private:
    void open(FreexlHandle &handle, bool infoOnly)
    {
        const QByteArray local = QFile::encodeName(m_path);
        const int result = infoOnly ? freexl_open_info(local.constData(), handle.out())
                                    : freexl_open(local.constData(), handle.out());
        // On some damaged files the library reports success without a handle.
        if (result != FREEXL_OK || !handle.get())
            throw damaged(m_name, QStringLiteral("错误代码 %1").arg(result));
        unsigned int password = 0;
        if (freexl_get_info(handle.get(), FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK
            && password == FREEXL_BIFF_OBFUSCATED)
            throw WorkbookError(QStringLiteral("文件“%1”设置了密码，无法读取。").arg(m_name));
    }

    // Only the sheet list and sizes: a long workbook is refused before its
    // cells are loaded.
    void readSheetList()
    {
        FreexlHandle handle;
        open(handle, true);
        unsigned int count = 0;
        if (freexl_get_info(handle.get(), FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
            throw damaged(m_name, QStringLiteral("无法读取工作表列表"));
        for (unsigned int i = 0; i < count && i < 0xFFFF; ++i) {
            const char *name = nullptr;
            if (freexl_get_worksheet_name(handle.get(), quint16(i), &name) != FREEXL_OK
                || freexl_select_active_worksheet(handle.get(), quint16(i)) != FREEXL_OK)
                throw damaged(m_name, QStringLiteral("无法读取工作表列表"));
            unsigned int rows = 0;
            unsigned short columns = 0;
            if (freexl_worksheet_dimensions(handle.get(), &rows, &columns) != FREEXL_OK)
                throw damaged(m_name, QStringLiteral("无法读取工作表大小"));
            SheetInfo sheet{name ? QString::fromUtf8(name) : QString(), int(qMin(rows, 1u << 30)), int(columns)};
            // A cell the library skips still belongs to the used range.
            for (const QPoint &cell : scannedCells(sheet.name, int(i))) {
                sheet.lastRow = qMax(sheet.lastRow, cell.y() + 1);
                sheet.lastColumn = qMax(sheet.lastColumn, cell.x() + 1);
            }
            m_sheets << sheet;
        }
    }

    QList<QPoint> scannedCells(const QString &sheetName, int index) const
    {
        for (const BiffSheet &sheet : m_scanned) {
            if (sheet.name == sheetName)
                return sheet.valueCells;
        }
        // Names in a BIFF5 code page may not decode alike; fall back on the order.
        return index < m_scanned.size() ? m_scanned.at(index).valueCells : QList<QPoint>();
    }

    QString m_name;
    QString m_path;
    QTemporaryFile m_temporary;
    QList<BiffSheet> m_scanned;
};

} // namespace

std::unique_ptr<Workbook> openXls(const QByteArray &data, const QString &name, const QString &path)
{
    return std::make_unique<XlsWorkbook>(data, name, path);
}
