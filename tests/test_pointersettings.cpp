/*
 * Unit tests for the INI reader, integer and colour identifier parsing, and reading and writing
 * PointerSettings, all run against one jbset.ini path in a temporary folder. init() deletes that
 * file before every test function. Data-driven tests pair a _data table with a function that
 * fetches one row and compares one result. The write tests check both the exact bytes written and
 * what a fresh read gives back. readString always asks with the default "D", so a missing value
 * can be told apart from an empty one.
 */
#include "common/colorident.h"
#include "common/inifile.h"
#include "pointer/pointersettings.h"
#include "unprivileged.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Turns text into GBK bytes so a test can build a file in that encoding; a new encoder is made on
// each call, so no state carries over from one file to the next.
QByteArray gbk(const QString &text)
{
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

} // namespace

class TestPointerSettings : public QObject
{
    Q_OBJECT

private:
    // One temporary folder serves the whole test object, and every test uses the same jbset.ini
    // path inside it, which is why init() removes that file first.
    QTemporaryDir m_dir;

    // Writes the bytes exactly as given, replacing any earlier file because of Truncate, and
    // returns the path; a failed open ends the whole run through qFatal, since no row could be
    // checked without the file.
    QString fileWith(const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("jbset.ini"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(path));
        file.write(bytes);
        return path;
    }

    // Returns the file's raw bytes, or the marker "<missing>" when it cannot be opened, so a
    // comparison fails visibly instead of matching an empty file.
    QByteArray contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

private slots:
    // Runs before every test function, so the no-file row of pointerSettings and the write tests
    // never see a file left behind by an earlier test.
    void init() { QFile::remove(m_dir.filePath(QStringLiteral("jbset.ini"))); }

