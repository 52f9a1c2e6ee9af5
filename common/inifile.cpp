/*
 * Holds an INI file as a list of its lines, without their line endings. The constructor reads the
 * file through readRegularFile under a size cap, decodes it and remembers whether it used CRLF.
 * Lookups scan the lines for the first matching header, then the first matching key before the
 * next header. setString edits or inserts a single line. save joins the lines again and replaces
 * the whole file in UTF-8.
 */
#include "inifile.h"

#include "platform/files.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cctype>
#include <limits>

namespace {

bool isSectionHeader(const QString &line)
{
    const QString trimmed = line.trimmed();
    // "[a" is not a header; "[a] ; note" is one, named by the text before the first ']'.
    return trimmed.startsWith('[') && trimmed.contains(']');
}

QString sectionName(const QString &line)
{
    const QString trimmed = line.trimmed();
    // "[ Main ]" has ']' at 7, so mid(1, 6) gives " Main " and trimming gives "Main".
    return trimmed.mid(1, trimmed.indexOf(']') - 1).trimmed();
}

bool isComment(const QString &line)
{
    const QString trimmed = line.trimmed();
    return trimmed.startsWith(';') || trimmed.startsWith('#');
}

// The key of a "key=value" line, or a null string for any other line.
QString keyOf(const QString &line)
{
    if (isComment(line) || isSectionHeader(line))
        return {};
    const qsizetype equals = line.indexOf('=');
    return equals < 0 ? QString() : line.left(equals).trimmed();
}

QString valueOf(const QString &line)
{
    // Everything after the first '=' is the value, so "a = b=c" gives "b=c". "'x'" gives x, but
    // "\"x'" stays as it is.
    QString value = line.mid(line.indexOf('=') + 1).trimmed();
    // As the INI routines do: one pair of surrounding quotes is not part of the value.
    if (value.size() >= 2 && value.front() == value.back() && (value.front() == '"' || value.front() == '\''))
        value = value.mid(1, value.size() - 2);
    return value;
}

} // namespace

IniFile::IniFile(const QString &path)
    : m_path(path)
{
    // A missing path leaves the file empty and writable, so save() creates it.
    if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink())
        return;
    QString reason;
    const std::optional<QByteArray> bytes = readRegularFile(path, kLargestFile, &reason);
    if (!bytes) {
        m_unreadable = true;
        m_problem = reason;
        return;
    }
    const QString text = decode(*bytes);
    // One CRLF anywhere makes every line be written back with CRLF.
    if (text.contains(QLatin1String("\r\n")))
        m_newline = QStringLiteral("\r\n");
    m_lines = text.split('\n');
    for (QString &line : m_lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    // "a\n" splits into "a" and an empty string. Dropping the empty one keeps text() from adding a
    // blank line, since text() ends every line with a newline.
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
}

QString IniFile::decode(const QByteArray &bytes)
{
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(data);
    // The whole text must be valid UTF-8. Otherwise GBK is used, or Latin-1 when no GBK decoder is
    // available.
    if (!utf8.hasError())
        return text;
    QStringDecoder gbk("GBK");
    if (gbk.isValid())
        return gbk.decode(data);
    return QString::fromLatin1(data);
}

int IniFile::sectionLine(const QString &section) const
{
    // The first matching header wins; a later section of the same name is never read or written.
    for (int i = 0; i < m_lines.size(); ++i) {
        if (isSectionHeader(m_lines[i]) && sectionName(m_lines[i]).compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IniFile::keyLine(int header, const QString &key) const
{
    // The search stops at the next header, so a key of another section never matches.
    for (int i = header + 1; i < m_lines.size() && !isSectionHeader(m_lines[i]); ++i) {
        const QString name = keyOf(m_lines[i]);
        if (!name.isNull() && name.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IniFile::sectionEnd(int header) const
{
    int end = header + 1;
    // Trailing blank lines are left out, so a new key follows the section's last entry. An empty
    // section ends at header + 1.
    for (int i = header + 1; i < m_lines.size() && !isSectionHeader(m_lines[i]); ++i) {
        if (!m_lines[i].trimmed().isEmpty())
            end = i + 1;
    }
    return end;
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    const int header = sectionLine(section);
    if (header < 0)
        return std::nullopt;
    const int line = keyLine(header, key);
    if (line < 0)
        return std::nullopt;
    return valueOf(m_lines[line]);
}

QString IniFile::readString(const QString &section, const QString &key, const QString &fallback) const
{
    return value(section, key).value_or(fallback);
}

int IniFile::readInteger(const QString &section, const QString &key, int fallback) const
{
    const auto text = value(section, key);
    if (!text)
        return fallback;
    return parseInteger(*text).value_or(fallback);
}

std::optional<int> IniFile::parseInteger(const QString &text)
{
    QString digits = text.trimmed();
    bool negative = false;
    // The sign comes before the prefix: "-$10" gives -16, while "$-10" fails the digit check.
    if (digits.startsWith('-') || digits.startsWith('+')) {
        negative = digits.front() == '-';
        digits.remove(0, 1);
    }
    int base = 10;
    if (digits.startsWith('$')) {
        base = 16;
        digits.remove(0, 1);
    } else if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        digits.remove(0, 2);
    }
    if (digits.isEmpty())
        return std::nullopt;
    // Only plain ASCII digits of the base pass, so an inner space or a second sign gives nullopt.
    for (QChar c : digits) {
        const bool ok = base == 10 ? (c >= '0' && c <= '9') : isxdigit(c.toLatin1()) && c.unicode() < 128;
        if (!ok)
            return std::nullopt;
    }
    bool ok = false;
    const qulonglong magnitude = digits.toULongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    // Hexadecimal spells the 32 bits as they are ($FFFFFFFF is -1), decimal
    // must fit.
    if (base == 16) {
        if (magnitude > 0xFFFFFFFFull)
            return std::nullopt;
        // "$FFFFFFFF" is 4294967295, which as 32 bits is -1.
        const int bits = int(quint32(magnitude));
        return negative ? -bits : bits;
    }
    // The negative limit is one larger: "-2147483648" fits, "2147483648" does not.
    if (magnitude > qulonglong(std::numeric_limits<int>::max()) + (negative ? 1 : 0))
        return std::nullopt;
    return negative ? int(-qlonglong(magnitude)) : int(magnitude);
}

void IniFile::setString(const QString &section, const QString &key, const QString &value)
{
    int header = sectionLine(section);
    if (header < 0) {
        // A new section is appended after a blank line, unless the file is empty or already ends
        // blank.
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines << QString();
        m_lines << '[' + section + ']';
        header = int(m_lines.size()) - 1;
    }
    const int line = keyLine(header, key);
    if (line >= 0) {
        // Keep the key as the file spells it.
        m_lines[line] = m_lines[line].left(m_lines[line].indexOf('=')).trimmed() + '=' + value;
        return;
    }
    m_lines.insert(sectionEnd(header), key + '=' + value);
}

QString IniFile::text() const
{
    QString text;
    for (const QString &line : m_lines)
        text += line + m_newline;
    return text;
}

bool IniFile::save(QString *error)
{
    QString reason = m_problem;
    // A file that could not be read is never written over; the read failure becomes the error.
    const bool ok = !m_unreadable && replaceFileContents(m_path, text().toUtf8(), &reason);
    if (!ok && error) {
        *error = QStringLiteral("无法写入设置文件“%1”：%2。设置没有保存，原来的文件没有改变。")
                     .arg(QFileInfo(m_path).absoluteFilePath(), reason);
    }
    return ok;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value, QString *error)
{
    setString(section, key, value);
    return save(error);
}
