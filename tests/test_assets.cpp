// Checks the rendered artwork and sounds: sizes, formats, transparency or key
// colour, the pointer pictures' empty margin, cursor hot spots, GIF frames and
// the WAV headers. Pictures are read through the resource system, sounds from
// the source tree (KETANG_SOURCE_DIR).

#include "common/pictures.h"

#include <QtTest>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QDir>
#include <QtEndian>

#ifndef KETANG_SOURCE_DIR
#error "KETANG_SOURCE_DIR must name the source directory"
#endif

namespace {

// Chooses which checks pictures() runs and which PNG colour type it demands: 6 for Alpha, 2 for
// the other looks.
enum class Look {
    Alpha,      // 8-bit RGBA on a transparent background
    Opaque,     // 24-bit RGB without alpha, on the button face
    KeyMagenta, // 24-bit, cut away along pure magenta
    KeyBlack,   // 24-bit, cut away along pure black
};

// Fields left at their defaults mean the header was not read. Size 0 and colour type -1 match no
// real row, so the comparisons fail.
struct PngHeader {
    int width = 0, height = 0, bitDepth = 0, colourType = -1;
};

// Reads the stored header bytes because QImage converts on load and would hide a 16-bit or palette
// file. The 26 bytes hold the signature (8), the first chunk's length (4) and type (4), then
// IHDR's big-endian width and height and its bit-depth and colour-type bytes.
PngHeader readPngHeader(const QString &path)
{
    PngHeader h;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return h;
    const QByteArray head = f.read(26);
    // A file that cannot be opened, is shorter than 26 bytes, lacks the PNG signature or does not
    // start with IHDR returns the defaults.
    if (head.size() < 26 || !head.startsWith("\x89PNG\r\n\x1a\n") || head.mid(12, 4) != "IHDR")
        return h;
    const auto *p = reinterpret_cast<const uchar *>(head.constData());
    h.width = qFromBigEndian<quint32>(p + 16);
    h.height = qFromBigEndian<quint32>(p + 20);
    h.bitDepth = p[24];
    h.colourType = p[25];
    return h;
}

// ARGB32 gives every picture an alpha channel, so qAlpha and whole-pixel comparisons work the same
// for RGB, palette and RGBA files. A file that fails to load gives a null image, which fails the
// size check.
QImage load(const QString &path)
{
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

// Bounding box of every pixel with any opacity. A fully clear image gives an empty rect, which
// contains no point.
QRect opaqueBounds(const QImage &img)
{
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 0)
                box |= QRect(x, y, 1, 1);
    return box;
}

// A colour that is close to the key but not the key itself is a blended edge,
// which the shaped window would show as a coloured fringe.
bool nearKey(QRgb c, QRgb key)
{
    // Sum of the three channel differences. The exact key gives 0 and passes, (250, 0, 250)
    // against magenta gives 10 and fails, and white against black gives 765 and passes.
    const int d = qAbs(qRed(c) - qRed(key)) + qAbs(qGreen(c) - qGreen(key)) + qAbs(qBlue(c) - qBlue(key));
    return d > 0 && d < 120;
}

const QRgb kMagenta = qRgb(255, 0, 255);
const QRgb kBlack = qRgb(0, 0, 0);
// The light grey that Opaque pictures must show in their top-left and bottom-left corners.
const QRgb kButtonFace = qRgb(0xF0, 0xF0, 0xF0);

// The preprocessor fills in the source directory, and the trailing slash lets name + ".wav" form a
// path.
const QString kSoundDir = QStringLiteral(KETANG_SOURCE_DIR "/assets/sounds/");

// Feeds both the folder check and the per-file rows, so a sound added to the folder must also be
// listed here.
QStringList soundNames()
{
    return {"掌声", "成功", "好棒哦", "炸弹", "风铃", "捶打", "闹钟", "苏醒", "擂鼓", "呼啸", "再想想"};
}

} // namespace

// Lets QTest columns and QFETCH carry Look values.
Q_DECLARE_METATYPE(Look)

