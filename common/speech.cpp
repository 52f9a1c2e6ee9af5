#include "speech.h"

#include <QElapsedTimer>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QThread>
#include <QTimer>

#include <libspeechd.h>

#include <atomic>
#include <cstdlib>

Q_LOGGING_CATEGORY(speechLog, "ketang.speech", QtWarningMsg)

namespace {

// A service that is starting or stopping gets this long to answer properly.
constexpr int RetryIntervalMs = 500;
constexpr int CheckPatienceMs = 5000;
// The first listing of a fresh service took 2.4 s here.
constexpr int ListTimeoutMs = 10000;

QString takeError(char *error)
{
    const QString text = QString::fromUtf8(error ? error : "unknown error").trimmed();
    free(error);
    return text;
}

// The first value of a reply such as "251-en-US\r\n251 OK GET RETURNED".
// libspeechd's own getters (spd_get_client_id, spd_get_language) read a
// missing reply when the service has just gone away, and crash.
QByteArray askForValue(SPDConnection *connection, const char *command)
{
    char *reply = nullptr;
    spd_execute_command_with_reply(connection, command, &reply);
    const QByteArray text(reply ? reply : "");
    free(reply);
    const qsizetype end = text.indexOf('\r');
    if (text.size() < 4 || text.at(3) != '-' || !text.startsWith('2') || end < 4)
        return {};
    return text.mid(4, end - 4);
}

} // namespace

// Lives on the speech thread; every call arrives queued. Speaks through
// libspeechd, whose notifications arrive on a thread of the library's own.
class SpeechEngine : public QObject
{
    Q_OBJECT
public:
    ~SpeechEngine() override { closeConnection(); }

    void check();
    void choose();
    void speak(const QString &text);

signals:
    void checked(ChineseVoice verdict, const QString &report);
    void speakingEnded();

private:
    static void messageEnded(size_t messageId, size_t clientId, SPDNotificationType);
    static QMutex &engineMutex();
    static QHash<size_t, SpeechEngine *> &engines();

    void askForVoices();
    void voicesRead(const VoiceListReply &reply, const QString &problem);
    void retryOrGiveUp(const QString &problem);
    bool ensureConnected(QString *problem);
    void closeConnection();
    void applyVoice();
    int say(const QString &text);

    SPDConnection *m_connection = nullptr;
    size_t m_clientId = 0;
    QElapsedTimer m_checkClock;
    bool m_checking = false;
    bool m_voiceWanted = false;
    QString m_voiceName;
    QString m_voiceLanguage;
    int m_lastMessage = 0;
    // Messages up to this id were cut off by a newer text: their end is not
    // the end of the speaking. Read on libspeechd's thread.
    std::atomic<int> m_cutOffUpTo{0};
};

QMutex &SpeechEngine::engineMutex()
{
    static QMutex mutex;
    return mutex;
}

// libspeechd's callbacks carry only the client id of their connection.
QHash<size_t, SpeechEngine *> &SpeechEngine::engines()
{
    static QHash<size_t, SpeechEngine *> table;
    return table;
}

void SpeechEngine::messageEnded(size_t messageId, size_t clientId, SPDNotificationType)
{
    QMutexLocker lock(&engineMutex());
    SpeechEngine *engine = engines().value(clientId);
    if (engine && int(messageId) > engine->m_cutOffUpTo)
        emit engine->speakingEnded();
}

void SpeechEngine::check()
{
    if (m_checking)
        return;
    m_checking = true;
    m_checkClock.start();
    askForVoices();
}

void SpeechEngine::askForVoices()
{
    QString problem;
    if (!ensureConnected(&problem))
        return retryOrGiveUp(problem);
    auto *query = new VoiceListQuery(this);
    connect(query, &VoiceListQuery::finished, this, [this, query](const VoiceListReply &reply, const QString &problem) {
        query->deleteLater();
        voicesRead(reply, problem);
    });
    query->start(defaultSpeechAddress(), ListTimeoutMs);
}

void SpeechEngine::voicesRead(const VoiceListReply &reply, const QString &problem)
{
    const ChineseVoice verdict = reply.verdict();
    if (verdict == ChineseVoice::Unknown) {
        // A service on its way out: the next try spawns a new one.
        closeConnection();
        return retryOrGiveUp(problem.isEmpty() ? reply.summary() : problem + QStringLiteral("; ") + reply.summary());
    }
    m_checking = false;
    qCInfo(speechLog).noquote() << "voice check:" << reply.summary();
    if (verdict == ChineseVoice::Found) {
        m_voiceName = reply.mandarinVoice();
        m_voiceLanguage = reply.mandarinLanguage();
        applyVoice();
    }
    emit checked(verdict, reply.summary());
}

