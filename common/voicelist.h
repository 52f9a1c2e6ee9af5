#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

// What a speech service said about a Chinese voice.
enum class ChineseVoice {
    Found,
    Missing, // a whole voice list, read to its end, had none
    Unknown, // the service could not be asked, or gave no proper answer
};

// Whether a voice's language code names Mandarin ("cmn", "zh", "zh-CN",
// "cmn-latn-pinyin"...). Cantonese ("yue", "zh-yue") and Hakka do not count:
// the names of the class are to be read out in Mandarin.
bool isMandarinLanguage(const QString &language);

// The reply of a speech-dispatcher to "LIST SYNTHESIS_VOICES", taken line by
// line. Only the first Mandarin voice is kept: espeak-ng lists every variant
// of every language, some thirteen thousand lines.
class VoiceListReply
{
public:
    // One line without its line end; returns false once the reply is over.
    bool addLine(const QByteArray &line);

    bool isOver() const { return m_over; }
    ChineseVoice verdict() const;
    int voiceCount() const { return m_voiceCount; }
    // The Mandarin voice to speak with: its base voice, not one of its
    // variants, where the list has one.
    QString mandarinVoice() const { return m_voiceName; }
    QString mandarinLanguage() const { return m_language; }
    // A line for the log: how many voices, which Mandarin voice, or the error.
    QString summary() const;

private:
    void addVoice(const QByteArray &entry);

    bool m_over = false;
    bool m_complete = false;
    QByteArray m_error;
    int m_voiceCount = 0;
    QString m_voiceName;
    QString m_language;
    bool m_isBaseVoice = false;
};

// How to reach the speech service, as its client library says.
struct SpeechAddress
{
    QString unixSocket; // empty when the service listens on TCP
    QString host;
    quint16 port = 0;
    QString error; // why there is no address
};

// The address of the speech service (SPEECHD_ADDRESS, or the user's socket).
SpeechAddress defaultSpeechAddress();

class QIODevice;

// Asks the speech service for its voice list over a connection of its own.
// The service's client library takes about a second of processor time to
// split the long list; reading it here takes a few milliseconds.
class VoiceListQuery : public QObject
{
    Q_OBJECT
public:
    explicit VoiceListQuery(QObject *parent = nullptr);
    ~VoiceListQuery() override;

    // Answers once with finished(), also when the connection fails.
    void start(const SpeechAddress &address, int timeoutMs);

signals:
    void finished(const VoiceListReply &reply, const QString &problem);

private:
    void readLines();
    void finish(const QString &problem);

    std::unique_ptr<QIODevice> m_socket;
    VoiceListReply m_reply;
    bool m_finished = false;
};