class TestAssets : public QObject
{
    Q_OBJECT

private slots:
    void pictures_data();
    void pictures();
    void collapsedAppleCoincidesWithExpandedApple();
    void highlights_data();
    void highlights();
    void pointerMargin_data();
    void pointerMargin();
    void cursors_data();
    void cursors();
    void animations_data();
    void animations();
    void soundFolderHoldsExactlyTheNamedSounds();
    void sounds_data();
    void sounds();
};

void TestAssets::pictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Look>("look");
    QTest::addColumn<QRect>("solid"); // must hold no key pixel: the window is not cut there

    // solid defaults to a null QRect, which contains no point, so rows without it get no in-shape
    // key check.
    struct Row { const char *path; int w, h; Look look; QRect solid = {}; };
    const Row rows[] = {
        {"launcher/collapsed.png", 80, 104, Look::Alpha},
        {"launcher/expanded.png", 162, 154, Look::Alpha},
        {"launcher/expanded-pointer.png", 162, 154, Look::Alpha},
        {"launcher/expanded-media.png", 162, 154, Look::Alpha},
        {"launcher/expanded-emoticons.png", 162, 154, Look::Alpha},
        {"launcher/expanded-drawing.png", 162, 154, Look::Alpha},
        {"pointer/bamboo.png", 135, 632, Look::Alpha},
        {"pointer/pencil.png", 135, 442, Look::Alpha},
        {"pointer/big-arrow.png", 132, 132, Look::Alpha},
        {"pointer/ruler.png", 132, 132, Look::Alpha},
        {"pointer/finger.png", 132, 132, Look::Alpha},
        {"pointer-settings/background.png", 175, 200, Look::KeyMagenta, QRect(5, 5, 165, 190)},
        {"pointer-settings/close.png", 18, 20, Look::Alpha},
        {"pointer-settings/close_down.png", 18, 20, Look::Alpha},
        {"toolbar/background.png", 148, 220, Look::KeyMagenta, QRect(4, 4, 140, 212)},
        {"toolbar/close.png", 23, 31, Look::Alpha},
        {"toolbar/close_down.png", 23, 31, Look::Alpha},
        {"toolbar/pen.png", 27, 33, Look::Alpha},
        {"toolbar/pen_selected.png", 27, 33, Look::Alpha},
        {"toolbar/line.png", 32, 10, Look::Alpha},
        {"toolbar/line_selected.png", 32, 10, Look::Alpha},
        {"toolbar/ellipse.png", 30, 37, Look::Alpha},
        {"toolbar/ellipse_selected.png", 30, 37, Look::Alpha},
        {"toolbar/text.png", 30, 35, Look::Alpha},
        {"toolbar/text_selected.png", 30, 35, Look::Alpha},
        {"toolbar/polygon.png", 30, 39, Look::Alpha},
        {"toolbar/polygon_selected.png", 30, 39, Look::Alpha},
        {"toolbar/rectangle.png", 25, 24, Look::Alpha},
        {"toolbar/rectangle_selected.png", 25, 24, Look::Alpha},
        {"toolbar/eraser.png", 30, 33, Look::Alpha},
        {"toolbar/eraser_selected.png", 30, 33, Look::Alpha},
        {"toolbar/magnifier.png", 30, 38, Look::Alpha},
        {"toolbar/magnifier_selected.png", 30, 38, Look::Alpha},
        {"buttons/note_add.png", 32, 32, Look::Alpha},
        {"buttons/delete.png", 24, 24, Look::Alpha},
        {"buttons/sheet.png", 24, 24, Look::Opaque},
        {"buttons/disk.png", 22, 22, Look::Opaque},
        {"emoticons/thumbs-up.png", 256, 256, Look::Alpha},
        {"emoticons/broad-grin.png", 512, 512, Look::Alpha},
        {"emoticons/contented.png", 512, 512, Look::Alpha},
        {"emoticons/crying.png", 512, 512, Look::Alpha},
        {"emoticons/thumbs-down.png", 256, 256, Look::Alpha},
        {"emoticons/angry.png", 512, 512, Look::Alpha},
        {"countdown/leaf.png", 277, 130, Look::KeyBlack, QRect(QPoint(55, 30), QPoint(220, 95))},
        {"help/contact.png", 24, 24, Look::Alpha},
        {"help/logo.png", 105, 105, Look::Alpha},
    };
    // Rows are named by their relative path and read from the resource root.
    for (const Row &r : rows)
        QTest::newRow(r.path) << QStringLiteral(":/") + QLatin1String(r.path) << QSize(r.w, r.h) << r.look << r.solid;
    // The pictures of windows drawn sharp on screens of 200 %: the same
    // looks at twice the size.
    for (const Row &r : rows) {
        const QString path = QLatin1String(r.path);
        // Only launcher, pointer, toolbar and pointer-settings pictures get double-size rows.
        // Emoticon, button, countdown and help rows are skipped.
        if (!path.startsWith(QLatin1String("launcher/")) && !path.startsWith(QLatin1String("pointer/"))
            && !path.startsWith(QLatin1String("toolbar/")) && !path.startsWith(QLatin1String("pointer-settings/")))
            continue;
        const QString sharp = doubleSizeName(QStringLiteral(":/") + path);
        // The corners of the solid part are drawn round at the finer grain.
        const QRect solid = r.solid.isNull() ? QRect() : QRect(r.solid.topLeft() * 2, r.solid.size() * 2).adjusted(1, 1, -1, -1);
        // For example, the toolbar background's QRect(4, 4, 140, 212) doubles to (8, 8, 280, 424)
        // and shrinks to (9, 9, 278, 422), and its size 148 by 220 becomes 296 by 440. A null
        // solid stays null.
        QTest::newRow(qPrintable(sharp)) << sharp << QSize(r.w, r.h) * 2 << r.look << solid;
    }
}

