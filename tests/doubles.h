#pragma once

// Stand-ins for the voice and the sound player that only write down what
// they were asked to do.

#include "common/sound.h"
#include "common/speech.h"

#include <QStringList>

// A voice that only writes down what it was asked to say.
class RecordingVoice : public Voice
{
public:
    using Voice::Voice;
    void checkChineseVoice() override
    {
        if (answer == ChineseVoice::Unknown)
            emit chineseVoiceUnknown();
        else
            emit chineseVoiceChecked(answer == ChineseVoice::Found);
    }
    void chooseChineseVoice() override { ++choices; }
    void speak(const QString &text) override { spoken << text; }

    ChineseVoice answer = ChineseVoice::Found;
    int choices = 0;
    QStringList spoken;
};

// A player that only writes down what it was asked to play.
class RecordingPlayer : public SoundPlayer
{
public:
    using SoundPlayer::SoundPlayer;
    void close() override { m_open.clear(); }
    bool open(const QString &fileName) override { m_open = fileName; return wavLengthMs(fileName) >= 0; }
    int length() const override { return m_open.isEmpty() ? 0 : qMax(0, wavLengthMs(m_open)); }
    void play() override { played << m_open; }

    QStringList played;

private:
    QString m_open;
};
