#pragma once

#include "commandline.h"

#include <QLocalServer>
#include <QLockFile>
#include <QObject>

// Keeps the program to one instance per user. The first start holds a lock
// file and listens on a local socket beside it (in the user's runtime
// folder); a later start finds the lock taken and hands its request over
// that socket: one request line per connection, answered "ok".
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Role {
        First,     // the lock is ours: this start is the program
        Delivered, // the running program took the request; this start ends
        Failed,    // a program holds the lock but took no request
        Unguarded, // no lock could be made: run without the guard
    };

    // `folder`: where the lock file and the socket live (default: the
    // user's runtime folder). Creating it needs no QCoreApplication.
    explicit SingleInstance(const QString &folder = defaultFolder());

    // Takes the lock, or hands `request` to the instance that holds it.
    // Waits up to `patienceMs` for an instance that is still starting. For
    // Failed and Unguarded, `message` says why, in Chinese.
    Role claimOrDeliver(const InstanceRequest &request, QString *message, int patienceMs = 15000);
    // Starts taking requests; call once the lock is ours. False, with a
    // message in Chinese, when the socket cannot be made.
    bool listen(QString *message);

    QString lockPath() const { return m_lockPath; }
    QString socketPath() const { return m_socketPath; }
    static QString defaultFolder();

signals:
    // A later start asked for something; it has had its "ok".
    void requested(const InstanceRequest &request);

private:
    enum class Delivery { Taken, NoServer, NoAnswer };
    Delivery deliver(const InstanceRequest &request) const;
    void answer(class QLocalSocket *socket);

    QString m_lockPath;
    QString m_socketPath;
    QLockFile m_lock;
    QLocalServer m_server;
};
