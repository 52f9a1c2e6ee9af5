// Speaks Chinese through the real speech service (tools/test points it at a
// private speech-dispatcher that writes to no sound device).
#include "app/speech.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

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
        QVERIFY2(checked.first().first().toBool(), qPrintable(voice.voiceNames().join(", ")));
        QTRY_VERIFY_WITH_TIMEOUT(ended.size() >= 1, 15000);

        // A new text cuts off the one still being spoken, and ends too.
        ended.clear();
        voice.speak(QStringLiteral("请大家安静，现在开始上课，今天我们学习新的课文。"));
        QTest::qWait(200);
        voice.speak(QStringLiteral("加油"));
        QTRY_VERIFY_WITH_TIMEOUT(ended.size() >= 1, 15000);
    }
};

QTEST_GUILESS_MAIN(TestSpeech)
#include "test_speech.moc"
