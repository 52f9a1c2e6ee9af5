// .ods workbooks: a zip archive whose content.xml holds every sheet, read
// through QuaZip and QXmlStreamReader a piece at a time, without unpacking
// anything to disk.
#include "workbook_readers.h"

#include <QBuffer>
#include <QXmlStreamReader>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <optional>

namespace {

const QByteArray kMimeType = QByteArrayLiteral("application/vnd.oasis.opendocument.spreadsheet");

const QString kOfficeNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kTableNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString kTextNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kDrawNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0");
const QString kCalcExtNs = QStringLiteral("urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0");

// content.xml of a 300-row class list is well under a megabyte, and a
// dozen such sheets with all their styles stay under this; an entry that
// unpacks to more is no class list but an archive built to take the time
// (reading 16 MB of XML takes about a second).
constexpr qint64 kMaxContentBytes = qint64(16) << 20;
// A spreadsheet's content nests about ten elements deep; shapes and
// frames in cells add a few more.
constexpr int kMaxDepth = 256;
// What a spreadsheet program keeps in one cell.
constexpr qsizetype kMaxCellChars = 32767;
// Row and column counts stop here: a sheet this long is refused anyway,
// and the sums of repeat counts cannot overflow.
constexpr qint64 kFarAway = qint64(1) << 30;
// As many sheets as a spreadsheet program makes; more is a file built to
// fill the memory with empty sheets.
constexpr int kMaxSheets = 10000;

WorkbookError damagedOds(const QString &name, const QString &detail)
{
    return WorkbookError(QStringLiteral("无法读取文件“%1”：文件已损坏或不是电子表格（%2）。").arg(name, detail));
}

// Feeds one archive entry to the XML reader a piece at a time, so that a
// damaged, endless or hostile entry stops at a limit instead of filling
// the memory: no document type definitions (and so no entity bombs), no
// nesting deeper than kMaxDepth, at most kMaxContentBytes unpacked.
class XmlEntry
{
public:
    XmlEntry(QuaZip &zip, const QString &entry, const QString &name)
        : m_file(&zip)
        , m_entry(entry)
        , m_name(name)
    {
        if (!zip.setCurrentFile(entry, QuaZip::csInsensitive))
            throw fail(QStringLiteral("缺少部件 %1").arg(entry));
        if (!m_file.open(QIODevice::ReadOnly))
            throw fail(QStringLiteral("部件 %1 无法解压").arg(entry));
    }

    QXmlStreamReader xml;

    QXmlStreamReader::TokenType next()
    {
        for (;;) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::Invalid) {
                if (xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
                    throw fail(QStringLiteral("部件 %1：%2").arg(m_entry, xml.errorString()));
                if (m_atEnd)
                    throw fail(QStringLiteral("部件 %1 不完整").arg(m_entry));
                feed();
                continue;
            }
            if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
                throw fail(QStringLiteral("部件 %1 含有文档类型定义").arg(m_entry));
            if (token == QXmlStreamReader::StartElement && ++m_depth > kMaxDepth)
                throw fail(QStringLiteral("部件 %1 嵌套过深").arg(m_entry));
            if (token == QXmlStreamReader::EndElement)
                --m_depth;
            return token;
        }
    }

    // Reads on to the end of the element the reader stands on.
    void skipElement()
    {
        const int depth = m_depth;
        while (m_depth >= depth)
            next();
    }

    bool isStart(const QString &ns, QLatin1StringView local) const
    {
        return xml.isStartElement() && xml.name() == local && xml.namespaceUri() == ns;
    }
    bool isEnd(const QString &ns, QLatin1StringView local) const
    {
        return xml.isEndElement() && xml.name() == local && xml.namespaceUri() == ns;
    }

    WorkbookError fail(const QString &detail) const { return damagedOds(m_name, detail); }

private:
    void feed()
    {
        char chunk[65536];
        const qint64 got = m_file.read(chunk, sizeof chunk);
        if (got < 0 || m_file.getZipError() != UNZ_OK)
            throw fail(QStringLiteral("部件 %1 无法解压").arg(m_entry));
        if (got == 0) {
            m_atEnd = true;
            m_file.close();
            if (m_file.getZipError() != UNZ_OK)
                throw fail(QStringLiteral("部件 %1 校验失败").arg(m_entry));
            return;
        }
        m_total += got;
        if (m_total > kMaxContentBytes)
            throw fail(QStringLiteral("部件 %1 过大").arg(m_entry));
        xml.addData(QByteArray(chunk, got));
    }

