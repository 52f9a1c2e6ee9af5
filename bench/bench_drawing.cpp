// Figures of the drawing tools: what one mouse move costs from the event to
// the painted frame (rubber bands and the pen, 1920x1080 and 3840x2160), the
// screen snapshot, and one magnifier tick. Run on an X server (tools/bench).
#include "common/datafolder.h"
#include "tests/doubles.h"
#include "tests/windowaccess.h"
#include "app/launcherwindow.h"
#include "common/services.h"
#include "app/startup.h"
#include "app/windowset.h"
#include "drawing/drawingoverlay.h"
#include "components/picturebutton.h"
#include "drawing/drawingtoolbar.h"
#include "common/sound.h"
#include "common/speech.h"
#include "drawing/drawingcanvas.h"
#include "drawing/drawingrules.h"
#include "drawing/drawingview.h"
#include "drawing/magnifier.h"
#include "drawing/picturesaver.h"
#include "drawing/toolstroke.h"
#include "platform/platform.h"
#include "platform/windowsystem.h"
#include "platform/x11platform.h"
#include "store/classdb.h"
#include "benchsupport.h"

#include <QApplication>
#include <QScreen>
#include <QClipboard>
#include <QFileInfo>
#include <QCursor>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QtMath>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <csignal>
#include <unistd.h>
#include <vector>

namespace {

// The picture to draw on: something that is not one flat colour.
QImage screenLike(QSize size)
{
    // Each pixel differs from its neighbours: red is x % 256, green y % 256 and blue (x / 7 + y /
    // 5) % 256, so pixel (300, 10) is (44, 10, 44). Writing through scanLine fills each row
    // without a call per pixel.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb(x % 256, y % 256, (x / 7 + y / 5) % 256);
    }
    return image;
}

// The mouse path: a circle round the middle of the screen, 200 moves.
QList<QPoint> path(QSize size, int moves)
{
    // The radius is 0.4 of the height, so on 1920x1080 the circle has radius 432 around (960, 540)
    // and its first point is (1392, 540); coordinates are truncated toward zero.
    QList<QPoint> points;
    const QPoint centre(size.width() / 2, size.height() / 2);
    const double radius = size.height() * 0.4;
    for (int i = 0; i < moves; ++i) {
        const double angle = 2 * M_PI * i / moves;
        points << centre + QPoint(int(radius * std::cos(angle)), int(radius * std::sin(angle)));
    }
    return points;
}

// A window like the overlay's picture, with a tool drawing on it; each move
// is timed from the mouse event until the frame is painted and handed to
// the X server (a round trip to the server closes the span).
struct Surface
{
    // canvas is declared before stroke, which is built from it, so it already exists when stroke
    // is constructed; swapping the two declarations would break that.
    DrawingCanvas canvas;
    ToolStroke stroke{canvas};
    // Owned here: created in the constructor without a parent and deleted by the destructor.
    DrawingView *view = nullptr;
    Tool tool = Tool::Pen;
    // fillIndex is the one field moveFigures changes for each case; the rest stay as given for
    // every stroke.
    ToolbarValues values{Qt::red, "8", 0, Qt::green};
    int paints = 0;
    qint64 paintedPixels = 0;
    // Its reading of the mouse is the round trip that closes a span.
    X11Mouse mouse;

    // The picture is set before the view is built. The flags make the window frameless and keep
    // the window manager from placing it, so it lies exactly from (0, 0) to size. The three
    // connections turn the view's mouse signals into stroke calls and repaint just the region each
    // call returns. Twenty rounds of events let the window be mapped and first painted before any
    // move is timed.
    explicit Surface(QSize size)
    {
        canvas.setPicture(screenLike(size));
        view = new DrawingView(canvas, nullptr);
        view->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        view->setGeometry(QRect(QPoint(0, 0), size));
        QObject::connect(view, &DrawingView::mouseDown, [this](QMouseEvent *e) {
            view->update(stroke.press(tool, e->position().toPoint()));
        });
        QObject::connect(view, &DrawingView::mouseMove, [this](QMouseEvent *e) {
            view->update(stroke.move(tool, e->position().toPoint(), values));
        });
        QObject::connect(view, &DrawingView::mouseUp, [this](QMouseEvent *e) {
            view->update(stroke.release(tool, e->position().toPoint(), values));
        });
        view->show();
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
    }
    ~Surface() { delete view; }

