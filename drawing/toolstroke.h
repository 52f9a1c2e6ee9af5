#pragma once

#include "drawingcanvas.h"
#include "drawingrules.h"
#include "polygonchain.h"

#include <QColor>
#include <QPen>
#include <QRegion>
#include <QString>



// What the drawing toolbar holds at the moment of a mouse event: the tools
// read it afresh each time.
struct ToolbarValues
{
    QColor penColor = Qt::red;
    QString widthText = QStringLiteral("8");
    int fillIndex = 0; // 0: no fill, anything else: the fill colour
    QColor fillColor = Qt::gray;
};

// One press-move-release of a drawing tool on the picture. Each step returns
// the area of the picture that changed.
class ToolStroke
{
public:
    explicit ToolStroke(DrawingCanvas &canvas) : m_canvas(canvas) {}

    QRegion press(Tool tool, QPoint at);
    // `badWidth` is set when the width text is no integer: nothing is drawn.
    QRegion move(Tool tool, QPoint at, const ToolbarValues &values, bool *badWidth = nullptr);
    QRegion release(Tool tool, QPoint at, const ToolbarValues &values);
    // Ends a stroke without drawing more (the overlay closes or a message
    // interrupts it); what the rubber band showed stays.
    QRegion abandon();

    bool inProgress() const { return m_inProgress; }
    PolygonChain &polygon() { return m_polygon; }

private:
    static std::optional<QPen> penFor(const ToolbarValues &values);
    QRegion band(RubberBand::Kind kind, const QPen &pen, const ToolbarValues &values, QPoint from, QPoint to);

    DrawingCanvas &m_canvas;
    bool m_inProgress = false;
    QPoint m_origin;
    QPoint m_penPosition;
    QPen m_pen;
    PolygonChain m_polygon;
};

// The doodle pen: strokes 2 pixels below the mouse in the colour and width
// of the pointer settings.
class DoodleStroke
{
public:
    explicit DoodleStroke(DrawingCanvas &canvas) : m_canvas(canvas) {}

    void setPen(const QColor &color, int width);
    void press(QPoint mouse);
    QRegion move(QPoint mouse);
    void release();
    bool inProgress() const { return m_inProgress; }

private:
    DrawingCanvas &m_canvas;
    QPen m_pen;
    bool m_inProgress = false;
    QPoint m_penPosition;
};
