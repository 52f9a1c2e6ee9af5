// .xlsx workbooks: a zip archive of XML parts, read through QuaZip and
// QXmlStreamReader without unpacking anything to disk.
#include "workbook_readers.h"

#include <QBuffer>
#include <QXmlStreamReader>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <optional>

namespace {

// Shared strings beyond this many characters are no class list but an
// archive built to fill the memory.
constexpr qsizetype kMaxSharedChars = qsizetype(16) << 20;
// A sheet of 300 rows is far smaller than this once unpacked.
constexpr qint64 kMaxPartBytes = qint64(64) << 20;
// All that one workbook may unpack, however often its sheet list names the
// same large part, and how many sheets it may list: the whole import stays
// within a second or two.
constexpr qint64 kMaxUnpackedBytes = qint64(160) << 20;
constexpr int kMaxSheets = 256;

// "B12" gives row 12, column 2; nothing when the reference is no cell.
std::optional<std::pair<int, int>> parseReference(QStringView reference)
{
    int column = 0;
    qsizetype i = 0;
    for (; i < reference.size() && reference[i].isLetter(); ++i) {
        const char16_t ch = reference[i].toUpper().unicode();
        if (ch < u'A' || ch > u'Z' || column > 16384)
            return std::nullopt;
        column = column * 26 + (ch - u'A' + 1);
    }
    bool ok = false;
    const int row = reference.mid(i).toInt(&ok);
    if (!ok || column < 1 || column > 16384 || row < 1 || row > 1048576)
        return std::nullopt;
    return std::make_pair(row, column);
}

// Joins a relationship target to the folder of the part that names it.
QString resolvePart(const QString &folder, const QString &target)
{
    QString path = target.startsWith(u'/') ? target.mid(1) : folder + target;
    QStringList parts;
    for (const QString &part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            parts.isEmpty() ? void() : parts.removeLast();
        else if (part != QLatin1String("."))
            parts << part;
    }
    return parts.join(u'/');
}

QString folderOf(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash + 1);
}

// Text of a string item (<si> or <is>): its <t> runs, without phonetic
// guides (<rPh>). The reader stands on the item's start element.
QString readStringItem(QXmlStreamReader &xml)
{
    QString text;
    int phonetic = 0;
    const QString item = xml.name().toString();
    while (xml.readNext() != QXmlStreamReader::Invalid) {
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (xml.name() == QLatin1String("t") && !phonetic)
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
            else if (xml.name() == item)
                break;
        }
    }
    return text;
}

class XlsxWorkbook : public Workbook
{
public:
    XlsxWorkbook(const QByteArray &data, const QString &name)
        : m_data(data)
        , m_name(name)
    {
        m_buffer.setData(m_data);
        m_zip.setIoDevice(&m_buffer);
        if (!m_zip.open(QuaZip::mdUnzip))
            throw damaged(m_name, QStringLiteral("压缩包无法打开"));
        readSheetList();
        for (int i = 0; i < m_sheets.size(); ++i)
            measureSheet(i);
    }

    SheetCells readSheet(int index) override
    {
        if (index < 0 || index >= m_sheets.size())
            throw WorkbookError(QStringLiteral("文件“%1”中没有这张工作表。").arg(m_name));
        if (!m_sharedLoaded)
            loadSharedStrings();
        SheetCells cells;
        walkCells(index, [&](int row, int column, QXmlStreamReader &xml) {
            readCell(xml, row, column, cells);
            // Rows past the limit are never needed: such a workbook is refused.
            return row <= kMaxSheetRows;
        });
        return cells;
    }

private:
    // The unpacked contents of a part of the archive, or nothing when it is
    // not there. Parts are read whole, so that a damaged stream ends in an
    // error here rather than in a reader waiting for more data.
    std::optional<QByteArray> part(const QString &path)
    {
        if (!m_zip.setCurrentFile(path, QuaZip::csInsensitive))
            return std::nullopt;
        QuaZipFile file(&m_zip);
        if (!file.open(QIODevice::ReadOnly))
            throw damaged(m_name, QStringLiteral("部件 %1 无法解压").arg(path));
        QByteArray data;
        char chunk[65536];
        for (;;) {
            const qint64 got = file.read(chunk, sizeof chunk);
            if (got < 0 || file.getZipError() != UNZ_OK)
                throw damaged(m_name, QStringLiteral("部件 %1 无法解压").arg(path));
            if (got == 0)
                break;
            if (data.size() + got > kMaxPartBytes)
                throw damaged(m_name, QStringLiteral("部件 %1 过大").arg(path));
            m_unpacked += got;
            if (m_unpacked > kMaxUnpackedBytes)
                throw damaged(m_name, QStringLiteral("解压后的内容过多"));
            data.append(chunk, got);
        }
        file.close();
        if (file.getZipError() != UNZ_OK)
            throw damaged(m_name, QStringLiteral("部件 %1 校验失败").arg(path));
        return data;
    }

