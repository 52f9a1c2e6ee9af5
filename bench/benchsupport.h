#pragma once

// Measuring helpers shared by the benchmarks.

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <vector>

#include <sys/resource.h>

// CPU time this process has used so far, user and system, in seconds.
inline double ownCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Voluntary context switches of every thread of this process so far: each
// one is a sleep that something had to end, i.e. a wake-up.
inline long ownWakeups()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw;
}

// Sleeps in the event loop, as the program does between events.
inline void runEventLoopFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Another process moves the mouse `steps` times by (dx, dy), about 10 ms
// apart, from `from`, while the event loop runs; returns the seconds it
// took. The steps are relative, as a mouse's are: they reach the server as
// device input, while an absolute "mousemove" is a warp, which no motion
// event announces.
inline double moveMouseElsewhere(QPoint from = QPoint(300, 200), int steps = 300, int dx = 3, int dy = 1)
{
    QProcess mover;
    mover.start(QStringLiteral("bash"),
                {QStringLiteral("-c"),
                 QStringLiteral("xdotool mousemove %1 %2; for i in $(seq %3); do xdotool mousemove_relative -- %4 %5; "
                                "sleep 0.01; done")
                     .arg(from.x()).arg(from.y()).arg(steps).arg(dx).arg(dy)});
    if (!mover.waitForStarted())
        return 0;
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QObject::connect(&mover, &QProcess::finished, &loop, &QEventLoop::quit);
    loop.exec();
    return double(wall.elapsed()) / 1e3;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}
