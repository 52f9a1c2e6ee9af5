// One program per user: a later start hands its request to the one that
// holds the lock, waits for one that is still starting, and takes over from
// one that is gone, whatever it left behind.
#include "app/singleinstance.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMutex>
#include <QProcess>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QStandardPaths>
#include <QtTest>

#include <sys/resource.h>

namespace {

// The program that started first, in a thread of its own so that it can
// answer while the test's start waits for it.
class FirstStart : public QThread
{
public:
    // `listenAfterMs`: how long it takes to start up; negative: it never
    // listens and ends after `endAfterMs` (negative: with the test).
    FirstStart(const QString &folder, int listenAfterMs, int endAfterMs = -1)
        : m_folder(folder), m_listenAfterMs(listenAfterMs), m_endAfterMs(endAfterMs)
    {
        start();
        m_claimed.acquire();
    }
    ~FirstStart() override
    {
        quit();
        wait();
    }

    SingleInstance::Role role = SingleInstance::Role::Failed;

    void waitUntilListening() { m_listening.acquire(); }

    QList<InstanceRequest> received()
    {
        QMutexLocker locker(&m_mutex);
        return m_received;
    }

protected:
    void run() override
    {
        SingleInstance instance(m_folder);
        QString message;
        role = instance.claimOrDeliver({}, &message, 0);
        connect(&instance, &SingleInstance::requested, &instance, [this](const InstanceRequest &request) {
            QMutexLocker locker(&m_mutex);
            m_received << request;
        });
        m_claimed.release();
        if (m_listenAfterMs < 0) {
            if (m_endAfterMs >= 0)
                msleep(m_endAfterMs);
            else
                exec();
            return;
        }
        msleep(m_listenAfterMs);
        instance.listen(&message);
        m_listening.release();
        exec();
    }

private:
    QString m_folder;
    int m_listenAfterMs;
    int m_endAfterMs;
    QSemaphore m_claimed;
    QSemaphore m_listening;
    QMutex m_mutex;
    QList<InstanceRequest> m_received;
};

// The id of a process that has ended.
qint64 deadProcessId()
{
    QProcess process;
    process.start(QStringLiteral("true"));
    process.waitForFinished();
    return process.processId() ? process.processId() : 999999;
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void aSecondStartHandsItsRequestOver()
    {
        QTemporaryDir dir;
        FirstStart first(dir.path(), 0);
        QCOMPARE(first.role, SingleInstance::Role::First);
        SingleInstance second(dir.path());
        QString message;
        const InstanceRequest request{.action = InstanceRequest::Action::Countdown, .countdown = std::chrono::minutes(3)};
        QCOMPARE(second.claimOrDeliver(request, &message), SingleInstance::Role::Delivered);
        QTRY_COMPARE(first.received(), QList<InstanceRequest>{request});
        // A bare start only asks for the apple.
        QCOMPARE(SingleInstance(dir.path()).claimOrDeliver({}, &message), SingleInstance::Role::Delivered);
        QTRY_COMPARE(first.received().size(), 2);
        QCOMPARE(first.received().last().action, InstanceRequest::Action::Show);
    }

    void aStartWaitsForOneThatIsStillStarting()
    {
        QTemporaryDir dir;
        FirstStart first(dir.path(), 700);
        QElapsedTimer clock;
        clock.start();
        QString message;
        QCOMPARE(SingleInstance(dir.path()).claimOrDeliver({InstanceRequest::Action::Draw, {}}, &message),
                 SingleInstance::Role::Delivered);
        QVERIFY(clock.elapsed() >= 500);
        QTRY_COMPARE(first.received().size(), 1);
    }

    // It held the lock when the second start looked, and was gone before
    // it could connect: the second start becomes the program.
    void aStartTakesOverFromOneThatEndedBeforeListening()
    {
        QTemporaryDir dir;
        FirstStart first(dir.path(), -1, 400);
        QString message;
        SingleInstance second(dir.path());
        QCOMPARE(second.claimOrDeliver({}, &message), SingleInstance::Role::First);
        QVERIFY(second.listen(&message));
    }

    // What a crash leaves: a lock naming a process that is gone, and a file
    // at the socket's place. Neither stops the next start.
    void leftoversOfACrashAreCleared_data()
    {
        QTest::addColumn<QByteArray>("lock");
        QTest::addColumn<bool>("old");
        QTest::addColumn<QByteArray>("socket");
        const QByteArray dead = QByteArray::number(deadProcessId()) + "\nketang\n" + QSysInfo::machineHostName().toUtf8() + '\n';
        QTest::newRow("dead holder") << dead << false << QByteArray();
        QTest::newRow("dead holder and a socket file") << dead << false << QByteArray("left over");
        QTest::newRow("damaged lock") << QByteArray("\x01\x02garbage") << true << QByteArray();
        QTest::newRow("empty lock") << QByteArray() << true << QByteArray("x");
        QTest::newRow("foreign lock") << QByteArray("1\nsomething-else\nanother-host\n") << true << QByteArray();
    }

    void leftoversOfACrashAreCleared()
    {
        QFETCH(QByteArray, lock);
        QFETCH(bool, old);
        QFETCH(QByteArray, socket);
        QTemporaryDir dir;
        SingleInstance instance(dir.path());
        writeFile(instance.lockPath(), lock);
        if (old) {
            QFile file(instance.lockPath());
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        }
        if (!socket.isNull())
            writeFile(instance.socketPath(), socket);
        QString message;
        QCOMPARE(instance.claimOrDeliver({}, &message, 3000), SingleInstance::Role::First);
        QVERIFY2(instance.listen(&message), qPrintable(message));
        // It answers: asked from this thread, so without blocking.
        QSignalSpy requests(&instance, &SingleInstance::requested);
        QLocalSocket client;
        client.connectToServer(instance.socketPath());
        client.write("draw\n");
        QByteArray reply;
        QTRY_VERIFY((reply += client.readAll()).endsWith('\n'));
        QCOMPARE(reply, QByteArray("ok\n"));
        QCOMPARE(requests.size(), 1);
    }

    void aLockThatIsNoFileLetsTheProgramRunUnguarded()
    {
        QTemporaryDir dir;
        SingleInstance instance(dir.path());
        QVERIFY(QDir().mkpath(instance.lockPath()));
        QString message;
        QCOMPARE(instance.claimOrDeliver({}, &message, 500), SingleInstance::Role::Unguarded);
        QVERIFY2(message.contains(instance.lockPath()), qPrintable(message));
        QVERIFY(QFileInfo(instance.lockPath()).isDir());
    }

    void aSocketThatCannotBeMadeIsReported()
    {
        QTemporaryDir dir;
        SingleInstance instance(dir.path());
        QString message;
        QCOMPARE(instance.claimOrDeliver({}, &message), SingleInstance::Role::First);
        QVERIFY(QDir().mkpath(instance.socketPath()));
        QVERIFY(!instance.listen(&message));
        QVERIFY2(message.contains(instance.socketPath()) && message.contains(QStringLiteral("照常运行")), qPrintable(message));
    }

    // Something else answers at the socket while the lock is held.
    void aStrangerAtTheSocketIsNoDelivery()
    {
        QTemporaryDir dir;
        FirstStart first(dir.path(), -1);
        QLocalServer stranger;
        QVERIFY(stranger.listen(dir.filePath(QStringLiteral("ketang.socket"))));
        connect(&stranger, &QLocalServer::newConnection, this, [&stranger] {
            QLocalSocket *socket = stranger.nextPendingConnection();
            socket->write("hello\n");
            socket->flush();
        });
        // The stranger must be able to answer while the start waits.
        QThread waiter;
        SingleInstance second(dir.path());
        second.moveToThread(&waiter);
        SingleInstance::Role role = SingleInstance::Role::First;
        QString message;
        connect(&waiter, &QThread::started, &second, [&] { role = second.claimOrDeliver({}, &message, 1000); waiter.quit(); });
        waiter.start();
        QTRY_VERIFY_WITH_TIMEOUT(waiter.isFinished(), 15000);
        QCOMPARE(role, SingleInstance::Role::Failed);
        QVERIFY2(message.contains(QStringLiteral("没有回应")), qPrintable(message));
    }

    // Clients that send no request, a wrong one or too much get no action
    // and do not stop the next real request.
    void badClientsAreTurnedAway()
    {
        QTemporaryDir dir;
        FirstStart first(dir.path(), 0);
        first.waitUntilListening();
        const QString path = dir.filePath(QStringLiteral("ketang.socket"));
        QLocalSocket silent;
        silent.connectToServer(path);
        QVERIFY(silent.waitForConnected(1000));

        QLocalSocket wrong;
        wrong.connectToServer(path);
        QVERIFY(wrong.waitForConnected(1000));
        wrong.write("rm -rf /\n");
        QVERIFY(wrong.waitForReadyRead(3000));
        QCOMPARE(wrong.readAll(), QByteArray("unknown\n"));

        QLocalSocket flood;
        flood.connectToServer(path);
        QVERIFY(flood.waitForConnected(1000));
        flood.write(QByteArray(100000, 'a'));
        QVERIFY(flood.waitForDisconnected(3000));

        QString message;
        QCOMPARE(SingleInstance(dir.path()).claimOrDeliver({InstanceRequest::Action::Quit, {}}, &message),
                 SingleInstance::Role::Delivered);
        QTRY_COMPARE(first.received(), (QList<InstanceRequest>{{InstanceRequest::Action::Quit, {}}}));
    }

    // Someone holds hundreds of connections open: the program keeps its
    // socket and still takes the next start's request, even with few
    // descriptors to spare.
    void heldConnectionsNeverCloseTheServer()
    {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
        if (python.isEmpty())
            QSKIP("needs /usr/bin/python3");
        rlimit old {};
        QCOMPARE(getrlimit(RLIMIT_NOFILE, &old), 0);
        rlimit few = old;
        few.rlim_cur = 200;
        QCOMPARE(setrlimit(RLIMIT_NOFILE, &few), 0);
        const auto restore = qScopeGuard([&] { setrlimit(RLIMIT_NOFILE, &old); });

        QTemporaryDir dir;
        FirstStart first(dir.path(), 0);
        first.waitUntilListening();
        const QString path = dir.filePath(QStringLiteral("ketang.socket"));
        QProcess holder;
        holder.start(python, {QStringLiteral("-c"), QStringLiteral(
            "import resource, socket, sys, time\n"
            "hard = resource.getrlimit(resource.RLIMIT_NOFILE)[1]\n"
            "resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))\n"
            "held = []\n"
            "for _ in range(400):\n"
            "    c = socket.socket(socket.AF_UNIX)\n"
            "    c.connect(sys.argv[1])\n"
            "    held.append(c)\n"
            "print('held', flush=True)\n"
            "time.sleep(30)\n"), path});
        const auto stop = qScopeGuard([&] { holder.kill(); holder.waitForFinished(); });
        QVERIFY(holder.waitForReadyRead(20000));
        QCOMPARE(holder.readAll().trimmed(), QByteArray("held"));

        QVERIFY(QFileInfo::exists(path));
        QString message;
        QCOMPARE(SingleInstance(dir.path()).claimOrDeliver({InstanceRequest::Action::Draw, {}}, &message),
                 SingleInstance::Role::Delivered);
        QTRY_COMPARE(first.received().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_singleinstance.moc"
