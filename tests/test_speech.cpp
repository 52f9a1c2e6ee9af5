// Speaks Chinese through the real speech service (tools/test points it at a
// private speech-dispatcher that writes to no sound device).
#include "common/speech.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

Q_DECLARE_METATYPE(ChineseVoice)

namespace {

// What a check said: found, missing or unknown, or nothing within `ms`.
QString checkOutcome(SpeechService &voice, int ms = 15000)
{
    QSignalSpy checked(&voice, &Voice::chineseVoiceChecked);
    QSignalSpy unknown(&voice, &Voice::chineseVoiceUnknown);
    voice.checkChineseVoice();
    QElapsedTimer clock;
    clock.start();
    while (checked.isEmpty() && unknown.isEmpty() && clock.elapsed() < ms)
        QTest::qWait(20);
    if (checked.isEmpty() && unknown.isEmpty())
        return QStringLiteral("no answer");
    if (!unknown.isEmpty())
        return QStringLiteral("unknown");
    return checked.first().first().toBool() ? QStringLiteral("found") : QStringLiteral("missing");
}

// Points the speech client library at another address while it lives.
class SpeechAddressOverride
{
public:
    explicit SpeechAddressOverride(const QByteArray &address)
        : m_old(qgetenv("SPEECHD_ADDRESS"))
        , m_wasSet(qEnvironmentVariableIsSet("SPEECHD_ADDRESS"))
    {
        qputenv("SPEECHD_ADDRESS", address);
    }
    ~SpeechAddressOverride()
    {
        if (m_wasSet)
            qputenv("SPEECHD_ADDRESS", m_old);
        else
            qunsetenv("SPEECHD_ADDRESS");
    }

private:
    QByteArray m_old;
    bool m_wasSet;
};

// Ends the private speech-dispatcher of tools/test, found by its pid file.
bool endPrivateSpeechService()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QFile pidFile(runtime + QStringLiteral("/speech-dispatcher/pid/speech-dispatcher.pid"));
    if (runtime.isEmpty() || !pidFile.open(QIODevice::ReadOnly))
        return false;
    const pid_t pid = pidFile.readAll().trimmed().toInt();
    return pid > 0 && kill(pid, SIGTERM) == 0;
}

QByteArray voiceLines(const QList<QByteArray> &voices)
{
    QByteArray reply;
    for (const QByteArray &voice : voices)
        reply += "249-" + voice + "\r\n";
    return reply;
}

} // namespace

class TestSpeech : public QObject
{
    Q_OBJECT

private slots:
    void speaksChineseWithoutHoldingUpTheProgram()
    {
        SpeechService voice;
        QSignalSpy checked(&voice, &Voice::chineseVoiceChecked);
        QSignalSpy ended(&voice, &Voice::speakingEnded);

        QElapsedTimer clock;
        clock.start();
        voice.checkChineseVoice();
        voice.chooseChineseVoice();
        voice.speak(QStringLiteral("王小明，请回答。"));
        QVERIFY2(clock.elapsed() < 100, "asking to speak must return at once");

        QVERIFY(checked.wait(15000) || checked.size() == 1);
        QVERIFY2(checked.first().first().toBool(), qPrintable(voice.checkReport()));
        QTRY_VERIFY_WITH_TIMEOUT(ended.size() >= 1, 15000);

        // A new text cuts off the one still being spoken, and ends too.
        ended.clear();
        voice.speak(QStringLiteral("请大家安静，现在开始上课，今天我们学习新的课文。"));
        QTest::qWait(200);
        voice.speak(QStringLiteral("加油"));
        QTRY_VERIFY_WITH_TIMEOUT(ended.size() >= 1, 15000);

        // The end of a text that was cut off is not the end of the speaking.
        QTest::qWait(500);
        ended.clear();
        voice.speak(QStringLiteral("请大家安静，现在开始上课，今天我们学习新的课文。"));
        voice.speak(QStringLiteral("很好"));
        QTRY_VERIFY_WITH_TIMEOUT(ended.size() >= 1, 15000);
        QTest::qWait(500);
        QCOMPARE(ended.size(), 1);
    }

    // The program is ended and started again, at once or just as the
    // service it used shuts down (about five seconds after its last client
    // left): the voice is still there and must be found.
    void restartFindsTheVoiceWhileTheServiceComesAndGoes_data()
    {
        QTest::addColumn<int>("gapMs");
        QTest::newRow("again at once") << 0;
        QTest::newRow("again after 0.3 s") << 300;
        QTest::newRow("again after 0.9 s") << 900;
        QTest::newRow("service stopping: 4.9 s") << 4900;
        QTest::newRow("service gone: 5.3 s") << 5300;
    }

