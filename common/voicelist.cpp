/*
 * Reads the speech service's voice list and decides whether it holds a Mandarin voice.
 * VoiceListQuery finds the service's address, connects over a Unix or TCP socket, sends the list
 * command and feeds each line to a VoiceListReply, which counts voices and keeps one Mandarin
 * voice, preferring a base voice over variants. The query ends once, with the reply and a problem
 * text, when the last line arrives, the connection fails or closes, or the timeout passes.
 */
#include "voicelist.h"

#include <QLocalSocket>
#include <QTcpSocket>
#include <QTimer>

#include <libspeechd.h>

bool isMandarinLanguage(const QString &language)
{
    const QString code = language.toLower();
    if (code == QLatin1String("cmn") || code.startsWith(QLatin1String("cmn-")))
        return true;
    if (code == QLatin1String("zh"))
        return true;
    // Any other zh- code counts, so zh-CN and zh-TW do while zh-yue and zh-hak do not; plain yue
    // never starts with zh.
    return code.startsWith(QLatin1String("zh-")) && !code.startsWith(QLatin1String("zh-yue"))
        && !code.startsWith(QLatin1String("zh-hak"));
}

bool VoiceListReply::addLine(const QByteArray &line)
{
    if (m_over)
        return false;
    // SSIP: a three-digit code, then '-' on every line but the last.
    if (line.size() < 4 || (line.at(3) != '-' && line.at(3) != ' ')) {
        m_error = "unreadable line: " + line.left(80);
        m_over = true;
        return false;
    }
    if (line.at(3) == ' ') {
        m_over = true;
        // A final line starting with 2 marks a whole list; any other final line is kept as the
        // error.
        m_complete = line.startsWith('2');
        if (!m_complete)
            m_error = line;
        return false;
    }
    // Lines with code 249 carry voices; other continuation lines are accepted and ignored.
    if (line.startsWith("249"))
        addVoice(line.mid(4));
    return true;
}

void VoiceListReply::addVoice(const QByteArray &entry)
{
    ++m_voiceCount;
    // Once a base voice is held, later entries are only counted.
    if (m_isBaseVoice)
        return;
    // name TAB language TAB variant
    const QList<QByteArray> fields = entry.split('\t');
    if (fields.size() < 2 || !isMandarinLanguage(QString::fromUtf8(fields.at(1))))
        return;
    const bool baseVoice = fields.size() < 3 || fields.at(2) == "none";
    // The first Mandarin entry is kept until a base voice, one with no variant field or variant
    // none, replaces it; a variant listed before its base thus gives way to the base.
    if (m_voiceName.isEmpty() || baseVoice) {
        m_voiceName = QString::fromUtf8(fields.at(0));
        m_language = QString::fromUtf8(fields.at(1));
        m_isBaseVoice = baseVoice;
    }
}

ChineseVoice VoiceListReply::verdict() const
{
    if (!m_voiceName.isEmpty())
        return ChineseVoice::Found;
    // An empty list is what a service that is still starting its synthesis
    // module, or already stopping it, may send: it says nothing.
    if (m_complete && m_voiceCount > 0)
        return ChineseVoice::Missing;
    return ChineseVoice::Unknown;
}

QString VoiceListReply::summary() const
{
    QString text = QStringLiteral("%1 voices").arg(m_voiceCount);
    if (!m_voiceName.isEmpty())
        text += QStringLiteral(", Mandarin: \"%1\" (%2)").arg(m_voiceName, m_language);
    else if (m_complete)
        text += QStringLiteral(", none of them Mandarin");
    // A reply never marked over was cut off, by the timeout or a dropped connection.
    if (!m_over)
        text += QStringLiteral(", list cut off");
    if (!m_error.isEmpty())
        text += QStringLiteral(", error: ") + QString::fromUtf8(m_error);
    return text;
}

SpeechAddress defaultSpeechAddress()
{
    SpeechAddress result;
    char *error = nullptr;
    SPDConnectionAddress *address = spd_get_default_address(&error);
    if (!address) {
        result.error = QString::fromUtf8(error ? error : "no address");
        free(error);
        return result;
    }
    if (address->method == SPD_METHOD_UNIX_SOCKET) {
        result.unixSocket = QString::fromLocal8Bit(address->unix_socket_name);
    } else if (address->method == SPD_METHOD_INET_SOCKET) {
        result.host = QString::fromLocal8Bit(address->inet_socket_host);
        result.port = quint16(address->inet_socket_port);
    } else {
        result.error = QStringLiteral("unsupported connection method");
    }
    SPDConnectionAddress__free(address);
    return result;
}

VoiceListQuery::VoiceListQuery(QObject *parent)
    : QObject(parent)
{
}

VoiceListQuery::~VoiceListQuery() = default;

void VoiceListQuery::start(const SpeechAddress &address, int timeoutMs)
{
    QTimer::singleShot(timeoutMs, this, [this, timeoutMs] {
        finish(QStringLiteral("no whole answer within %1 ms").arg(timeoutMs));
    });
    auto ask = [this] { m_socket->write("LIST SYNTHESIS_VOICES\r\n"); };
    auto fail = [this] { finish(m_socket->errorString()); };
    if (!address.unixSocket.isEmpty()) {
        auto *socket = new QLocalSocket;
        m_socket.reset(socket);
        connect(socket, &QLocalSocket::connected, this, ask);
        connect(socket, &QLocalSocket::errorOccurred, this, fail);
        connect(socket, &QLocalSocket::disconnected, this, [this] { finish(QStringLiteral("connection closed")); });
        socket->connectToServer(address.unixSocket);
    } else if (!address.host.isEmpty()) {
        auto *socket = new QTcpSocket;
        m_socket.reset(socket);
        connect(socket, &QTcpSocket::connected, this, ask);
        connect(socket, &QTcpSocket::errorOccurred, this, fail);
        connect(socket, &QTcpSocket::disconnected, this, [this] { finish(QStringLiteral("connection closed")); });
        socket->connectToHost(address.host, address.port);
    } else {
        // Without a usable address the failure is still reported, queued so that finished() is not
        // emitted from inside start().
        QMetaObject::invokeMethod(this, [this, error = address.error] { finish(error); }, Qt::QueuedConnection);
        return;
    }
    connect(m_socket.get(), &QIODevice::readyRead, this, &VoiceListQuery::readLines);
}

void VoiceListQuery::readLines()
{
    // m_finished stops the reading once the reply ends, so lines after the last one are left
    // unread.
    while (!m_finished && m_socket->canReadLine()) {
        QByteArray line = m_socket->readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (!m_reply.addLine(line))
            finish(QString());
    }
}

void VoiceListQuery::finish(const QString &problem)
{
    if (m_finished)
        return;
    m_finished = true;
    // Disconnecting the socket keeps a later error or close from reaching finish(); the pending
    // timeout still fires but finish() returns early.
    if (m_socket)
        m_socket->disconnect(this);
    emit finished(m_reply, problem);
}
