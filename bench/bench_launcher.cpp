// Figures of the launcher: shaping cost, time from start to the window on
// the screen (against a bare Qt window), processor time of the first three
// seconds, idle memory and idle wake-ups.
// Run on an X server with a window manager and the private speech service of
// tools/xsession.sh (tools/bench starts both).
#include "platform/alphawindow.h"
#include "platform/windowsystem.h"
#include "benchsupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

void shapingCost(WindowPainting &painting, const char *label, const QString &resource)
{
    AlphaWindow window(painting);
    window.show();
    const QImage picture = QImage(resource).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::vector<double> fresh, cached;
    for (int i = 0; i < 60; ++i) {
        const QImage copy = picture.copy(); // a new picture: its hit area is computed anew
        QElapsedTimer clock;
        clock.start();
        showAlphaPicture(&window, copy);
        QApplication::processEvents(); // includes the repaint
        fresh.push_back(clock.nsecsElapsed() / 1e6);
        clock.restart();
        showAlphaPicture(&window, copy);
        QApplication::processEvents();
        cached.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::printf("showAlphaPicture %-9s  new picture: median %.3f ms   same picture again: median %.3f ms\n", label,
                median(fresh), median(cached));
}

// Milliseconds from starting `program` to the first window it maps.
double timeToMapped(xcb_connection_t *c, xcb_window_t root, const QString &program, QProcess &process)
{
    while (xcb_generic_event_t *event = xcb_poll_for_event(c))
        free(event);
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    process.waitForStarted();
    while (clock.elapsed() < 20000) {
        xcb_generic_event_t *event = xcb_wait_for_event(c);
        if (!event)
            break;
        const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
        const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
        // The launcher bypasses the window manager (it must stay above a
        // full-screen slideshow): its map counts as well as a managed one's.
        const bool ours = mapped && map->event == root;
        free(event);
        if (ours)
            return clock.nsecsElapsed() / 1e6;
    }
    return -1;
}

struct Idle
{
    long rssKiB = 0;
    long anonKiB = 0; // the heap and other private memory
    long fileKiB = 0; // mapped libraries, fonts and other files
    long cpuTicks = 0;
    long switches = 0;
};

Idle idleFigures(qint64 pid)
{
    Idle idle;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            const long kiB = line.mid(line.indexOf(':') + 1).trimmed().split(' ').first().toLong();
            if (line.startsWith("VmRSS:"))
                idle.rssKiB = kiB;
            else if (line.startsWith("RssAnon:"))
                idle.anonKiB = kiB;
            else if (line.startsWith("RssFile:") || line.startsWith("RssShmem:"))
                idle.fileKiB += kiB;
        }
    }
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task + "/stat"));
        if (stat.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> fields = stat.readAll().split(')').last().trimmed().split(' ');
            idle.cpuTicks += fields.value(11).toLong() + fields.value(12).toLong();
        }
        QFile taskStatus(tasks.filePath(task + "/status"));
        if (taskStatus.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : taskStatus.readAll().split('\n'))
                if (line.contains("ctxt_switches:"))
                    idle.switches += line.split(':').last().trimmed().toLong();
        }
    }
    return idle;
}

// Clock ticks of one /proc stat line: user plus system time.
long statTicks(const QString &path)
{
    QFile stat(path);
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = stat.readAll().split(')').last().trimmed().split(' ');
    return fields.value(11).toLong() + fields.value(12).toLong();
}

long residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

struct FirstSeconds
{
    double cpu = 0;       // the whole process
    double speechCpu = 0; // threads named "speech" and the threads they started
    double rssMiB = 0;
};

// Processor time and memory of `program` three seconds after its start.
FirstSeconds firstSeconds(const QString &program)
{
    const double tick = 1.0 / double(sysconf(_SC_CLK_TCK));
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    process.waitForStarted();
    QThread::msleep(std::max<qint64>(0, 3000 - clock.elapsed()));
    const qint64 pid = process.processId();
    FirstSeconds figures;
    figures.cpu = statTicks(QStringLiteral("/proc/%1/stat").arg(pid)) * tick;
    figures.rssMiB = residentKiB(pid) / 1024.0;
    // A thread inherits the name of the thread that starts it.
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + "/comm"));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "speech")
            figures.speechCpu += statTicks(tasks.filePath(task + "/stat")) * tick;
    }
    process.kill();
    process.waitForFinished();
    return figures;
}

