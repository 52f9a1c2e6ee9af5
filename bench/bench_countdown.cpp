// Figures of the countdown clock: the cost of one step of the falling leaf
// and of the whole fall, and of the one-second tick. Run on an X server
// (DISPLAY set); on the offscreen platform the figures only show the
// program's own share.
#include "common/datafolder.h"
#include "common/placement.h"
#include "tests/doubles.h"
#include "common/services.h"
#include "common/sound.h"
#include "common/speech.h"
#include "classroom/countdowntime.h"
#include "classroom/countdownwindow.h"
#include "platform/platform.h"
#include "platform/windowsystem.h"
#include "store/classdb.h"
#include "benchsupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace {

void startClock(CountdownWindow &clock, std::chrono::seconds duration)
{
    clock.start(duration);
    QEventLoop settle;
    QTimer::singleShot(300, &settle, &QEventLoop::quit);
    settle.exec();
}

// One step at a time, each followed by the work it causes in the event loop
// (the window system's answer, repaints), all of it counted.
void stepFigures(CountdownWindow &clock)
{
    startClock(clock, std::chrono::seconds(1));
    clock.clock().start(1);
    clock.clock().tick(); // the fall begins
    clock.clock().stop(); // stepped by hand from here
    const int steps = 300; // stays well above the screen's bottom
    double handlerCpu = 0, totalCpu = 0, totalWall = 0;
    for (int i = 0; i < steps; ++i) {
        QElapsedTimer wall;
        wall.start();
        const double start = ownCpuSeconds();
        clock.clock().fallStep();
        handlerCpu += ownCpuSeconds() - start;
        QApplication::processEvents();
        totalCpu += ownCpuSeconds() - start;
        totalWall += double(wall.nsecsElapsed()) / 1e9;
    }
    std::printf("drop step, handler alone:          %.4f ms CPU\n", 1e3 * handlerCpu / steps);
    std::printf("drop step, with its event work:    %.4f ms CPU, %.4f ms wall\n", 1e3 * totalCpu / steps,
                1e3 * totalWall / steps);

    const int ticks = 200;
    clock.clock().start(100000);
    const double start = ownCpuSeconds();
    for (int i = 0; i < ticks; ++i) {
        clock.clock().tick();
        QApplication::processEvents();
    }
    std::printf("one-second tick with its repaint:  %.4f ms CPU\n", 1e3 * (ownCpuSeconds() - start) / ticks);
    clock.close();
}

// The real fall on its 10 ms timer, from the home position to the bottom of
// the screen (no alarm file: the clock closes at once at the end).
double fallFigures(CountdownWindow &clock)
{
    startClock(clock, std::chrono::seconds(1));
    clock.clock().start(1);
    clock.clock().stop(); // the count ends by hand below
    // Every step of the fall moves the leaf 3 px, and the last finds it at
    // the bottom.
    const QRect screen = screenAreaOf(&clock);
    const int steps = (screen.top() + screen.height() - clock.y() + kDropStep - 1) / kDropStep + 1;
    struct Counter : QObject {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *e) override { paints += e->type() == QEvent::Paint; return false; }
    } counter;
    clock.installEventFilter(&counter);
    for (QObject *child : clock.children())
        child->installEventFilter(&counter);
    QElapsedTimer wall;
    wall.start();
    const double start = ownCpuSeconds();
    clock.clock().tick();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!clock.isVisible())
            loop.quit();
    });
    poll.start(50);
    loop.exec();
    const double seconds = double(wall.elapsed()) / 1e3;
    const double cpu = ownCpuSeconds() - start;
    std::printf("paint events during the fall: %d\n", counter.paints);
    std::printf("whole fall: %d steps in %.2f s (%.1f ms per step), %.3f s CPU = %.4f ms per step, %.2f %% of one core\n",
                steps, seconds, 1e3 * seconds / qMax(1, steps), cpu, 1e3 * cpu / qMax(1, steps), 100.0 * cpu / seconds);
    return 100.0 * cpu / seconds;
}

// What the event loop costs with nothing but a 10 ms timer, for comparison.
double idleFigures()
{
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.start(10);
    QEventLoop loop;
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    QElapsedTimer wall;
    wall.start();
    const double start = ownCpuSeconds();
    loop.exec();
    const double cpu = ownCpuSeconds() - start;
    const double share = 100.0 * cpu / (double(wall.elapsed()) / 1e3);
    std::printf("idle event loop with a 10 ms timer: %.2f %% of one core\n", share);
    return share;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::printf("platform %s, screen %dx%d\n", qPrintable(QGuiApplication::platformName()),
                QGuiApplication::primaryScreen()->size().width(), QGuiApplication::primaryScreen()->size().height());
    QTemporaryDir dir;
    DataFolder::setBaseDirForTests(dir.path());
    ClassDb db;
    RecordingVoice voice;
    RecordingPlayer sound;
    const std::unique_ptr<WindowSystem> system = WindowSystem::load();
    Services services{*system, db, voice, sound};
    CountdownWindow clock(services);
    stepFigures(clock);
    // On a shared machine the best of three runs is the program's own figure;
    // the idle loop shows what waking up every 10 ms costs by itself.
    double idle = 100.0;
    double best = 100.0;
    for (int run = 0; run < 3; ++run) {
        idle = std::min(idle, idleFigures());
        best = std::min(best, fallFigures(clock));
    }
    std::printf("best of three: fall %.2f %% of one core, idle loop %.2f %%, the fall's own share %.2f %% "
                "(%.4f ms per step)\n", best, idle, best - idle, (best - idle) / 100.0 * 10.0);
    return 0;
}
