/*
 * Shows the canvas inside a widget and passes its mouse events on as signals. Painting shifts the
 * painter by the widget's place in the picture, so canvas and screen coordinates agree. A left
 * release inside the widget that follows a left press also emits clicked.
 */
#include "drawingview.h"

#include "drawingcanvas.h"

#include "common/placement.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

QPoint pictureOffset(const QWidget *widget)
{
    return widget->mapToGlobal(QPoint(0, 0)) - screenAreaOf(widget->window()).topLeft();
}

DrawingView::DrawingView(const DrawingCanvas &canvas, QWidget *parent)
    : QWidget(parent)
    , m_canvas(canvas)
{
    // Every pixel comes from the canvas: nothing to clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

void DrawingView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QPoint offset = pictureOffset(this);
    painter.translate(-offset);
    // The dirty region is moved into picture coordinates. For example, an offset of (0, 30) turns
    // a widget rect at y 0 into picture y 30.
    m_canvas.paint(painter, event->region().translated(offset));
}

void DrawingView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_leftPressed = true;
    emit mouseDown(event);
}

void DrawingView::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMove(event);
}

void DrawingView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_leftPressed) {
        m_leftPressed = false;
        // A press that wanders off the widget and is released outside gives no click.
        if (rect().contains(event->position().toPoint()))
            emit clicked(event->position().toPoint());
    }
    emit mouseUp(event);
}
