/*
 * Checks the workbook import from end to end: openWorkbook lists the sheets with their used
 * ranges, readSheet loads one sheet's cells, and findNames looks for the header and the names
 * below it. Most cases reduce that path to one line through outcome and compare it with the
 * expected text. The inputs are checked-in .xls, .xlsx and .ods fixtures, plus .csv, .xlsx and
 * .ods files built in temporary folders. Damaged, oversized or crafted files must throw
 * WorkbookError with the file's path in the message. findNames is also driven directly on
 * hand-built SheetCells, and runIsolated on shell commands.
 */
#include "platform/isolated.h"
#include "odsfile.h"
#include "rollcall/workbook.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

// The workbook readers and the name search on workbooks written by a real
// spreadsheet program (tests/fixtures/workbooks, made by tools/make-workbooks).
class TestWorkbook : public QObject
{
    Q_OBJECT

private:
    // One part of an archive that the test writes.
    static void addToZip(QuaZip &zip, const QString &name, const QByteArray &text)
    {
        // Adds one entry named name holding the given bytes. The archive must already be open in
        // QuaZip::mdCreate mode, and a failed open fails the check inside this helper only.
        QuaZipFile file(&zip);
        QVERIFY(file.open(QIODevice::WriteOnly, QuaZipNewInfo(name)));
        file.write(text);
    }

    static QString fixture(const QString &name)
    {
        // KETANG_SOURCE_DIR is joined in as a string literal at compile time, so the fixtures are
        // read from the source tree.
        return QStringLiteral(KETANG_SOURCE_DIR "/tests/fixtures/workbooks/") + name;
    }

    // What the import makes of a workbook, in one line: "error", "too long",
    // "no usable sheet", "no header", "unreadable B4" or "names a|b|c".
    // `sheet` picks one of several usable sheets.
    static QString outcome(const QString &path, const QString &sheet = QString())
    {
        // One sheet that is too long decides the whole workbook at once, even if other sheets are
        // usable. With no sheet given, a single usable sheet is read, while two or more give
        // "choose" and the usable names in workbook order, e.g. "choose 一班|二班" for the several
        // fixtures. A given sheet is looked up by name without checking that it is usable. Any
        // WorkbookError becomes "error".
        try {
            const auto workbook = openWorkbook(path);
            QStringList usable;
            for (const SheetInfo &info : workbook->sheets()) {
                if (info.tooLong())
                    return QStringLiteral("too long");
                if (info.usable())
                    usable << info.name;
            }
            if (usable.isEmpty())
                return QStringLiteral("no usable sheet");
            const QString chosen = sheet.isEmpty() ? usable.last() : sheet;
            if (usable.size() > 1 && sheet.isEmpty())
                return QStringLiteral("choose ") + usable.join(u'|');
            const NameSearch found = findNames(workbook->readSheet(workbook->indexOf(chosen)));
            switch (found.outcome) {
            case NameSearch::NoHeader:
                return QStringLiteral("no header");
            case NameSearch::UnreadableCell:
                return QStringLiteral("unreadable ") + cellAddress(found.row, found.column);
            case NameSearch::Found:
                return QStringLiteral("names ") + found.names.join(u'|');
            }
        } catch (const WorkbookError &error) {
            return QStringLiteral("error");
        }
        return {};
    }

