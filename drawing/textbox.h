#pragma once

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QRegion>

class DrawingCanvas;
class QLineEdit;

// The text tool's box on the overlay: it opens where the teacher clicks, and
// what was typed is drawn onto the picture where the box stands (Enter or
// the next click), bold and in the pen colour.
class TextBox : public QObject
{
    Q_OBJECT
public:
    TextBox(QLineEdit *edit, DrawingCanvas &canvas);

    bool isOpen() const;
    void open(QPoint at, const QColor &color);
    // Draws the text and closes the box; returns the area drawn on.
    QRegion commit(const QColor &color);
    // Closes the box and forgets its text.
    void discard();

signals:
    void enterPressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_edit;
    DrawingCanvas &m_canvas;
};