    void restartFindsTheVoiceWhileTheServiceComesAndGoes()
    {
        QFETCH(int, gapMs);
        {
            SpeechService earlier;
            QCOMPARE(checkOutcome(earlier), QStringLiteral("found"));
        }
        QTest::qWait(gapMs);
        SpeechService voice;
        QCOMPARE(checkOutcome(voice), QStringLiteral("found"));
        QVERIFY2(voice.checkReport().contains(QStringLiteral("Mandarin")), qPrintable(voice.checkReport()));
    }

    // The service ends just before the check or as it starts: the check
    // meets a dying service (no reply, a cut-off list, a closed connection) or
    // a stale socket, and must start a new service rather than report the
    // voice missing.
    void serviceEndingAtTheCheckIsNoMissingVoice_data()
    {
        QTest::addColumn<bool>("endFirst");
        QTest::newRow("service ends, check starts at once") << true;
        QTest::newRow("check starts, service ends at once") << false;
    }

    void serviceEndingAtTheCheckIsNoMissingVoice()
    {
        QFETCH(bool, endFirst);
        {
            SpeechService earlier; // makes sure that a service is running
            QCOMPARE(checkOutcome(earlier), QStringLiteral("found"));
        }
        SpeechService voice;
        QSignalSpy checked(&voice, &Voice::chineseVoiceChecked);
        if (endFirst)
            QVERIFY(endPrivateSpeechService());
        voice.checkChineseVoice();
        if (!endFirst)
            QVERIFY(endPrivateSpeechService());
        QTRY_VERIFY_WITH_TIMEOUT(!checked.isEmpty(), 15000);
        QVERIFY2(checked.first().first().toBool(), qPrintable(voice.checkReport()));
    }

    void serviceOutOfReachIsUnknownNotMissing()
    {
        QTemporaryDir dir;
        const SpeechAddressOverride nowhere("unix_socket:" + dir.filePath(QStringLiteral("gone.sock")).toLocal8Bit());
        SpeechService voice;
        QSignalSpy ended(&voice, &Voice::speakingEnded);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(checkOutcome(voice), QStringLiteral("unknown"));
        // It kept trying for a while before it gave up.
        QVERIFY2(clock.elapsed() >= 4000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(!voice.checkReport().isEmpty(), "the reason is kept for the log");

        // Speaking fails too, and says so by ending.
        voice.speak(QStringLiteral("加油"));
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 10000);
    }

    void voiceListVerdict_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<ChineseVoice>("verdict");
        QTest::addColumn<QString>("voiceName");

        const QByteArray end = "249 OK VOICE LIST SENT\r\n";
        const QByteArray english = voiceLines({"English (America)\ten-US\tnone", "English (America)+Alex\ten-US\tAlex"});
        QTest::newRow("Mandarin base voice chosen over its variants")
            << english + voiceLines({"Chinese (Mandarin)+Adam\tcmn\tAdam", "Chinese (Mandarin)\tcmn\tnone"}) + end
            << ChineseVoice::Found << QStringLiteral("Chinese (Mandarin)");
        QTest::newRow("zh-CN counts as Mandarin")
            << voiceLines({"xiaoyan\tzh-CN\tnone"}) + end << ChineseVoice::Found << QStringLiteral("xiaoyan");
        QTest::newRow("Cantonese and Hakka are not Mandarin")
            << english + voiceLines({"Chinese (Cantonese)\tyue\tnone", "old Cantonese\tzh-yue\tnone", "Hakka Chinese\thak\tnone"}) + end
            << ChineseVoice::Missing << QString();
        QTest::newRow("whole list without Chinese: missing") << english + end << ChineseVoice::Missing << QString();
        QTest::newRow("empty list: unknown") << end << ChineseVoice::Unknown << QString();
        QTest::newRow("list cut off: unknown") << english << ChineseVoice::Unknown << QString();
        QTest::newRow("error reply: unknown") << QByteArray("300 ERR INTERNAL\r\n") << ChineseVoice::Unknown << QString();
        QTest::newRow("error after voices: unknown")
            << english + "300 ERR INTERNAL\r\n" << ChineseVoice::Unknown << QString();
        QTest::newRow("garbage: unknown") << QByteArray("Afrikaans\taf\tnone\r\n") + end << ChineseVoice::Unknown << QString();
    }

    void voiceListVerdict()
    {
        QFETCH(QByteArray, reply);
        QFETCH(ChineseVoice, verdict);
        QFETCH(QString, voiceName);
        VoiceListReply list;
        for (const QByteArray &line : reply.split('\n')) {
            if (!line.isEmpty())
                list.addLine(line.chopped(line.endsWith('\r') ? 1 : 0));
        }
        QVERIFY2(list.verdict() == verdict, qPrintable(list.summary()));
        QCOMPARE(list.mandarinVoice(), voiceName);
    }
};

QTEST_GUILESS_MAIN(TestSpeech)
#include "test_speech.moc"
