/*
 * Checks the program's common services against synthetic WAV files written to temporary folders:
 * reading a WAV's length, finding a named sound in the data folder, waiting for a sound to play,
 * pausing without re-entry, recognising Mandarin language tags, and the window system's jobs when
 * no X server is present. The helpers build each WAV byte by byte. For the window-system test, a
 * message handler collects the platform's log lines so the test can count them.
 */
#include "common/datafolder.h"
#include "doubles.h"
#include "common/pause.h"
#include "common/sound.h"
#include "common/speech.h"
#include "common/voicelist.h"
#include "platform/motionsource.h"
#include "platform/platform.h"
#include "platform/windowsystem.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <memory>

namespace {

// What the platform's jobs write in the log.
QStringList g_platformLog;

// Installed only for the window-system test. It keeps messages of the "ketang.platform" category
// and drops every other message rather than passing it on.
void keepPlatformLog(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (QLatin1String(context.category) == QLatin1String("ketang.platform"))
        g_platformLog << message;
}

// A PCM WAV file of `ms` milliseconds, with an extra chunk before "data"
// when `listChunk` is set.
QByteArray wav(int ms, int rate = 22050, bool listChunk = false)
{
    // Each sample is 16-bit mono, so it takes 2 bytes. At 22050 Hz that is 44100 bytes per second,
    // and 1500 ms gives 66150 data bytes.
    const quint32 byteRate = quint32(rate) * 2;
    const quint32 dataSize = byteRate * quint32(ms) / 1000;
    // The fmt body: format 1 (PCM), 1 channel, sample rate, byte rate, a block size of 2 and 16
    // bits per sample.
    QByteArray fmt(16, 0);
    qToLittleEndian<quint16>(1, fmt.data());
    qToLittleEndian<quint16>(1, fmt.data() + 2);
    qToLittleEndian<quint32>(quint32(rate), fmt.data() + 4);
    qToLittleEndian<quint32>(byteRate, fmt.data() + 8);
    qToLittleEndian<quint16>(2, fmt.data() + 12);
    qToLittleEndian<quint16>(16, fmt.data() + 14);
    auto chunk = [](const char *id, const QByteArray &body) {
        QByteArray size(4, 0);
        qToLittleEndian<quint32>(quint32(body.size()), size.data());
        // The size field counts the body only. A body of odd length gets one zero pad byte after
        // it, keeping the next chunk on an even offset as RIFF expects.
        return QByteArray(id, 4) + size + body + (body.size() % 2 ? QByteArray(1, 0) : QByteArray());
    };
    QByteArray body = "WAVE" + chunk("fmt ", fmt);
    if (listChunk)
        body += chunk("LIST", "INFOISFT\x03\0\0\0abc");
    body += chunk("data", QByteArray(int(dataSize), 0));
    QByteArray riffSize(4, 0);
    qToLittleEndian<quint32>(quint32(body.size()), riffSize.data());
    // The RIFF size covers everything after its own field: "WAVE" and all the chunks.
    return "RIFF" + riffSize + body;
}

void write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

class TestServices : public QObject
{
    Q_OBJECT

private slots:
    void wavLength_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("expected");
        QTest::newRow("1.5 s at 22050 Hz") << wav(1500) << 1500;
        QTest::newRow("chunk before the data") << wav(700, 44100, true) << 700;
        // The header is 44 bytes (12 for RIFF, 24 for fmt, 8 for the data header). Keeping 22050
        // data bytes at 44100 bytes per second gives 500 ms, although the data header claims 1000
        // ms.
        QTest::newRow("truncated data counts what is there") << wav(1000).left(44 + 22050) << 500;
        QTest::newRow("not a WAV file") << QByteArray("ID3 not a wave") << -1;
        QTest::newRow("empty file") << QByteArray() << -1;
        // Twenty bytes end inside the fmt chunk, so no rate or data size can be read.
        QTest::newRow("header only") << wav(100).left(20) << -1;
    }

