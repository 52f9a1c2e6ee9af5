#pragma once

#include "countdownclock.h"

#include "common/windowdragger.h"
#include "platform/placementkeeper.h"

#include <QWidget>

#include <chrono>
#include <optional>

class QLabel;
class PictureShape;
struct Services;

// The countdown clock: a leaf near the top right corner of the screen, cut
// to the leaf's outline, counting down the chosen preset once a
// second in big yellow figures. At zero the leaf falls off the bottom of the
// screen, the wind chime rings and the clock closes. A right press or a
// double click closes it at any time; the leaf can be dragged.
class CountdownWindow : public QWidget
{
    Q_OBJECT
public:
    explicit CountdownWindow(Services &services);

    // Starts (or restarts) the clock counting down `duration`.
    void start(std::chrono::seconds duration);
    // The time the clock counts down; set by start().
    std::optional<std::chrono::seconds> duration() const { return m_duration; }

    // What counts, drops the leaf and rings: its timers run it, tests and
    // benchmarks step it by hand.
    CountdownClock &clock() { return m_clock; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_leaf = nullptr;
    QLabel *m_timeLabel = nullptr;
    PictureShape *m_shape = nullptr;

    void onShown();
    void onClosed();
    void showTime(const QString &text);
    void startFall();
    // One step of the fall; false once the leaf is off the screen.
    bool dropOneStep();
    void ringAlarm();
    void leafDoubleClicked();
    // Positions are inside the leaf picture, which fills the window.
    void leafPressed(Qt::MouseButton button, QPoint at);
    void leafMoved(Qt::MouseButtons buttons, QPoint at);
    // Every move of the program's own; anything else moving the window just
    // after it was shown is undone.
    void place(QPoint at);

    Services &m_services;
    std::optional<std::chrono::seconds> m_duration;
    CountdownClock m_clock;
    WindowDragger m_dragger;
    // Where the falling leaf's top is: kept here rather than read back from
    // the window, which a window manager may hold at the screen's edge.
    int m_dropTop = 0;
    // The screen the leaf falls down: the one it was on when the time ran out.
    QRect m_dropArea;
    // Where the clock was put at its show, and until when a window manager's
    // own placement of the newly mapped window is undone.
    PlacementKeeper m_placement;
};