    QuaZipFile m_file;
    QString m_entry;
    QString m_name;
    qint64 m_total = 0;
    int m_depth = 0;
    bool m_atEnd = false;
};

// A repeat count as a spreadsheet program writes it; anything odd counts once.
qint64 repeatCount(const QXmlStreamReader &xml, QLatin1StringView attribute)
{
    bool ok = false;
    const qint64 count = xml.attributes().value(kTableNs, attribute).toLongLong(&ok);
    return ok && count > 0 ? qMin(count, kFarAway) : 1;
}

// One cell's content: its text, or that it cannot be read.
struct CellValue
{
    QString text;
    bool unreadable = false;
};

// The paragraphs of a cell as the spreadsheet shows them, one line each,
// with spaces, tabs and line breaks written out; notes and shapes in the
// cell are not its text. The reader stands on the cell's start element
// and ends on its end element.
QStringList readParagraphs(XmlEntry &entry)
{
    QStringList paragraphs;
    qsizetype total = 0;
    auto add = [&](const QString &text) {
        total += text.size();
        if (total > kMaxCellChars)
            throw entry.fail(QStringLiteral("单元格文字过长"));
        paragraphs.last() += text;
    };
    int inParagraph = 0;
    for (;;) {
        const QXmlStreamReader::TokenType token = entry.next();
        QXmlStreamReader &xml = entry.xml;
        if (token == QXmlStreamReader::EndElement) {
            if (xml.namespaceUri() == kTableNs)
                return paragraphs; // the cell's own end: nothing inside it is a table element
            if (xml.namespaceUri() == kTextNs && (xml.name() == QLatin1String("p") || xml.name() == QLatin1String("h")))
                --inParagraph;
            continue;
        }
        if (token == QXmlStreamReader::Characters && inParagraph) {
            add(xml.text().toString());
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const bool text = xml.namespaceUri() == kTextNs;
        if (text && (xml.name() == QLatin1String("p") || xml.name() == QLatin1String("h")) && !inParagraph) {
            ++inParagraph;
            paragraphs << QString();
        } else if (!inParagraph || xml.namespaceUri() == kOfficeNs || xml.namespaceUri() == kDrawNs
                   || xml.namespaceUri() == kTableNs) {
            // Annotations, shapes and anything outside a paragraph.
            entry.skipElement();
        } else if (text && xml.name() == QLatin1String("s")) {
            bool ok = false;
            const qint64 count = xml.attributes().value(kTextNs, QLatin1String("c")).toLongLong(&ok);
            add(QString(ok && count > 0 ? qsizetype(qMin(count, qint64(kMaxCellChars) + 1)) : 1, u' '));
        } else if (text && xml.name() == QLatin1String("tab")) {
            add(QStringLiteral("\t"));
        } else if (text && xml.name() == QLatin1String("line-break")) {
            add(QStringLiteral("\n"));
        } else if (text && xml.name() == QLatin1String("p")) {
            ++inParagraph; // nested (malformed); its text joins the outer one
        }
    }
}

// The value of the cell the reader stands on, or nothing for an empty
// cell. Numbers read as the other formats read them: whole numbers
// without a decimal point, otherwise 15 significant digits.
std::optional<CellValue> readCell(XmlEntry &entry)
{
    const QXmlStreamAttributes attributes = entry.xml.attributes();
    const QString type = attributes.value(kOfficeNs, QLatin1String("value-type")).toString();
    const bool error = attributes.value(kCalcExtNs, QLatin1String("value-type")) == QLatin1String("error");
    const QStringList paragraphs = readParagraphs(entry);
    if (type.isEmpty()) {
        if (paragraphs.isEmpty())
            return std::nullopt;
        return CellValue{paragraphs.join(u'\n')};
    }
    if (error)
        return CellValue{{}, true};
    if (type == QLatin1String("string")) {
        if (attributes.hasAttribute(kOfficeNs, QLatin1String("string-value")))
            return CellValue{attributes.value(kOfficeNs, QLatin1String("string-value")).toString()};
        return CellValue{paragraphs.join(u'\n')};
    }
    if (type == QLatin1String("float") || type == QLatin1String("percentage") || type == QLatin1String("currency")) {
        bool ok = false;
        const double number = attributes.value(kOfficeNs, QLatin1String("value")).toDouble(&ok);
        return ok ? CellValue{QString::number(number, 'g', 15)} : CellValue{{}, true};
    }
    if (type == QLatin1String("boolean")) {
        const QStringView value = attributes.value(kOfficeNs, QLatin1String("boolean-value"));
        return CellValue{value == QLatin1String("true") || value == QLatin1String("1") ? QStringLiteral("TRUE")
                                                                                        : QStringLiteral("FALSE")};
    }
    if (type == QLatin1String("date") && attributes.hasAttribute(kOfficeNs, QLatin1String("date-value")))
        return CellValue{attributes.value(kOfficeNs, QLatin1String("date-value")).toString()};
    // Times and whatever else: as the spreadsheet shows it.
    if (paragraphs.isEmpty())
        return CellValue{{}, true};
    return CellValue{paragraphs.join(u'\n')};
}

// A cell with content within a row: its first column (1-based), how many
// columns it repeats over, and its value.
struct RowCell
{
    qint64 column;
    qint64 count;
    CellValue value;
};

class OdsWorkbook : public Workbook
{
public:
    OdsWorkbook(const QByteArray &data, const QString &name)
        : m_data(data)
        , m_name(name)
    {
        m_buffer.setData(m_data);
        m_zip.setIoDevice(&m_buffer);
        if (!m_zip.open(QuaZip::mdUnzip))
            throw damagedOds(m_name, QStringLiteral("压缩包无法打开"));
        walkSheets(-1, nullptr);
    }

    // Every sheet lives in the one content part; it is read again for the
    // cells of one sheet, so that only that sheet's cells are ever kept.
    SheetCells readSheet(int index) override
    {
        if (index < 0 || index >= m_sheets.size())
            throw WorkbookError(QStringLiteral("文件“%1”中没有这张工作表。").arg(m_name));
        SheetCells cells;
        walkSheets(index, &cells);
        return cells;
    }

private:
    // Lists the sheets with their used ranges (when `keep` is -1), or
    // reads the cells of sheet `keep` into `kept`.
    void walkSheets(int keep, SheetCells *kept)
    {
        XmlEntry entry(m_zip, QStringLiteral("content.xml"), m_name);
        int index = 0;
        while (entry.next() != QXmlStreamReader::EndDocument) {
            if (!entry.isStart(kTableNs, QLatin1String("table")))
                continue;
            if (keep < 0) {
                if (index >= kMaxSheets)
                    throw damagedOds(m_name, QStringLiteral("工作表过多"));
                SheetInfo sheet;
                sheet.name = entry.xml.attributes().value(kTableNs, QLatin1String("name")).toString();
                SheetCells cells;
                readTable(entry, cells, false);
                sheet.lastRow = cells.lastRow;
                sheet.lastColumn = cells.lastColumn;
                m_sheets << sheet;
                // The workbook is refused: what follows does not matter.
                if (sheet.tooLong())
                    return;
            } else if (index == keep) {
                readTable(entry, *kept, true);
                return;
            } else {
                entry.skipElement();
            }
            ++index;
        }
    }

    // Reads the rows of the table the reader stands on, keeping their
    // cells or only counting them.
    static void readTable(XmlEntry &entry, SheetCells &cells, bool keep)
    {
        qint64 rowsBefore = 0;
        while (entry.next() != QXmlStreamReader::EndElement || !entry.isEnd(kTableNs, QLatin1String("table"))) {
            if (!entry.xml.isStartElement())
                continue;
            if (entry.isStart(kTableNs, QLatin1String("table-row"))) {
                rowsBefore = readRow(entry, rowsBefore, cells, keep);
                // Past the limit the workbook is refused: no need to read on.
                if (cells.lastRow > kMaxSheetRows)
                    return;
            } else if (!isRowGroup(entry)) {
                entry.skipElement();
            }
        }
    }

    static bool isRowGroup(const XmlEntry &entry)
    {
        return entry.isStart(kTableNs, QLatin1String("table-header-rows"))
            || entry.isStart(kTableNs, QLatin1String("table-row-group"))
            || entry.isStart(kTableNs, QLatin1String("table-rows"));
    }

    // Reads one row element, which may stand for many equal rows, after
    // `rowsBefore` rows; returns the rows counted so far. Empty rows and
    // cells are only counted: a spreadsheet program ends every sheet with
    // a block of a million of them.
    static qint64 readRow(XmlEntry &entry, qint64 rowsBefore, SheetCells &cells, bool keep)
    {
        const qint64 rows = repeatCount(entry.xml, QLatin1String("number-rows-repeated"));
        QList<RowCell> content;
        qint64 column = 0;
        while (entry.next() != QXmlStreamReader::EndElement || !entry.isEnd(kTableNs, QLatin1String("table-row"))) {
            if (!entry.xml.isStartElement())
                continue;
            if (!entry.isStart(kTableNs, QLatin1String("table-cell"))
                && !entry.isStart(kTableNs, QLatin1String("covered-table-cell"))) {
                entry.skipElement();
                continue;
            }
            const qint64 count = repeatCount(entry.xml, QLatin1String("number-columns-repeated"));
            if (auto value = readCell(entry))
                content.append({column + 1, count, std::move(*value)});
            column = qMin(column + count, kFarAway);
        }
        if (!content.isEmpty())
            place(content, rowsBefore, rows, cells, keep);
        return qMin(rowsBefore + rows, kFarAway);
    }

    // Puts a row's cells into every row it repeats over, as far as rows and
    // columns are kept, and counts the rest for the used range.
    static void place(const QList<RowCell> &content, qint64 rowsBefore, qint64 rows, SheetCells &cells, bool keep)
    {
        const qint64 keptRows = keep ? qMin(rows, qMax(qint64(0), qint64(kMaxSheetRows + 1) - rowsBefore)) : 0;
        qint64 lastColumn = 0;
        for (const RowCell &cell : content) {
            const qint64 last = qMin(cell.column + cell.count - 1, kFarAway);
            lastColumn = qMax(lastColumn, last);
            for (qint64 r = rowsBefore + 1; r <= rowsBefore + keptRows; ++r) {
                for (qint64 c = cell.column; c <= qMin(last, qint64(kMaxKeptColumns)); ++c) {
                    if (cell.value.unreadable)
                        cells.setUnreadable(int(r), int(c));
                    else
                        cells.setText(int(r), int(c), cell.value.text);
                }
            }
        }
        cells.extend(int(qMin(rowsBefore + rows, kFarAway)), int(lastColumn));
    }

    QByteArray m_data;
    QString m_name;
    QBuffer m_buffer;
    QuaZip m_zip;
};

} // namespace

bool isOpenDocumentSpreadsheet(const QByteArray &data)
{
    // The format's own rule: a first entry "mimetype", stored, holding the type.
    if (data.size() >= 30 + 8 && data.startsWith("PK\x03\x04")) {
        const auto u16 = [&data](int at) { return quint16(quint8(data[at]) | (quint8(data[at + 1]) << 8)); };
        const int nameLength = u16(26);
        const int start = 30 + nameLength + u16(28);
        const qsizetype size = u16(18) | (qsizetype(u16(20)) << 16);
        if (u16(8) == 0 && data.mid(30, nameLength) == "mimetype")
            return size == kMimeType.size() && data.mid(start, size) == kMimeType;
    }
    // Some writers compress it or put it elsewhere.
    QByteArray copy = data;
    QBuffer buffer(&copy);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(QStringLiteral("mimetype")))
        return false;
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(kMimeType.size() + 1).trimmed() == kMimeType;
}

std::unique_ptr<Workbook> openOds(const QByteArray &data, const QString &name)
{
    return std::make_unique<OdsWorkbook>(data, name);
}
