// Figures of the name list import: a 300-row class list (header and 299
// names, the longest accepted) read from .xls and .xlsx and stored in the
// class database in one transaction, as the editor does it; and how fast a
// 65,536-row workbook is refused.
#include "rollcall/namelist.h"
#include "rollcall/workbook.h"
#include "store/classdb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QString fixture(const char *name)
{
    return QStringLiteral(KETANG_SOURCE_DIR "/tests/fixtures/workbooks/") + QLatin1String(name);
}

struct Figures
{
    double median = 0;
    double worst = 0;
};

template <typename Work>
Figures measure(int runs, Work work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        work();
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

QStringList readNames(const QString &path)
{
    const auto workbook = openWorkbook(path);
    for (const SheetInfo &sheet : workbook->sheets()) {
        if (sheet.tooLong())
            return {};
    }
    return findNames(workbook->readSheet(0)).names;
}

// A full 65,536-row sheet, every row holding a name.
QString writeDenseXlsx(const QString &path)
{
    QuaZip zip(path);
    zip.open(QuaZip::mdCreate);
    auto add = [&zip](const QString &name, const QByteArray &text) {
        QuaZipFile file(&zip);
        file.open(QIODevice::WriteOnly, QuaZipNewInfo(name));
        file.write(text);
    };
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    add(QStringLiteral("xl/workbook.xml"), "<workbook " + ns + "><sheets><sheet name=\"s\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    add(QStringLiteral("xl/_rels/workbook.xml.rels"),
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
        "Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>");
    QByteArray sheet = "<worksheet " + ns + "><sheetData>";
    for (int row = 1; row <= 65536; ++row)
        sheet += "<row r=\"" + QByteArray::number(row) + "\"><c r=\"A" + QByteArray::number(row)
            + "\" t=\"inlineStr\"><is><t>学生" + QByteArray::number(row) + "</t></is></c></row>";
    add(QStringLiteral("xl/worksheets/sheet1.xml"), sheet + "</sheetData></worksheet>");
    zip.close();
    return path;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("mingdan.db"));
    ClassDb::createNew(database);
    ClassDb db;
    db.open(database);
    NameList list(db);

    constexpr int runs = 50;
    for (const char *file : {"names-299.xls", "names-299.xlsx"}) {
        const QString path = fixture(file);
        if (readNames(path).size() != 299) {
            std::fprintf(stderr, "%s: expected 299 names\n", file);
            return 1;
        }
        const Figures read = measure(runs, [&] { readNames(path); });
        const Figures whole = measure(runs, [&] {
            list.close();
            list.replaceAll(readNames(path));
            list.open();
        });
        std::printf("import %-15s read %.2f ms median (worst %.2f)   read + replace + reopen %.2f ms median (worst %.2f)"
                    "   target < 100 ms\n",
                    file, read.median, read.worst, whole.median, whole.worst);
    }
    for (const char *file : {"rows-65536.xls", "rows-65536.xlsx"}) {
        const QString path = fixture(file);
        const Figures refused = measure(runs, [&] {
            if (!readNames(path).isEmpty())
                std::abort();
        });
        std::printf("refuse %-15s %.2f ms median (worst %.2f)\n", file, refused.median, refused.worst);
    }
    const QString dense = writeDenseXlsx(dir.filePath(QStringLiteral("dense.xlsx")));
    const Figures refused = measure(runs, [&] {
        if (!readNames(dense).isEmpty())
            std::abort();
    });
    std::printf("refuse 65,536 filled rows (.xlsx) %.2f ms median (worst %.2f)\n", refused.median, refused.worst);
    return 0;
}
