#include "glide.h"

#include <QRandomGenerator>
#include <QWidget>

std::optional<QPoint> glideStep(int direction, const QRect &frame, int screenWidth)
{
    const QPoint at = frame.topLeft();
    // Compared doubled, so that an odd size is halved without rounding.
    switch (direction) {
    case GlideLeft:
        if (2 * at.x() >= -frame.width())
            return at - QPoint(glideStepPixels, 0);
        break;
    case GlideRight:
        if (at.x() <= screenWidth)
            return at + QPoint(glideStepPixels, 0);
        break;
    case GlideUp:
        if (2 * at.y() >= -frame.height())
            return at - QPoint(0, glideStepPixels);
        break;
    default:
        break;
    }
    return std::nullopt;
}

Glide::Glide(QWidget *window)
    : m_window(window)
{
    m_timer.setInterval(10);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Glide::step);
}

void Glide::start(const QRect &screen)
{
    m_direction = GlideDirection(QRandomGenerator::global()->bounded(3));
    m_screen = screen;
    m_timer.start();
}

void Glide::stop()
{
    m_timer.stop();
}

void Glide::resume()
{
    m_timer.start();
}

bool Glide::step()
{
    // The glide ends at the edges of the screen it was thrown onto.
    const QPoint origin = m_screen.topLeft();
    const std::optional<QPoint> next = glideStep(m_direction, QRect(m_window->pos() - origin, m_window->size()),
                                                 m_screen.width());
    if (!next) {
        m_timer.stop();
        emit finished();
        return false;
    }
    // Only the window moves; the picture is not drawn again.
    m_window->move(*next + origin);
    return true;
}