void SpeechEngine::retryOrGiveUp(const QString &problem)
{
    if (m_checkClock.elapsed() + RetryIntervalMs <= CheckPatienceMs) {
        qCDebug(speechLog).noquote() << "voice check: trying again after:" << problem;
        QTimer::singleShot(RetryIntervalMs, this, &SpeechEngine::askForVoices);
        return;
    }
    m_checking = false;
    qCWarning(speechLog).noquote() << "cannot tell whether a Chinese voice is installed:" << problem;
    emit checked(ChineseVoice::Unknown, problem);
}

bool SpeechEngine::ensureConnected(QString *problem)
{
    if (m_connection)
        return true;
    char *error = nullptr;
    // Spawns speech-dispatcher when it is not running.
    SPDConnection *connection = spd_open2("ketang", "main", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
    if (!connection) {
        *problem = takeError(error);
        return false;
    }
    free(error);
    bool isNumber = false;
    const int clientId = askForValue(connection, "HISTORY GET CLIENT_ID").toInt(&isNumber);
    if (!isNumber) {
        spd_close(connection);
        *problem = QStringLiteral("the speech service gave no client id");
        return false;
    }
    m_connection = connection;
    m_clientId = size_t(clientId);
    // Message ids start anew with a new service.
    m_lastMessage = 0;
    m_cutOffUpTo = 0;
    {
        QMutexLocker lock(&engineMutex());
        engines().insert(m_clientId, this);
    }
    m_connection->callback_end = &SpeechEngine::messageEnded;
    m_connection->callback_cancel = &SpeechEngine::messageEnded;
    spd_set_notification_on(m_connection, SPD_END);
    spd_set_notification_on(m_connection, SPD_CANCEL);
    applyVoice();
    return true;
}

void SpeechEngine::closeConnection()
{
    if (!m_connection)
        return;
    {
        QMutexLocker lock(&engineMutex());
        engines().remove(m_clientId);
    }
    spd_close(m_connection);
    m_connection = nullptr;
}

void SpeechEngine::choose()
{
    m_voiceWanted = true;
    applyVoice();
}

// The choice waits for the check to name the voice, and every new
// connection starts with the service's default voice again.
void SpeechEngine::applyVoice()
{
    if (!m_voiceWanted || m_voiceName.isEmpty() || !m_connection)
        return;
    if (isMandarinLanguage(QString::fromUtf8(askForValue(m_connection, "GET LANGUAGE"))))
        return;
    spd_set_language(m_connection, m_voiceLanguage.toUtf8().constData());
    spd_set_synthesis_voice(m_connection, m_voiceName.toUtf8().constData());
}

void SpeechEngine::speak(const QString &text)
{
    int id = say(text);
    if (id < 0) {
        // The service may have gone away since: once more on a new connection.
        closeConnection();
        id = say(text);
    }
    if (id < 0)
        emit speakingEnded();
}

int SpeechEngine::say(const QString &text)
{
    QString problem;
    if (!ensureConnected(&problem))
        return -1;
    m_cutOffUpTo = m_lastMessage;
    spd_cancel(m_connection);
    const int id = spd_say(m_connection, SPD_TEXT, text.toUtf8().constData());
    if (id > 0)
        m_lastMessage = id;
    return id;
}

SpeechService::SpeechService(QObject *parent)
    : Voice(parent)
{
}

SpeechService::~SpeechService()
{
    if (!m_thread)
        return;
    QMetaObject::invokeMethod(m_engine, &QObject::deleteLater);
    m_thread->quit();
    // A speech service that hangs must not keep the program from ending.
    if (!m_thread->wait(1000)) {
        m_thread->setParent(nullptr);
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
    m_engine->moveToThread(m_thread);
    connect(m_engine, &SpeechEngine::checked, this, [this](ChineseVoice verdict, const QString &report) {
        m_checkReport = report;
        if (verdict == ChineseVoice::Unknown)
            emit chineseVoiceUnknown();
        else
            emit chineseVoiceChecked(verdict == ChineseVoice::Found);
    });
    connect(m_engine, &SpeechEngine::speakingEnded, this, &Voice::speakingEnded);
    m_thread->start();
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
    QMetaObject::invokeMethod(m_engine, [engine = m_engine, text] { engine->speak(text); });
}

#include "speech.moc"
