#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QTimer>

#include <optional>

class QWidget;

// The ways an emoticon leaves the screen; the number is the one drawn at
// random for each showing.
enum GlideDirection { GlideLeft = 0, GlideRight = 1, GlideUp = 2 };

// One 10 ms step of the glide of a window standing at `frame` on a screen
// `screenWidth` wide: the window's next position, or nothing once the glide
// is over. Left and up stop when more than half of the window has left the
// screen, right when all of it has.
std::optional<QPoint> glideStep(int direction, const QRect &frame, int screenWidth);

// Pixels per step.
inline constexpr int glideStepPixels = 2;

// A window gliding off the screen it was thrown onto, one glideStep() every
// 10 ms from wherever it stands, in a direction drawn at random for each
// glide.
class Glide : public QObject
{
    Q_OBJECT
public:
    explicit Glide(QWidget *window);

    // Draws a direction and glides the window off `screen` (in desktop
    // coordinates).
    void start(const QRect &screen);
    // Holds the window where it is; resume() lets it glide on.
    void stop();
    void resume();
    bool isRunning() const { return m_timer.isActive(); }

    GlideDirection direction() const { return m_direction; }
    // The way the glide goes from now on, instead of the drawn one.
    void setDirection(GlideDirection direction) { m_direction = direction; }

    // One step, which the timer takes; false once the glide is over. Tests
    // and benchmarks step by hand this way.
    bool step();

signals:
    // The window has left its screen; the glide has stopped.
    void finished();

private:
    QWidget *m_window;
    QTimer m_timer;
    GlideDirection m_direction = GlideLeft;
    QRect m_screen;
};
