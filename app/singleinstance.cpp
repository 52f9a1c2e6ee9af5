#include "singleinstance.h"

#include "platform/files.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

namespace {

constexpr int kConnectMs = 1000;
// The running program answers from its event loop, which a pause of its
// own may hold up for a few seconds.
constexpr int kAnswerMs = 10000;
// A request line is short; anything longer is not one.
constexpr qint64 kLongestLine = 256;
// Requests are rare and answered at once; more clients at a time than this
// are someone flooding the socket, and the oldest are let go, so that the
// program never runs out of descriptors (the server would close).
constexpr int kMostClients = 32;
const QByteArray kOk = QByteArrayLiteral("ok\n");
const QByteArray kUnknown = QByteArrayLiteral("unknown\n");

// A lock file that nobody could have written a moment ago; younger ones may
// belong to a start that is writing it just now.
bool settled(const QString &path)
{
    const QDateTime written = QFileInfo(path).lastModified();
    return !written.isValid() || written.msecsTo(QDateTime::currentDateTime()) > 1000;
}

} // namespace

SingleInstance::SingleInstance()
    : SingleInstance(defaultPlace())
{
}

SingleInstance::SingleInstance(const QString &folder)
    : SingleInstance(Place{folder, {}})
{
}

SingleInstance::Place SingleInstance::defaultPlace()
{
    Place place;
    place.folder = defaultFolder(&place.problem);
    return place;
}

SingleInstance::SingleInstance(const Place &place)
    : m_folderProblem(place.problem)
    , m_lockPath(place.folder.isEmpty() ? QString() : place.folder + QStringLiteral("/ketang.lock"))
    , m_socketPath(place.folder.isEmpty() ? QString() : place.folder + QStringLiteral("/ketang.socket"))
    , m_lock(m_lockPath)
{
    // The lock is held for the whole run; only a dead holder makes it stale,
    // never its age.
    m_lock.setStaleLockTime(0);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server.nextPendingConnection())
            answer(socket);
    });
}

QString SingleInstance::defaultFolder(QString *problem)
{
    // The runtime folder belongs to the user alone; without one, a folder of
    // our own in the shared temporary folder, checked to be ours.
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QDir::tempPath() + QStringLiteral("/ketang-") + userIdText();
    // One program per display: a second desktop of the same user (a remote
    // one beside the local one) gets a program of its own.
    const QString folder = base + QStringLiteral("/ketang-") + displayKey(qEnvironmentVariable("DISPLAY"));
    QString reason;
    if (ensurePrivateFolder(base, &reason) && ensurePrivateFolder(folder, &reason))
        return folder;
    if (problem)
        *problem = QStringLiteral("没有只属于你的文件夹可以放锁文件（%1），这次启动不检查课堂助手是否已在运行。").arg(reason);
    return {};
}

QString SingleInstance::displayKey(const QString &display)
{
    // ":0" and ":0.1" are one server; a host name is part of the key.
    QString key = display;
    const qsizetype colon = display.lastIndexOf(QLatin1Char(':'));
    if (const qsizetype dot = display.indexOf(QLatin1Char('.'), colon); colon >= 0 && dot > colon)
        key.truncate(dot);
    for (QChar &c : key)
        if (!c.isLetterOrNumber() && c != QLatin1Char('-'))
            c = QLatin1Char('_');
    return key.isEmpty() ? QStringLiteral("default") : key;
}

SingleInstance::Role SingleInstance::claimOrDeliver(const InstanceRequest &request, QString *message, int patienceMs)
{
    if (m_lockPath.isEmpty()) {
        *message = m_folderProblem;
        return Role::Unguarded;
    }
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (m_lock.tryLock(0))
            return Role::First;
        const QFileInfo lockFile(m_lockPath);
        if (m_lock.error() != QLockFile::LockFailedError || (lockFile.exists() && !lockFile.isFile())) {
            *message = QStringLiteral("无法使用锁文件 %1，这次启动不检查课堂助手是否已在运行。").arg(m_lockPath);
            return Role::Unguarded;
        }
        switch (deliver(request)) {
        case Delivery::Taken:
            return Role::Delivered;
        case Delivery::NoAnswer:
            // It may have ended just now, leaving the lock free.
            if (m_lock.tryLock(0))
                return Role::First;
            *message = QStringLiteral("课堂助手正在运行，但没有回应这次请求。");
            return Role::Failed;
        case Delivery::NoServer:
            break;
        }
        // The holder is still starting, or it ended and its lock stayed. A
        // lock naming a dead program goes by itself at the next try; one
        // that names nothing useful (damaged, foreign, another host name) is
        // removed here. No removal takes the lock from a live holder, which
        // keeps the file locked (flock) as long as it runs.
        if (settled(m_lockPath))
            m_lock.removeStaleLockFile();
        if (clock.elapsed() > patienceMs) {
            *message = QStringLiteral("另一个课堂助手持有锁文件 %1，却不接受请求。"
                                      "如果确实没有课堂助手在运行，请删除这个文件后再启动。")
                           .arg(m_lockPath);
            return Role::Failed;
        }
        QThread::msleep(100);
    }
}

SingleInstance::Delivery SingleInstance::deliver(const InstanceRequest &request) const
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(kConnectMs))
        return Delivery::NoServer;
    socket.write(requestLine(request));
    if (!socket.waitForBytesWritten(kConnectMs))
        return Delivery::NoAnswer;
    QElapsedTimer clock;
    clock.start();
    QByteArray reply;
    while (!reply.contains('\n') && reply.size() <= kLongestLine && clock.elapsed() < kAnswerMs) {
        if (!socket.waitForReadyRead(int(kAnswerMs - clock.elapsed())))
            break;
        reply += socket.readAll();
    }
    return reply == kOk ? Delivery::Taken : Delivery::NoAnswer;
}

bool SingleInstance::listen(QString *message)
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (m_server.listen(m_socketPath))
        return true;
    // The lock is ours, so whatever lies at the socket's place was left by
    // an earlier run that ended without cleaning up.
    if (m_server.serverError() == QAbstractSocket::AddressInUseError && !QFileInfo(m_socketPath).isDir()) {
        QLocalServer::removeServer(m_socketPath);
        if (m_server.listen(m_socketPath))
            return true;
    }
    *message = QStringLiteral("无法建立 %1（%2）：课堂助手照常运行，但再次启动时无法把请求交给它。")
                   .arg(m_socketPath, m_server.errorString());
    return false;
}

void SingleInstance::answer(QLocalSocket *socket)
{
    m_clients.removeAll(nullptr);
    m_clients.append(socket);
    if (m_clients.size() > kMostClients)
        m_clients.takeFirst()->abort();
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // A client that connects and says nothing is not kept waiting for.
    QTimer::singleShot(kAnswerMs, socket, [socket] { socket->abort(); });
    auto serve = [this, socket] {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > kLongestLine)
                socket->abort();
            return;
        }
        const std::optional<InstanceRequest> request = parseRequestLine(socket->readLine(kLongestLine + 1));
        socket->write(request ? kOk : kUnknown);
        socket->flush();
        socket->disconnectFromServer();
        if (request)
            emit requested(*request);
    };
    connect(socket, &QLocalSocket::readyRead, this, serve);
    // The line may have come in before anyone listened for it.
    QTimer::singleShot(0, socket, serve);
}
