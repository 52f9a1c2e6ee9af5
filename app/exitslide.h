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

// The goodbye: a little animation that slides off the screen to the left,
// after which the program ends.
class ExitSlide : public AlphaWindow
{
    Q_OBJECT
public:
    explicit ExitSlide(Services &services);

    QTimer slideTimer;
    void slideStep();
    // Ticks then move one step each, whatever time has passed.
    void resetSlideClockForTests() { m_slideClock.invalidate(); }

signals:
    // The slide is over; the program ends unless a test listens instead.
    void finished();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void onShown();
    void loadAnimation();
    void nextFrame();

    Services &m_services;
    QList<QImage> m_frames;
    QList<int> m_delays;
    QTimer m_frameTimer;
    int m_frame = 0;
    QElapsedTimer m_slideClock;
    qint64 m_steps = 0;
    // The screen it slides off: the one the mouse was on at the goodbye.
    QRect m_screen;
};