QString spread(std::vector<double> values, const char *format)
{
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    const double middle = median(values);
    return QString::asprintf(format, middle) + " [" + QString::asprintf(format, *low) + QStringLiteral("–")
        + QString::asprintf(format, *high) + "]";
}

// The first three seconds, again and again, each start about a second after
// the last run ended: the speech service of the last run is still there.
void firstSecondsFigures(const QString &program)
{
    const int runs = 7;
    std::vector<double> cpu, speech, rss;
    for (int i = 0; i < runs; ++i) {
        const FirstSeconds figures = firstSeconds(program);
        cpu.push_back(figures.cpu);
        speech.push_back(figures.speechCpu);
        rss.push_back(figures.rssMiB);
        QThread::msleep(1000);
    }
    std::printf("first 3 s after start (median [min-max] of %d): process CPU %s s, of it speech threads %s s; "
                "resident memory at 3 s %s MiB\n",
                runs, qPrintable(spread(cpu, "%.2f")), qPrintable(spread(speech, "%.2f")),
                qPrintable(spread(rss, "%.1f")));
}

// Ends the private speech service, found through its pid file, so that the
// next start must spawn it anew.
void stopPrivateSpeech()
{
    QFile pidFile(qEnvironmentVariable("XDG_RUNTIME_DIR") + "/speech-dispatcher/pid/speech-dispatcher.pid");
    if (!pidFile.open(QIODevice::ReadOnly))
        return;
    const pid_t pid = pidFile.readAll().trimmed().toInt();
    if (pid > 0)
        kill(pid, SIGTERM);
    pidFile.close();
    for (int i = 0; i < 50 && pidFile.exists(); ++i)
        QThread::msleep(20);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString binDir = QCoreApplication::applicationDirPath() + "/..";
    {
        const std::unique_ptr<WindowSystem> system = WindowSystem::load();
        shapingCost(system->painting(), "162x154", QStringLiteral(":/launcher/expanded.png"));
        shapingCost(system->painting(), "512x512", QStringLiteral(":/emoticons/broad-grin.png"));
    }

    QTemporaryDir dir;
    QFile::copy(binDir + "/ketang", dir.filePath("ketang"));
    QProcess::execute(QStringLiteral(KETANG_SOURCE_DIR "/tools/layout-data"), {dir.filePath("data")});

    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    const int runs = 9;
    auto measure = [&](const QString &program, bool stopSpeech, Idle *idleOut) {
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            if (stopSpeech)
                stopPrivateSpeech();
            QProcess process;
            times.push_back(timeToMapped(c, root, program, process));
            if (idleOut && i == runs - 1) {
                QThread::sleep(5); // past the start-up work: voice check, first expansion
                const Idle before = idleFigures(process.processId());
                QThread::sleep(10);
                const Idle after = idleFigures(process.processId());
                *idleOut = after;
                idleOut->cpuTicks = after.cpuTicks - before.cpuTicks;
                idleOut->switches = after.switches - before.switches;
            } else {
                QThread::msleep(1500); // let the program settle before it goes
            }
            process.kill();
            process.waitForFinished();
        }
        return median(times);
    };

    firstSecondsFigures(dir.filePath("ketang"));
    const double bare = measure(binDir + "/bench/bare_window", false, nullptr);
    measure(dir.filePath("ketang"), false, nullptr); // warm up, and the speech service is now running
    Idle idle;
    const double warm = measure(dir.filePath("ketang"), false, &idle);
    const double cold = measure(dir.filePath("ketang"), true, nullptr);
    std::printf("start to window mapped (median of %d): bare Qt window %.1f ms, ketang %.1f ms (%.2fx) "
                "with the speech service running, %.1f ms with it not yet running\n",
                runs, bare, warm, warm / bare, cold);
    std::printf("idle launcher: resident memory %.1f MiB (private %.1f MiB, files %.1f MiB); over 10 s: %ld CPU ticks "
                "(1/100 s), %ld context switches\n",
                idle.rssKiB / 1024.0, idle.anonKiB / 1024.0, idle.fileKiB / 1024.0, idle.cpuTicks, idle.switches);
    xcb_disconnect(c);
    return 0;
}