    // Rows that expect "D" prove the lookup found nothing; the empty-value row proves that a key
    // present with nothing after = returns an empty string, not the default.
    void readString_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QByteArray("[leixing]\nlx=gb\n") << "leixing" << "lx" << "gb";
        QTest::newRow("section and key without regard to case")
            << QByteArray("[LeiXing]\nLX=gb\n") << "leixing" << "lx" << "gb";
        QTest::newRow("blanks around names and value")
            << QByteArray("  [ leixing ]  \n  lx  =  gb  \n") << "leixing" << "lx" << "gb";
        QTest::newRow("windows line ends") << QByteArray("[leixing]\r\nlx=gb\r\n") << "leixing" << "lx" << "gb";
        QTest::newRow("empty value is not missing") << QByteArray("[guangbiao]\nmr=\n") << "guangbiao" << "mr" << "";
        QTest::newRow("missing key gives the default") << QByteArray("[leixing]\nxx=gb\n") << "leixing" << "lx" << "D";
        QTest::newRow("missing section gives the default") << QByteArray("[tuya]\nlx=gb\n") << "leixing" << "lx" << "D";
        QTest::newRow("key of another section does not count")
            << QByteArray("[tuya]\nmr=铅笔\n[guangbiao]\nx=1\n") << "guangbiao" << "mr" << "D";
        QTest::newRow("empty file") << QByteArray() << "leixing" << "lx" << "D";
        QTest::newRow("comment line is no key") << QByteArray("[leixing]\n;lx=gb\n") << "leixing" << "lx" << "D";
        QTest::newRow("utf-8 with byte order mark")
            << QByteArray("\xEF\xBB\xBF[tuya]\nmr=铅笔\n") << "tuya" << "mr" << "铅笔";
        QTest::newRow("GBK file")
            << gbk(QStringLiteral("[guangbiao]\nmr=手指\n"))
            << "guangbiao" << "mr" << "手指";
        QTest::newRow("truncated line") << QByteArray("[tuya]\nmr=竹") << "tuya" << "mr" << "竹";
        // The explicit length of 12 keeps the embedded NUL and the bytes after it; without it the
        // QByteArray would end at the first zero byte.
        QTest::newRow("binary junk") << QByteArray("\x00\xFF\xFE[\x01\x02=\n\x80\x81", 12) << "tuya" << "mr" << "D";
    }

    void readString()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(IniFile(fileWith(file)).readString(section, key, QStringLiteral("D")), expected);
    }

    void parseInteger_data()
    {
        QTest::addColumn<QString>("text");
        // -999 lies outside every expected value, including -1 and -3, so value_or(-999) turns an
        // empty optional into a number the comparison can use.
        QTest::addColumn<int>("expected"); // -999 for "not an integer"
        QTest::newRow("decimal") << "12" << 12;
        QTest::newRow("negative") << "-3" << -3;
        QTest::newRow("dollar hex") << "$10" << 16;
        QTest::newRow("0x hex") << "0x10" << 16;
        QTest::newRow("upper 0X hex") << "0X1f" << 31;
        // $FFFFFFFF fits in 32 bits as an unsigned value and comes back as the signed int -1,
        // while the decimal 99999999999 needs more than 32 bits and is rejected.
        QTest::newRow("all 32 bits in hex") << "$FFFFFFFF" << -1;
        QTest::newRow("word") << "abc" << -999;
        QTest::newRow("digits then letter") << "12a" << -999;
        QTest::newRow("empty") << "" << -999;
        QTest::newRow("dollar alone") << "$" << -999;
        QTest::newRow("too big") << "99999999999" << -999;
        QTest::newRow("full-width digits") << "１２" << -999;
    }

    void parseInteger()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(IniFile::parseInteger(text).value_or(-999), expected);
    }

    void identToColor_data()
    {
        QTest::addColumn<QString>("ident");
        // A default QColor is invalid, so value_or(QColor()) makes an identifier that cannot be
        // parsed compare equal to the invalid expected colour.
        QTest::addColumn<QColor>("expected"); // invalid: not a colour
        QTest::newRow("name") << "clBlue" << QColor(0, 0, 255);
        QTest::newRow("name in lower case") << "clred" << QColor(255, 0, 0);
        QTest::newRow("sky blue is BGR") << "clSkyBlue" << QColor(0xA6, 0xCA, 0xF0);
        // The low byte is red: $000080FF gives red FF, green 80 and blue 00, so the digits read as
        // 00BBGGRR, and 0xFF0000 below is pure blue.
        QTest::newRow("dollar form, blue high") << "$000080FF" << QColor(255, 128, 0);
        QTest::newRow("decimal") << "255" << QColor(255, 0, 0);
        QTest::newRow("0x form") << "0xFF0000" << QColor(0, 0, 255);
        QTest::newRow("unknown name") << "clPink" << QColor();
        QTest::newRow("empty") << "" << QColor();
    }

    void identToColor()
    {
        QFETCH(QString, ident);
        QFETCH(QColor, expected);
        const auto color = ::identToColor(ident);
        QCOMPARE(color.value_or(QColor()), expected);
    }

    void colorToIdent_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("ident");
        QTest::newRow("pure red is named") << QColor(255, 0, 0) << "clRed";
        QTest::newRow("pure blue is named") << QColor(0, 0, 255) << "clBlue";
        QTest::newRow("cream is named") << QColor(0xFF, 0xFB, 0xF0) << "clCream";
        QTest::newRow("orange in dollar form") << QColor(255, 128, 0) << "$000080FF";
        QTest::newRow("upper-case digits") << QColor(0xAB, 0xCD, 0xEF) << "$00EFCDAB";
    }

    void colorToIdent()
    {
        QFETCH(QColor, color);
        QFETCH(QString, ident);
        QCOMPARE(::colorToIdent(color), ident);
        // Round trip: the identifier written for a colour, named or in dollar form, must parse
        // back to that same colour.
        QCOMPARE(::identToColor(ident).value_or(QColor()), color);
    }

    void pointerSettings_data()
    {
        QTest::addColumn<QByteArray>("file");
        // The expected values are listed in the order the test builds them: type, pen colour
        // identifier, width as text, then the doodle picture name and the cursor picture name.
        QTest::addColumn<QStringList>("expected"); // type, pen, width, doodle picture, cursor picture
        QTest::newRow("no file: the defaults")
            << QByteArray("<none>") << QStringList{"ty", "clRed", "8", "bamboo", "bigArrow"};
        QTest::newRow("all set")
            << QByteArray("[leixing]\nlx=gb\n[tuya]\nbs=clBlue\nbc=0x10\nmr=铅笔\n[guangbiao]\nmr=手指\n")
            << QStringList{"gb", "clBlue", "16", "pencil", "finger"};
        // An unknown colour, a width that is not a number, and captions that name no picture each
        // fall back to the value of the no-file row.
        QTest::newRow("bad hand edits: fallbacks")
            << QByteArray("[tuya]\nbs=clPink\nbc=abc\nmr=竹竿\n[guangbiao]\nmr=箭头\n")
            << QStringList{"ty", "clRed", "8", "bamboo", "bigArrow"};
        QTest::newRow("empty captions fall back")
            << QByteArray("[tuya]\nmr=\n[guangbiao]\nmr=\n") << QStringList{"ty", "clRed", "8", "bamboo", "bigArrow"};
        QTest::newRow("width 99999 kept as written")
            << QByteArray("[tuya]\nbc=99999\n") << QStringList{"ty", "clRed", "99999", "bamboo", "bigArrow"};
        QTest::newRow("upper-case TY is not the doodle type")
            << QByteArray("[leixing]\nlx=TY\n") << QStringList{"TY", "clRed", "8", "bamboo", "bigArrow"};
    }

    void pointerSettings()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, expected);
        const QString path = file == "<none>" ? m_dir.filePath(QStringLiteral("jbset.ini")) : fileWith(file);
        const PointerSettings settings = PointerSettings::read(path);
        QCOMPARE(QStringList({settings.type(), ::colorToIdent(settings.penColor()),
                              QString::number(settings.penWidth()), pointerPictureName(settings.doodlePicture()),
                              pointerPictureName(settings.cursorPicture())}),
                 expected);
    }

    // penWidth() keeps what the file says, 99999 in one pointerSettings row; usablePenWidth() is
    // the width actually drawn, raised from 0 to 1 and capped from 99999 to 100.
    void usablePenWidthStaysDrawable_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("usable");
        QTest::newRow("0 draws 1 px") << 0 << 1;
        QTest::newRow("8 stays") << 8 << 8;
        QTest::newRow("99999 draws 100 px") << 99999 << 100;
    }

    void usablePenWidthStaysDrawable()
    {
        QFETCH(int, width);
        QFETCH(int, usable);
        PointerSettings settings;
        settings.setPenWidth(width);
        QCOMPARE(settings.usablePenWidth(), usable);
    }

    void writeReadsBackAndKeepsTheRest()
    {
        // The input has a comment line, CRLF line ends, a mixed-case section and key, an unknown
        // key and a foreign section. The expected output rewrites the existing BS key in place
        // with its own spelling. It appends the new keys after the last key of their section and
        // adds the missing sections at the end.
        const QString path = fileWith(QStringLiteral("; 老师的备注\r\n[Tuya]\r\nBS=clLime\r\nmine=1\r\n\r\n[other]\r\nx=y\r\n")
                                          .toUtf8());
        PointerSettings settings = PointerSettings::read(path);
        // Turning the doodle type off is written as lx=gb, as the read-back of type() confirms.
        settings.setDoodleType(false);
        settings.setPenColor(QColor(255, 128, 0));
        settings.setPenWidth(99);
        settings.setDoodleCaption(QStringLiteral("执尺"));
        // An empty cursor caption is still written, as mr= with no value, and is read back empty
        // instead of being replaced by a default caption.
        settings.setCursorCaption(QString());
        QString error;
        QVERIFY2(settings.write(path, &error), qPrintable(error));

        QCOMPARE(QString::fromUtf8(contents(path)),
                 QStringLiteral("; 老师的备注\r\n[Tuya]\r\nBS=$000080FF\r\nmine=1\r\nbc=99\r\nmr=执尺\r\n\r\n"
                                "[other]\r\nx=y\r\n\r\n[leixing]\r\nlx=gb\r\n\r\n[guangbiao]\r\nmr=\r\n"));
        const PointerSettings back = PointerSettings::read(path);
        QCOMPARE(back.type(), QStringLiteral("gb"));
        QCOMPARE(back.penColor(), QColor(255, 128, 0));
        QCOMPARE(back.penWidth(), 99);
        QCOMPARE(back.doodleCaption(), QStringLiteral("执尺"));
        QCOMPARE(back.cursorCaption(), QString());
    }

    void gbkFileIsRewrittenInUtf8WithItsCaptions()
    {
        // A GBK file is read and written back; afterwards its caption must appear as UTF-8 text,
        // so the write re-encodes the text instead of copying the old bytes.
        const QString path = fileWith(gbk(QStringLiteral("[tuya]\nmr=手指\n")));
        PointerSettings settings = PointerSettings::read(path);
        QVERIFY(settings.write(path));
        QCOMPARE(PointerSettings::read(path).doodleCaption(), QStringLiteral("手指"));
        QVERIFY(QString::fromUtf8(contents(path)).contains(QStringLiteral("mr=手指")));
    }

    void unwritableFolderReportsTheFileAndChangesNothing()
    {
        if (ranAsUnprivilegedUser("unwritableFolderReportsTheFileAndChangesNothing"))
            return;
        const QString folder = m_dir.filePath(QStringLiteral("locked"));
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/jbset.ini");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[leixing]\nlx=gb\n");
        }
        // Removing the owner's write permission from the folder, not from the file, makes creating
        // or replacing files in it fail while the existing file stays readable.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        // The guard gives write permission back on every exit, including a failed QVERIFY, so
        // QTemporaryDir can still remove the folder.
        const auto unlock = qScopeGuard([&] {
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        PointerSettings settings;
        QString error;
        // A default PointerSettings would overwrite lx=gb, so the unchanged bytes show that a
        // failed write leaves the old file intact; the error text must name the path.
        QVERIFY(!settings.write(path, &error));
        QVERIFY2(error.contains(path), qPrintable(error));
        QCOMPARE(contents(path), QByteArray("[leixing]\nlx=gb\n"));
    }

    void missingFolderReportsTheFile()
    {
        // The nodata folder is never created, so the write fails at the folder level and must
        // still report the full file path.
        const QString path = m_dir.filePath(QStringLiteral("nodata/jbset.ini"));
        QString error;
        QVERIFY(!PointerSettings().write(path, &error));
        QVERIFY2(error.contains(path), qPrintable(error));
    }
};

QTEST_MAIN(TestPointerSettings)
#include "test_pointersettings.moc"
