#pragma once

// What the program needs from the window system beyond ordinary Qt, one
// small interface per job. The rest of the program receives them through
// Services and never asks which implementation it has: WindowSystem::load()
// chooses them (windowsystem.h).

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QString>
#include <QStringList>

#include <functional>

class MotionSource;
class QObject;
class QPainter;
class QScreen;
class QWidget;

// Keeps our windows in front of every other program's and where we put
// them.
class Stacking
{
public:
    virtual ~Stacking() = default;

    // How our windows kept in front stack among themselves: covers (screen-
    // sized overlays) lowest, the pointer picture highest; within a layer the
    // window shown last is on top.
    enum class Layer { Cover, Floating, Pointer };
    // Keeps `window` visible above every other program's windows, also
    // above a focused full-screen slideshow, without ever taking the
    // keyboard from it. Call before the window is first shown.
    virtual void keepInFront(QWidget *window, Layer layer = Layer::Floating) = 0;
    // Keeps `window` stacked above `owner` (nullptr: above the desktop, i.e.
    // simply on top). The last call for a window wins.
    virtual void keepAbove(QWidget *window, QWidget *owner) = 0;

    // Moves a shown top-level window as cheaply as the window system
    // allows, for a window that follows the mouse: its pos() may stay behind
    // until settleWindow().
    virtual void moveWindow(QWidget *window, QPoint topLeft) = 0;
    // Ends a run of moveWindow(): pos() is `topLeft` again. Call it before
    // the window hides.
    virtual void settleWindow(QWidget *window, QPoint topLeft) = 0;
};

// Which window has the keyboard, and handing it over.
class KeyboardFocus
{
public:
    virtual ~KeyboardFocus() = default;

    // The window that has the keyboard now (0: none known). Read it before
    // one of ours takes the keyboard...
    virtual quintptr rememberActiveWindow() = 0;
    // ...and give the keyboard back to it once ours is gone. Also brings a
    // managed window of ours that the teacher opened to the front with the
    // keyboard, which window managers refuse a program's own request for
    // when the last click went to the slideshow.
    virtual void activateWindow(quintptr window) = 0;
    // Gives the keyboard to one of our windows kept in front (the window
    // manager never does that for them).
    virtual void takeKeyboard(QWidget *window) = 0;
};

// Where the mouse is and when it moves, over any program's windows.
class Mouse
{
public:
    virtual ~Mouse() = default;

    virtual QPoint cursorPos() = 0;
    // Physical state of the left mouse button, whatever window has the mouse.
    virtual bool leftButtonDown() = 0;
    // A new source of the mouse's motions anywhere on the screen, owned by
    // `parent`; nullptr when the platform cannot tell (then poll).
    virtual MotionSource *createMotionSource(QObject *parent) = 0;
    // Has the window system report each move of the mouse over `window`
    // once. Qt hears each move from the master pointer and again from the
    // device behind it, two wake-ups per move, and drops the second except
    // during a window manager's move of a window, which ours never start.
    // Call while the window is shown.
    virtual void reportMovesOnce(QWidget *window) = 0;
};

// How our windows reach the screen.
class WindowPainting
{
public:
    virtual ~WindowPainting() = default;

    // Whether a compositing manager blends translucent windows.
    virtual bool hasCompositor() = 0;
    // Asks the window system to keep what `window` shows while other windows
    // cover it, instead of asking the window to repaint what they uncover.
    virtual void keepContentsWhenCovered(QWidget *window) = 0;
    // Puts `area` of the top-level `window` on the screen now, painted by
    // `paint` in the window's coordinates, for a window that repaints small
    // parts of itself many times a second (ink under a moving pen). A
    // repaint through Qt waits for the window system to have shown the last
    // one first; this one does not, so for an instant a frame may show
    // part of the last paint and part of this one. False, with nothing
    // painted, where it cannot (a scaled or translucent window, one not on
    // the screen): repaint through Qt then.
    virtual bool paintAtOnce(QWidget *window, const QRegion &area, const std::function<void(QPainter &)> &paint) = 0;
};

// Copies of what the screen shows.
class ScreenGrabber
{
public:
    virtual ~ScreenGrabber() = default;

    // The whole of `screen` as it is now (null image without a screen).
    virtual QImage grabScreen(QScreen *screen) = 0;
    // Readies what grabScreen() needs, ahead of a grab that is likely soon,
    // so that the grab itself is quick.
    virtual void prepareScreenGrab(QScreen *screen) = 0;
};

// Other programs and the desktop around ours.
class Desktop
{
public:
    virtual ~Desktop() = default;

    // Opens a file or an address in the desktop's default program.
    virtual void openWithDesktop(const QString &fileOrUrl) = 0;
    // Starts a program and returns at once; false when it could not start.
    virtual bool startProgram(const QString &program, const QStringList &arguments) = 0;
    // Starts a program and waits for it while the event loop keeps running.
    virtual bool execAppWait(const QString &program, const QStringList &arguments) = 0;
    virtual void beep() = 0;
};
