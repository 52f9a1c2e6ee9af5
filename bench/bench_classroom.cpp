// Figures of the emoticon glide, the animated emoticon and the searchlight.
// Run on an X server with a window manager (tools/bench).
#include "common/datafolder.h"
#include "tests/doubles.h"
#include "tests/windowaccess.h"
#include "app/launcherwindow.h"
#include "common/services.h"
#include "common/sound.h"
#include "common/speech.h"
#include "app/startup.h"
#include "app/windowset.h"
#include "classroom/emoticonchooser.h"
#include "classroom/emoticonwindow.h"
#include "classroom/emoticonimage.h"
#include "classroom/searchlightwindow.h"
#include "platform/platform.h"
#include "platform/windowsystem.h"
#include "store/classdb.h"
#include "benchsupport.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <ctime>

namespace {

// Counts the paint events that reach whatever object it is installed on; returning false lets
// every event go on to its target, so counting does not change what is drawn.
struct PaintCounter : QObject
{
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Runs the event loop (without spinning) until `done` or `ms` have passed.
void waitUntil(const std::function<bool()> &done, int ms)
{
    // done() is checked only every 20 ms, so a condition that is already true still costs up to
    // one poll. The single-shot quits the loop after ms whatever done() says, so callers pass a
    // lambda returning false to simply wait.
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    poll.start();
    loop.exec();
}

// Shows an emoticon and holds it still.
void throwEmoticon(const QString &name)
{
    // The chooser is shown before its picture's click is emitted; stopping emoticonWindow()'s
    // glide then holds the window where it is, and the 300 ms wait lets pending showing and
    // painting finish before anything is measured.
    emoticonChooser()->show();
    emoticonChooser()->picture(name)->clicked();
    emoticonWindow()->glide().stop();
    waitUntil([] { return false; }, 300);
}

// What a 10 ms timer costs this process by itself, with nothing to do and
// with one look at the mouse: the floor under the figures below.
void baselineFigures(Mouse &mouse)
{
    // Two passes of 3 s each, the first with an empty tick and the second reading the mouse on
    // every tick, so the difference between the two printed lines is the cost of that one read.
    for (const bool askMouse : {false, true}) {
        QTimer timer;
        timer.setInterval(10);
        timer.setTimerType(Qt::PreciseTimer);
        int ticks = 0;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            ++ticks;
            if (askMouse)
                mouse.cursorPos();
        });
        // The share of a core is CPU seconds over wall seconds: 0.03 s of CPU over a 3 s wait
        // prints 1.00 %, and with 300 ticks 0.1000 ms per tick. qMax keeps the per-tick division
        // defined if no tick fired.
        const double cpuStart = ownCpuSeconds();
        QElapsedTimer clock;
        clock.start();
        timer.start();
        waitUntil([] { return false; }, 3000);
        const double used = ownCpuSeconds() - cpuStart;
        std::printf("floor: a 10 ms timer %s: %.2f %% of one core, %.4f ms CPU per tick\n",
                    askMouse ? "reading the mouse" : "doing nothing", 100.0 * used / (double(clock.elapsed()) / 1e3),
                    1e3 * used / qMax(1, ticks));
    }
}

