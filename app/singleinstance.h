#pragma once

#include "commandline.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QObject>
#include <QPointer>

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

    // The lock file and the socket live in a folder of the user's own for
    // the display (see defaultFolder). Creating it needs no QCoreApplication.
    SingleInstance();
    // ... or in `folder`.
    explicit SingleInstance(const QString &folder);

    // Takes the lock, or hands `request` to the instance that holds it.
    // Waits up to `patienceMs` for an instance that is still starting. For
    // Failed and Unguarded, `message` says why, in Chinese.
    Role claimOrDeliver(const InstanceRequest &request, QString *message, int patienceMs = 15000);
    // Starts taking requests; call once the lock is ours. False, with a
    // message in Chinese, when the socket cannot be made.
    bool listen(QString *message);

    QString lockPath() const { return m_lockPath; }
    QString socketPath() const { return m_socketPath; }
    // A folder for this user and display that nobody else can enter: in the
    // user's runtime folder, or else in a folder of the user's own in the
    // shared temporary folder. Empty, with `problem` in Chinese, when no such
    // folder can be had.
    static QString defaultFolder(QString *problem = nullptr);
    // The part of a DISPLAY value that names the X server ("_0" for ":0.1").
    static QString displayKey(const QString &display);

signals:
    // A later start asked for something; it has had its "ok".
    void requested(const InstanceRequest &request);

private:
    struct Place {
        QString folder;
        QString problem;
    };
    explicit SingleInstance(const Place &place);
    static Place defaultPlace();

    enum class Delivery { Taken, NoServer, NoAnswer };
    Delivery deliver(const InstanceRequest &request) const;
    void answer(class QLocalSocket *socket);

    QString m_folderProblem;
    QString m_lockPath;
    QString m_socketPath;
    QLockFile m_lock;
    QLocalServer m_server;
    QList<QPointer<QLocalSocket>> m_clients;
};