    void checkXml(const QXmlStreamReader &xml, const QString &path)
    {
        if (xml.hasError() && xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            throw damaged(m_name, QStringLiteral("部件 %1：%2").arg(path, xml.errorString()));
        if (xml.hasError())
            throw damaged(m_name, QStringLiteral("部件 %1 不完整").arg(path));
    }

    // Relationship id to target part, for the part `owner`.
    QHash<QString, QString> relationships(const QString &owner, QString *sharedStrings = nullptr, QString *document = nullptr)
    {
        const QString folder = folderOf(owner);
        const QString path = folder + QStringLiteral("_rels/") + owner.mid(folder.size()) + QStringLiteral(".rels");
        QHash<QString, QString> targets;
        const auto file = part(path);
        if (!file)
            return targets;
        QXmlStreamReader xml(*file);
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement() || xml.name() != QLatin1String("Relationship"))
                continue;
            const auto attributes = xml.attributes();
            const QString target = resolvePart(folder, attributes.value(QLatin1String("Target")).toString());
            const QStringView type = attributes.value(QLatin1String("Type"));
            targets.insert(attributes.value(QLatin1String("Id")).toString(), target);
            if (sharedStrings && type.endsWith(QLatin1String("/sharedStrings")))
                *sharedStrings = target;
            if (document && type.endsWith(QLatin1String("/officeDocument")))
                *document = target;
        }
        checkXml(xml, path);
        return targets;
    }

    void readSheetList()
    {
        QString document;
        relationships(QString(), nullptr, &document);
        // The root relationships name the workbook part; old writers may leave them out.
        m_workbookPart = document.isEmpty() ? QStringLiteral("xl/workbook.xml") : document;
        const QHash<QString, QString> targets = relationships(m_workbookPart, &m_sharedPart);
        const auto file = part(m_workbookPart);
        if (!file)
            throw damaged(m_name, QStringLiteral("缺少工作簿部件"));
        QXmlStreamReader xml(*file);
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement() || xml.name() != QLatin1String("sheet"))
                continue;
            const auto attributes = xml.attributes();
            QString id;
            for (const QXmlStreamAttribute &attribute : attributes) {
                if (attribute.name() == QLatin1String("id"))
                    id = attribute.value().toString();
            }
            if (m_sheets.size() >= kMaxSheets)
                throw damaged(m_name, QStringLiteral("工作表超过 %1 张").arg(kMaxSheets));
            if (!targets.contains(id))
                throw damaged(m_name, QStringLiteral("工作表 %1 找不到").arg(attributes.value(QLatin1String("name"))));
            m_sheets.append({attributes.value(QLatin1String("name")).toString(), 0, 0});
            m_sheetParts << targets.value(id);
        }
        checkXml(xml, m_workbookPart);
    }

    void loadSharedStrings()
    {
        m_sharedLoaded = true;
        if (m_sharedPart.isEmpty())
            m_sharedPart = QStringLiteral("xl/sharedStrings.xml");
        const auto file = part(m_sharedPart);
        if (!file)
            return;
        QXmlStreamReader xml(*file);
        qsizetype total = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("si")) {
                m_shared << readStringItem(xml);
                total += m_shared.last().size() + 1;
                if (total > kMaxSharedChars)
                    throw damaged(m_name, QStringLiteral("共享文本过大"));
            }
        }
        checkXml(xml, m_sharedPart);
    }

    // Calls `visit(row, column, xml)` at every <c> of a sheet in document
    // order, with the reader on the cell's start element, until it says stop.
    template <typename Visit>
    void walkCells(int index, Visit visit)
    {
        const QString path = m_sheetParts.at(index);
        const auto file = part(path);
        if (!file)
            throw damaged(m_name, QStringLiteral("工作表“%1”的部件 %2 不存在").arg(m_sheets.at(index).name, path));
        QXmlStreamReader xml(*file);
        int row = 0;
        int column = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("row")) {
                bool ok = false;
                const int number = xml.attributes().value(QLatin1String("r")).toInt(&ok);
                row = ok && number > 0 ? number : row + 1;
                column = 0;
            } else if (xml.name() == QLatin1String("c")) {
                // Empty cells are left out, so a cell is placed by its reference.
                const QStringView reference = xml.attributes().value(QLatin1String("r"));
                if (reference.isEmpty()) {
                    ++column;
                } else if (const auto at = parseReference(reference)) {
                    row = at->first;
                    column = at->second;
                } else {
                    throw damaged(m_name, QStringLiteral("单元格地址 %1 无效").arg(reference));
                }
                if (row < 1 || column > 16384)
                    throw damaged(m_name, QStringLiteral("单元格地址无效"));
                if (!visit(row, column, xml))
                    return;
            }
        }
        checkXml(xml, path);
    }

    void measureSheet(int index)
    {
        SheetInfo &sheet = m_sheets[index];
        walkCells(index, [&sheet](int row, int column, QXmlStreamReader &) {
            sheet.lastRow = qMax(sheet.lastRow, row);
            sheet.lastColumn = qMax(sheet.lastColumn, column);
            // Past the limit the workbook is refused: no need to read on.
            return !sheet.tooLong();
        });
    }

    void readCell(QXmlStreamReader &xml, int row, int column, SheetCells &cells)
    {
        const QString type = xml.attributes().value(QLatin1String("t")).toString();
        QString value;
        QString inlineText;
        bool hasValue = false;
        while (xml.readNext() != QXmlStreamReader::Invalid && !(xml.isEndElement() && xml.name() == QLatin1String("c"))) {
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("v")) {
                value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                hasValue = true;
            } else if (xml.name() == QLatin1String("is")) {
                inlineText = readStringItem(xml);
                hasValue = true;
            }
        }
        if (xml.hasError())
            return; // reported by the walk
        if (!hasValue) {
            cells.setText(row, column, QString());
            return;
        }
        if (type == QLatin1String("s")) {
            bool ok = false;
            const int index = value.trimmed().toInt(&ok);
            if (!ok || index < 0 || index >= m_shared.size())
                cells.setUnreadable(row, column);
            else
                cells.setText(row, column, m_shared.at(index));
        } else if (type == QLatin1String("inlineStr")) {
            cells.setText(row, column, inlineText);
        } else if (type == QLatin1String("e")) {
            cells.setUnreadable(row, column);
        } else if (type == QLatin1String("b")) {
            cells.setText(row, column, value.trimmed() == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
        } else if (type == QLatin1String("str") || type == QLatin1String("d")) {
            cells.setText(row, column, value);
        } else {
            bool ok = false;
            const double number = value.toDouble(&ok);
            cells.setText(row, column, ok ? QString::number(number, 'g', 15) : value);
        }
    }

    QByteArray m_data;
    QString m_name;
    qint64 m_unpacked = 0;
    QBuffer m_buffer;
    QuaZip m_zip;
    QString m_workbookPart;
    QString m_sharedPart;
    QStringList m_sheetParts;
    QStringList m_shared;
    bool m_sharedLoaded = false;
};

} // namespace

std::unique_ptr<Workbook> openXlsx(const QByteArray &data, const QString &name)
{
    return std::make_unique<XlsxWorkbook>(data, name);
}
