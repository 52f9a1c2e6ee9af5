// libFuzzer target over the workbook readers: any bytes, read the way the
// import reads them (sheet list, the row limit, every sheet's names).
// Bytes that start as XML are the content of an .ods workbook: mutations of
// a zipped part mostly break its compression, so the .ods reader's XML
// handling is reached this way. Built by tools/fuzz-workbooks, never by the
// normal build.
#include "rollcall/workbook.h"

#include <QBuffer>
#include <QByteArray>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <cstddef>
#include <cstdint>

// Qt's warnings about damaged input (a zip seeking past its end) would
// only slow the run down.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

// An .ods archive around `content`, its mimetype first and stored, as the
// format wants it.
static QByteArray odsAround(const QByteArray &content)
{
    QBuffer buffer;
    QuaZip zip(&buffer);
    zip.open(QuaZip::mdCreate);
    QuaZipFile mimetype(&zip);
    mimetype.open(QIODevice::WriteOnly, QuaZipNewInfo(QStringLiteral("mimetype")), nullptr, 0, 0, 0);
    mimetype.write("application/vnd.oasis.opendocument.spreadsheet");
    mimetype.close();
    QuaZipFile part(&zip);
    part.open(QIODevice::WriteOnly, QuaZipNewInfo(QStringLiteral("content.xml")), nullptr, 0, 0, 0);
    part.write(content);
    part.close();
    zip.close();
    return buffer.data();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (bytes.startsWith("<?xml") || bytes.startsWith("<office:"))
        bytes = odsAround(bytes);
    try {
        // Files without a workbook signature are read as .csv.
        const auto workbook = openWorkbookData(bytes, QStringLiteral("fuzz.csv"));
        for (const SheetInfo &sheet : workbook->sheets()) {
            if (sheet.tooLong())
                return 0;
        }
        for (int i = 0; i < workbook->sheets().size(); ++i)
            findNames(workbook->readSheet(i));
    } catch (const WorkbookError &) {
    }
    return 0;
}
