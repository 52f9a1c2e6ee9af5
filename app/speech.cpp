/*
 * Runs speech on a thread of its own. Each SpeechService call first makes sure that the thread and
 * its SpeechEngine exist, then queues the matching engine slot onto that thread. Because the
 * engine's start is queued first, the QTextToSpeech exists before any check, choose or speak runs.
 * Answers travel back as signals: checked stores the voice names and becomes chineseVoiceChecked,
 * and speakingEnded is passed on unchanged.
 */
#include "speech.h"

#include <QLocale>
#include <QTextToSpeech>
#include <QThread>
#include <QVoice>

// Case-insensitive: "zh-CN" matches by its prefix, and "Mandarin Female" by a word anywhere in it.
bool isChineseVoiceName(const QString &name)
{
    return name.contains(QLatin1String("Chinese"), Qt::CaseInsensitive)
        || name.contains(QLatin1String("Mandarin"), Qt::CaseInsensitive)
        || name.contains(QLatin1String("cmn"), Qt::CaseInsensitive)
        || name.startsWith(QLatin1String("zh"), Qt::CaseInsensitive);
}

// Lives on the speech thread; every call arrives queued.
class SpeechEngine : public QObject
{
    Q_OBJECT
public slots:
    void start()
    {
        // Ask for speech-dispatcher by name: the other engines speak no Chinese.
        const QStringList engines = QTextToSpeech::availableEngines();
        // When speechd is not listed, the empty name gives Qt's default engine.
        const QString engine = engines.contains(QLatin1String("speechd")) ? QStringLiteral("speechd") : QString();
        m_speech = engine.isEmpty() ? new QTextToSpeech(this) : new QTextToSpeech(engine, this);
        // m_speaking makes each spoken stretch end once: a Ready or Error state that follows no
        // Speaking state emits nothing.
        connect(m_speech, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
            if (state == QTextToSpeech::Speaking) {
                m_speaking = true;
            } else if (m_speaking && (state == QTextToSpeech::Ready || state == QTextToSpeech::Error)) {
                m_speaking = false;
                emit speakingEnded();
            }
        });
    }

    void check()
    {
        emit checked(chineseVoiceIndex() >= 0, names());
    }

    void choose()
    {
        // Before start has run there is no engine; a current voice that already looks Chinese is
        // kept.
        if (!m_speech || isChineseVoiceName(m_speech->voice().name()))
            return;
        const QList<QVoice> voices = m_speech->availableVoices();
        const int index = chineseVoiceIndex();
        if (index >= 0)
            m_speech->setVoice(voices.at(index));
    }

    void speak(const QString &text)
    {
        // With no engine, or an engine in Error, the end is reported at once, so whoever waits for
        // speakingEnded is not left waiting.
        if (!m_speech || m_speech->state() == QTextToSpeech::Error)
            return emit speakingEnded();
        m_speech->stop();
        m_speech->say(text);
    }

signals:
    void checked(bool found, const QStringList &voiceNames);
    void speakingEnded();

private:
    // Returns the index of the first voice in availableVoices whose name looks Chinese, or -1 when
    // there is none or no engine yet.
    int chineseVoiceIndex() const
    {
        if (!m_speech)
            return -1;
        const QList<QVoice> voices = m_speech->availableVoices();
        for (int i = 0; i < voices.size(); ++i) {
            if (isChineseVoiceName(voices.at(i).name()))
                return i;
        }
        return -1;
    }

    QStringList names() const
    {
        QStringList result;
        if (m_speech) {
            for (const QVoice &voice : m_speech->availableVoices())
                result << voice.name();
        }
        return result;
    }

    QTextToSpeech *m_speech = nullptr;
    bool m_speaking = false;
};

SpeechService::SpeechService(QObject *parent)
    : Voice(parent)
{
}

SpeechService::~SpeechService()
{
    if (!m_thread)
        return;
    // Queued like every other call, so the engine and its QTextToSpeech are destroyed on the
    // speech thread.
    QMetaObject::invokeMethod(m_engine, &QObject::deleteLater);
    m_thread->quit();
    // A speech service that hangs must not keep the program from ending.
    if (!m_thread->wait(1000)) {
        m_thread->setParent(nullptr);
        // Returns without deleting, because destroying a QThread that still runs is an error in
        // Qt.
        return;
    }
    delete m_thread;
}

void SpeechService::ensureStarted()
{
    if (m_thread)
        return;
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("speech"));
    m_engine = new SpeechEngine;
    // Moved before the thread starts, so the engine's queued slots, and the QTextToSpeech made in
    // start, run on the speech thread.
    m_engine->moveToThread(m_thread);
    // Runs on this object's thread; the first answer ends the idle priority that the thread was
    // started with.
    connect(m_engine, &SpeechEngine::checked, this, [this](bool found, const QStringList &names) {
        m_thread->setPriority(QThread::NormalPriority);
        m_voiceNames = names;
        emit chineseVoiceChecked(found);
    });
    connect(m_engine, &SpeechEngine::speakingEnded, this, &Voice::speakingEnded);
    // Connecting and reading the voice list is much work that the program's
    // first look does not need: it runs while nothing else wants the
    // processor, and the thread gets its normal share once the check is done.
    m_thread->start(QThread::IdlePriority);
    QMetaObject::invokeMethod(m_engine, &SpeechEngine::start);
}

void SpeechService::checkChineseVoice()
{
    ensureStarted();
    QMetaObject::invokeMethod(m_engine, &SpeechEngine::check);
}

void SpeechService::chooseChineseVoice()
{
    ensureStarted();
    QMetaObject::invokeMethod(m_engine, &SpeechEngine::choose);
}

void SpeechService::speak(const QString &text)
{
    ensureStarted();
    // text is captured by value because the lambda runs later, on the speech thread.
    QMetaObject::invokeMethod(m_engine, [engine = m_engine, text] { engine->speak(text); });
}

#include "speech.moc"