// Prints two figures for one emoticon: the mean cost of a single glide step timed on its own, then
// the whole glide run by its own timer until the window leaves the screen, with its CPU share and
// paint count. direction is passed through GlideDirection unchanged.
void glideFigures(const QString &name, int direction)
{
    throwEmoticon(name);
    emoticonWindow()->glide().setDirection(GlideDirection(direction));
    // Cost of one step, the window put back after each so that it stays up.
    const QPoint start = emoticonWindow()->pos();
    const int steps = 1000;
    double cpu = 0, wall = 0;
    for (int i = 0; i < steps; ++i) {
        if (i % 100 == 0)
            emoticonWindow()->move(start);
        // processEvents runs outside the timed span, so the work a step leaves queued is not
        // charged to the next step; only step() itself is timed, in CPU and in wall time.
        QApplication::processEvents();
        const double cpuStart = ownCpuSeconds();
        QElapsedTimer clock;
        clock.start();
        emoticonWindow()->glide().step();
        wall += double(clock.nsecsElapsed()) / 1e6;
        cpu += (ownCpuSeconds() - cpuStart) * 1e3;
    }
    std::printf("glide %s, one step: %.4f ms CPU, %.4f ms wall\n", qPrintable(name), cpu / steps, wall / steps);

    // The whole glide as it runs, the program's CPU time over its length.
    emoticonWindow()->move(start);
    PaintCounter counter;
    // The filter is installed after the per-step loop, so only paints during the real glide are
    // counted.
    emoticonWindow()->installEventFilter(&counter);
    // Every tick moves the window one step, and the last finds it off the
    // screen: the ticks are the window's moves and one more.
    int ticks = 0;
    // finished adds the one extra tick; the moving ticks are added afterwards from the distance
    // the window travelled.
    const auto tickCount = QObject::connect(emoticonWindow(), &EmoticonWindow::finished, [&] { ++ticks; });
    const QPoint glideStart = emoticonWindow()->pos();
    const double cpuStart = ownCpuSeconds();
    QElapsedTimer clock;
    clock.start();
    emoticonWindow()->glide().resume();
    // Waits for the glide to hide the window, giving up after 20 s so that a glide that never ends
    // still lets the benchmark go on.
    waitUntil([] { return !emoticonWindow()->isVisible(); }, 20000);
    const double seconds = double(clock.elapsed()) / 1e3;
    const double used = ownCpuSeconds() - cpuStart;
    // Disconnected before the count is read, so a late finished cannot change it, and the lambda
    // is never reached after its captured locals go out of scope.
    QObject::disconnect(tickCount);
    // The Manhattan distance covered divided by the step size gives the moving ticks: a window
    // that went 600 px in steps of s px adds 600 / s to the one tick from finished.
    ticks += (emoticonWindow()->pos() - glideStart).manhattanLength() / glideStepPixels;
    emoticonWindow()->removeEventFilter(&counter);
    std::printf("glide %s, whole run: %d ticks in %.2f s, %.3f s CPU = %.2f %% of one core, %.4f ms CPU per tick, "
                "%d paints of the display\n",
                qPrintable(name), ticks, seconds, used, 100.0 * used / seconds, 1e3 * used / qMax(1, ticks),
                counter.paints);
}

