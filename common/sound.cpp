/*
 * Reads a WAV file's play length from its chunk headers and plays it through a sound effect
 * created on first use. playAndWait() chains close, open, length and play, then pauses the caller
 * for that length, so a sound's time still counts without an audio output.
 */
#include "sound.h"

#include "pause.h"

#include <QFile>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <QtEndian>

int wavLengthMs(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray header = file.read(12);
    if (header.size() < 12 || !header.startsWith("RIFF") || header.mid(8, 4) != "WAVE")
        return -1;
    quint32 byteRate = 0;
    // Walk the chunks to "fmt " (for the byte rate) and "data" (for the size).
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(8);
        if (chunk.size() < 8)
            return -1;
        const quint32 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
        if (chunk.startsWith("fmt ")) {
            // At most 16 bytes of the format chunk are read; the byte rate sits at offset 8, so 12
            // suffice, and the seek then skips the rest of the chunk plus its pad byte.
            const QByteArray format = file.read(qMin<quint32>(size, 16));
            if (format.size() < 12)
                return -1;
            byteRate = qFromLittleEndian<quint32>(format.constData() + 8);
            if (!file.seek(file.pos() - format.size() + size + (size & 1)))
                return -1;
        } else if (chunk.startsWith("data")) {
            if (byteRate == 0)
                return -1;
            const quint64 available = quint64(file.size() - file.pos());
            const quint64 bytes = qMin<quint64>(size, available);
            // A data size beyond the file's end is cut to what remains; 64 bits keep bytes times
            // 1000 from overflowing, e.g. 88200 bytes at a byte rate of 44100 give 2000 ms.
            return int(bytes * 1000 / byteRate);
        } else if (!file.seek(file.pos() + size + (size & 1))) {
            return -1;
        }
    }
    return -1;
}

void WavPlayer::close()
{
    if (m_effect)
        m_effect->stop();
    m_fileName.clear();
    m_length = 0;
}

bool WavPlayer::open(const QString &fileName)
{
    // Closing first clears the old name and length, so a failed open leaves nothing to play and a
    // length of 0.
    close();
    const int length = wavLengthMs(fileName);
    if (length < 0)
        return false;
    m_fileName = fileName;
    m_length = length;
    return true;
}

void WavPlayer::play()
{
    if (m_fileName.isEmpty())
        return;
    // With no output device there is nothing to play to; the length still
    // counts for the caller's pause.
    if (QMediaDevices::audioOutputs().isEmpty())
        return;
    if (!m_effect)
        m_effect = new QSoundEffect(this);
    m_effect->setSource(QUrl::fromLocalFile(m_fileName));
    m_effect->play();
}

void playAndWait(SoundPlayer &player, const QString &fileName)
{
    player.close();
    if (!player.open(fileName))
        return;
    const int length = player.length();
    player.play();
    pauseFor(length);
}
