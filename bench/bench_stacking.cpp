// How fast our windows are above again when a full-screen slideshow maps and
// takes the focus, and how often the program wakes up while nothing moves.
// Run on an X server with a window manager (tools/bench).

#include "platform/platform.h"
#include "platform/stackingguard.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

long long switchesOfAllThreads()
{
    long long total = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(task + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.contains("ctxt_switches"))
                total += line.split(':').last().trimmed().toLongLong();
        }
    }
    return total;
}

// The slideshow's CLOCK_MONOTONIC time (µs) of its "mapped" line.
long long mappedAt(const QString &log)
{
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.endsWith(" mapped"))
            return line.split(' ').first().toLongLong();
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(200, 120);
    window.move(100, 100);
    Platform::instance().keepInFront(&window);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;

    std::vector<double> latencies;
    for (int run = 0; run < 10; ++run) {
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("show.log"));
        QProcess show;
        show.start(QStringLiteral(SLIDESHOW_PROGRAM), {QStringLiteral("--log"), log});
        for (int i = 0; i < 100 && mappedAt(log) < 0; ++i)
            QTest::qWait(20);
        QTest::qWait(300);
        const long long mapped = mappedAt(log);
        const long long raised = std::chrono::duration_cast<std::chrono::microseconds>(
                                     StackingGuard::instance().lastRaise().time_since_epoch()).count();
        if (mapped > 0 && raised >= mapped)
            latencies.push_back((raised - mapped) / 1000.0);
        show.kill();
        show.waitForFinished();
    }
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty())
        std::printf("raise request after a full-screen slideshow mapped: median %.2f ms, max %.2f ms (%zu of 10 runs)\n",
                    latencies[latencies.size() / 2], latencies.back(), latencies.size());

    QTest::qWait(500);
    const long long before = switchesOfAllThreads();
    QEventLoop idle;
    QTimer::singleShot(10000, &idle, &QEventLoop::quit);
    idle.exec();
    // The one wake-up of the timer that ends the wait is not idle work.
    std::printf("wake-ups in 10 s idle: %lld (including the 1 of the timer that ends the wait)\n",
                switchesOfAllThreads() - before);
    return 0;
}
