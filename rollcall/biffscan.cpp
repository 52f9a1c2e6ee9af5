#include "biffscan.h"

#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <cstring>

namespace {

quint16 u16(const QByteArray &data, qsizetype at)
{
    return quint16(quint8(data[at]) | (quint8(data[at + 1]) << 8));
}

quint32 u32(const QByteArray &data, qsizetype at)
{
    return quint32(u16(data, at)) | (quint32(u16(data, at + 2)) << 16);
}

constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFreeSector = 0xFFFFFFFF;

// The compound file ("structured storage") that holds the workbook stream.
class CompoundFile
{
public:
    explicit CompoundFile(const QByteArray &file) : m_file(file) {}

    bool load();
    // The contents of the stream named `name` (case-insensitive), if any.
    std::optional<QByteArray> stream(const QStringList &names) const;

private:
    bool readSector(quint32 sector, QByteArray &out) const;
    std::optional<QByteArray> chain(quint32 start, quint64 size) const;
    std::optional<QByteArray> miniChain(quint32 start, quint64 size) const;

    const QByteArray &m_file;
    qsizetype m_sectorSize = 512;
    qsizetype m_miniSectorSize = 64;
    quint32 m_miniCutoff = 4096;
    QList<quint32> m_fat;
    QList<quint32> m_miniFat;
    QByteArray m_directory;
    QByteArray m_miniStream;
};

bool CompoundFile::readSector(quint32 sector, QByteArray &out) const
{
    const qint64 offset = (qint64(sector) + 1) * m_sectorSize;
    if (offset + m_sectorSize > m_file.size())
        return false;
    out.append(m_file.constData() + offset, m_sectorSize);
    return true;
}

std::optional<QByteArray> CompoundFile::chain(quint32 start, quint64 size) const
{
    QByteArray out;
    // A chain can never be longer than the file has sectors; a longer one loops.
    const qsizetype limit = m_file.size() / m_sectorSize + 1;
    qsizetype steps = 0;
    for (quint32 sector = start; sector != kEndOfChain; sector = m_fat[sector]) {
        if (sector >= quint32(m_fat.size()) || ++steps > limit || !readSector(sector, out))
            return std::nullopt;
        if (quint64(out.size()) >= size)
            break;
    }
    if (size != quint64(-1)) {
        if (quint64(out.size()) < size)
            return std::nullopt;
        out.truncate(qsizetype(size));
    }
    return out;
}

std::optional<QByteArray> CompoundFile::miniChain(quint32 start, quint64 size) const
{
    QByteArray out;
    const qsizetype limit = m_miniStream.size() / m_miniSectorSize + 1;
    qsizetype steps = 0;
    for (quint32 sector = start; sector != kEndOfChain && quint64(out.size()) < size; sector = m_miniFat[sector]) {
        const qint64 offset = qint64(sector) * m_miniSectorSize;
        if (sector >= quint32(m_miniFat.size()) || ++steps > limit || offset + m_miniSectorSize > m_miniStream.size())
            return std::nullopt;
        out.append(m_miniStream.constData() + offset, m_miniSectorSize);
    }
    if (quint64(out.size()) < size)
        return std::nullopt;
    out.truncate(qsizetype(size));
    return out;
}

bool CompoundFile::load()
{
    static const QByteArray signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (m_file.size() < 512 || !m_file.startsWith(signature))
        return false;
    const quint16 sectorShift = u16(m_file, 0x1E);
    const quint16 miniShift = u16(m_file, 0x20);
    if ((sectorShift != 9 && sectorShift != 12) || miniShift != 6)
        return false;
    m_sectorSize = qsizetype(1) << sectorShift;
    m_miniSectorSize = qsizetype(1) << miniShift;
    m_miniCutoff = u32(m_file, 0x38);
    const qsizetype sectorsInFile = m_file.size() / m_sectorSize;
    const qsizetype perSector = m_sectorSize / 4;

    // The sectors of the allocation table: 109 in the header, the rest in a chain.
    QList<quint32> fatSectors;
    const quint32 fatCount = u32(m_file, 0x2C);
    if (fatCount > quint32(sectorsInFile))
        return false;
    for (int i = 0; i < 109 && quint32(fatSectors.size()) < fatCount; ++i)
        fatSectors << u32(m_file, 0x4C + 4 * i);
    quint32 difat = u32(m_file, 0x44);
    for (qsizetype steps = 0; difat != kEndOfChain && difat != kFreeSector && quint32(fatSectors.size()) < fatCount; ++steps) {
        QByteArray block;
        if (steps > sectorsInFile || !readSector(difat, block))
            return false;
        for (qsizetype i = 0; i < perSector - 1 && quint32(fatSectors.size()) < fatCount; ++i)
            fatSectors << u32(block, 4 * i);
        difat = u32(block, m_sectorSize - 4);
    }
    for (quint32 sector : fatSectors) {
        QByteArray block;
        if (!readSector(sector, block))
            return false;
        for (qsizetype i = 0; i < perSector; ++i)
            m_fat << u32(block, 4 * i);
    }

    const auto directory = chain(u32(m_file, 0x30), quint64(-1));
    if (!directory || directory->size() < 128)
        return false;
    m_directory = *directory;
    // The library that decodes the cells converts every entry's name with
    // the length given and overruns on a malformed one: refuse those here.
    for (qsizetype entry = 0; entry + 128 <= m_directory.size(); entry += 128) {
        const quint16 nameBytes = u16(m_directory, entry + 64);
        const quint8 type = quint8(m_directory[entry + 66]);
        if (nameBytes > 64 || nameBytes % 2 || (type != 0 && type != 1 && type != 2 && type != 5))
            return false;
        if (nameBytes > 0 && u16(m_directory, entry + nameBytes - 2) != 0)
            return false;
        if (entry == 0 && type != 5)
            return false;
    }

    const auto miniFat = chain(u32(m_file, 0x3C), quint64(u32(m_file, 0x40)) * quint64(m_sectorSize));
    if (miniFat) {
        for (qsizetype i = 0; i + 4 <= miniFat->size(); i += 4)
            m_miniFat << u32(*miniFat, i);
    }
    // The root entry's stream holds the small streams.
    const quint32 rootStart = u32(m_directory, 116);
    const quint64 rootSize = u32(m_directory, 120);
    if (rootStart != kEndOfChain && rootSize > 0 && rootSize <= quint64(m_file.size())) {
        if (const auto mini = chain(rootStart, rootSize))
            m_miniStream = *mini;
    }
    return true;
}

std::optional<QByteArray> CompoundFile::stream(const QStringList &names) const
{
    for (qsizetype entry = 0; entry + 128 <= m_directory.size(); entry += 128) {
        const quint16 nameBytes = u16(m_directory, entry + 64);
        if (m_directory[entry + 66] != 2 || nameBytes < 2 || nameBytes > 64)
            continue;
        const QString name = QString::fromUtf16(reinterpret_cast<const char16_t *>(m_directory.constData() + entry),
                                                nameBytes / 2 - 1);
        if (!names.contains(name, Qt::CaseInsensitive))
            continue;
        const quint32 start = u32(m_directory, entry + 116);
        const quint64 size = u32(m_directory, entry + 120);
        if (size > quint64(m_file.size()))
            return std::nullopt;
        return size < m_miniCutoff ? miniChain(start, size) : chain(start, size);
    }
    return std::nullopt;
}

// Records that carry a cell value; each starts with row and column.
bool isValueRecord(quint16 type)
{
    switch (type) {
    case 0x0006: // FORMULA
    case 0x00D6: // RSTRING
    case 0x00FD: // LABELSST
    case 0x0203: // NUMBER
    case 0x0204: // LABEL
    case 0x0205: // BOOLERR
    case 0x027E: // RK
        return true;
    default:
        return false;
    }
}

// The code page of a BIFF5 workbook's 8-bit text, as its CODEPAGE record
// names it; without the record, Western European.
QByteArray codecName(quint16 page)
{
    if (page >= 1250 && page <= 1258)
        return "windows-" + QByteArray::number(page);
    if (page >= 437 && page <= 869)
        return "IBM" + QByteArray::number(page);
    switch (page) {
    case 367:
        return "US-ASCII";
    case 874:
        return "windows-874";
    case 932:
        return "Shift_JIS";
    case 936:
        // GB18030 reads every GBK byte sequence alike.
        return "GB18030";
    case 949:
        return "windows-949";
    case 950:
        return "Big5";
    case 10000:
    case 32768:
        return "macintosh";
    case 65001:
        return "UTF-8";
    default:
        return "windows-1252";
    }
}

class CodePage
{
public:
    void set(quint16 page) { m_decoder = QStringDecoder(codecName(page).constData(), QStringDecoder::Flag::Stateless); }

