// Figures of the pointer: what following the mouse costs at rest and while
// it moves (wake-ups, CPU), how far the picture lags behind it, and the cost
// of cutting a window to a picture. Run on an X server (DISPLAY set) for the following
// figures; the region figures need none.
#include "common/datafolder.h"
#include "tests/doubles.h"
#include "common/services.h"
#include "common/sound.h"
#include "common/speech.h"
#include "components/pictureshape.h"
#include "platform/motionsource.h"
#include "platform/platform.h"
#include "platform/windowsystem.h"
#include "pointer/pointerwindow.h"
#include "store/classdb.h"
#include "benchsupport.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

template <typename Work>
double bestMilliseconds(int rounds, Work work)
{
    double best = 1e9;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

void regionFigures()
{
    const QImage leaf(QStringLiteral(":/countdown/leaf.png"));
    int leafRects = 0;
    const double leafMs = bestMilliseconds(50, [&] { leafRects = PictureShape::regionOf(leaf).rectCount(); });
    std::printf("BitmapToRegion leaf %dx%d: %.3f ms (%d rectangles)\n", leaf.width(), leaf.height(), leafMs, leafRects);

    // Worst case: every other pixel is key colour, so every row has 960
    // one-pixel runs (about a million rectangles).
    QImage worst(1920, 1080, QImage::Format_RGB32);
    for (int y = 0; y < worst.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(worst.scanLine(y));
        for (int x = 0; x < worst.width(); ++x)
            line[x] = (x + y) % 2 ? 0xFFFF0000 : 0xFFFF00FF;
    }
    worst.setPixel(0, worst.height() - 1, 0xFFFF00FF);
    int worstRects = 0;
    const double worstMs = bestMilliseconds(5, [&] { worstRects = PictureShape::regionOf(worst).rectCount(); });
    std::printf("BitmapToRegion worst case 1920x1080: %.1f ms (%d rectangles)\n", worstMs, worstRects);
}

// Counts the window's moves when they are asked of the window system (Qt
// hears of them only when the mouse rests) and its repaints.
struct MoveCounter : QObject
{
    explicit MoveCounter(PointerWindow &pointer)
    {
        pointer.installEventFilter(this);
        connect(&pointer.mouseWatcher(), &MouseWatcher::moved, this, [this] {
            ++moves;
            moveTimes.push_back(monotonicMilliseconds());
        });
    }
    int paints = 0;
    int moves = 0;
    // When the window moved (monotonic milliseconds), for the lag.
    std::vector<qint64> moveTimes;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// What moving the mouse costs this process with no window following it:
// the yardstick for the figures with the pointer up.
void movingWithoutPointerFigures()
{
    runEventLoopFor(300);
    const long wakeups = ownWakeups();
    double cpu = ownCpuSeconds();
    const double seconds = moveMouseElsewhere();
    cpu = ownCpuSeconds() - cpu;
    std::printf("pointer down, mouse moved 300 times in %.1f s: %.1f wake-ups per second, %.3f s CPU = %.2f %% of one "
                "core\n",
                seconds, (ownWakeups() - wakeups) / seconds, cpu, 100.0 * cpu / seconds);
}

void followingFigures(PointerWindow &pointer, Mouse &mouse)
{
    QCursor::setPos(300, 200);
    pointer.show();
    runEventLoopFor(500);
    MoveCounter counter(pointer);

    // The mouse rests.
    const int restMs = 3000;
    long wakeups = ownWakeups();
    double cpu = ownCpuSeconds();
    runEventLoopFor(restMs);
    // One wake-up is the benchmark's own: the timer that ends the wait.
    std::printf("pointer up, mouse at rest for %.1f s: %ld wake-ups besides the benchmark's own timer, %.3f %% of one "
                "core, %d moves\n",
                restMs / 1e3, ownWakeups() - wakeups - 1, 100.0 * (ownCpuSeconds() - cpu) * 1e3 / restMs, counter.moves);

    // Another process moves the mouse.
    counter.moves = 0;
    XEventCounter xEvents;
    qApp->installNativeEventFilter(&xEvents);
    wakeups = ownWakeups();
    cpu = ownCpuSeconds();
    const double seconds = moveMouseElsewhere();
    cpu = ownCpuSeconds() - cpu;
    qApp->removeNativeEventFilter(&xEvents);
    std::printf("pointer up, mouse moved 300 times in %.1f s: %.1f wake-ups per second, %.3f s CPU = %.2f %% of one "
                "core; the window moved %.1f times per second, repainted %d times\n",
                seconds, (ownWakeups() - wakeups) / seconds, cpu, 100.0 * cpu / seconds, counter.moves / seconds,
                counter.paints);
    std::printf("  X events that reached Qt meanwhile, by type: %s\n", qPrintable(xEvents.summary()));

    // Lag: a listener of its own tells when each motion happened; the
    // window's next move after it answers it.
    std::unique_ptr<MotionSource> listener(mouse.createMotionSource(nullptr));
    if (!listener) {
        std::printf("no motion events on this server: lag not measured\n");
        pointer.close();
        return;
    }
    std::vector<qint64> motions;
    QObject::connect(listener.get(), &MotionSource::motion, [&] { motions.push_back(listener->takeOldestMotion()); });
    counter.moveTimes.clear();
    moveMouseElsewhere();
    runEventLoopFor(100);
    std::vector<double> lags;
    for (qint64 motion : motions) {
        const auto answer = std::lower_bound(counter.moveTimes.begin(), counter.moveTimes.end(), motion);
        if (answer != counter.moveTimes.end())
            lags.push_back(double(*answer - motion));
    }
    std::sort(lags.begin(), lags.end());
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!lags.empty())
        std::printf("lag from a motion to the window's move: median %.0f ms, 95 %% within %.0f ms, worst %.0f ms"
                    " (%zu motions; one frame is %.1f ms)\n",
                    median(lags), lags[lags.size() * 95 / 100], lags.back(), lags.size(),
                    1000.0 / (screen && screen->refreshRate() > 1 ? screen->refreshRate() : 60.0));
    pointer.close();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    regionFigures();
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::printf("no X server: following figures skipped\n");
        return 0;
    }
    QTemporaryDir dir;
    DataFolder::setBaseDirForTests(dir.path());
    ClassDb db;
    RecordingVoice voice;
    RecordingPlayer sound;
    const std::unique_ptr<WindowSystem> system = WindowSystem::load();
    Services services{*system, db, voice, sound};
    PointerWindow pointer(services);
    movingWithoutPointerFigures();
    followingFigures(pointer, services.mouse);
    return 0;
}
