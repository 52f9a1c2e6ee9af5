// Figures of the desktop announcer: from the announcement call to the text on
// the screen, read back from the X server pixel by pixel, for the sizes the
// program uses. Run on an X server (tools/bench does); with or without a
// compositing manager, as the server has it.
#include "common/placement.h"
#include "tests/doubles.h"
#include "common/pause.h"
#include "common/services.h"
#include "common/speech.h"
#include "platform/platform.h"
#include "platform/windowsystem.h"
#include "rollcall/announcer.h"
#include "store/classdb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Stats
{
    double median, p90, worst;
};

Stats stats(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values[values.size() * 9 / 10], values.back()};
}

// A screen pixel where the text puts its red fill.
QPoint redPixel(QSize screen, const QString &text, int points, QPoint at)
{
    const QPainterPath path = announcementPath(text, announcementFont(kAnnouncementFace, points));
    const QRect window = announcementWindowRect(path, at, QRect(QPoint(0, 0), screen));
    const QImage picture = announcementPicture(path, at, window, false);
    for (int y = picture.height() / 3; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == kAnnouncementFill)
                return window.topLeft() + QPoint(x, y);
    return {};
}

bool isRed(QPoint at)
{
    const QImage pixel = QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage();
    return pixel.pixel(0, 0) == kAnnouncementFill;
}

// Milliseconds from `start` until the pixel turns red, the event loop running meanwhile.
double untilRed(const QElapsedTimer &start, QPoint at)
{
    while (!isRed(at)) {
        QApplication::processEvents();
        if (start.elapsed() > 2000)
            return 2000;
    }
    return start.nsecsElapsed() / 1e6;
}

void measure(const Services &services, const char *label, Announcement kind, const QString &text)
{
    const QSize screen = screenSize(services.mouse);
    const AnnouncementPlan plan = announcementPlan(kind, screen);
    const QPoint probe = redPixel(screen, text, plan.pointSize, plan.at);
    std::vector<double> inCall, onScreen, drawOnly;
    for (int i = 0; i < 25; ++i) {
        // The whole sequence up to the text: pre-clear, the short pause, the text.
        QElapsedTimer clock;
        clock.start();
        clearDesktopArea(plan.preClear.left(), plan.preClear.top(), plan.preClear.right() + 1, plan.preClear.bottom() + 1);
        QApplication::processEvents();
        QElapsedTimer sequence;
        sequence.start();
        if (kind == Announcement::CountDigit) {
            announce(kind, text, services, {}); // no display time: returns with the text up
        } else {
            // announce() would go on into the display time; these are its steps up to the text.
            clearDesktopArea(plan.preClear.left(), plan.preClear.top(), plan.preClear.right() + 1, plan.preClear.bottom() + 1);
            pauseFor(10);
            writeOnDesktop(services, text, kAnnouncementFace, plan.at.x(), plan.at.y(), plan.pointSize);
        }
        inCall.push_back(sequence.nsecsElapsed() / 1e6);
        onScreen.push_back(untilRed(sequence, probe));
        clearDesktopArea(plan.postClear.isNull() ? plan.preClear.left() : plan.postClear.left(), plan.preClear.top(), 10000, 10000);
        QApplication::processEvents();
        // Just the drawing: path, picture and shape, without the window.
        clock.restart();
        const QPainterPath path = announcementPath(text, announcementFont(kAnnouncementFace, plan.pointSize));
        const QRect window = announcementWindowRect(path, plan.at, QRect(QPoint(0, 0), screen));
        const QImage picture = announcementPicture(path, plan.at, window, services.painting.hasCompositor());
        volatile bool empty = picture.isNull();
        (void)empty;
        drawOnly.push_back(clock.nsecsElapsed() / 1e6);
        QThread::msleep(30);
    }
    const Stats call = stats(inCall), shown = stats(onScreen), draw = stats(drawOnly);
    std::printf("%-28s call %6.1f ms (p90 %6.1f)   on screen %6.1f ms (p90 %6.1f, worst %6.1f)   drawing alone %5.1f ms\n",
                label, call.median, call.p90, shown.median, shown.p90, shown.worst, draw.median);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::printf("bench_announce needs an X server\n");
        return 1;
    }
    const std::unique_ptr<WindowSystem> system = WindowSystem::load();
    ClassDb db;
    RecordingVoice voice;
    RecordingPlayer sound;
    const Services services{*system, db, voice, sound};
    const QSize screen = screenSize(services.mouse);
    std::printf("from the call to the first red pixel read back from the server\n");
    std::printf("screen %dx%d, compositing manager: %s; 25 runs each, medians\n", screen.width(), screen.height(),
                services.painting.hasCompositor() ? "yes" : "no");
    measure(services, "count digit, 250 pt: 3", Announcement::CountDigit, QStringLiteral("3"));
    measure(services, "name, 160 pt: 王小明", Announcement::ChosenName, QStringLiteral("王小明"));
    measure(services, "name, 160 pt: 10 characters", Announcement::ChosenName, QStringLiteral("欧阳司马上官诸葛东方"));
    measure(services, "phrase, 120 pt: 还差一点点", Announcement::Phrase, QStringLiteral("还差一点点"));
    return 0;
}