void TestAssets::pictures()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(Look, look);
    QFETCH(QRect, solid);

    // The header is checked straight from the file bytes first, then the decoded image must have
    // the same size.
    const PngHeader header = readPngHeader(path);
    QCOMPARE(QSize(header.width, header.height), size);
    QCOMPARE(header.bitDepth, 8);
    QCOMPARE(header.colourType, look == Look::Alpha ? 6 : 2); // 6: RGBA, 2: RGB

    const QImage img = load(path);
    QCOMPARE(img.size(), size);
    // The bottom-left corner is the sample point: Opaque pictures must show the button face there,
    // keyed pictures the key colour.
    const QPoint bottomLeft(0, img.height() - 1);

    switch (look) {
    case Look::Alpha: {
        // a figure on a transparent background: corners see through, the middle does not
        int clear = 0, solid = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const int a = qAlpha(img.pixel(x, y));
                clear += a == 0;
                solid += a == 255;
            }
        QVERIFY2(clear > 0, "no transparent surroundings");
        // Fully opaque pixels must exceed a twentieth of the picture. For collapsed.png, 80 × 104
        // = 8320, so solid × 5 > 2080 needs at least 417 of them. Semi-transparent pixels count
        // towards neither tally.
        QVERIFY2(solid * 5 > img.width() * img.height() / 4, "figure too faint or too small");
        break;
    }
    case Look::Opaque:
        // qRgb carries full alpha, and load() gives RGB files full alpha, so whole-pixel equality
        // works here.
        QCOMPARE(img.pixel(0, 0), kButtonFace);
        QCOMPARE(img.pixel(bottomLeft), kButtonFace);
        break;
    case Look::KeyMagenta:
    case Look::KeyBlack: {
        const QRgb key = look == Look::KeyMagenta ? kMagenta : kBlack;
        // Masking with 0xFFFFFF compares colour only and ignores alpha.
        QCOMPARE(img.pixel(bottomLeft) & 0xFFFFFF, key & 0xFFFFFF);
        int keyed = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb c = img.pixel(x, y);
                const bool isKey = (c & 0xFFFFFF) == (key & 0xFFFFFF);
                keyed += isKey;
                // A key pixel inside solid, or any pixel near but not equal to the key anywhere,
                // fails at its first occurrence with its coordinates.
                if (isKey && solid.contains(x, y))
                    QFAIL(qPrintable(QStringLiteral("key colour inside the shape at %1,%2").arg(x).arg(y)));
                if (nearKey(c, key))
                    QFAIL(qPrintable(QStringLiteral("soft edge against the key at %1,%2").arg(x).arg(y)));
            }
        // The key must cut away some pixels but fewer than half, e.g. fewer than 148 × 220 / 2 =
        // 16280 for the toolbar background.
        QVERIFY2(keyed > 0 && keyed < img.width() * img.height() / 2, "shape not cut by the key");
        break;
    }
    }
}

