#pragma once

#include <QBrush>
#include <QImage>
#include <QPen>
#include <QRegion>

#include <optional>

class QPainter;

// A shape that follows the mouse until the stroke ends: a line, or the
// ellipse or rectangle with corners `from` and `to`.
struct RubberBand
{
    enum class Kind { Line, Ellipse, Rectangle };
    Kind kind = Kind::Line;
    QPen pen;
    QBrush brush;
    QPoint from;
    QPoint to;
};

// The picture the teacher draws on (a snapshot of the screen), with at most
// one rubber band floating over it. Every change returns the area that now
// looks different, so that a window repaints only that: a rubber band is
// erased by repainting the picture under it, never by copying the whole
// picture back.
class DrawingCanvas
{
public:
    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }
    // The picture with the rubber band drawn in, as the window shows it.
    QImage composed() const;

    QRegion drawLine(const QPen &pen, QPoint from, QPoint to);
    QRegion fillRect(const QRect &rect, const QColor &color);
    // Text without a background, its top left corner at `topLeft`.
    QRegion drawText(QPoint topLeft, const QString &text, const QFont &font, const QColor &color);

    QRegion setRubberBand(const RubberBand &band);
    QRegion clearRubberBand();
    // Draws the rubber band into the picture, where it stays.
    QRegion commitRubberBand();
    const std::optional<RubberBand> &rubberBand() const { return m_band; }

    // Paints what lies in `area`: the picture and the rubber band over it.
    void paint(QPainter &painter, const QRegion &area) const;

    // The pixels a rubber band covers, generously: along a line or an
    // outline only a band as wide as the pen, a filled shape whole.
    static QRegion area(const RubberBand &band);
    static QRegion lineArea(QPoint from, QPoint to, int penWidth);

private:
    static void draw(QPainter &painter, const RubberBand &band);
    QImage m_picture;
    std::optional<RubberBand> m_band;
};
