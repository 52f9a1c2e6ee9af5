#include "glide.h"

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