void TestAssets::collapsedAppleCoincidesWithExpandedApple()
{
    // the collapsed look is shown at window (0, 0), the expanded one at (1, 1): the apple must not jump
    const QImage collapsed = load(":/launcher/collapsed.png");
    const QImage expanded = load(":/launcher/expanded.png");
    int differing = 0;
    // Collapsed pixel (x, y) is compared with expanded pixel (x - 1, y - 1). Starting both loops
    // at 1 keeps that inside the image, and only collapsed columns 1 to 75 are compared.
    for (int y = 1; y < collapsed.height(); ++y)
        for (int x = 1; x < 76; ++x) {
            const QRgb a = collapsed.pixel(x, y), b = expanded.pixel(x - 1, y - 1);
            // Summed difference over alpha and the three colours. Only a total above 8 counts as a
            // differing pixel.
            const int d = qAbs(qAlpha(a) - qAlpha(b)) + qAbs(qRed(a) - qRed(b))
                        + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
            differing += d > 8;
        }
    QCOMPARE(differing, 0);
}

void TestAssets::highlights_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QRect>("hotSpot"); // window coordinates; the picture sits at (1, 1)

    QTest::newRow("lightning: pointer") << ":/launcher/expanded-pointer.png" << QRect(70, 1, 51, 34);
    QTest::newRow("bubbles: external media") << ":/launcher/expanded-media.png" << QRect(102, 36, 51, 34);
    QTest::newRow("face: emoticons") << ":/launcher/expanded-emoticons.png" << QRect(109, 74, 51, 36);
    QTest::newRow("pencil: drawing") << ":/launcher/expanded-drawing.png" << QRect(92, 116, 61, 38);
}

void TestAssets::highlights()
{
    QFETCH(QString, path);
    QFETCH(QRect, hotSpot);
    const QImage plain = load(":/launcher/expanded.png");
    const QImage lit = load(path);
    // Shifts the hot spot into picture coordinates. For example, the pointer row's QRect(70, 1,
    // 51, 34) becomes (69, 0, 51, 34) with area 1734, so more than 867 of its pixels must change,
    // and every change must lie within (61, -8, 67, 50).
    const QRect inPicture = hotSpot.translated(-1, -1);
    // the glow may spill a few pixels past the hot spot, never further
    const QRect glowLimit = inPicture.adjusted(-8, -8, 8, 8);

    int changedInside = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            // Exact equality is used, so any change at all, however slight, counts.
            if (plain.pixel(x, y) == lit.pixel(x, y))
                continue;
            if (!glowLimit.contains(x, y))
                QFAIL(qPrintable(QStringLiteral("highlight changes %1,%2 outside its hot spot").arg(x).arg(y)));
            changedInside += inPicture.contains(x, y);
        }
    QVERIFY2(changedInside > inPicture.width() * inPicture.height() / 2,
             "highlight too small to see from the back of the room");
}

void TestAssets::pointerMargin_data()
{
    QTest::addColumn<QString>("path");
    for (const char *name : {"bamboo", "pencil", "big-arrow", "ruler", "finger"})
        QTest::newRow(name) << QStringLiteral(":/pointer/%1.png").arg(QLatin1String(name));
}

void TestAssets::pointerMargin()
{
    QFETCH(QString, path);
    const QImage img = load(path);
    // The top two rows and the left two columns must be fully clear.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((x < 2 || y < 2) && qAlpha(img.pixel(x, y)) != 0)
                QFAIL(qPrintable(QStringLiteral("margin pixel %1,%2 not transparent").arg(x).arg(y)));
    // At least one fully opaque pixel must lie in the 5 by 5 square from (2, 2) to (6, 6).
    bool tipNearCorner = false;
    for (int y = 2; y <= 6; ++y)
        for (int x = 2; x <= 6; ++x)
            tipNearCorner |= qAlpha(img.pixel(x, y)) == 255;
    QVERIFY2(tipNearCorner, "the pointing end does not start next to (2, 2)");
}

