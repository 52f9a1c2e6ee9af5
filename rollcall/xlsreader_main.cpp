// ketang-xls-reader: libfreexl's work on one .xls file, in a process of its
// own (xlsreader.h). Only Qt Core and the library: it starts in a few
// milliseconds, without an application object.
#include "workbook_readers.h"
#include "xlsreader.h"

#include <QDataStream>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <functional>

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

// What the library reports, as the report of xlsreader.h: first whether it
// went well, then the result or the error message.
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

} // namespace

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    std::function<void(QDataStream &)> work;
    bool sheetOk = false;
    const int sheet = arguments.size() == 4 ? arguments.at(1).toInt(&sheetOk) : -1;
    if (arguments.size() == 3 && arguments.at(0) == QLatin1String("sheets")) {
        work = [&](QDataStream &out) { listSheets(out, arguments.at(1), arguments.at(2)); };
    } else if (arguments.size() == 4 && arguments.at(0) == QLatin1String("cells") && sheetOk && sheet >= 0
               && sheet <= 0xFFFF) {
        work = [&](QDataStream &out) { listCells(out, arguments.at(2), arguments.at(3), sheet); };
    } else {
        std::fprintf(stderr, "usage: %s sheets FILE NAME | cells SHEET FILE NAME\n", kXlsReaderProgram);
        return 2;
    }
    const QByteArray bytes = report(work);
    const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size());
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}
