#pragma once

#include "platform/alphawindow.h"

#include <optional>

#include <QElapsedTimer>
#include <QList>
#include <QRect>
#include <QTimer>

struct Services;

// One step of the exit slide: the window's next left edge, or nothing once
// its right edge has reached the left edge of the screen.
std::optional<int> exitSlideStep(int left, int width);

// The steps a tick of the slide takes `elapsedMs` after the slide began,
// when `taken` were taken before: one, and more when ticks came late, so
// that the slide keeps its 200 pixels a second on a busy machine.
qint64 exitSlideStepsDue(qint64 elapsedMs, qint64 taken);

// A tick of `steps` steps from `left`: the window's new left edge, or
// nothing when one of them finds the slide over (the window then stays).
std::optional<int> exitSlideTick(int left, int width, qint64 steps);

// The goodbye: a little animation that slides off the screen to the left,
// after which the program ends.
class ExitSlide : public AlphaWindow
{
    Q_OBJECT
public:
    explicit ExitSlide(Services &services);

signals:
    // The slide is over; the program ends unless a test listens instead.
    void finished();

protected:
    // Showing starts the slide; hiding it (only tests do) stops it.
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void onShown();
    void loadAnimation();
    void nextFrame();
    void slideTick();

    Services &m_services;
    QList<QImage> m_frames;
    QList<int> m_delays;
    QTimer m_slideTimer;
    QTimer m_frameTimer;
    int m_frame = 0;
    QElapsedTimer m_slideClock;
    qint64 m_steps = 0;
    // The screen it slides off: the one the mouse was on at the goodbye.
    QRect m_screen;
};
