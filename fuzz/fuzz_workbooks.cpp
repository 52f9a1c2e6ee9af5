// libFuzzer target over the workbook readers: any bytes, read the way the
// import reads them (sheet list, the row limit, every sheet's names).
// Built by tools/fuzz-workbooks, never by the normal build.
#include "rollcall/workbook.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Qt's warnings about damaged input (a zip seeking past its end) would
// only slow the run down.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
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
