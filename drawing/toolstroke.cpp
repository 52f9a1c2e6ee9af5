/*
 * Turns mouse events of the drawing tools into canvas changes: press opens a canvas action and
 * records the origin, move draws pen segments or updates a rubber band, and release commits the
 * band and closes the action, so each stroke is one undo step. The pen is rebuilt from the toolbar
 * values at every move. DoodleStroke does the same for free drawing, with a pen set beforehand.
 */
#include "toolstroke.h"

#include "drawingcanvas.h"

namespace {

QPen roundPen(const QColor &color, int width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

} // namespace

std::optional<QPen> ToolStroke::penFor(const ToolbarValues &values)
{
    const std::optional<int> width = penWidthFromText(values.widthText);
    // When the width text yields no width, no pen is returned and the caller draws nothing.
    if (!width)
        return std::nullopt;
    return roundPen(values.penColor, *width);
}

QRegion ToolStroke::press(Tool tool, QPoint at)
{
    // Whatever the stroke draws is undone as one.
    m_canvas.beginAction();
    m_inProgress = true;
    m_origin = at;
    m_penPosition = at;
    if (tool == Tool::Polygon)
        m_polygon.press(at);
    return {};
}

QRegion ToolStroke::band(RubberBand::Kind kind, const QPen &pen, const ToolbarValues &values, QPoint from, QPoint to)
{
    RubberBand band{kind, pen, QBrush(), from, to};
    // Lines are never filled; the other shapes take the fill colour whenever the fill index is not
    // 0.
    if (kind != RubberBand::Kind::Line && values.fillIndex != 0)
        band.brush = QBrush(values.fillColor);
    return m_canvas.setRubberBand(band);
}

QRegion ToolStroke::move(Tool tool, QPoint at, const ToolbarValues &values, bool *badWidth)
{
    if (!m_inProgress)
        return {};
    // The eraser and text need no pen, so a bad width text does not stop erasing.
    const bool drawsWithPen = tool != Tool::Text && tool != Tool::Eraser && tool != Tool::None;
    if (drawsWithPen) {
        const std::optional<QPen> pen = penFor(values);
        if (!pen) {
            if (badWidth)
                *badWidth = true;
            return {};
        }
        m_pen = *pen;
    }
    switch (tool) {
    case Tool::Pen: {
        const QRegion changed = m_canvas.drawLine(m_pen, m_penPosition, at);
        // Each segment starts where the last one ended, so the stroke stays connected.
        m_penPosition = at;
        return changed;
    }
    case Tool::Line: return band(RubberBand::Kind::Line, m_pen, values, m_origin, at);
    case Tool::Ellipse: return band(RubberBand::Kind::Ellipse, m_pen, values, m_origin, at);
    case Tool::Rectangle: return band(RubberBand::Kind::Rectangle, m_pen, values, m_origin, at);
    // The polygon's band runs from the last committed vertex, not from the press point.
    case Tool::Polygon: return band(RubberBand::Kind::Line, m_pen, values, m_polygon.lastVertex(), at);
    case Tool::Eraser: return m_canvas.erase(eraserSquare(at));
    case Tool::Text:
    case Tool::None: break;
    }
    return {};
}

QRegion ToolStroke::release(Tool tool, QPoint at, const ToolbarValues &values)
{
    m_inProgress = false;
    QRegion changed = m_canvas.commitRubberBand();
    if (tool == Tool::Polygon) {
        // The segment is drawn with the pen the toolbar holds now, so that a
        // click without a move draws the same as a drag.
        if (const std::optional<QPen> pen = penFor(values))
            changed += m_canvas.drawLine(*pen, m_polygon.lastVertex(), at);
        // The release point becomes the next vertex even when the width was bad and no segment was
        // drawn.
        m_polygon.add(at);
    }
    m_canvas.endAction();
    return changed;
}

QRegion ToolStroke::abandon()
{
    m_inProgress = false;
    // The shape of the last move stays where the window showed it.
    const QRegion changed = m_canvas.commitRubberBand();
    m_canvas.endAction();
    return changed;
}

void DoodleStroke::setPen(const QColor &color, int width)
{
    m_pen = roundPen(color, width);
}

void DoodleStroke::press(QPoint mouse)
{
    m_canvas.beginAction();
    m_inProgress = true;
    m_penPosition = doodlePoint(mouse);
}

QRegion DoodleStroke::move(QPoint mouse)
{
    if (!m_inProgress)
        return {};
    const QPoint to = doodlePoint(mouse);
    const QRegion changed = m_canvas.drawLine(m_pen, m_penPosition, to);
    m_penPosition = to;
    return changed;
}

void DoodleStroke::release()
{
    // Guarded so that a release without a press does not close an action that was never opened.
    if (m_inProgress)
        m_canvas.endAction();
    m_inProgress = false;
}
