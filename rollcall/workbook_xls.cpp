// .xls workbooks (BIFF5 and BIFF8) through libfreexl, checked and completed
// by a scan of the records (biffscan.h).
#include "biffscan.h"
#include "isolated.h"
#include "workbook_readers.h"

#include <QDataStream>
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

// What the library reports, worked out in a child process (see below) and
// handed back as bytes: first whether it went well, then the error message
// or the result.
QByteArray report(const std::function<void(QDataStream &)> &work)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    try {
        QByteArray result;
        QDataStream resultStream(&result, QIODevice::WriteOnly);
        work(resultStream);
        out << true << result;
    } catch (const WorkbookError &error) {
        out << false << error.message();
    }
    return bytes;
}

void openWithLibrary(FreexlHandle &handle, const QString &path, const QString &name, bool infoOnly)
{
    const QByteArray local = QFile::encodeName(path);
    const int result = infoOnly ? freexl_open_info(local.constData(), handle.out())
                                : freexl_open(local.constData(), handle.out());
    // On some damaged files the library reports success without a handle.
    if (result != FREEXL_OK || !handle.get())
        throw damaged(name, QStringLiteral("错误代码 %1").arg(result));
    unsigned int password = 0;
    if (freexl_get_info(handle.get(), FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK && password == FREEXL_BIFF_OBFUSCATED)
        throw WorkbookError(QStringLiteral("文件“%1”设置了密码，无法读取。").arg(name));
}

// Sheet names and sizes only (the library's info mode keeps no cells): a
// long workbook is refused before its cells are loaded.
void listSheets(QDataStream &out, const QString &path, const QString &name)
{
    FreexlHandle handle;
    openWithLibrary(handle, path, name, true);
    unsigned int count = 0;
    if (freexl_get_info(handle.get(), FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        throw damaged(name, QStringLiteral("无法读取工作表列表"));
    count = qMin(count, 0xFFFFu);
    out << quint32(count);
    for (unsigned int i = 0; i < count; ++i) {
        const char *sheetName = nullptr;
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_get_worksheet_name(handle.get(), quint16(i), &sheetName) != FREEXL_OK
            || freexl_select_active_worksheet(handle.get(), quint16(i)) != FREEXL_OK
            || freexl_worksheet_dimensions(handle.get(), &rows, &columns) != FREEXL_OK)
            throw damaged(name, QStringLiteral("无法读取工作表列表"));
        out << (sheetName ? QString::fromUtf8(sheetName) : QString()) << quint32(rows) << quint32(columns);
    }
}

// Every cell the library returns something or an error for, as row,
// column (0-based), whether it failed, and its text.
void listCells(QDataStream &out, const QString &path, const QString &name, int index)
{
    FreexlHandle handle;
    openWithLibrary(handle, path, name, false);
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(handle.get(), quint16(index)) != FREEXL_OK
        || freexl_worksheet_dimensions(handle.get(), &rows, &columns) != FREEXL_OK)
        throw damaged(name, QStringLiteral("无法读取工作表"));
    // Rows past the limit are never needed: such a workbook is refused.
    rows = qMin(rows, unsigned(kMaxSheetRows + 1));
    out << quint32(rows) << quint32(columns);
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            const bool failed = freexl_get_cell_value(handle.get(), r, c, &value) != FREEXL_OK;
            if (failed || value.type != FREEXL_CELL_NULL)
                out << quint32(r) << quint32(c) << failed << (failed ? QString() : freexlText(value));
        }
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
        m_scanned = scanned->sheets;
        m_biff8 = scanned->biff8;

        QDataStream in(isolated([this](QDataStream &out) { listSheets(out, m_path, m_name); }));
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
            listed = isolated([this, index](QDataStream &out) { listCells(out, m_path, m_name, index); });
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
    // libfreexl 1.0.6 overruns its buffers on some damaged files (found by
    // fuzzing): it runs in a child process, and a crash there only means
    // that the file cannot be read.
    QByteArray isolated(const std::function<void(QDataStream &)> &work)
    {
        const auto bytes = runIsolated([&work] { return report(work); });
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
