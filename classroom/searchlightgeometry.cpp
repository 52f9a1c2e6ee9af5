/*
 * Pure geometry for the searchlight: the shape's bounds, its hole inside the outline, wheel
 * resizing and the closing-click rule.
 */
#include "searchlightgeometry.h"

QRect circleIn(const QRect &bounds)
{
    const int side = qMin(bounds.width(), bounds.height());
    // The designed circle bounds (32, 72, 291×305) give side 291, left 32 and top 72 + 14/2 = 79.
    return QRect(bounds.left() + (bounds.width() - side) / 2, bounds.top() + (bounds.height() - side) / 2, side, side);
}

QRegion holeOf(const QRect &bounds, bool round)
{
    const int pen = searchlightOutline;
    if (round) {
        // The shape is inset 3 px on each side. A circle of 6 px or less gives an invalid
        // rectangle and an empty hole.
        const QRect inside = circleIn(bounds).adjusted(pen, pen, -pen, -pen);
        return inside.isValid() ? QRegion(inside, QRegion::Ellipse) : QRegion();
    }
    return QRegion(bounds.adjusted(pen, pen, -pen, -pen));
}

QRect wheelDown(const QRect &bounds, bool round)
{
    QRect result = bounds;
    if (round) {
        // The circle shrinks by 10 in both dimensions while its height is over 150; the band
        // shrinks only in height, while that is over 50.
        if (bounds.height() > 150)
            result.setSize(bounds.size() - QSize(10, 10));
    } else if (bounds.height() > 50) {
        result.setHeight(bounds.height() - 10);
    }
    return result;
}

QRect wheelUp(const QRect &bounds, int screenHeight)
{
    QRect result = bounds;
    if (bounds.height() < screenHeight)
        result.setSize(bounds.size() + QSize(10, 10));
    return result;
}

bool pressCloses(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    // Only these four modifiers count; any other modifier flag is ignored.
    const Qt::KeyboardModifiers held = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return buttons == Qt::RightButton && held == Qt::NoModifier;
}
