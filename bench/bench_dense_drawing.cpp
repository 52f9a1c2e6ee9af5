// Figures of the drawing overlay on a screen of 200 %: 3840x2160 device
// pixels, a logical 1920x1080 (tools/bench runs it so). A pen move timed from
// the mouse event to the frame handed to the X server, and the snapshot
// (grab and prepare the picture). Targets: a move under 4 ms, a snapshot
// under 40 ms.
#include "benchsupport.h"
#include "tests/doubles.h"
#include "tests/windowsetfixture.h"

#include "drawing/drawingcanvas.h"
#include "drawing/drawingview.h"
#include "platform/platform.h"
#include "platform/windowsystem.h"

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QScreen>
#include <QtMath>

#include <cstdio>

namespace {

double moveMs(Mouse &mouse, QWidget *view, QPoint at)
{
    QElapsedTimer timer;
    timer.start();
    QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(view, &move);
    QApplication::processEvents();
    // A round trip to the server: the painted frame has reached it.
    mouse.cursorPos();
    return double(timer.nsecsElapsed()) / 1e6;
}

void penFigures(Mouse &mouse)
{
    auto *view = drawingOverlay()->findChild<QWidget *>(QStringLiteral("view"));
    const QPoint start(400, 500);
    QMouseEvent press(QEvent::MouseButtonPress, start, view->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(view, &press);
    std::vector<double> times;
    for (int i = 0; i < 300; ++i)
        times.push_back(moveMs(mouse, view, QPoint(400 + i * 4, 500 + int(60 * std::sin(i / 12.0)))));
    QMouseEvent release(QEvent::MouseButtonRelease, start, view->mapToGlobal(start), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(view, &release);
    // The figures count only if the pen drew: red at a point of the path,
    // in the picture's own pixels.
    const QPoint inked = QPoint(400 + 100 * 4, 500 + int(60 * std::sin(100 / 12.0))) * 2;
    const bool drew = drawingOverlay()->canvas().picture().pixel(inked) == QColor(Qt::red).rgb();
    std::sort(times.begin(), times.end());
    std::printf("pen move on the drawing overlay, %dx%d device pixels: median %.2f ms, 95th percentile %.2f ms "
                "(event to painted frame; target < 4 ms)%s\n",
                drawingOverlay()->canvas().picture().width(), drawingOverlay()->canvas().picture().height(),
                median(times), times[times.size() * 95 / 100], drew ? "" : " -- BUT NO INK WAS DRAWN");
}

void snapshotFigures(ScreenGrabber &grabber)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    std::vector<double> grabs, totals;
    DrawingCanvas canvas;
    QSize size;
    for (int i = 0; i < 15; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QImage shot = grabber.grabScreen(screen);
        grabs.push_back(double(timer.nsecsElapsed()) / 1e6);
        canvas.setPicture(shot.convertToFormat(QImage::Format_RGB32));
        totals.push_back(double(timer.nsecsElapsed()) / 1e6);
        size = canvas.picture().size();
    }
    std::printf("snapshot %dx%d device pixels: median %.1f ms (grab %.1f ms, the rest preparing the picture; "
                "target < 40 ms); the first, into fresh memory: %.1f ms\n",
                size.width(), size.height(), median(totals), median(grabs), totals.front());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::printf("no X server: run through tools/bench\n");
        return 0;
    }
    const std::unique_ptr<WindowSystem> system = WindowSystem::load();
    QScreen *screen = QGuiApplication::primaryScreen();
    std::printf("screen %dx%d logical at %.1f device pixels each\n", screen->size().width(), screen->size().height(),
                screen->devicePixelRatio());
    if (screen->devicePixelRatio() < 2)
        std::printf("(not a screen of 200 %%: tools/bench runs this with QT_SCALE_FACTOR=2 on 3840x2160)\n");
    {
        // What the teacher waits for at the first tool: the toolbar readies
        // the grab while it is up, then the tool's snapshot.
        QElapsedTimer timer;
        timer.start();
        system->screenGrabber().prepareScreenGrab(screen);
        const double readying = double(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        const QImage first = system->screenGrabber().grabScreen(screen);
        std::printf("first snapshot of the run: %.1f ms after the toolbar readied the grab (readying %.1f ms while "
                    "the toolbar is up)\n",
                    double(timer.nsecsElapsed()) / 1e6, readying);
    }
    WindowSetFixture set(*system);
    launcher()->startDrawing();
    drawingToolbar()->choosePen();
    for (int i = 0; i < 50; ++i)
        QApplication::processEvents();
    penFigures(system->mouse());
    drawingToolbar()->closeDrawing();
    snapshotFigures(system->screenGrabber());
    return 0;
}