void TestAssets::cursors_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("hotSpot");
    QTest::newRow("cross") << "cross" << QPoint(16, 16);
    QTest::newRow("pen") << "pen" << QPoint(12, 24);
    QTest::newRow("xp") << "xp" << QPoint(10, 9);
    QTest::newRow("fangda") << "fangda" << QPoint(10, 9);
}

void TestAssets::cursors()
{
    QFETCH(QString, name);
    QFETCH(QPoint, hotSpot);

    QFile list(":/cursors/hotspots.txt");
    QVERIFY(list.open(QIODevice::ReadOnly | QIODevice::Text));
    QPoint listed(-1, -1);
    // Each line reads "name x y" once whitespace is collapsed, and other lines are ignored. A
    // later matching line overrides an earlier one, and a missing name leaves (-1, -1), which
    // fails the comparison.
    for (const QByteArray &line : list.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() == 3 && f[0] == name.toLatin1())
            listed = QPoint(f[1].toInt(), f[2].toInt());
    }
    QCOMPARE(listed, hotSpot);

    const QImage img = load(QStringLiteral(":/cursors/%1.png").arg(name));
    QCOMPARE(img.size(), QSize(32, 32));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb c = img.pixel(x, y);
            // Only fully clear pixels or opaque pure black or white pass. qRgb has full alpha, so
            // half-transparent black fails.
            const bool ok = qAlpha(c) == 0 || c == qRgb(0, 0, 0) || c == qRgb(255, 255, 255);
            if (!ok)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is neither black, white nor clear").arg(x).arg(y)));
        }
    // The hot spot need only fall inside the bounding box of the drawn pixels, not on a drawn
    // pixel itself.
    QVERIFY2(opaqueBounds(img).contains(hotSpot), "hot spot outside the drawn shape");
}

void TestAssets::animations_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("frames");

    QTest::newRow("laughing face") << ":/emoticons/laughing.gif" << QSize(207, 210) << 2;
    QTest::newRow("cat") << ":/emoticons/cat.gif" << QSize(180, 180) << 17;
    QTest::newRow("panda") << ":/emoticons/panda.gif" << QSize(200, 200) << 9;
    QTest::newRow("sweat drop") << ":/emoticons/sweat.gif" << QSize(182, 156) << 9;
    QTest::newRow("signs") << ":/emoticons/signs.gif" << QSize(300, 188) << 2;
    QTest::newRow("blushing") << ":/emoticons/blushing.gif" << QSize(173, 160) << 9;
    QTest::newRow("goodbye") << ":/quit/quit.gif" << QSize(200, 200) << 3;
}