    // The local and global positions are both `at`, which holds only because the view sits at (0,
    // 0).
    void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, at, button, buttons, {});
        QApplication::sendEvent(view, &event);
    }

    // tool is set before the press because the handlers read it. processEvents after the press
    // keeps its paint from being charged to the first move, and the counter is installed only for
    // the moves. The release comes after the filter is removed, and the counts go into paints and
    // paintedPixels for the caller to print.
    double medianMoveMs(Tool which, const QList<QPoint> &points, QPoint origin)
    {
        tool = which;
        send(QEvent::MouseButtonPress, origin, Qt::LeftButton, Qt::LeftButton);
        QApplication::processEvents();
        std::vector<double> times;
        struct PaintCounter : QObject {
            int paints = 0;
            qint64 area = 0;
            bool eventFilter(QObject *, QEvent *e) override {
                if (e->type() == QEvent::Paint) {
                    ++paints;
                    // The area adds each rectangle of the paint region: rectangles of 10x20 and
                    // 5x5 add 225 pixels.
                    for (const QRect &r : static_cast<QPaintEvent *>(e)->region())
                        area += qint64(r.width()) * r.height();
                }
                return false;
            }
        } counter;
        view->installEventFilter(&counter);
        for (const QPoint &p : points) {
            QElapsedTimer timer;
            timer.start();
            send(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
            QApplication::processEvents();
            mouse.cursorPos();
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        view->removeEventFilter(&counter);
        send(QEvent::MouseButtonRelease, points.last(), Qt::LeftButton, Qt::NoButton);
        QApplication::processEvents();
        paints = counter.paints;
        paintedPixels = counter.area;
        return median(times);
    }
};

// Runs each tool over its path on one surface of the given size and prints the median move time,
// the paints made and their mean area.
void moveFigures(QSize size)
{
    Surface surface(size);
    const QList<QPoint> circle = path(size, 200);
    const QPoint centre(size.width() / 2, size.height() / 2);
    // The pen's moves are short steps, as a real stroke's are.
    QList<QPoint> steps;
    // Steps are 6 px apart across the screen with a 40 px vertical wave: on 1920x1080 x runs from
    // 480 to 1674.
    for (int i = 0; i < 200; ++i)
        steps << QPoint(size.width() / 4 + i * 6, size.height() / 3 + int(40 * std::sin(i / 10.0)));
    // fill is copied into values.fillIndex before each case runs.
    struct Case { const char *name; Tool tool; const QList<QPoint> *points; QPoint origin; int fill; };
    const Case cases[] = {
        {"pen", Tool::Pen, &steps, steps.first(), 0},
        {"line rubber band", Tool::Line, &circle, centre, 0},
        {"polygon rubber band", Tool::Polygon, &circle, centre, 0},
        {"rectangle rubber band", Tool::Rectangle, &circle, centre, 0},
        {"ellipse rubber band", Tool::Ellipse, &circle, QPoint(100, 100), 0},
        {"ellipse rubber band, filled", Tool::Ellipse, &circle, centre, 1},
    };
    for (const Case &glideDirection : cases) {
        surface.values.fillIndex = glideDirection.fill;
        // polygon().start() is called before every case, so each case begins from the same call
        // whatever the previous one left.
        surface.stroke.polygon().start();
        const double ms = surface.medianMoveMs(glideDirection.tool, *glideDirection.points, glideDirection.origin);
        std::printf("%dx%d %-28s median %.2f ms per move (event to painted frame); %d paints of %.0f pixels on average\n",
                    size.width(), size.height(), glideDirection.name, ms, surface.paints,
                    surface.paints ? double(surface.paintedPixels) / surface.paints : 0.0);
    }
}

double maxOf(const std::vector<double> &values)
{
    // An empty list gives 0 instead of dereferencing the end iterator.
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

// A stroke that sweeps the whole screen: from the top left corner down to
// the bottom right in a wave, `variant` shifting it so that strokes differ.
void sweepScreen(ToolStroke &stroke, QSize size, int variant)
{
    // variant picks the hue, (variant * 37) % 360, and shifts the start and the wave, so variant
    // 10 draws in hue 10 from (0, 10). y is clamped into the picture, while x reaches exactly the
    // width on the last of the 120 moves.
    const ToolbarValues values{QColor::fromHsv((variant * 37) % 360, 255, 255), "8", 0, Qt::green};
    stroke.press(Tool::Pen, {0, variant % 40});
    for (int i = 1; i <= 120; ++i) {
        const int x = size.width() * i / 120;
        const int y = size.height() * i / 120 + int(80 * std::sin(i / 6.0 + variant));
        stroke.move(Tool::Pen, {x, std::clamp(y, 0, size.height() - 1)}, values);
    }
    stroke.release(Tool::Pen, {size.width() - 1, size.height() - 1}, values);
}

// Time of one history command from the key to the painted frame.
double timedFrameMs(Surface &surface, const std::function<QRegion()> &command)
{
    // The command runs inside the timed span; the region it returns is handed to the view,
    // processEvents paints it, and the mouse read is the round trip that closes the span.
    QElapsedTimer timer;
    timer.start();
    surface.view->update(command());
    QApplication::processEvents();
    surface.mouse.cursorPos();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Runs a canvas command and keeps how long the picture took, before painting.
QRegion timedCommand(double &ms, const std::function<QRegion()> &command)
{
    // Used inside timedFrameMs, so ms is the canvas's share of that same frame time, before any
    // painting.
    QElapsedTimer timer;
    timer.start();
    const QRegion changed = command();
    ms = double(timer.nsecsElapsed()) / 1e6;
    return changed;
}

// Builds a history of 100 full-screen strokes and prints its size next to 100 whole pictures, then
// times undos, redos, the pen, and a Delete of a fully inked screen with its undo and redo.
void historyFigures(QSize size)
{
    Surface surface(size);
    for (int i = 0; i < 100; ++i)
        sweepScreen(surface.stroke, size, i);
    // 4 bytes per RGB32 pixel for each step: on 1920x1080 that is 100 x 2,073,600 x 4 =
    // 829,440,000 bytes, printed as 829 MB.
    const double fullPictures = 100.0 * size.width() * size.height() * 4;
    std::printf("%dx%d history of 100 full-screen strokes: %.1f MB (a picture per step would be %.0f MB)\n",
                size.width(), size.height(), surface.canvas.historyBytes() / 1e6, fullPictures / 1e6);

    std::vector<double> undos;
    std::vector<double> redos;
    // Thirty undos go back through the last thirty strokes and thirty redos restore them, each
    // timed to the painted frame.
    for (int i = 0; i < 30; ++i)
        undos.push_back(timedFrameMs(surface, [&] { return surface.canvas.undo(); }));
    for (int i = 0; i < 30; ++i)
        redos.push_back(timedFrameMs(surface, [&] { return surface.canvas.redo(); }));
    std::printf("%dx%d undo of a full-screen stroke: median %.2f ms, worst %.2f ms; redo: median %.2f ms, worst %.2f ms"
                " (key to painted frame)\n",
                size.width(), size.height(), median(undos), maxOf(undos), median(redos), maxOf(redos));

    // The pen with a full history behind it.
    QList<QPoint> steps;
    for (int i = 0; i < 200; ++i)
        steps << QPoint(size.width() / 4 + i * 6, size.height() / 3 + int(40 * std::sin(i / 10.0)));
    // The pen is measured after the redos, so the full history is behind it.
    const double move = surface.medianMoveMs(Tool::Pen, steps, steps.first());
    std::printf("%dx%d pen with 100 steps of history: median %.2f ms per move (event to painted frame)\n",
                size.width(), size.height(), move);

    // Delete over a screen covered with ink, and its undo.
    ToolStroke cover(surface.canvas);
    // Bands 40 px wide every 40 px, with flat caps and centred at y + 20, meet edge to edge: a
    // height of 1080 takes 27 of them. drawLine goes straight to the canvas, not through a stroke.
    for (int y = 0; y < size.height(); y += 40)
        surface.canvas.drawLine(QPen(QColor::fromHsv(y % 360, 200, 255), 40, Qt::SolidLine, Qt::FlatCap), {0, y + 20},
                                {size.width(), y + 20});
    const double clear = timedFrameMs(surface, [&] { return surface.canvas.clearInk(); });
    // Undone and redone in turn, several times.
    std::vector<double> undoClear, redoClear, undoCanvas, redoCanvas;
    // Seven undos and redos of the Delete in turn. canvasMs is written by timedCommand inside each
    // frame and read right after it, so each pair holds the frame time and the picture's part of
    // it.
    for (int i = 0; i < 7; ++i) {
        double canvasMs = 0;
        undoClear.push_back(timedFrameMs(surface, [&] { return timedCommand(canvasMs, [&] { return surface.canvas.undo(); }); }));
        undoCanvas.push_back(canvasMs);
        redoClear.push_back(timedFrameMs(surface, [&] { return timedCommand(canvasMs, [&] { return surface.canvas.redo(); }); }));
        redoCanvas.push_back(canvasMs);
    }
    std::printf("%dx%d Delete of a screen covered with ink: %.2f ms; its undo median %.2f ms, worst %.2f ms (picture %.2f ms),"
                " redo median %.2f ms, worst %.2f ms (picture %.2f ms); history now %.1f MB\n",
                size.width(), size.height(), clear, median(undoClear), maxOf(undoClear), median(undoCanvas),
                median(redoClear), maxOf(redoClear), median(redoCanvas),
                surface.canvas.historyBytes() / 1e6);
}

// Ctrl+S: what the GUI thread spends, the time until the file is written,
// and the pen's moves while the worker encodes.
void saveFigures()
{
    const QSize size(1920, 1080);
    QTemporaryDir home;
    // HOME and XDG_CONFIG_HOME point at a temporary folder for the rest of the process, set before
    // the saver and the clipboard are used.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toUtf8());
    Surface surface(size);
    // Twenty strokes give the picture something to encode.
    for (int i = 0; i < 20; ++i)
        sweepScreen(surface.stroke, size, i);
    PictureSaver saver;
    std::vector<double> totals;
    std::vector<double> guiTimes;
    std::vector<double> movesDuringSave;
    qint64 bytes = 0;
    // Five rounds. Both connections use loop as their context, so they go when loop is destroyed
    // at the end of each round; they are also disconnected explicitly there.
    for (int round = 0; round < 5; ++round) {
        QEventLoop loop;
        QString path;
        QObject::connect(&saver, &PictureSaver::saved, &loop, [&](const QString &p) { path = p; loop.quit(); });
        QObject::connect(&saver, &PictureSaver::failed, &loop, [&](const QString &m) {
            std::printf("save failed: %s\n", qPrintable(m));
            loop.quit();
        });
        QElapsedTimer timer;
        timer.start();
        // guiTimes covers only the picture copy, the clipboard and the call that hands the picture
        // to the saver.
        const QImage picture = surface.canvas.picture();
        QGuiApplication::clipboard()->setImage(picture);
        saver.save(picture);
        guiTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
        // Draw while the worker writes: each move must stay quick.
        surface.tool = Tool::Pen;
        surface.send(QEvent::MouseButtonPress, {300, 300 + round * 20}, Qt::LeftButton, Qt::LeftButton);
        // Moves go on while the saver reports busy, up to 400 of them, each timed as in
        // medianMoveMs.
        for (int i = 0; saver.busy() && i < 400; ++i) {
            QElapsedTimer move;
            move.start();
            surface.send(QEvent::MouseMove, {300 + i * 3, 300 + round * 20 + (i % 7)}, Qt::NoButton, Qt::LeftButton);
            QApplication::processEvents();
            surface.mouse.cursorPos();
            movesDuringSave.push_back(double(move.nsecsElapsed()) / 1e6);
        }
        surface.send(QEvent::MouseButtonRelease, {300, 300}, Qt::LeftButton, Qt::NoButton);
        // exec() is entered only while the save is still busy, because a quit that came during the
        // moves, before exec, would not end the loop.
        if (saver.busy())
            loop.exec();
        totals.push_back(double(timer.nsecsElapsed()) / 1e6);
        // A failed save leaves path empty, and QFileInfo of an empty path gives size 0.
        bytes = QFileInfo(path).size();
        QObject::disconnect(&saver, nullptr, &loop, nullptr);
    }
    std::printf("save 1920x1080 as PNG (%.1f MB file): median %.0f ms, worst %.0f ms from Ctrl+S to the file written;"
                " GUI thread busy %.2f ms (median);\n  pen moves during the save: %zu, median %.2f ms, worst %.2f ms\n",
                bytes / 1e6, median(totals), maxOf(totals), median(guiTimes), movesDuringSave.size(),
                median(movesDuringSave), maxOf(movesDuringSave));
}

// Times ten grabs of the primary screen, each converted and set as the canvas picture, then ten
// grabs passed through magnifierSnapshot.
void snapshotFigures()
{
    X11ScreenGrabber grabber;
    std::vector<double> times;
    DrawingCanvas canvas;
    for (int i = 0; i < 10; ++i) {
        QElapsedTimer timer;
        timer.start();
        canvas.setPicture(grabber.grabScreen(QGuiApplication::primaryScreen()).convertToFormat(QImage::Format_RGB32));
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("snapshot %dx%d: median %.1f ms (grab and prepare the picture)\n", canvas.picture().width(),
                canvas.picture().height(), median(times));
    std::vector<double> magnifierShots;
    for (int i = 0; i < 10; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QImage snapshot = magnifierSnapshot(grabber.grabScreen(QGuiApplication::primaryScreen()));
        magnifierShots.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("magnifier snapshot with margins: median %.1f ms\n", median(magnifierShots));
}

// Wake-ups and CPU of the whole program while a window follows the mouse,
// first with the mouse at rest, then while another process moves it.
void followingCost(const char *what, const MouseWatcher &watcher)
{
    int moves = 0;
    // moves counts the watcher's reported moves, and the 300 ms before the counters start lets the
    // window settle. The at-rest shares divide by 3.0, the length asked of the event loop, not a
    // measured one.
    const auto counting = QObject::connect(&watcher, &MouseWatcher::moved, [&] { ++moves; });
    runEventLoopFor(300);
    long wakeups = ownWakeups();
    double cpu = ownCpuSeconds();
    runEventLoopFor(3000);
    std::printf("%s up, mouse at rest for 3 s: %.1f wake-ups per second, %.3f %% of one core, %d moves\n", what,
                (ownWakeups() - wakeups) / 3.0, 100.0 * (ownCpuSeconds() - cpu) / 3.0, moves);
    moves = 0;
    wakeups = ownWakeups();
    cpu = ownCpuSeconds();
    // moveMouseElsewhere returns the seconds it took, and every per-second figure of the moving
    // phase uses that.
    const double seconds = moveMouseElsewhere();
    cpu = ownCpuSeconds() - cpu;
    std::printf("%s up, mouse moved 300 times in %.1f s: %.1f wake-ups per second, %.2f %% of one core, "
                "%.1f moves per second\n",
                what, seconds, (ownWakeups() - wakeups) / seconds, 100.0 * cpu / seconds, moves / seconds);
    QObject::disconnect(counting);
}

void magnifierFigures(Services &services)
{
    // The magnifier gets a snapshot of the primary screen before it is shown, and twenty rounds of
    // events let it appear before the following cost is measured.
    Magnifier magnifier(services);
    magnifier.setScreen(magnifierSnapshot(services.screenGrabber.grabScreen(QGuiApplication::primaryScreen())), QPoint());
    magnifier.show();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    followingCost("magnifier", magnifier.mouseWatcher());
    // Following is switched off, so followMouse() below runs only when called: one timed tick per
    // cursor move.
    magnifier.setFollowingMouse(false);
    std::vector<double> times;
    for (int i = 0; i < 500; ++i) {
        // x runs over 300..1199 and y over 200..799: i = 100 gives (400, 300).
        QCursor::setPos(300 + i % 900, 200 + (i * 7) % 600);
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        magnifier.followMouse();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("magnifier tick (mouse moved, window moved and repainted): median %.3f ms\n", median(times));
    magnifier.hide();
}

// User and system time of another process, from /proc.
double processCpuSeconds(qint64 pid)
{
    // The name field can hold spaces and brackets, so parsing starts after the last ')'. The times
    // are in clock ticks, and dividing by _SC_CLK_TCK gives seconds: 250 ticks at 100 per second
    // are 2.5 s. An unreadable file gives -1.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // Fields 14 and 15 of the line; the list starts at field 3.
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// A process's name and its parent, from /proc; an empty name when it is gone.
std::pair<QByteArray, qint64> processNameAndParent(qint64 pid)
{
    // The name is whatever lies between the first '(' and the last ')'. After ") " the list starts
    // at field 3, so index 1 is field 4, the parent's id. An unreadable file gives an empty name
    // and parent 0.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    const qsizetype open = text.indexOf('(');
    const qsizetype close = text.lastIndexOf(')');
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    return {text.mid(open + 1, close - open - 1), fields.value(1).toLongLong()};
}

// The child of `parent` called `name`, or 0.
qint64 childNamed(qint64 parent, const QByteArray &name)
{
    // Scans every numeric entry under /proc and returns the first match; a process that ends
    // between the listing and the read comes back with an empty name and does not match.
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (isPid && processNameAndParent(pid) == std::pair(name, parent))
            return pid;
    }
    return 0;
}

// Sleeps in the event loop (not a busy loop, which would count as CPU).
void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The same stroke for every program: 200 moves 10 ms apart, pressed. A
// shell started beforehand runs xdotool, so that starting it costs this
// process nothing during the measurement.
class StrokeRunner
{
public:
    StrokeRunner()
    {
        // bash started without arguments reads commands from its standard input; each run writes
        // the stroke's command line there.
        m_shell.start(QStringLiteral("bash"), {});
        m_shell.waitForStarted();
    }
    ~StrokeRunner()
    {
        // Closing its input lets the shell reach the end of it and exit; it gets up to 3 s to do
        // so.
        m_shell.closeWriteChannel();
        m_shell.waitForFinished(3000);
    }

    void run()
    {
        // The pointer is pressed at (400, 500), moved 200 times 5 px to the right along a 60 px
        // vertical wave to end at x = 1400, then released; the sleeps make the stroke last at
        // least 2 s.
        QStringList arguments{"xdotool", "mousemove", "400", "500", "mousedown", "1"};
        for (int i = 1; i <= 200; ++i)
            arguments << "mousemove" << QString::number(400 + i * 5)
                      << QString::number(500 + int(60 * std::sin(i / 12.0))) << "sleep" << "0.01";
        arguments << "mouseup" << "1";
        // The trailing echo marks the end: the loop quits once the output holds "done". The
        // connection uses loop as its context, so it goes when run returns.
        m_shell.write((arguments.join(' ') + QStringLiteral("; echo done\n")).toUtf8());
        QEventLoop loop;
        QObject::connect(&m_shell, &QProcess::readyReadStandardOutput, &loop, [&] {
            if (m_shell.readAllStandardOutput().contains("done"))
                loop.quit();
        });
        loop.exec();
        // Let the last moves be painted.
        wait(200);
    }

private:
    QProcess m_shell;
};

double ketangStrokeCpu(StrokeRunner &stroke)
{
    // Opens drawing through the launcher, picks the pen, waits 800 ms for it to settle, and
    // returns only this process's CPU time over the stroke.
    launcher()->startDrawing();
    // Closing the toolbar keeps the pen ticked; a click would untick it.
    part<PictureButton>(drawingToolbar(), "penButton")->setSelected(false);
    drawingToolbar()->choosePen();
    wait(800);
    const double start = ownCpuSeconds();
    stroke.run();
    const double cpu = ownCpuSeconds() - start;
    drawingToolbar()->closeDrawing();
    wait(200);
    return cpu;
}

// The doodle overlay with the default pen, the bamboo stick following the
// mouse above it. `wakeups` receives the stroke's wake-ups.
double doodleStrokeCpu(StrokeRunner &stroke, long *wakeups = nullptr)
{
    // The pointer picture and mode are set before the overlay is shown and raised.
    pointerState().picture = PointerPicture::Bamboo;
    pointerState().setMode(PointerState::Mode::Doodle);
    drawingOverlay()->show();
    drawingOverlay()->raise();
    wait(800);
    // The X event counter is installed only around the stroke, so only the stroke's events are
    // counted; its summary is printed only in the profile-doodle mode.
    XEventCounter xEvents;
    qApp->installNativeEventFilter(&xEvents);
    const long wakeupsBefore = ownWakeups();
    const double start = ownCpuSeconds();
    stroke.run();
    const double cpu = ownCpuSeconds() - start;
    qApp->removeNativeEventFilter(&xEvents);
    if (qApp->arguments().contains(QStringLiteral("profile-doodle")))
        std::printf("X events that reached Qt: %s\n", qPrintable(xEvents.summary()));
    if (wakeups)
        *wakeups = ownWakeups() - wakeupsBefore;
    drawingOverlay()->close();
    wait(200);
    return cpu;
}

// Another drawing program, started in a private home and session bus so
// that nothing of the user's is touched, and measured by its own CPU time.
class ComparedProgram
{
public:
    ComparedProgram(const QString &program, const QStringList &arguments, const QByteArray &processName,
                    const QString &configFile, const QByteArray &config)
    {
        // If the program cannot be found, construction stops with no process id, running() is
        // false, and callers skip it. A named config file is written into the private home before
        // the start. The program runs under dbus-run-session, and its process is found by name
        // among the session process's children, polling every 100 ms for up to 5 s.
        if (QStandardPaths::findExecutable(program).isEmpty())
            return;
        if (!configFile.isEmpty()) {
            const QString path = m_home.filePath(configFile);
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(config);
        }
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("HOME"), m_home.path());
        m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral(".config")));
        m_session.setProcessEnvironment(m_env);
        m_session.start(QStringLiteral("dbus-run-session"), QStringList{QStringLiteral("--"), program} + arguments);
        if (!m_session.waitForStarted())
            return;
        for (int i = 0; i < 50 && !m_pid; ++i) {
            wait(100);
            m_pid = childNamed(m_session.processId(), processName);
        }
    }

    // Ends the program (`quit` asks it politely first) and its session bus.
    void end(const std::function<void()> &quit)
    {
        // Nothing is ended if the program was never found. The bus is looked up first, while it is
        // still a child of the session process. If the program does not end within 3 s it gets
        // SIGTERM, and if the session still runs after another 3 s it is terminated.
        if (!m_pid)
            return;
        const qint64 bus = childNamed(m_session.processId(), "dbus-daemon");
        quit();
        if (!m_session.waitForFinished(3000)) {
            ::kill(pid_t(m_pid), SIGTERM);
            if (!m_session.waitForFinished(3000)) {
                m_session.terminate();
                m_session.waitForFinished(3000);
            }
        }
        // The bus gets SIGTERM only if its id still names a process called dbus-daemon.
        if (bus && processNameAndParent(bus).first == "dbus-daemon")
            ::kill(pid_t(bus), SIGTERM);
    }

    bool running() const { return m_pid != 0; }
    // Reads the other program's CPU time, not this process's; -1 if its /proc entry cannot be
    // read.
    double ownCpuSeconds() const { return processCpuSeconds(m_pid); }
    // Runs the program's own command line client in the same session.
    void command(const QString &program, const QStringList &arguments)
    {
        // The client runs with the same environment, private home included, and is given up to 5
        // s.
        QProcess client;
        client.setProcessEnvironment(m_env);
        client.start(program, arguments);
        client.waitForFinished(5000);
    }

private:
    QTemporaryDir m_home;
    QProcessEnvironment m_env;
    QProcess m_session;
    qint64 m_pid = 0;
};

double strokeCpuOf(ComparedProgram &program, StrokeRunner &stroke)
{
    // The difference of the other program's CPU time before and after the same stroke, so this
    // process's work in driving the stroke is not counted.
    const double start = program.ownCpuSeconds();
    stroke.run();
    return program.ownCpuSeconds() - start;
}

// flameshot's own capture window, its pencil chosen by its key "p".
double flameshotStrokeCpu(StrokeRunner &stroke)
{
    ComparedProgram flameshot(QStringLiteral("flameshot"), {QStringLiteral("gui")}, "flameshot",
                              QStringLiteral(".config/flameshot/flameshot.ini"),
                              "[General]\nshowStartupLaunchMessage=false\nshowHelp=false\ndisabledTrayIcon=true\n"
                              "showDesktopNotification=false\ncheckForUpdates=false\nshowSidePanelButton=false\n");
    // If the program did not start, -1 tells the caller to leave this round out.
    if (!flameshot.running())
        return -1;
    // Three seconds for the program to come up, then a key press picks its pencil, and half a
    // second more before the stroke.
    wait(3000);
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("p")});
    wait(500);
    const double cpu = strokeCpuOf(flameshot, stroke);
    // Escape ends flameshot; the session then ends its bus itself.
    flameshot.end([] { QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")}); });
    return cpu;
}

// gromit-mpx drawing live on the screen with its default pen, switched on
// by its own client.
double gromitStrokeCpu(StrokeRunner &stroke)
{
    // The same sequence with no config file: the program's own client turns drawing on before the
    // stroke and asks it to quit at the end.
    ComparedProgram gromit(QStringLiteral("gromit-mpx"), {}, "gromit-mpx", {}, {});
    if (!gromit.running())
        return -1;
    wait(2000);
    gromit.command(QStringLiteral("gromit-mpx"), {QStringLiteral("--toggle")});
    wait(500);
    const double cpu = strokeCpuOf(gromit, stroke);
    gromit.end([&] { gromit.command(QStringLiteral("gromit-mpx"), {QStringLiteral("--quit")}); });
    return cpu;
}

// The profile modes run eight strokes of one kind and print only their figures. Otherwise five
// rounds alternate this program's pen with the first compared program, and three rounds alternate
// the doodle overlay with the second; a compared program that did not start adds nothing, and its
// comparison is skipped.
void strokeCpuFigures()
{
    // "profile" / "profile-doodle": ketang's strokes alone, many of them, for perf.
    if (qApp->arguments().contains(QStringLiteral("profile"))) {
        StrokeRunner stroke;
        for (int round = 0; round < 8; ++round)
            std::printf("%.3f\n", ketangStrokeCpu(stroke));
        return;
    }
    if (qApp->arguments().contains(QStringLiteral("profile-doodle"))) {
        StrokeRunner stroke;
        for (int round = 0; round < 8; ++round) {
            long wakeups = 0;
            const double cpu = doodleStrokeCpu(stroke, &wakeups);
            std::printf("%.3f s CPU, %ld wake-ups\n", cpu, wakeups);
        }
        return;
    }
    // Rounds take turns, so that a busy moment of the machine does not fall
    // on one program only; the medians are compared.
    StrokeRunner stroke;
    std::vector<double> ketang;
    std::vector<double> flameshot;
    for (int round = 0; round < 5; ++round) {
        ketang.push_back(ketangStrokeCpu(stroke));
        const double other = flameshotStrokeCpu(stroke);
        if (other >= 0)
            flameshot.push_back(other);
    }
    // Formats each value with three decimals, joined by spaces.
    auto list = [](const std::vector<double> &values) {
        QStringList texts;
        for (double v : values)
            texts << QString::number(v, 'f', 3);
        return texts.join(QStringLiteral(" ")).toStdString();
    };
    std::vector<double> doodle;
    std::vector<double> doodleWakeups;
    std::vector<double> gromit;
    for (int round = 0; round < 3; ++round) {
        long wakeups = 0;
        doodle.push_back(doodleStrokeCpu(stroke, &wakeups));
        doodleWakeups.push_back(double(wakeups));
        const double other = gromitStrokeCpu(stroke);
        if (other >= 0)
            gromit.push_back(other);
    }
    std::printf("doodle stroke of 200 moves, pointer following, no compositor: median %.3f s CPU (%s), %.0f wake-ups\n",
                median(doodle), list(doodle).c_str(), median(doodleWakeups));
    if (gromit.empty())
        std::printf("gromit-mpx not installed or did not start: comparison skipped\n");
    else
        std::printf("the same stroke in gromit-mpx (default pen): median %.3f s CPU (%s); ketang/gromit-mpx = %.2f\n",
                    median(gromit), list(gromit).c_str(), median(doodle) / median(gromit));
    std::printf("pen stroke of 200 moves (xdotool, 10 ms apart) on 1920x1080: ketang median %.3f s CPU (%s)\n",
                median(ketang), list(ketang).c_str());
    if (flameshot.empty()) {
        std::printf("flameshot not installed or did not start: comparison skipped\n");
        return;
    }
    std::printf("the same stroke in flameshot gui (pencil): median %.3f s CPU (%s); ketang/flameshot = %.2f\n",
                median(flameshot), list(flameshot).c_str(), median(ketang) / median(flameshot));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Without the X platform nothing runs, and the program ends with 0.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::printf("no X server: run through tools/bench\n");
        return 0;
    }
    // "stroke" alone runs only the CPU comparison (for profiling it).
    const bool strokeOnly = app.arguments().contains(QStringLiteral("stroke"))
        || app.arguments().contains(QStringLiteral("profile"))
        || app.arguments().contains(QStringLiteral("profile-doodle"));
    // "history" alone runs the undo, redo and save figures.
    if (app.arguments().contains(QStringLiteral("history"))) {
        // The history mode returns before the window system is loaded; its parts build their own
        // surfaces and need no Services.
        historyFigures({1920, 1080});
        historyFigures({3840, 2160});
        saveFigures();
        return 0;
    }
    const std::unique_ptr<WindowSystem> system = WindowSystem::load();
    QTemporaryDir dir;
    DataFolder::setBaseDirForTests(dir.path());
    RecordingVoice voice;
    RecordingPlayer sound;
    // "magnifier" alone runs only the magnifier's figures.
    if (app.arguments().contains(QStringLiteral("magnifier"))) {
        // The magnifier mode gets its own database and Services and returns after its figures.
        ClassDb db;
        Services services{*system, db, voice, sound};
        magnifierFigures(services);
        return 0;
    }
    // A full run measures each part in turn; the stroke and profile modes go straight to the
    // stroke comparison.
    if (!strokeOnly) {
        moveFigures({1920, 1080});
        moveFigures({3840, 2160});
        historyFigures({1920, 1080});
        historyFigures({3840, 2160});
        saveFigures();
        snapshotFigures();
        ClassDb db;
        Services services{*system, db, voice, sound};
        magnifierFigures(services);
    }

    // The data folder must exist before the database is created in it. The window set is then
    // started on that database, and testWindows is assigned before the first window accessor is
    // called.
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    ClassDb::createNew(DataFolder::database());
    ClassDb windowsDb;
    Services windowServices{*system, windowsDb, voice, sound};
    const std::unique_ptr<WindowSet> windows = startUp(windowServices);
    testWindows = windows.get();
    strokeCpuFigures();
    return 0;
}
