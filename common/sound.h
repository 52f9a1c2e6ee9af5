#pragma once

#include <QObject>
#include <QString>

// Length of a WAV file in milliseconds, read from its RIFF header; -1 when
// the file is missing or not a WAV file.
int wavLengthMs(const QString &path);

// Plays WAV files. The length is known before the sound starts.
class SoundPlayer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void close() = 0;
    // Opens a file; returns false when it cannot be played.
    virtual bool open(const QString &fileName) = 0;
    // Length of the open sound in milliseconds (0 when none is open).
    virtual int length() const = 0;
    // Starts playing and returns at once.
    virtual void play() = 0;
};

class QSoundEffect;

// Plays through the desktop's audio output. Without an output device the
// sounds are silent but keep their lengths, so the program's timing stays.
class WavPlayer : public SoundPlayer
{
    Q_OBJECT
public:
    using SoundPlayer::SoundPlayer;

    void close() override;
    bool open(const QString &fileName) override;
    int length() const override { return m_length; }
    void play() override;

private:
    QSoundEffect *m_effect = nullptr;
    QString m_fileName;
    int m_length = 0;
};


// The program's way of playing a sound: close, open, length, play, then
// pause for the sound's length so that the caller goes on after it. A file
// that cannot be played is skipped without a pause.
void playAndWait(SoundPlayer &player, const QString &fileName);
