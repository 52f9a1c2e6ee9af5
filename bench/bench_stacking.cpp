// How fast our windows are above again when a full-screen slideshow maps and
// takes the focus, whether the screen ever shows the slideshow where our
// window should be, and how often the program wakes up while nothing moves.
// Run on an X server with a window manager (tools/bench).

#include "platform/x11platform.h"
#include "benchsupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <xcb/xcb.h>

#include <atomic>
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

// Looks at one screen pixel as often as the server answers, on a connection
// of its own so that our event loop stays free to raise the window.
class PixelWatcher : public QThread
{
public:
    explicit PixelWatcher(QPoint at) : m_at(at) {}
    void stop() { m_stop = true; }
    int looks() const { return m_looks; }
    int misses() const { return m_misses; }
    // How long the screen showed something else there, counting each look
    // for the time since the one before.
    double missingMs() const { return m_missingNs / 1e6; }

protected:
    void run() override
    {
        xcb_connection_t *c = xcb_connect(nullptr, nullptr);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        while (!m_stop) {
            auto *image = xcb_get_image_reply(
                c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, int16_t(m_at.x()), int16_t(m_at.y()), 1, 1, ~0u),
                nullptr);
            if (image && xcb_get_image_data_length(image) >= 4) {
                const uint32_t pixel = *reinterpret_cast<const uint32_t *>(xcb_get_image_data(image)) & 0xFFFFFF;
                const qint64 now = clock.nsecsElapsed();
                ++m_looks;
                if (pixel != 0xFF00FF) {
                    ++m_misses;
                    m_missingNs += now - last;
                }
                last = now;
            }
            free(image);
        }
        xcb_disconnect(c);
    }

private:
    QPoint m_at;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_looks{0};
    std::atomic<int> m_misses{0};
    std::atomic<qint64> m_missingNs{0};
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    X11Stacking stacking;
    QWidget window;
    window.setFixedSize(200, 120);
    window.move(100, 100);
    window.setStyleSheet(QStringLiteral("background: #FF00FF"));
    window.setAttribute(Qt::WA_StyledBackground);
    stacking.keepInFront(&window);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;

    std::vector<double> latencies;
    int looks = 0;
    int misses = 0;
    std::vector<double> missing;
    for (int run = 0; run < 10; ++run) {
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("show.log"));
        PixelWatcher watcher(QPoint(200, 160));
        watcher.start();
        QProcess show;
        show.start(QStringLiteral(SLIDESHOW_PROGRAM), {QStringLiteral("--log"), log});
        // A real event loop: QTest::qWait sleeps between its rounds of events,
        // which would hold back our reaction by up to 10 ms.
        for (int i = 0; i < 100 && mappedAt(log) < 0; ++i)
            runEventLoopFor(20);
        runEventLoopFor(300);
        watcher.stop();
        watcher.wait();
        looks += watcher.looks();
        misses += watcher.misses();
        missing.push_back(watcher.missingMs());
        const long long mapped = mappedAt(log);
        const long long raised = std::chrono::duration_cast<std::chrono::microseconds>(
                                     stacking.guard().lastRaise().time_since_epoch()).count();
        if (mapped > 0 && raised >= mapped)
            latencies.push_back((raised - mapped) / 1000.0);
        show.kill();
        show.waitForFinished();
    }
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty())
        std::printf("raise request after a full-screen slideshow mapped: median %.2f ms, max %.2f ms (%zu of 10 runs)\n",
                    latencies[latencies.size() / 2], latencies.back(), latencies.size());
    std::sort(missing.begin(), missing.end());
    std::printf("screen looked at %d times while the slideshow started: our window missing from %d of them, "
                "for %.1f ms per start (median; worst %.1f ms; a 60 Hz frame is 16.7 ms)\n",
                looks, misses, missing[missing.size() / 2], missing.back());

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