    void wavLength()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath("sound.wav");
        write(path, content);
        QCOMPARE(wavLengthMs(path), expected);
    }

    void soundFileLookup_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expectedFile"); // empty: none
        QTest::newRow("exact name") << "掌声" << "掌声.wav";
        QTest::newRow("upper-case extension on disk") << "风铃" << "风铃.WAV";
        QTest::newRow("missing sound") << "擂鼓" << "";
        QTest::newRow("no sound") << "无" << "";
        QTest::newRow("path separator") << "../secret" << "";
        QTest::newRow("parent folder") << ".." << "";
        QTest::newRow("absolute path") << "/etc/passwd" << "";
        QTest::newRow("file in a folder inside the sound folder") << "a/b" << "";
        QTest::newRow("two folders up") << "../../etc/passwd" << "";
        QTest::newRow("backslash") << "a\\b" << "";
    }

    void soundFileLookup()
    {
        QFETCH(QString, name);
        QFETCH(QString, expectedFile);
        QTemporaryDir dir;
        // This points the data folder at the temporary directory. It is reset before the
        // comparison because a failing QCOMPARE returns at once and would otherwise leave later
        // rows using a deleted folder.
        DataFolder::setBaseDirForTests(dir.path());
        QDir(dir.path()).mkpath("data/voice");
        write(dir.filePath("data/voice/掌声.wav"), wav(100));
        write(dir.filePath("data/voice/风铃.WAV"), wav(100));
        // These files make a bad lookup detectable. "../secret" would reach secret.wav, and "a/b"
        // would reach a/b.wav, if separators or subfolders were let through.
        write(dir.filePath("data/secret.wav"), wav(100));
        QDir(dir.path()).mkpath("data/voice/a");
        write(dir.filePath("data/voice/a/b.wav"), wav(100));
        const QString found = DataFolder::soundFile(name);
        DataFolder::setBaseDirForTests(QString());
        // Only file names are compared. A lookup that finds nothing yields an empty name, which
        // matches the rows that expect "".
        QCOMPARE(QFileInfo(found).fileName(), expectedFile);
    }

    void playAndWaitPausesForTheSound()
    {
        QTemporaryDir dir;
        write(dir.filePath("a.wav"), wav(300));
        RecordingPlayer player;
        QElapsedTimer clock;
        clock.start();
        playAndWait(player, dir.filePath("a.wav"));
        // playAndWait returns no sooner than the sound's 300 ms length. RecordingPlayer records
        // each path it is asked to play.
        QVERIFY(clock.elapsed() >= 300);
        QCOMPARE(player.played, QStringList{dir.filePath("a.wav")});
        // A file that cannot be played is skipped without a pause.
        clock.restart();
        playAndWait(player, dir.filePath("missing.wav"));
        // A missing file returns quickly and is not added to the played list.
        QVERIFY(clock.elapsed() < 100);
        QCOMPARE(player.played.size(), 1);
    }

    void pauseKeepsTimersButNotReentry()
    {
        int ticks = 0;
        int entered = 0;
        bool busy = false;
        auto handler = [&] {
            // The guard shares the `busy` flag and tests false while a call is already inside the
            // handler. Such a nested call leaves without counting.
            ReentryGuard guard(busy);
            if (!guard)
                return;
            ++entered;
            pauseFor(100);
        };
        QTimer other;
        other.setInterval(10);
        // The timer fires every 10 ms. Ticks keep arriving during the 100 ms pause, and each
        // tick's handler call is turned away by the guard.
        connect(&other, &QTimer::timeout, this, [&] {
            ++ticks;
            handler(); // arrives while the first call is still pausing
        });
        other.start();
        QTimer::singleShot(0, this, handler);
        QTest::qWait(80);
        other.stop();
        QVERIFY(ticks > 3);    // the program went on during the pause
        QCOMPARE(entered, 1);  // but the handler did not run inside itself
        // Eighty plus fifty milliseconds outlasts the 100 ms pause, so the first handler finishes
        // before the locals it captures by reference go away.
        QTest::qWait(50);
    }

    void wavPlayerWithoutDeviceKeepsTheLength()
    {
        QTemporaryDir dir;
        write(dir.filePath("a.wav"), wav(250));
        WavPlayer player;
        QVERIFY(player.open(dir.filePath("a.wav")));
        QCOMPARE(player.length(), 250);
        player.play(); // must not crash with or without an output device
        QVERIFY(!player.open(dir.filePath("none.wav")));
        // A failed open also clears the length left by the previous file.
        QCOMPARE(player.length(), 0);
    }

    void mandarinLanguages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("mandarin");
        QTest::newRow("espeak Mandarin") << "cmn" << true;
        QTest::newRow("Mandarin in Pinyin") << "cmn-latn-pinyin" << true;
        // A bare "zh" counts as Mandarin, while "zh-yue" does not.
        QTest::newRow("plain zh") << "zh" << true;
        QTest::newRow("Cantonese") << "yue" << false;
        QTest::newRow("Cantonese as zh-yue") << "zh-yue" << false;
        QTest::newRow("English") << "en-GB" << false;
    }

    void mandarinLanguages()
    {
        QFETCH(QString, language);
        QFETCH(bool, mandarin);
        QCOMPARE(isMandarinLanguage(language), mandarin);
    }

    // Without an X server (here Qt's offscreen platform) the loaded jobs do
    // nothing, and each says so in the log once, not at every call.
    void withoutX11TheJobsDoNothingAndSaySoOnce()
    {
        // The whole test depends on the offscreen platform, so that is checked first.
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
        const std::unique_ptr<WindowSystem> system = WindowSystem::load();
        g_platformLog.clear();
        // The handler goes in after load(), so only messages from the calls below are counted.
        const QtMessageHandler previous = qInstallMessageHandler(keepPlatformLog);
        QWidget window;
        const Qt::WindowFlags flags = window.windowFlags();
        QScreen *screen = QGuiApplication::primaryScreen();
        // Two rounds make a job that logged at every call show up twice, which the counts after
        // the loop would catch.
        for (int round = 0; round < 2; ++round) {
            system->stacking().keepInFront(&window, Stacking::Layer::Cover);
            system->stacking().keepAbove(&window, nullptr);
            QCOMPARE(system->keyboard().rememberActiveWindow(), quintptr(0));
            QCOMPARE(system->mouse().cursorPos(), QPoint());
            QVERIFY(!system->mouse().leftButtonDown());
            QVERIFY(!system->painting().hasCompositor());
            const QImage grab = system->screenGrabber().grabScreen(screen);
            QCOMPARE(grab.size(), screen->size() * screen->devicePixelRatio());
            // Without X the grab is a white image the size of the screen in device pixels.
            QCOMPARE(grab.pixel(0, 0), qRgb(255, 255, 255));
            QVERIFY(!system->desktop().startProgram(QStringLiteral("/bin/true"), {}));
        }
        // Not made to bypass the window manager, yet moved as Qt moves it.
        QCOMPARE(window.windowFlags(), flags);
        system->stacking().moveWindow(&window, QPoint(30, 40));
        QCOMPARE(window.pos(), QPoint(30, 40));
        // A source of motions that never reports one: nothing to poll for.
        const std::unique_ptr<MotionSource> source(system->mouse().createMotionSource(nullptr));
        QVERIFY(source);
        qInstallMessageHandler(previous);
        // Six lines, all different, means each job that logs said so exactly once across both
        // rounds.
        QCOMPARE(g_platformLog.size(), 6);
        QCOMPARE(QSet<QString>(g_platformLog.cbegin(), g_platformLog.cend()).size(), 6);
        for (const QString &line : std::as_const(g_platformLog))
            QVERIFY2(line.contains(QStringLiteral("offscreen")), qPrintable(line));
    }
};

QTEST_MAIN(TestServices)
#include "test_services.moc"
