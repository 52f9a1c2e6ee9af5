// Figures of the pointer: the cost of following the mouse and of cutting a
// window to a picture. Run on an X server (DISPLAY set) for the following
// figures; the region figures need none.
#include "common/datafolder.h"
#include "tests/doubles.h"
#include "tests/windowaccess.h"
#include "common/services.h"
#include "common/sound.h"
#include "common/speech.h"
#include "components/pictureshape.h"
#include "platform/platform.h"
#include "pointer/pointerwindow.h"
#include "store/classdb.h"
#include "benchsupport.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <ctime>
#include <cstdio>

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

void followingFigures(PointerWindow &pointer)
{
    pointerState().picture = PointerPicture::Bamboo;
    pointer.show();
    QApplication::processEvents();
    pointer.followTimer.stop();

    // Cost of one tick, mouse at rest and mouse moved (the move itself
    // happens outside the measured span).
    const int ticks = 2000;
    double restCpu = 0, restWall = 0, movedCpu = 0, movedWall = 0;
    for (int i = 0; i < ticks; ++i) {
        QElapsedTimer wall;
        double cpu = ownCpuSeconds();
        wall.start();
        pointer.followMouse();
        restWall += double(wall.nsecsElapsed()) / 1e6;
        restCpu += (ownCpuSeconds() - cpu) * 1e3;

        QCursor::setPos(200 + i % 500, 300 + i % 300);
        QApplication::processEvents();
        cpu = ownCpuSeconds();
        wall.restart();
        pointer.followMouse();
        movedWall += double(wall.nsecsElapsed()) / 1e6;
        movedCpu += (ownCpuSeconds() - cpu) * 1e3;
        QApplication::processEvents();
    }
    std::printf("follow tick, mouse at rest: %.4f ms CPU, %.4f ms wall\n", restCpu / ticks, restWall / ticks);
    std::printf("follow tick, mouse moved:   %.4f ms CPU, %.4f ms wall\n", movedCpu / ticks, movedWall / ticks);

    // Whole program while another process moves the mouse for about 3 s.
    pointer.followTimer.start();
    QProcess mover;
    mover.start(QStringLiteral("bash"), {QStringLiteral("-c"),
        QStringLiteral("for i in $(seq 300); do xdotool mousemove $((300 + i * 3)) $((200 + i)); sleep 0.01; done")});
    if (!mover.waitForStarted()) {
        std::printf("xdotool run could not start\n");
        return;
    }
    struct Counter : QObject {
        int paints = 0, moves = 0;
        bool eventFilter(QObject *, QEvent *e) override {
            if (e->type() == QEvent::Paint) ++paints;
            if (e->type() == QEvent::Move) ++moves;
            return false;
        }
    } counter;
    pointer.installEventFilter(&counter);
    const double cpuStart = ownCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    int moves = 0;
    QObject::connect(&pointer.followTimer, &QTimer::timeout, [&] { ++moves; });
    QEventLoop loop;
    QObject::connect(&mover, &QProcess::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const double seconds = double(wall.elapsed()) / 1e3;
    const double cpu = ownCpuSeconds() - cpuStart;
    std::printf("events of the pointer window meanwhile: %d paints, %d moves\n", counter.paints, counter.moves);
    std::printf("while the mouse moves for %.1f s: %.3f s CPU = %.2f %% of one core (%d ticks)\n",
                seconds, cpu, 100.0 * cpu / seconds, moves);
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
    Services services{Platform::instance(), db, voice, sound};
    PointerWindow pointer(services);
    followingFigures(pointer);
    return 0;
}
