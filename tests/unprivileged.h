#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>

#include <unistd.h>

// Cases about what a teacher's account may not do mean nothing for root, who
// may do everything. Run as root (as CI does), such a case runs again as the
// user "nobody", in a process of its own, and passes when it passes there.
// True when that has been done: the caller returns at once.
inline bool ranAsUnprivilegedUser(const char *testFunction)
{
    if (geteuid() != 0)
        return false;
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral("setpriv"),
              {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
               QCoreApplication::applicationFilePath(), QString::fromLatin1(testFunction)});
    if (!run.waitForFinished(60000))
        qWarning("the unprivileged run did not end");
    const QByteArray said = run.readAll();
    // A checkout in a folder that nobody may enter (a root-only home).
    if (said.contains("failed to execute")) {
        QTest::qSkip("the test program cannot be run as nobody from this folder", __FILE__, __LINE__);
        return true;
    }
    if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0 || said.contains("SKIP"))
        QTest::qFail(said.constData(), __FILE__, __LINE__);
    return true;
}