void TestAssets::animations()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(int, frames);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // GIF89a, unlike GIF87a, is the version that allows the extension blocks that animation and
    // looping use.
    QCOMPARE(file.read(6), QByteArray("GIF89a"));
    file.close();

    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("gif"));
    QCOMPARE(reader.imageCount(), frames);
    QCOMPARE(reader.loopCount(), -1); // for ever
    // Each frame must keep its left corners clear and its centre fully opaque.
    for (int i = 0; i < frames; ++i) {
        const QImage frame = reader.read().convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(!frame.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(frame.size(), size);
        QCOMPARE(qAlpha(frame.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(frame.pixel(0, size.height() - 1)), 0);
        QCOMPARE(qAlpha(frame.pixel(size.width() / 2, size.height() / 2)), 255);
        // The delay reported right after each read must be at least 50 ms.
        QVERIFY(reader.nextImageDelay() >= 50);
    }
}

void TestAssets::soundFolderHoldsExactlyTheNamedSounds()
{
    QStringList expected;
    for (const QString &name : soundNames())
        expected << name + ".wav";
    expected.sort();
    // Sorting both lists makes any missing, extra or misnamed .wav file fail, whatever order the
    // directory gives. Files not ending in .wav are ignored.
    QStringList present = QDir(kSoundDir).entryList({"*.wav"}, QDir::Files);
    present.sort();
    QCOMPARE(present, expected);
}

void TestAssets::sounds_data()
{
    QTest::addColumn<QString>("path");
    for (const QString &name : soundNames())
        QTest::newRow(name.toUtf8().constData()) << kSoundDir + name + ".wav";
}

void TestAssets::sounds()
{
    QFETCH(QString, path);
    QFile f(path);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray wav = f.readAll();
    // A canonical header with fmt and data chunks takes 44 bytes, so a file of that size or less
    // cannot hold any samples.
    QVERIFY(wav.size() > 44);
    QCOMPARE(wav.left(4), QByteArray("RIFF"));
    QCOMPARE(wav.mid(8, 4), QByteArray("WAVE"));

    const auto *bytes = reinterpret_cast<const uchar *>(wav.constData());
    quint16 format = 0, channels = 0, bits = 0;
    quint32 rate = 0, byteRate = 0;
    qsizetype dataAt = -1;
    quint32 dataSize = 0;
    // walk the chunks: id, little-endian size, body padded to an even length
    for (qsizetype at = 12; at + 8 <= wav.size();) {
        // Starting at 12 skips the RIFF id, its size field and WAVE. The condition at + 8 <= size
        // keeps each chunk header inside the file.
        const QByteArray id = wav.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(bytes + at + 4);
        // Fields sit at fixed offsets in the fmt body: format at 0, channels at 2, rate at 4, byte
        // rate at 8 and bits at 14. A body under 16 bytes is skipped and leaves them 0.
        if (id == "fmt " && size >= 16) {
            format = qFromLittleEndian<quint16>(bytes + at + 8);
            channels = qFromLittleEndian<quint16>(bytes + at + 10);
            rate = qFromLittleEndian<quint32>(bytes + at + 12);
            byteRate = qFromLittleEndian<quint32>(bytes + at + 16);
            bits = qFromLittleEndian<quint16>(bytes + at + 22);
        } else if (id == "data") {
            dataAt = at + 8;
            dataSize = size;
            // The walk stops at the first data chunk, and chunks after it are not read.
            break;
        }
        // Odd bodies are padded by one byte. For example, a 17-byte chunk at offset 36 moves the
        // walk to 36 + 8 + 17 + 1 = 62.
        at += 8 + size + (size & 1);
    }
    QCOMPARE(format, quint16(1)); // PCM
    QCOMPARE(channels, quint16(1));
    QCOMPARE(bits, quint16(16));
    QVERIFY2(rate == 22050 || rate == 44100, qPrintable(QString::number(rate)));
    // Mono 16-bit audio takes two bytes per sample frame, so the byte rate is twice the sample
    // rate.
    QCOMPARE(byteRate, rate * 2);
    QVERIFY(dataAt > 0);
    // The declared data size must fit within the file, so the peak loop reads no byte past the
    // end.
    QVERIFY(quint64(dataAt) + dataSize <= quint64(wav.size()));

    // The rate checks above ran first, so byteRate is non-zero here. For example, 88200 data bytes
    // at 44100 Hz give 1.0 s.
    const double seconds = double(dataSize) / byteRate;
    QVERIFY2(seconds > 0.3 && seconds < 3.0, qPrintable(QString::number(seconds)));

    // normalised to about -3 dBFS (23197), never clipping
    int peak = 0;
    // Reads whole little-endian 16-bit samples, and i + 1 < dataSize skips an odd trailing byte.
    for (quint32 i = 0; i + 1 < dataSize; i += 2)
        peak = qMax(peak, qAbs(int(qFromLittleEndian<qint16>(bytes + dataAt + i))));
    // The peak must lie between 20000 and 26000 out of a 16-bit maximum of 32767.
    QVERIFY2(peak > 20000 && peak < 26000, qPrintable(QString::number(peak)));
}

QTEST_MAIN(TestAssets)
#include "test_assets.moc"
