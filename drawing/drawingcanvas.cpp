#include "drawingcanvas.h"

#include "drawingrules.h"

#include <QPainter>
#include <QtMath>

namespace {

int marginFor(const QPen &pen)
{
    // Round caps reach half the width beyond the ends; a zero width is drawn
    // one pixel wide.
    return std::max(pen.width(), 1) / 2 + 2;
}

QPolygon ellipseOutline(const QRect &bounds)
{
    const int steps = 48;
    QPolygon points;
    const QPointF centre = QRectF(bounds).center();
    for (int i = 0; i <= steps; ++i) {
        const double angle = 2 * M_PI * i / steps;
        points << QPointF(centre.x() + bounds.width() / 2.0 * std::cos(angle),
                          centre.y() + bounds.height() / 2.0 * std::sin(angle))
                      .toPoint();
    }
    return points;
}

} // namespace

void DrawingCanvas::setPicture(const QImage &picture)
{
    // A copy of its own now, so that the first stroke does not pay for it.
    m_picture = picture.format() == QImage::Format_RGB32 ? picture.copy() : picture.convertToFormat(QImage::Format_RGB32);
    m_band.reset();
}

QImage DrawingCanvas::composed() const
{
    QImage image = m_picture;
    if (m_band) {
        QPainter painter(&image);
        draw(painter, *m_band);
    }
    return image;
}

QRegion DrawingCanvas::lineArea(QPoint from, QPoint to, int penWidth)
{
    // Bounding boxes of short pieces of the line: a long diagonal repaints a
    // narrow staircase instead of its whole bounding box.
    const int margin = std::max(penWidth, 1) / 2 + 2;
    const QPoint delta = to - from;
    const int length = std::max(std::abs(delta.x()), std::abs(delta.y()));
    const int pieces = std::max(1, length / std::max(48, 2 * margin));
    QRegion region;
    QPoint start = from;
    for (int i = 1; i <= pieces; ++i) {
        const QPoint end = from + delta * i / pieces;
        region += cornersRect(start, end).adjusted(-margin, -margin, margin + 1, margin + 1);
        start = end;
    }
    return region;
}

QRegion DrawingCanvas::area(const RubberBand &band)
{
    const int width = band.pen.width();
    const QRect bounds = cornersRect(band.from, band.to);
    if (band.kind == RubberBand::Kind::Line)
        return lineArea(band.from, band.to, width);
    if (band.brush.style() != Qt::NoBrush) {
        const int margin = marginFor(band.pen);
        return bounds.adjusted(-margin, -margin, margin + 1, margin + 1);
    }
    const QPolygon outline = band.kind == RubberBand::Kind::Rectangle
        ? QPolygon(QList<QPoint>{bounds.topLeft(), bounds.topRight(), bounds.bottomRight(), bounds.bottomLeft(),
                                 bounds.topLeft()})
        : ellipseOutline(bounds);
    QRegion region;
    for (int i = 1; i < outline.size(); ++i)
        region += lineArea(outline[i - 1], outline[i], width + 2);
    return region;
}

void DrawingCanvas::draw(QPainter &painter, const RubberBand &band)
{
    painter.setPen(band.pen);
    painter.setBrush(band.brush);
    const QRect bounds = cornersRect(band.from, band.to);
    switch (band.kind) {
    case RubberBand::Kind::Line: painter.drawLine(band.from, band.to); break;
    case RubberBand::Kind::Ellipse: painter.drawEllipse(bounds); break;
    case RubberBand::Kind::Rectangle: painter.drawRect(bounds); break;
    }
}

QRegion DrawingCanvas::drawLine(const QPen &pen, QPoint from, QPoint to)
{
    QPainter painter(&m_picture);
    painter.setPen(pen);
    painter.drawLine(from, to);
    return lineArea(from, to, pen.width());
}

QRegion DrawingCanvas::fillRect(const QRect &rect, const QColor &color)
{
    QPainter painter(&m_picture);
    painter.fillRect(rect, color);
    return rect;
}

QRegion DrawingCanvas::drawText(QPoint topLeft, const QString &text, const QFont &font, const QColor &color)
{
    QPainter painter(&m_picture);
    painter.setFont(font);
    painter.setPen(color);
    QRect drawn;
    painter.drawText(QRect(topLeft, QSize(m_picture.width() + 1, m_picture.height() + 1)),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text, &drawn);
    return drawn.adjusted(-2, -2, 2, 2);
}

QRegion DrawingCanvas::setRubberBand(const RubberBand &band)
{
    QRegion changed = area(band);
    if (m_band)
        changed += area(*m_band);
    m_band = band;
    return changed;
}

QRegion DrawingCanvas::clearRubberBand()
{
    if (!m_band)
        return {};
    const QRegion changed = area(*m_band);
    m_band.reset();
    return changed;
}

QRegion DrawingCanvas::commitRubberBand()
{
    if (!m_band)
        return {};
    {
        QPainter painter(&m_picture);
        draw(painter, *m_band);
    }
    // The picture now looks as the window already showed it.
    m_band.reset();
    return {};
}

void DrawingCanvas::paint(QPainter &painter, const QRegion &area) const
{
    for (const QRect &rect : area)
        painter.drawImage(rect.topLeft(), m_picture, rect);
    if (m_band) {
        painter.save();
        painter.setClipRegion(area);
        draw(painter, *m_band);
        painter.restore();
    }
}
