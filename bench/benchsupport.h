#pragma once

// Measuring helpers shared by the benchmarks.

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QTimer>

#include <xcb/xcb.h>

#include <algorithm>
#include <ctime>
#include <map>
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

// Counts the X events that reach Qt, by type, for the figures' breakdown.
struct XEventCounter : QAbstractNativeEventFilter
{
    std::map<int, int> counts;
    std::map<quint32, int> properties;
    bool nativeEventFilter(const QByteArray &, void *message, qintptr *) override
    {
        const auto *event = static_cast<xcb_generic_event_t *>(message);
        int type = event->response_type & 0x7f;
        if (type == XCB_GE_GENERIC)
            type = 1000 + reinterpret_cast<const xcb_ge_generic_event_t *>(event)->event_type;
        ++counts[type];
        if (type == XCB_PROPERTY_NOTIFY)
            ++properties[reinterpret_cast<const xcb_property_notify_event_t *>(event)->atom];
        return false;
    }
    QString summary() const
    {
        QStringList parts;
        for (const auto &[type, count] : counts)
            parts << QStringLiteral("%1: %2").arg(type >= 1000 ? QStringLiteral("XI%1").arg(type - 1000) : QString::number(type)).arg(count);
        xcb_connection_t *c = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
        for (const auto &[atom, count] : properties) {
            auto *reply = xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), nullptr);
            parts << QStringLiteral("%1: %2")
                         .arg(reply ? QString::fromLatin1(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply))
                                    : QString::number(atom))
                         .arg(count);
            free(reply);
        }
        return parts.join(QStringLiteral(", "));
    }
};

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}