    // Builds the expected line for count generated names, zero-padded to three digits: 7 gives
    // 学生007, and 299 gives 学生001 through 学生299.
    static QString generated(int count)
    {
        QStringList names;
        for (int i = 1; i <= count; ++i)
            names << QStringLiteral("学生%1").arg(i, 3, 10, QLatin1Char('0'));
        return QStringLiteral("names ") + names.join(u'|');
    }

private slots:
    // Each base name is checked in all three formats, with row names such as "several.xlsx 二班".
    // The last special name is 超长的姓名测试, seven characters, repeated 15 times (105 characters) and
    // cut to 100. The other special names carry quotes, a semicolon, SQL-like and HTML-like text,
    // which must come back literally.
    void fixtures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("expected");
        const QString special = QStringLiteral("names O'Brien|\"引号\"|张三;李四|'); delete from name; --|Tom & Jerry|<b>王五</b>|")
            + QStringLiteral("超长的姓名测试").repeated(15).left(100);
        for (const QString &ext : {QStringLiteral("xls"), QStringLiteral("xlsx"), QStringLiteral("ods")}) {
            // Adds one row for the current extension. The sheet name is appended after a space
            // only when one is given.
            auto row = [&](const char *base, const QString &sheet, const QString &expected) {
                QTest::addRow("%s.%s%s%s", base, qPrintable(ext), sheet.isEmpty() ? "" : " ", qPrintable(sheet))
                    << QStringLiteral("%1.%2").arg(QLatin1String(base), ext) << sheet << expected;
            };
            row("one-sheet", {}, QStringLiteral("names 王小明|李华|张思远"));
            row("several", {}, QStringLiteral("choose 一班|二班"));
            row("several", QStringLiteral("二班"), QStringLiteral("names 王五|赵六|孙七"));
            row("all-empty", {}, QStringLiteral("no usable sheet"));
            row("header-b3", {}, QStringLiteral("names 刘一鸣|陈雨涵|杨子轩"));
            row("header-row6", {}, QStringLiteral("no header"));
            row("header-col11", {}, QStringLiteral("no header"));
            // names-299 and names-300 sit on either side of the limit: 299 names are all returned,
            // while 300 make the workbook too long.
            row("names-299", {}, generated(299));
            row("names-300", {}, QStringLiteral("too long"));
            row("rows-65536", {}, QStringLiteral("too long"));
            // Spaces at either end of a name are kept, so the expected names contain them.
            row("blanks", {}, QStringLiteral("names  张三 |李四|  王五|赵六  "));
            row("special", {}, special);
            row("damaged", {}, QStringLiteral("error"));
            // Text with formatting runs (freexl returns such a cell as empty).
            row("rich-text", {}, QStringLiteral("names 张三|李四|王五"));
            // Equal rows and cells stored once with a repeat count in .ods.
            row("repeated", {}, QStringLiteral("names 张三|张三|李四|李四|李四"));
        }
        // The Excel 95 format: 8-bit text in the workbook's code page (GBK),
        // sheet names too, and formatting runs in their older record.
        QTest::newRow("one-sheet-excel95.xls") << "one-sheet-excel95.xls" << QString() << "names 王小明|李华|张思远";
        QTest::newRow("several-excel95.xls") << "several-excel95.xls" << QString() << "choose 一班|二班";
        QTest::newRow("several-excel95.xls 二班") << "several-excel95.xls" << "二班" << "names 王五|赵六|孙七";
        QTest::newRow("rich-text-excel95.xls") << "rich-text-excel95.xls" << QString() << "names 张三|李四|王五";
        QTest::newRow("special-excel95.xls") << "special-excel95.xls" << QString() << special;
        // Another program's .ods: no trailing block of empty rows.
        QTest::newRow("one-sheet-gnumeric.ods") << "one-sheet-gnumeric.ods" << QString() << "names 王小明|李华|张思远";
        QTest::newRow("repeated-gnumeric.ods") << "repeated-gnumeric.ods" << QString() << "names 张三|张三|李四|李四|李四";
        QTest::newRow("missing-sheet.xlsx") << "missing-sheet.xlsx" << QString() << "error";
        // A path that does not exist gives "error", just as a damaged file does.
        QTest::newRow("no such file") << "none.xls" << QString() << "error";
        // Found by fuzzing: a file on which libfreexl overruns a buffer.
        QTest::newRow("fuzz-directory-name.xls") << "fuzz-directory-name.xls" << QString() << "error";
    }

    void fixtures()
    {
        QFETCH(QString, file);
        QFETCH(QString, sheet);
        QFETCH(QString, expected);
        // outcome turns every WorkbookError into "error" and so cannot check the message;
        // errorsNameTheFile checks it instead.
        QCOMPARE(outcome(fixture(file), sheet), expected);
    }

    void errorsNameTheFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("damaged.xls") << "damaged.xls";
        QTest::newRow("damaged.xlsx") << "damaged.xlsx";
        QTest::newRow("damaged.ods") << "damaged.ods";
        QTest::newRow("missing-sheet.xlsx") << "missing-sheet.xlsx";
    }

    // openWorkbook must throw; reaching QFAIL means the file was opened. The message must contain
    // the full path built by fixture, not just the file name.
    void errorsNameTheFile()
    {
        QFETCH(QString, file);
        try {
            openWorkbook(fixture(file));
            QFAIL("opened a damaged workbook");
        } catch (const WorkbookError &error) {
            QVERIFY2(error.message().contains(fixture(file)), qPrintable(error.message()));
        }
    }

    // The used range of a long sheet: its last row is known without the cells.
    void longSheetRange_data()
    {
        // The rows-65536 fixtures in all three formats, one per row.
        QTest::addColumn<QString>("file");
        QTest::newRow("xls") << "rows-65536.xls";
        QTest::newRow("xlsx") << "rows-65536.xlsx";
        QTest::newRow("ods") << "rows-65536.ods";
    }

    // Right after opening, before readSheet is called, the one sheet's lastRow already exceeds
    // kMaxSheetRows.
    void longSheetRange()
    {
        QFETCH(QString, file);
        const auto workbook = openWorkbook(fixture(file));
        QCOMPARE(workbook->sheets().size(), 1);
        QVERIFY(workbook->sheets().first().lastRow > kMaxSheetRows);
    }

    // The text has a 班级 column before 姓名, so the names come from the second field. It covers a
    // field quoted to keep its spaces, an empty row that yields no name, a quoted comma, a CRLF
    // line end and doubled quotes, which become one: "赵""六""" gives 赵"六". The same text comes as
    // UTF-8, as UTF-8 after a three-byte byte order mark, and as GB18030, so the encoding must be
    // found from the bytes.
    void csv_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        const QString text = QStringLiteral("班级,姓名\n三班,张三\n三班,\" 李四 \"\n,\n三班,\"王,五\"\r\n三班,\"赵\"\"六\"\"\"\n");
        const QString names = QStringLiteral("names 张三| 李四 |王,五|赵\"六\"");
        QStringEncoder gbk("GB18030");
        QTest::newRow("utf-8") << text.toUtf8() << names;
        QTest::newRow("utf-8 with byte order mark") << (QByteArray("\xEF\xBB\xBF") + text.toUtf8()) << names;
        QTest::newRow("gbk") << QByteArray(gbk.encode(text)) << names;
        QTest::newRow("name in a quoted field across lines")
            << QStringLiteral("姓名\n\"张\n三\"\n李四\n").toUtf8() << QStringLiteral("names 张\n三|李四");
        QByteArray longList = "姓名\n";
        for (int i = 0; i < 300; ++i)
            longList += "x\n";
        // The header plus 300 names is too long, as in the names-300 fixtures.
        QTest::newRow("300 names") << longList << "too long";
    }

    // The file gets a non-ASCII name ending in .csv. close() flushes it before outcome opens it.
    void csv()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("名单.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        QCOMPARE(outcome(path), expected);
    }

    // What other spreadsheet programs write and ours does not: shared
    // strings with several runs and phonetic guides, a workbook whose first
    // sheet is not rId1, cells without a reference, an error cell.
    // A small archive whose sheet list names one large part again and again
    // would unpack gigabytes; it is refused once it has unpacked a bounded
    // amount or lists more sheets than any workbook has.
    void xlsxWithOneLargePartManyTimesIsRefused_data()
    {
        // The first row lists far more sheets than the bound allows. The second lists only 12, but
        // reading the 20 MiB part 12 times comes to about 240 MiB unpacked.
        QTest::addColumn<int>("sheets");
        QTest::newRow("2000 sheets") << 2000;
        QTest::newRow("12 sheets of 20 MB each") << 12;
    }

    // Every sheet entry points at rId1, so all of them resolve to the single part sheet1.xml. Its
    // XML comment of 20 << 20 = 20,971,520 'x' characters compresses to almost nothing. The size
    // check below 200 KiB makes sure the case really is a small file that unpacks large. The
    // refusal may use either of two wordings.
    void xlsxWithOneLargePartManyTimesIsRefused()
    {
        QFETCH(int, sheets);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("many.xlsx"));
        QuaZip zip(path);
        QVERIFY(zip.open(QuaZip::mdCreate));
        auto add = [&zip](const QString &name, const QByteArray &text) { addToZip(zip, name, text); };
        QByteArray list = "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>";
        for (int i = 1; i <= sheets; ++i)
            list += QStringLiteral("<sheet name=\"表%1\" sheetId=\"%1\" r:id=\"rId1\"/>").arg(i).toUtf8();
        add("xl/workbook.xml", list + "</sheets></workbook>");
        add("xl/_rels/workbook.xml.rels",
            "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>");
        add("xl/worksheets/sheet1.xml", "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row><!--"
                                        + QByteArray(20 << 20, 'x') + "--></sheetData></worksheet>");
        zip.close();
        QVERIFY(QFileInfo(path).size() < 200 * 1024);
        try {
            openWorkbook(path);
            QFAIL("opened");
        } catch (const WorkbookError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("过多")) || error.message().contains(QStringLiteral("超过")),
                     qPrintable(error.message()));
        }
    }

    // The sheet named 名单 comes first in workbook.xml but uses rId3, so sheet order must follow the
    // workbook list and not the relationship ids. The sharedStrings target is absolute, while the
    // worksheet targets are relative to xl/.
    void xlsxSharedStrings()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("shared.xlsx"));
        QuaZip zip(path);
        QVERIFY(zip.open(QuaZip::mdCreate));
        auto add = [&zip](const QString &name, const QByteArray &text) { addToZip(zip, name, text); };
        const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                              "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
        add("xl/workbook.xml", "<workbook " + ns + "><sheets><sheet name=\"名单\" sheetId=\"1\" r:id=\"rId3\"/>"
                               "<sheet name=\"其他\" sheetId=\"2\" r:id=\"rId1\"/></sheets></workbook>");
        add("xl/_rels/workbook.xml.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/sheet2.xml\"/>"
            "<Relationship Id=\"rId2\" Type=\"x/sharedStrings\" Target=\"/xl/sharedStrings.xml\"/>"
            "<Relationship Id=\"rId3\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>");
        // String 1 has two runs, 李 and a space-preserving "四 ", plus a phonetic guide "li" that
        // must be left out, giving "李四 ". String 2 uses XML entities that must be decoded to
        // <王&五>.
        add("xl/sharedStrings.xml", "<sst " + ns + "><si><t>学生姓名</t></si>"
                                    "<si><r><rPr><b/></rPr><t>李</t></r><r><t xml:space=\"preserve\">四 </t></r>"
                                    "<rPh sb=\"0\" eb=\"1\"><t>li</t></rPh></si><si><t>&lt;王&amp;五&gt;</t></si></sst>");
        // The header cell in row 2 has no r attribute and is expected in column A, above the names
        // in A3 to A6. A4 is a plain number, read as 12345, and A6 is an inline string. C5 holds
        // only a style, yet it counts toward the used range: lastColumn 3 and lastRow 6.
        add("xl/worksheets/sheet1.xml",
            "<worksheet " + ns + "><sheetData>"
            "<row r=\"2\"><c t=\"s\"><v>0</v></c></row>"
            "<row r=\"3\"><c r=\"A3\" t=\"s\"><v>1</v></c></row>"
            "<row r=\"4\"><c r=\"A4\"><v>12345</v></c></row>"
            "<row r=\"5\"><c r=\"A5\" t=\"s\"><v>2</v></c><c r=\"C5\" s=\"1\"/></row>"
            "<row r=\"6\"><c r=\"A6\" t=\"inlineStr\"><is><t>赵六</t></is></c></row>"
            "</sheetData></worksheet>");
        // The second sheet has the same header and an error cell, t="e", in A2, which findNames
        // must report as unreadable at A2.
        add("xl/worksheets/sheet2.xml", "<worksheet " + ns + "><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
                                        "</row><row r=\"2\"><c r=\"A2\" t=\"e\"><v>#N/A</v></c></row></sheetData></worksheet>");
        zip.close();

        const auto workbook = openWorkbook(path);
        QCOMPARE(workbook->sheets().size(), 2);
        QCOMPARE(workbook->sheets().at(0).name, QStringLiteral("名单"));
        QCOMPARE(workbook->sheets().at(0).lastRow, 6);
        QCOMPARE(workbook->sheets().at(0).lastColumn, 3);
        const NameSearch found = findNames(workbook->readSheet(0));
        QCOMPARE(found.outcome, NameSearch::Found);
        QCOMPARE(found.names, (QStringList{QStringLiteral("李四 "), QStringLiteral("12345"), QStringLiteral("<王&五>"),
                                           QStringLiteral("赵六")}));
        const NameSearch error = findNames(workbook->readSheet(1));
        QCOMPARE(error.outcome, NameSearch::UnreadableCell);
        QCOMPARE(cellAddress(error.row, error.column), QStringLiteral("A2"));
    }

    // Wraps rows in a minimal content.xml holding one table named 名单. The calcext and draw
    // namespaces are declared for the error cell and shape cases.
    static QByteArray odsContent(const QByteArray &rows)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
               "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
               "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
               "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
               "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
               "xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\">"
               "<office:body><office:spreadsheet><table:table table:name=\"名单\">"
            + rows + "</table:table></office:spreadsheet></office:body></office:document-content>";
    }

    // repeat is inserted into the attribute unchecked, so callers can pass huge or non-numeric
    // counts. One cell string may hold several cells.
    static QByteArray odsRow(const QByteArray &cell, const QByteArray &repeat = "1")
    {
        return "<table:table-row table:number-rows-repeated=\"" + repeat + "\">" + cell + "</table:table-row>";
    }

    // What the .ods writers put into a cell, and what other writers might:
    // runs, spaces, tabs, line breaks, several paragraphs, numbers, notes.
    void odsCells_data()
    {
        QTest::addColumn<QByteArray>("cell");
        QTest::addColumn<QString>("expected");
        auto text = [](const QByteArray &inside) {
            return "<table:table-cell office:value-type=\"string\">" + inside + "</table:table-cell>";
        };
        QTest::newRow("nested runs") << text("<text:p>王<text:span>小<text:span>明</text:span></text:span></text:p>")
                                     << "names 王小明";
        // A text:s with c="2" gives two spaces, a bare text:s gives one, and the invalid count "x"
        // falls back to one, so the cell reads "  张 三 ".
        QTest::newRow("spaces") << text("<text:p><text:s text:c=\"2\"/>张<text:s/>三<text:s text:c=\"x\"/></text:p>")
                                << "names   张 三 ";
        QTest::newRow("tab and line break") << text("<text:p>张<text:tab/>三<text:line-break/>四</text:p>")
                                            << "names 张\t三\n四";
        // Paragraphs are joined with the same line break that text:line-break gives.
        QTest::newRow("two paragraphs") << text("<text:p>张</text:p><text:p>三</text:p>") << "names 张\n三";
        QTest::newRow("note and shape are not the text")
            << text("<office:annotation><text:p>备注</text:p></office:annotation><draw:frame><draw:text-box>"
                    "<text:p>图</text:p></draw:text-box></draw:frame><text:p>李四</text:p>")
            << "names 李四";
        // For float and percentage cells, office:value is used and the shown text ignored:
        // "12,345.00" gives 12345 and "13%" gives 0.125.
        QTest::newRow("whole number") << QByteArray("<table:table-cell office:value-type=\"float\" office:value=\"12345\">"
                                                    "<text:p>12,345.00</text:p></table:table-cell>")
                                      << "names 12345";
        QTest::newRow("fraction") << QByteArray("<table:table-cell office:value-type=\"percentage\" office:value=\"0.125\">"
                                                "<text:p>13%</text:p></table:table-cell>")
                                  << "names 0.125";
        QTest::newRow("boolean") << QByteArray("<table:table-cell office:value-type=\"boolean\" office:boolean-value=\"true\"/>")
                                 << "names TRUE";
        QTest::newRow("no value type") << QByteArray("<table:table-cell><text:p>赵六</text:p></table:table-cell>")
                                       << "names 赵六";
        // office:string-value replaces the paragraph text.
        QTest::newRow("string value attribute") << text("<text:p>显示</text:p>").replace(
            "\"string\"", "\"string\" office:string-value=\"孙七\"") << "names 孙七";
        // The cell sits in A2, below the header in A1 that odsCells adds. A value that is no
        // number, or a calcext error type, is reported at that address.
        QTest::newRow("bad number") << QByteArray("<table:table-cell office:value-type=\"float\" office:value=\"x\"/>")
                                    << "unreadable A2";
        QTest::newRow("error") << QByteArray("<table:table-cell office:value-type=\"float\" office:value=\"0\" "
                                             "calcext:value-type=\"error\"><text:p>#DIV/0!</text:p></table:table-cell>")
                               << "unreadable A2";
        // The cell string closes its row and opens another repeated twice. So 周八 is in row 2, and
        // 吴九 counts once for each of rows 3 and 4.
        QTest::newRow("name repeated over rows, kept once each")
            << text("<text:p>周八</text:p>") + "</table:table-row><table:table-row table:number-rows-repeated=\"2\">"
                   + text("<text:p>吴九</text:p>")
            << "names 周八|吴九|吴九";
    }

    void odsCells()
    {
        QFETCH(QByteArray, cell);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QByteArray header = odsRow("<table:table-cell office:value-type=\"string\"><text:p>姓名</text:p></table:table-cell>");
        // The path writeOds returns is passed straight to outcome.
        const QString path = writeOds(dir.filePath(QStringLiteral("cells.ods")), odsContent(header + odsRow(cell)));
        QCOMPARE(outcome(path), expected);
    }

    // Repeat counts as a spreadsheet shows them: a million trailing empty
    // rows and sixteen thousand empty columns are no used range, a name
    // repeated a million times is.
    void odsRepeats_data()
    {
        // In "trailing empty rows", one name row, 1,048,575 empty rows and 16,384 empty cells
        // still give a range of 1 by 1. In "empty rows between", the second name lands at row 1 +
        // 298 + 1 = 300, and one more empty row gives 301. Five empty columns before a name
        // repeated three times give columns 6 to 8. Counts of 99,999,999,999 are cut to 1 << 30 =
        // 1,073,741,824 both ways.
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<int>("lastColumn");
        const QByteArray name = "<table:table-cell office:value-type=\"string\"><text:p>甲</text:p></table:table-cell>";
        const QByteArray empty = "<table:table-cell table:number-columns-repeated=\"16384\"/>";
        QTest::newRow("trailing empty rows") << odsRow(name + empty) + odsRow(empty, "1048575") << 1 << 1;
        QTest::newRow("empty rows between") << odsRow(name) + odsRow(empty, "298") + odsRow(name) + odsRow(empty, "1000000")
                                            << 300 << 1;
        QTest::newRow("one past the limit") << odsRow(name) + odsRow(empty, "299") + odsRow(name) << 301 << 1;
        QTest::newRow("name repeated a million times") << odsRow(name, "1000000") << 1000000 << 1;
        auto across = [&name](const QByteArray &count) {
            return QByteArray(name).replace("<table:table-cell", "<table:table-cell table:number-columns-repeated=\"" + count + "\"");
        };
        QTest::newRow("name repeated over columns")
            << odsRow("<table:table-cell table:number-columns-repeated=\"5\"/>" + across("3")) << 1 << 8;
        QTest::newRow("repeat counts beyond any sheet") << odsRow(across("99999999999"), "99999999999") << (1 << 30) << (1 << 30);
    }

    void odsRepeats()
    {
        QFETCH(QByteArray, rows);
        QFETCH(int, lastRow);
        QFETCH(int, lastColumn);
        QTemporaryDir dir;
        const auto workbook = openWorkbook(writeOds(dir.filePath(QStringLiteral("repeats.ods")), odsContent(rows)));
        QCOMPARE(workbook->sheets().size(), 1);
        QCOMPARE(workbook->sheets().first().lastRow, lastRow);
        QCOMPARE(workbook->sheets().first().lastColumn, lastColumn);
    }

    // Files built to hang or fill the memory are refused, naming the file,
    // within a bounded time (the figures are in bench_import).
    void odsHostile_data()
    {
        // Each entity from b to k repeats the one before it ten times, so &k; expands to 10^10
        // copies of the ten-character a, about 10^11 characters. The deep case opens 100,000 spans
        // and never closes them. Two text:s elements of 30,000 ask for 60,000 spaces in one cell.
        // The cut-short content stops at 400 bytes, mid-document.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("fill");
        QByteArray laughs = "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY a \"hahahahaha\">";
        for (char level = 'b'; level <= 'k'; ++level)
            laughs += QByteArray("<!ENTITY ") + level + " \"" + QByteArray("&").append(char(level - 1)).append(';').repeated(10) + "\">";
        laughs += "]><office:document-content>&k;</office:document-content>";
        QTest::newRow("billion laughs") << laughs << 0;
        QTest::newRow("deep nesting") << odsContent(odsRow("<table:table-cell><text:p>" + QByteArray("<text:span>").repeated(100000))) << 0;
        QTest::newRow("endless cell text")
            << odsContent(odsRow("<table:table-cell><text:p>" + QByteArray("<text:s text:c=\"30000\"/>").repeated(2) + "</text:p></table:table-cell>"))
            << 0;
        QTest::newRow("unpacks past the limit") << odsContent("<table:table-row>") << 20;
        QTest::newRow("cut short") << odsContent(odsRow("<table:table-cell><text:p>甲")).left(400) << 0;
        QTest::newRow("not XML") << QByteArray("<a><b></a>") << 0;
    }

    void odsHostile()
    {
        // Every sheet is also read, so the refusal may come either from opening or from loading
        // cells. Finishing without a WorkbookError fails the case.
        QFETCH(QByteArray, content);
        QFETCH(int, fill);
        QTemporaryDir dir;
        const QString path = writeOds(dir.filePath(QStringLiteral("hostile.ods")), content, fill);
        try {
            const auto workbook = openWorkbook(path);
            for (int i = 0; i < workbook->sheets().size(); ++i)
                workbook->readSheet(i);
            QFAIL("read a hostile workbook");
        } catch (const WorkbookError &error) {
            QVERIFY2(error.message().contains(path), qPrintable(error.message()));
        }
    }

    // A zip that is no OpenDocument spreadsheet goes to the .xlsx reader;
    // the mimetype entry decides, not the name.
    void odsChosenByMimetype()
    {
        // The archive is written as an .ods but named .xlsx. The result is "no usable sheet",
        // because its only sheet holds just the header, and not "error". The fixture copied under
        // a .bin name still yields its names.
        QTemporaryDir dir;
        const QString path = writeOds(dir.filePath(QStringLiteral("名单.xlsx")),
                                      odsContent(odsRow("<table:table-cell><text:p>姓名</text:p></table:table-cell>")));
        QCOMPARE(outcome(path), QStringLiteral("no usable sheet"));
        QFile::copy(fixture(QStringLiteral("one-sheet.ods")), dir.filePath(QStringLiteral("one-sheet.bin")));
        QCOMPARE(outcome(dir.filePath(QStringLiteral("one-sheet.bin"))), QStringLiteral("names 王小明|李华|张思远"));
    }

    // A cell the records scan cannot decode either (here a formula record
    // in place of the formatted text) is still reported, not dropped.
    void xlsUndecodableCell()
    {
        QFile original(fixture(QStringLiteral("rich-text.xls")));
        QVERIFY(original.open(QIODevice::ReadOnly));
        QByteArray bytes = original.readAll();
        // Finds the first occurrence of the four-byte pattern and sets its first byte to 0x06.
        // indexOf gives -1 when the pattern is absent, so the check that at > 0 stops the test
        // before bytes[at] is written. The patched copy must report the cell at A3.
        const qsizetype at = bytes.indexOf(QByteArray("\xD6\x00\x17\x00", 4));
        QVERIFY(at > 0);
        bytes[at] = 0x06;
        QTemporaryDir dir;
        QFile patched(dir.filePath(QStringLiteral("formula.xls")));
        QVERIFY(patched.open(QIODevice::WriteOnly));
        patched.write(bytes);
        patched.close();
        QCOMPARE(outcome(patched.fileName()), QStringLiteral("unreadable A3"));
    }

    void findNamesRules_data()
    {
        // Rows are searched before columns, so J1 beats A2, and only A1 to J5 is searched: K1 and
        // A6 lie outside. Cells holding only blanks or controls are skipped, but the ideographic
        // space U+3000 counts as a name. An unreadable cell met before the header is reported. One
        // after the header in its row does no harm. One among the names is reported. With no names
        // below B2 the line is "B2 ".
        QTest::addColumn<QStringList>("cells"); // "B3=text", "C4=!" for unreadable
        QTest::addColumn<QString>("expected");
        QTest::newRow("rows first: J1 wins over A2") << QStringList{"J1=姓名", "A2=姓名", "J2=甲", "A3=乙"} << "J1 甲";
        QTest::newRow("header contains 姓名") << QStringList{"E5=学生姓名(必填)", "E6=甲"} << "E5 甲";
        QTest::newRow("K1 is outside") << QStringList{"K1=姓名", "K2=甲"} << "none";
        QTest::newRow("A6 is outside") << QStringList{"A6=姓名", "A7=甲"} << "none";
        QTest::newRow("only blanks and controls skipped, ideographic space kept")
            << QStringList{"A1=姓名", "A2= \t", QStringLiteral("A3=\u3000"), "A4=甲"} << QStringLiteral("A1 \u3000|甲");
        QTest::newRow("unreadable cell before the header") << QStringList{"C1=!", "D1=姓名"} << "unreadable C1";
        QTest::newRow("unreadable cell beside the header is harmless") << QStringList{"A1=姓名", "B1=!", "A2=甲"} << "A1 甲";
        QTest::newRow("unreadable name") << QStringList{"A1=姓名", "A2=甲", "A3=!", "A4=乙"} << "unreadable A3";
        QTest::newRow("header without names") << QStringList{"B2=姓名", "A5=x"} << "B2 ";
    }

    // The text before the first '=' is the address: its first letter gives the column (J gives 10)
    // and the digits after it the row. Everything after the first '=' is the text, so only
    // single-letter columns can be written. The result line is the header's address followed by
    // the names.
    void findNamesRules()
    {
        QFETCH(QStringList, cells);
        QFETCH(QString, expected);
        SheetCells sheet;
        for (const QString &cell : cells) {
            const QString ref = cell.section(u'=', 0, 0);
            const int row = ref.mid(1).toInt();
            const int column = ref.at(0).unicode() - u'A' + 1;
            const QString text = cell.section(u'=', 1);
            if (text == QLatin1String("!"))
                sheet.setUnreadable(row, column);
            else
                sheet.setText(row, column, text);
        }
        const NameSearch found = findNames(sheet);
        QString actual;
        if (found.outcome == NameSearch::NoHeader)
            actual = QStringLiteral("none");
        else if (found.outcome == NameSearch::UnreadableCell)
            actual = QStringLiteral("unreadable ") + cellAddress(found.row, found.column);
        else
            actual = cellAddress(found.row, found.column) + u' ' + found.names.join(u'|');
        QCOMPARE(actual, expected);
    }

    // The library runs in a helper program: a crash or a hang there is an
    // unreadable file, not the end of the program.
    void isolatedChild()
    {
        // runIsolated returns the child's standard output, or nullopt for a non-zero exit, death
        // by a signal, a program that cannot start, or a timeout. QByteArray("名单", -1) takes the
        // literal's UTF-8 bytes up to its terminating NUL. exec makes sleep the child itself, so
        // the 300 ms timeout ends it directly. The 5,000 ms bound shows the call did not wait out
        // the full sleep.
        const auto shell = [](const QString &script, int timeoutMs = 10000) {
            return runIsolated(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}, timeoutMs);
        };
        QCOMPARE(shell(QStringLiteral("printf '名单'")), std::optional<QByteArray>(QByteArray("名单", -1)));
        // More than a pipe holds at once.
        QCOMPARE(shell(QStringLiteral("head -c 200000 /dev/zero | tr '\\0' x")), std::optional<QByteArray>(QByteArray(200000, 'x')));
        // As the address checker ends a child, and as a signal does.
        QCOMPARE(shell(QStringLiteral("exit 1")), std::nullopt);
        QCOMPARE(shell(QStringLiteral("kill -KILL $$")), std::nullopt);
        // A helper that is not installed.
        QCOMPARE(runIsolated(QStringLiteral("/nonexistent/ketang-xls-reader"), {}), std::nullopt);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(shell(QStringLiteral("exec sleep 100"), 300), std::nullopt);
        QVERIFY(clock.elapsed() < 5000);
    }

    // Found by fuzzing: libfreexl overruns a heap buffer on this file when
    // it loads the cells. What it returns then is undefined; this process
    // must come through.
    void fuzzFoundFileDoesNotCrash()
    {
        // Every handled result, "error" included, gives a non-empty line. So the check passes as
        // long as outcome returns for both sheets and the process lives on.
        const QString path = fixture(QStringLiteral("fuzz-freexl-overflow.xls"));
        for (const QString &sheet : {QStringLiteral("一班"), QStringLiteral("二班")})
            QVERIFY(!outcome(path, sheet).isEmpty());
    }

    void cellAddresses()
    {
        QCOMPARE(cellAddress(4, 2), QStringLiteral("B4"));
        QCOMPARE(cellAddress(1, 26), QStringLiteral("Z1"));
        QCOMPARE(cellAddress(1, 27), QStringLiteral("AA1"));
        QCOMPARE(cellAddress(300, 256), QStringLiteral("IV300"));
    }
};

// QTEST_GUILESS_MAIN runs the cases under a QCoreApplication, without widgets.
QTEST_GUILESS_MAIN(TestWorkbook)
#include "test_workbook.moc"
