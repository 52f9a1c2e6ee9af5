#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A Windows-style INI file ("[section]" and "key=value" lines). Section and
// key names match without regard to case; a key present with an empty value
// is not missing. The file is read in UTF-8 or, when it is not valid UTF-8,
// in GBK; it is written in UTF-8. Lines the program does not know (other
// sections and keys, comments) are kept as they are when it writes.
class IniFile
{
public:
    // A settings file is a few hundred bytes; anything beyond this is not one.
    static constexpr qint64 kLargestFile = 1024 * 1024;

    // Reads the file now. A missing or unreadable file reads as empty; so
    // does one that is not a regular file or is larger than kLargestFile,
    // and such a file is never written over.
    explicit IniFile(const QString &path);

    const QString &path() const { return m_path; }

    std::optional<QString> value(const QString &section, const QString &key) const;
    QString readString(const QString &section, const QString &key, const QString &fallback) const;
    // Decimal, or hexadecimal after "$" or "0x"; anything else gives fallback.
    int readInteger(const QString &section, const QString &key, int fallback) const;

    // Changes the text only; save() puts it into the file.
    void setString(const QString &section, const QString &key, const QString &value);
    // Replaces the file in one step: either the whole new text is there
    // afterwards or the old file is untouched. On failure `error` gets a
    // message for the user that names the file.
    bool save(QString *error = nullptr);
    // setString() and save() at once, as each write of the INI routines does.
    bool writeString(const QString &section, const QString &key, const QString &value, QString *error = nullptr);

    QString text() const;

    static std::optional<int> parseInteger(const QString &text);
    // UTF-8 when the bytes are valid UTF-8 (a byte order mark is dropped),
    // otherwise GBK.
    static QString decode(const QByteArray &bytes);

private:
    // Index of the "[section]" line, or -1.
    int sectionLine(const QString &section) const;
    // Index of the key's line inside the section starting at `header`, or -1.
    int keyLine(int header, const QString &key) const;
    // One past the last non-blank line of the section starting at `header`.
    int sectionEnd(int header) const;

    QString m_path;
    QStringList m_lines;
    QString m_newline = QStringLiteral("\n");
    // The file is there but could not be read: writing would lose it.
    bool m_unreadable = false;
    // Why it could not be read, in Chinese.
    QString m_problem;
};
