// Figures of the name list import: a 300-row class list (header and 299
// names, the longest accepted) read from .xls, .xlsx and .ods and stored in
// the class database in one transaction, as the editor does it; how fast a
// 65,536-row workbook is refused; and the time and memory it takes to
// refuse .ods files built to hang or fill the memory.
#include "rollcall/namelist.h"
#include "store/names.h"
#include "tests/odsfile.h"
#include "rollcall/workbook.h"
#include "store/classdb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <vector>

namespace {

QString fixture(const char *name)
{
    // KETANG_SOURCE_DIR must expand to a string literal, since it is joined to the next literal at
    // compile time; the result points into the source tree, not the build tree.
    return QStringLiteral(KETANG_SOURCE_DIR "/tests/fixtures/workbooks/") + QLatin1String(name);
}

// Milliseconds over a set of runs, as measure fills them.
struct Figures
{
    double median = 0;
    double worst = 0;
};

template <typename Work>
Figures measure(int runs, Work work)
{
    // Times go in as milliseconds, from the nanosecond clock divided by 1e6.
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        work();
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    // For an even count this picks the upper of the two middle values: with 50 runs, index 25
    // after sorting. runs must be at least 1, or both reads go past an empty vector.
    return {times[times.size() / 2], times.back()};
}

QStringList readNames(const QString &path)
{
    // A WorkbookError from opening or reading is not caught here and reaches the caller, which is
    // how measureHostile tells a refusal.
    const auto workbook = openWorkbook(path);
    for (const SheetInfo &sheet : workbook->sheets()) {
        // One overlong sheet anywhere refuses the whole file with an empty list, before any sheet
        // is read.
        if (sheet.tooLong())
            return {};
    }
    // Only the first sheet is searched for names.
    return findNames(workbook->readSheet(0)).names;
}

// A full 65,536-row sheet, every row holding a name.
QString writeDenseXlsx(const QString &path)
{
    // Builds the smallest workbook the reader is given here: a workbook part, its relationships
    // and one sheet. Every cell is an inline string, so no shared-strings part is needed.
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
    // Row and cell numbers both run 1 to 65536, with cells A1 to A65536 holding 学生1 to 学生65536, so
    // every row counts as filled.
    for (int row = 1; row <= 65536; ++row)
        sheet += "<row r=\"" + QByteArray::number(row) + "\"><c r=\"A" + QByteArray::number(row)
            + "\" t=\"inlineStr\"><is><t>学生" + QByteArray::number(row) + "</t></is></c></row>";
    add(QStringLiteral("xl/worksheets/sheet1.xml"), sheet + "</sheetData></worksheet>");
    zip.close();
    return path;
}

QByteArray odsContent(const QByteArray &rows)
{
    // Only the opening of content.xml up to the table start is written, and the rows are appended
    // after it. Nothing here closes the table or the document, so each caller's content decides
    // how the file ends.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
           "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
           "<table:table table:name=\"s\">"
        + rows;
}

// The memory a piece of work takes at its peak beyond what the process
// holds already, in KB (Linux: the peak is reset through clear_refs).
long statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    // For a line such as "VmRSS:    12345 kB", mid drops the label, trimmed gives "12345 kB" and
    // the first word gives 12345. A field that is not found gives -1.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLong();
    }
    return -1;
}

template <typename Work>
long peakGrowthKb(Work work)
{
    // Memory freed earlier (writing the test files) would otherwise be
    // reused without showing in the peak.
    malloc_trim(0);
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    // If clear_refs cannot be opened, nothing is reset, and VmHWM may still hold a peak from
    // before the work.
    if (reset.open(QIODevice::WriteOnly))
        reset.write("5");
    reset.close();
    const long before = statusKb("VmRSS:");
    work();
    // The result is the high-water mark minus the resident size just before the work, so it counts
    // only what the work pushed beyond the starting level.
    return statusKb("VmHWM:") - before;
}

