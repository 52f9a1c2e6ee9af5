#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// The one speaking voice of the program.
class Voice : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Looks for a Chinese voice; answers with chineseVoiceChecked().
    virtual void checkChineseVoice() = 0;
    // Makes the Chinese voice the one that speaks, unless the default voice
    // already speaks Chinese. Failures are ignored.
    virtual void chooseChineseVoice() = 0;
    // Starts speaking at once, cutting off whatever is still being spoken.
    // Returns without waiting for the speech.
    virtual void speak(const QString &text) = 0;

signals:
    void chineseVoiceChecked(bool found);
    // Speaking of the last text has ended (or failed).
    void speakingEnded();
};

class QThread;
class SpeechEngine;

// Speech through the desktop's speech service. The engine lives on a thread
// of its own: starting the service can take seconds and a missing sound
// device can keep it busy for ever, and neither may hold up the program.
class SpeechService : public Voice
{
    Q_OBJECT
public:
    explicit SpeechService(QObject *parent = nullptr);
    ~SpeechService() override;

    void checkChineseVoice() override;
    void chooseChineseVoice() override;
    void speak(const QString &text) override;

    // Voice names that the engine reported, for the record.
    QStringList voiceNames() const { return m_voiceNames; }

private:
    void ensureStarted();

    QThread *m_thread = nullptr;
    SpeechEngine *m_engine = nullptr;
    QStringList m_voiceNames;
};

// Whether a voice name or language names Chinese (Mandarin, Cantonese...).
bool isChineseVoiceName(const QString &name);

// A voice that only writes down what it was asked to say.
class RecordingVoice : public Voice
{
    Q_OBJECT
public:
    using Voice::Voice;
    void checkChineseVoice() override { emit chineseVoiceChecked(hasChinese); }
    void chooseChineseVoice() override { ++choices; }
    void speak(const QString &text) override { spoken << text; }

    bool hasChinese = true;
    int choices = 0;
    QStringList spoken;
};
