#pragma once

#include "voicelist.h"

#include <QObject>
#include <QString>
#include <QStringList>

// The one speaking voice of the program.
class Voice : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Looks for a Chinese voice; answers with chineseVoiceChecked(), or with
    // chineseVoiceUnknown() when the speech service gave no usable answer.
    virtual void checkChineseVoice() = 0;
    // Makes the Chinese voice the one that speaks, unless the default voice
    // already speaks Chinese. Failures are ignored.
    virtual void chooseChineseVoice() = 0;
    // Starts speaking at once, cutting off whatever is still being spoken.
    // Returns without waiting for the speech.
    virtual void speak(const QString &text) = 0;

signals:
    void chineseVoiceChecked(bool found);
    void chineseVoiceUnknown();
    // Speaking of the last text has ended (or failed).
    void speakingEnded();
};

class QThread;
class SpeechEngine;

// Speech through speech-dispatcher. The engine lives on a thread of its own:
// starting the service takes a while and a missing sound device can keep it
// busy for ever, and neither may hold up the program.
class SpeechService : public Voice
{
    Q_OBJECT
public:
    explicit SpeechService(QObject *parent = nullptr);
    ~SpeechService() override;

    void checkChineseVoice() override;
    void chooseChineseVoice() override;
    void speak(const QString &text) override;

    // What the last voice check saw, for the record.
    QString checkReport() const { return m_checkReport; }

private:
    void ensureStarted();

    QThread *m_thread = nullptr;
    SpeechEngine *m_engine = nullptr;
    QString m_checkReport;
};
