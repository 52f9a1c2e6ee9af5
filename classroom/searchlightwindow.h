#pragma once

#include "platform/mousewatcher.h"

#include <QRect>
#include <QRegion>
#include <QWidget>

struct Services;

// The searchlight: the whole screen black except a hole, round or a band
// across the screen, that follows the mouse. Through the hole the screen
// beneath stays visible and takes the clicks. A click on the shape switches
// its kind, the wheel resizes it, Escape or a plain right click ends it.
class SearchlightWindow : public QWidget
{
    Q_OBJECT
public:
    explicit SearchlightWindow(Services &services);

    // Bounds of the round hole and of the band in the
    // window, which covers the screen from its top left corner.
    QRect circleBounds() const { return m_circle; }
    QRect bandBounds() const { return m_band; }
    // What the hole shows of the screen, in window coordinates.
    QRegion hole() const;

    // Round at the first show; a click on the shape switches it.
    bool holeIsRound() const { return m_round; }

    // One step of following the mouse; true when the hole moved.
    bool followMouse();
    // Following runs from the show to the close. A test holds the hole
    // still to click through it; a benchmark steps it with followMouse().
    void setFollowingMouse(bool follow);
    // What follows the mouse, to look at: whether it watches, its reports.
    const MouseWatcher &mouseWatcher() const { return m_mouseWatcher; }

signals:
    // Ended; the launcher comes back.
    void finished();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void onShown();
    bool followMouseTo(QPoint mouse);
    void grabEscape(int triesLeft);
    void onClosed();
    void circlePressed(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void bandPressed(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void darknessPressed(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void wheelTurnedDown();
    void wheelTurnedUp();
    void cutHole();

    // Follows the mouse while the searchlight is up.
    MouseWatcher m_mouseWatcher;
    Services &m_services;
    QRect m_circle;
    QRect m_band;
    // The hole of the current shape's size, cut at the origin: moving it
    // with the mouse is then only a translation.
    QRegion m_holeAtOrigin;
    QSize m_holeSize;
    bool m_holeRound = false;
    // The hole is round (or a band across the screen); round at the first show.
    bool m_round = true;
    QRect m_cutFor;
    bool m_cursorHidden = false;
    int m_wheelAngle = 0;
};
