#pragma once

#include <QWidget>

class DrawingCanvas;

// The picture is the screen: a picture point is a screen point. This is
// where `widget`'s own (0, 0) lies in the picture, wherever the window
// manager put the window (below a top panel, say).
QPoint pictureOffset(const QWidget *widget);

// The picture of the drawing overlay: shows the canvas and
// hands the mouse to the overlay.
class DrawingView : public QWidget
{
    Q_OBJECT
public:
    DrawingView(const DrawingCanvas &canvas, QWidget *parent);

signals:
    void mouseDown(QMouseEvent *event);
    void mouseMove(QMouseEvent *event);
    void mouseUp(QMouseEvent *event);
    // A left press and release on the picture, reported before mouseUp.
    void clicked(QPoint at);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    const DrawingCanvas &m_canvas;
    bool m_leftPressed = false;
};
