#pragma once

#include "platform.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>

#include <chrono>

#include <xcb/xcb.h>

class QSocketNotifier;
class QTimer;
class QWidget;

// Keeps our windows above every other program's, also above a focused
// full-screen slideshow. Window managers stack such a slideshow above their
// "keep above" windows (openbox, metacity), so ours bypass the window
// manager and are raised again whenever the server reports another window
// stacked over them. Nothing runs while nothing on the screen moves.
// X11Stacking owns the one the program uses.
class StackingGuard
{
public:
    StackingGuard() = default;
    ~StackingGuard();
    StackingGuard(const StackingGuard &) = delete;
    StackingGuard &operator=(const StackingGuard &) = delete;

    // Before the window is first shown.
    void add(QWidget *window, Stacking::Layer layer);
    // Puts a kept window at the top of its layer and restacks.
    void bringToTop(QWidget *window);
    bool keeps(QWidget *window) const;
    // Before one of our windows moves by itself many times a second (the
    // pointer following the mouse). The server reports each move, which
    // would wake the program a second time per move: until two frames after
    // the last such move, what it reports is read once a frame at a move.
    void ownWindowMoving();

    // How many times our windows were raised again (for the benchmark).
    int raises() const { return m_raises; }
    // When they were last raised again (steady clock, i.e. CLOCK_MONOTONIC).
    std::chrono::steady_clock::time_point lastRaise() const { return m_lastRaise; }

private:
    struct Kept {
        QPointer<QWidget> window;
        Stacking::Layer layer;
    };

    void watchRoot();
    void readRootEvents();
    void listenAgain();
    void handle(const xcb_generic_event_t *event);
    void raiseAll();
    int indexOf(quintptr id) const;
    void moveToTop(int index);
    static bool belongsToUs(quintptr id);
    static QList<QWidget *> openPopupsBottomToTop();

    // Our own connection to the server, on which the root's children are
    // reported, and the notifier of its socket (owned by the application,
    // ended with the guard when the guard goes first).
    xcb_connection_t *m_watch = nullptr;
    QPointer<QSocketNotifier> m_notifier;
    // Listens again two frames after our own window's last move (owned by the
    // application too).
    QPointer<QTimer> m_listenAgain;
    QElapsedTimer m_sinceRead;
    quintptr m_root = 0;
    QList<Kept> m_kept; // bottom to top
    int m_raises = 0;
    std::chrono::steady_clock::time_point m_lastRaise;
};