void measureHostile(const QTemporaryDir &dir)
{
    // Each entity from b to k holds ten references to the one before it. Expanding &k; in full
    // would give 10^10 copies of a's ten characters, about 10^11 bytes.
    QByteArray laughs = "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY a \"hahahahaha\">";
    for (char level = 'b'; level <= 'k'; ++level)
        laughs += QByteArray("<!ENTITY ") + level + " \"" + QByteArray("&").append(char(level - 1)).append(';').repeated(10) + "\">";
    laughs += "]><office:document-content>&k;</office:document-content>";
    // A million opening tags with no closing tag, nested inside the first cell's paragraph.
    const QByteArray spans = QByteArray("<text:span>").repeated(1000000);
    struct Hostile
    {
        const char *what;
        QString path;
    };
    const Hostile files[] = {
        {"billion laughs (entity declarations)", writeOds(dir.filePath(QStringLiteral("laughs.ods")), laughs)},
        {"1,000,000 nested elements", writeOds(dir.filePath(QStringLiteral("deep.ods")),
                                              odsContent("<table:table-row><table:table-cell><text:p>" + spans))},
        {"content unpacking to 200 MB", writeOds(dir.filePath(QStringLiteral("bomb.ods")), odsContent("<table:table-row>"), 200)},
        {"archive cut in half", [&dir] {
             // The cut file is the first half of the bytes of a valid 299-name fixture, rounded
             // down.
             QFile whole(fixture("names-299.ods"));
             whole.open(QIODevice::ReadOnly);
             const QByteArray bytes = whole.readAll();
             QFile cut(dir.filePath(QStringLiteral("cut.ods")));
             cut.open(QIODevice::WriteOnly);
             cut.write(bytes.left(bytes.size() / 2));
             return cut.fileName();
         }()},
    };
    for (const Hostile &file : files) {
        bool refused = false;
        QElapsedTimer clock;
        const long peak = peakGrowthKb([&] {
            // The clock starts inside the work, so the trim and peak reset done before it are not
            // timed.
            clock.start();
            try {
                readNames(file.path);
            } catch (const WorkbookError &) {
                refused = true;
            }
        });
        const double ms = clock.nsecsElapsed() / 1e6;
        std::printf("refuse damaged .ods: %-38s %s in %.1f ms, peak memory +%ld KB (compressed %lld KB)\n", file.what,
                    refused ? "refused" : "NOT REFUSED", ms, peak, QFile(file.path).size() / 1024);
        if (!refused)
            std::exit(1);
    }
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

    // First, while the process is small, so that the peaks are the files' own.
    measureHostile(dir);

    constexpr int runs = 50;
    for (const char *file : {"names-299.xls", "names-299.xlsx", "names-299.ods"}) {
        const QString path = fixture(file);
        // Each fixture is checked once to yield exactly 299 names, so the timings below are of a
        // correct read.
        if (readNames(path).size() != 299) {
            std::fprintf(stderr, "%s: expected 299 names\n", file);
            return 1;
        }
        const Figures read = measure(runs, [&] { readNames(path); });
        const Figures whole = measure(runs, [&] {
            // The list is closed before the names are replaced and opened again after, so each
            // timed run includes reopening the list.
            list.close();
            replaceNames(db, readNames(path));
            list.open();
        });
        std::printf("import %-15s read %.2f ms median (worst %.2f)   read + replace + reopen %.2f ms median (worst %.2f)"
                    "   target < 100 ms\n",
                    file, read.median, read.worst, whole.median, whole.worst);
    }
    for (const char *file : {"rows-65536.xls", "rows-65536.xlsx", "rows-65536.ods"}) {
        const QString path = fixture(file);
        const Figures refused = measure(runs, [&] {
            // A refused file must give an empty list. Any name aborts the run instead of timing a
            // read that was accepted.
            if (!readNames(path).isEmpty())
                std::abort();
        });
        std::printf("refuse %-15s %.2f ms median (worst %.2f)\n", file, refused.median, refused.worst);
    }
    // Unlike the 65,536-row fixtures, this file has a name in every row, so the refusal is timed
    // on a sheet that is full to the last row.
    const QString dense = writeDenseXlsx(dir.filePath(QStringLiteral("dense.xlsx")));
    const Figures refused = measure(runs, [&] {
        if (!readNames(dense).isEmpty())
            std::abort();
    });
    std::printf("refuse 65,536 filled rows (.xlsx) %.2f ms median (worst %.2f)\n", refused.median, refused.worst);
    return 0;
}
