#pragma once

#include <QPoint>
#include <QRect>

#include <optional>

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