// Records every frame change of the emoticon's GIF for `seconds`, optionally while the window
// glides, and then compares each change with the time the GIF's own delays say it was due.
void gifFigures(const QString &name, int seconds, bool gliding)
{
    throwEmoticon(name);
    const GifPlayer &gif = emoticonWindow()->gif();
    // The frames' due times from the first change on, by the picture's delays.
    QList<qint64> shownAt;
    QList<int> frames;
    QElapsedTimer clock;
    // The clock starts at the first change, so that frame sits at 0 ms and lateness is measured
    // from it, not from when the window appeared.
    const auto recorder = QObject::connect(&gif, &GifPlayer::frameChanged, [&](int frame) {
        if (shownAt.isEmpty())
            clock.start();
        shownAt << clock.elapsed();
        frames << frame;
    });
    PaintCounter counter;
    emoticonWindow()->installEventFilter(&counter);
    // The glide starts from the left edge, x = 0, going right, so the window crosses the screen
    // while the frames are recorded.
    if (gliding) {
        emoticonWindow()->glide().setDirection(GlideRight);
        emoticonWindow()->move(0, emoticonWindow()->y());
        emoticonWindow()->glide().resume();
    }
    const double cpuStart = ownCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    waitUntil([] { return false; }, seconds * 1000);
    const double used = ownCpuSeconds() - cpuStart;
    const double elapsed = double(wall.elapsed()) / 1e3;
    // After the disconnect no further frame change appends to the lists; the glide is stopped too,
    // so the next part starts with a still window.
    QObject::disconnect(recorder);
    emoticonWindow()->removeEventFilter(&counter);
    emoticonWindow()->glide().stop();

    qint64 due = 0;
    qint64 worstLate = 0;
    double totalLate = 0;
    int skipped = 0;
    // Frame i's due time is the sum of the delays of the frames shown before it. With delays of
    // 100 ms and changes seen at 0, 105 and 230 ms, the due times are 0, 100 and 200, the lateness
    // 0, 5 and 30, the worst 30 and the mean about 11.67. worstLate starts at 0, so early frames
    // never make it negative.
    for (int i = 0; i < shownAt.size(); ++i) {
        if (i > 0) {
            due += gif.delay(frames.at(i - 1));
            // A change counts as skipped unless it shows the next frame in order, wrapping round:
            // with 4 frames, 3 followed by 0 is in order, while 1 followed by 3 is one skip.
            if (frames.at(i) != (frames.at(i - 1) + 1) % gif.frameCount())
                ++skipped;
        }
        worstLate = qMax(worstLate, shownAt.at(i) - due);
        totalLate += double(shownAt.at(i) - due);
    }
    // loop is one full cycle of the GIF, the sum of every frame's delay.
    qint64 loop = 0;
    for (int i = 0; i < gif.frameCount(); ++i)
        loop += gif.delay(i);
    // span is the time of the last change after the first; with no change at all, the span, the
    // drift and the mean all print as 0.
    const qint64 span = shownAt.isEmpty() ? 0 : shownAt.last();
    std::printf("GIF %s (%d frames, loop %lld ms)%s: %lld frames shown in %lld ms, %d skipped, drift at the end %lld ms, "
                "worst lateness %lld ms, mean %.2f ms, %d paints, %.2f %% of one core\n",
                qPrintable(name), gif.frameCount(), static_cast<long long>(loop), gliding ? " while gliding" : "",
                static_cast<long long>(shownAt.size()), static_cast<long long>(span), skipped,
                static_cast<long long>(shownAt.isEmpty() ? 0 : shownAt.last() - due), static_cast<long long>(worstLate),
                shownAt.isEmpty() ? 0.0 : totalLate / shownAt.size(), counter.paints, 100.0 * used / elapsed);
    // Closing the window and waiting 100 ms keeps this part's work from running into the next.
    emoticonWindow()->close();
    waitUntil([] { return false; }, 100);
}

