#pragma once

#include <QRect>
#include <QRegion>

// The two holes of the searchlight, as the bounds of the shape drawn in
// white with a 3 px black outline: a circle, the largest that fits in its
// bounds and centred in them, or a rectangle filling its bounds.

// Bounds of the shapes before any wheel notch.
inline constexpr QRect designedCircleBounds{32, 72, 291, 305};
inline constexpr QRect designedBandBounds{32, 128, 291, 217};
inline constexpr int searchlightOutline = 3;

// The circle drawn in `bounds`, outline included.
QRect circleIn(const QRect &bounds);
// The white inside of the shape: what the hole shows of the screen beneath.
QRegion holeOf(const QRect &bounds, bool round);

// One notch of the wheel. The limits are tested before the change, so the
// shapes can end a notch beyond them.
QRect wheelDown(const QRect &bounds, bool round);
QRect wheelUp(const QRect &bounds, int screenHeight);

// A press closes the searchlight only when it is the right button alone:
// with another button down or a modifier held it is an ordinary click.
bool pressCloses(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
