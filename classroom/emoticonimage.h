#pragma once

#include "gifplayer.h"

#include <QImage>
#include <QWidget>

// One picture of the emoticon chooser, filling its cell of the grid and
// stretched to it. The name says the kind: "png..." still, "gif..."
// animated. A still picture draws itself 3 px inside its cell while the mouse
// is over it; an animated one plays only while the mouse is over it.
class EmoticonImage : public QWidget
{
    Q_OBJECT
public:
    EmoticonImage(const QString &resourcePath, bool animated, const QRect &cell, QWidget *parent);

    // The picture's file, which the display loads for its own copy.
    QString resourcePath() const { return m_resourcePath; }
    bool isAnimated() const { return m_animated; }
    bool isAnimating() const { return m_gif.isRunning(); }
    // Where the picture is drawn inside the control.
    QRect pictureRect() const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void ensureLoaded();

    QString m_resourcePath;
    bool m_animated;
    bool m_loaded = false;
    bool m_withMargins = false;
    bool m_pressed = false;
    QImage m_still;
    GifPlayer m_gif;
};