    QString decode(const QByteArray &bytes)
    {
        if (!m_decoder.isValid())
            return QString::fromLatin1(bytes);
        return m_decoder.decode(bytes);
    }

private:
    QStringDecoder m_decoder{"windows-1252", QStringDecoder::Flag::Stateless};
};

// BIFF8 text at `at`: character count, flags (bit 0: two bytes a
// character, bit 2: extended data follows, bit 3: formatting runs follow),
// then the characters. `count` is the character count when the caller has
// read it already (one byte in sheet names).
std::optional<QString> unicodeText(const QByteArray &record, qsizetype at, int count = -1)
{
    if (count < 0) {
        if (at + 2 > record.size())
            return std::nullopt;
        count = u16(record, at);
        at += 2;
    }
    if (at + 1 > record.size())
        return std::nullopt;
    const quint8 flags = quint8(record[at++]);
    at += (flags & 0x08 ? 2 : 0) + (flags & 0x04 ? 4 : 0);
    const bool wide = flags & 0x01;
    if (at + (wide ? 2 : 1) * qsizetype(count) > record.size())
        return std::nullopt;
    if (!wide)
        return QString::fromLatin1(record.constData() + at, count);
    QString text(count, Qt::Uninitialized);
    for (int i = 0; i < count; ++i)
        text[i] = QChar(u16(record, at + 2 * i));
    return text;
}

// A LABEL or RSTRING record: row, column and format (2 bytes each), then
// the text, in BIFF5 as a length and bytes in the workbook's code page;
// formatting runs may follow, which the import has no use for.
std::optional<QString> cellText(const QByteArray &record, bool biff8, CodePage &page)
{
    if (biff8)
        return unicodeText(record, 6);
    if (record.size() < 8)
        return std::nullopt;
    const quint16 count = u16(record, 6);
    if (8 + count > record.size())
        return std::nullopt;
    return page.decode(record.mid(8, count));
}

double littleEndianDouble(const QByteArray &record, qsizetype at)
{
    const quint64 bits = quint64(u32(record, at)) | (quint64(u32(record, at + 4)) << 32);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Numbers as the library reports them: whole numbers without a decimal
// point, otherwise 15 significant digits.
QString numberText(double value)
{
    return QString::number(value, 'g', 15);
}

// An RK value: a double cut to its top 30 bits or a 30-bit integer,
// either of them possibly divided by 100.
QString rkText(quint32 rk)
{
    const bool hundredth = rk & 0x01;
    if (rk & 0x02) {
        const qint32 whole = qint32(rk) >> 2;
        return hundredth ? numberText(whole / 100.0) : QString::number(whole);
    }
    const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return numberText(hundredth ? value / 100 : value);
}

QString sheetName(const QByteArray &record, bool biff8, CodePage &page)
{
    // BOUNDSHEET: position (4), state (1), type (1), then the name.
    if (record.size() < 7)
        return {};
    const int length = quint8(record[6]);
    if (!biff8)
        return page.decode(record.mid(7, length));
    return unicodeText(record, 7, length).value_or(QString());
}

} // namespace

std::optional<BiffWorkbook> scanBiff(const QByteArray &file)
{
    CompoundFile compound(file);
    if (!compound.load())
        return std::nullopt;
    const auto workbook = compound.stream({QStringLiteral("Workbook"), QStringLiteral("Book")});
    if (!workbook || workbook->size() < 8)
        return std::nullopt;
    const QByteArray &data = *workbook;

    // The globals come first; each sheet's BOF lies where its BOUNDSHEET says.
    QList<BiffSheet> sheets;
    // Sheet names are decoded at the end, when the code page is surely known.
    QList<QByteArray> nameRecords;
    CodePage page;
    QHash<quint32, qsizetype> sheetAt;
    bool biff8 = false;
    qsizetype current = -1;
    int depth = 0;
    bool inGlobals = false;
    for (qsizetype at = 0; at + 4 <= data.size();) {
        const quint16 type = u16(data, at);
        const quint16 length = u16(data, at + 2);
        if (at + 4 + length > data.size())
            return std::nullopt;
        const QByteArray record = data.mid(at + 4, length);
        if (type == 0x0809) { // BOF
            if (at == 0) {
                if (length < 2)
                    return std::nullopt;
                biff8 = u16(record, 0) == 0x0600;
                inGlobals = true;
            } else if (depth == 0) {
                current = sheetAt.value(quint32(at), -1);
            }
            ++depth;
        } else if (type == 0x000A) { // EOF
            if (--depth <= 0) {
                depth = 0;
                inGlobals = false;
                current = -1;
            }
        } else if (inGlobals && depth == 1 && type == 0x0085) {
            if (length < 6)
                return std::nullopt;
            sheetAt.insert(u32(record, 0), sheets.size());
            sheets.append(BiffSheet());
            nameRecords.append(record);
        } else if (inGlobals && depth == 1 && type == 0x0042 && length >= 2) { // CODEPAGE
            page.set(u16(record, 0));
        } else if (current >= 0 && depth == 1 && length >= 4) {
            BiffSheet &sheet = sheets[current];
            if (isValueRecord(type)) {
                const QPoint cell(u16(record, 2), u16(record, 0));
                sheet.valueCells.append(cell);
                if (type == 0x0204 || type == 0x00D6) { // LABEL, RSTRING
                    if (const auto text = cellText(record, biff8, page))
                        sheet.values.insert(cell, *text);
                } else if (type == 0x0203 && length >= 14) { // NUMBER: row, column, format, double
                    sheet.values.insert(cell, numberText(littleEndianDouble(record, 6)));
                } else if (type == 0x027E && length >= 10) { // RK: row, column, format, RK value
                    sheet.values.insert(cell, rkText(u32(record, 6)));
                } else if (type == 0x0205 && length >= 8 && record[7] == 0) { // BOOLERR holding a boolean
                    sheet.values.insert(cell, record[6] ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
                }
            } else if (type == 0x00BD && length >= 6) { // MULRK: row, first column, 6 bytes per cell, last column
                const int row = u16(record, 0);
                const int first = u16(record, 2);
                for (int i = 0; 4 + 6 * (i + 1) <= length - 2; ++i) {
                    const QPoint cell(first + i, row);
                    sheet.valueCells.append(cell);
                    sheet.values.insert(cell, rkText(u32(record, 4 + 6 * i + 2)));
                }
            }
        }
        if (at == 0 && type != 0x0809)
            return std::nullopt;
        at += 4 + length;
    }
    for (qsizetype i = 0; i < sheets.size(); ++i)
        sheets[i].name = sheetName(nameRecords.at(i), biff8, page);
    return BiffWorkbook{biff8, sheets};
}