// Measures the searchlight with a hole of the asked shape: followMouse() called by hand with the
// mouse still and after a move, then the whole program's CPU and wake-ups while another process
// moves the mouse, and again while the mouse rests.
void searchlightFigures(bool round)
{
    searchlight()->show();
    waitUntil([] { return false; }, 300);
    // The shape as a click on it switches it.
    if (searchlight()->holeIsRound() != round) {
        const QRect shape = searchlight()->holeIsRound() ? searchlight()->circleBounds() : searchlight()->bandBounds();
        QMouseEvent press(QEvent::MouseButtonPress, shape.center(), searchlight()->mapToGlobal(shape.center()),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(searchlight(), &press);
    }
    // With following off, followMouse() runs only when called below, so each timed call is one
    // tick and no timer adds ticks of its own.
    searchlight()->setFollowingMouse(false);
    const char *kind = round ? "round" : "band";

    const int ticks = 1000;
    double restCpu = 0, movedCpu = 0, movedWall = 0;
    for (int i = 0; i < ticks; ++i) {
        // This call sees the cursor where the previous iteration left it, which gives the cost of
        // a tick that finds the mouse unmoved.
        double cpuStart = ownCpuSeconds();
        searchlight()->followMouse();
        restCpu += (ownCpuSeconds() - cpuStart) * 1e3;

        // Positions cycle over x 300..1499 and y 200..799: i = 1 puts the cursor at (307, 203),
        // and i = 200 at (300 + 1400 % 1200, 200 + 600 % 600) = (500, 200).
        QCursor::setPos(300 + (i * 7) % 1200, 200 + (i * 3) % 600);
        QApplication::processEvents();
        cpuStart = ownCpuSeconds();
        QElapsedTimer clock;
        clock.start();
        searchlight()->followMouse();
        movedWall += double(clock.nsecsElapsed()) / 1e6;
        movedCpu += (ownCpuSeconds() - cpuStart) * 1e3;
        // This second processEvents flushes the work the move caused, so it is not charged to the
        // next at-rest tick.
        QApplication::processEvents();
    }
    std::printf("searchlight %s, one tick: %.4f ms CPU at rest; mouse moved: %.4f ms CPU, %.4f ms wall\n", kind,
                restCpu / ticks, movedCpu / ticks, movedWall / ticks);

    // The whole program while another process moves the mouse 300 times,
    // then while the mouse rests.
    searchlight()->setFollowingMouse(true);
    int moves = 0;
    // moves counts the watcher's reported moves in both of the phases that follow; it is reset
    // between them.
    const auto moveCount = QObject::connect(&searchlight()->mouseWatcher(), &MouseWatcher::moved, [&] { ++moves; });
    long wakeups = ownWakeups();
    const double cpuStart = ownCpuSeconds();
    const double seconds = moveMouseElsewhere();
    const double used = ownCpuSeconds() - cpuStart;
    std::printf("searchlight %s while the mouse moves for %.1f s: %.3f s CPU = %.2f %% of one core, "
                "%.1f wake-ups per second, %.1f hole moves per second\n",
                kind, seconds, used, 100.0 * used / seconds, (ownWakeups() - wakeups) / seconds, moves / seconds);

    // The 300 ms pause lets the last moves' work end before the rest phase starts counting.
    waitUntil([] { return false; }, 300);
    moves = 0;
    wakeups = ownWakeups();
    const double restStart = ownCpuSeconds();
    QElapsedTimer clock;
    clock.start();
    runEventLoopFor(3000); // waitUntil() would wake up on its own
    const double restSeconds = double(clock.elapsed()) / 1e3;
    std::printf("searchlight %s with the mouse at rest: %.2f %% of one core, %.1f wake-ups per second, %d moves\n",
                kind, 100.0 * (ownCpuSeconds() - restStart) / restSeconds, (ownWakeups() - wakeups) / restSeconds,
                moves);
    QObject::disconnect(moveCount);
    searchlight()->close();
    waitUntil([] { return false; }, 200);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Without the X platform nothing is measured, and the run still ends with 0.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::printf("no X server: nothing measured\n");
        return 0;
    }
    // The temporary folder holds the data folder and the new database for this run only, and is
    // removed when main returns.
    QTemporaryDir dir;
    DataFolder::setBaseDirForTests(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    ClassDb::createNew(DataFolder::database());
    ClassDb db;
    RecordingVoice voice;
    RecordingPlayer sound;
    const std::unique_ptr<WindowSystem> system = WindowSystem::load();
    Services services{*system, db, voice, sound};
    const std::unique_ptr<WindowSet> windows = startUp(services);
    // Assigned before launcher() and the other window accessors are first called.
    testWindows = windows.get();
    launcher()->show();

    // Parts by name ("floor", "glide", "gif", "searchlight"); all without
    // arguments. The machine is shared, so each part runs three times: read
    // the best of the three as the program's own cost.
    const QStringList parts = app.arguments().mid(1);
    // With no arguments every part runs; otherwise only the parts named.
    auto wanted = [&](const char *part) { return parts.isEmpty() || parts.contains(QLatin1String(part)); };
    for (int round = 1; round <= 3; ++round) {
        std::printf("-- round %d\n", round);
        if (wanted("floor"))
            baselineFigures(services.mouse);
        if (wanted("glide")) {
            glideFigures(QStringLiteral("broad-grin"), 1);
            glideFigures(QStringLiteral("cat"), 0);
        }
        if (wanted("gif")) {
            gifFigures(QStringLiteral("cat"), 5, false);
            gifFigures(QStringLiteral("panda"), 5, true);
        }
        if (wanted("searchlight")) {
            searchlightFigures(true);
            searchlightFigures(false);
        }
    }
    return 0;
}
