/*
 * Draws one chooser picture, still or animated, scaled into its widget, and emits clicked for a
 * left press and release inside it. The picture loads on first paint or hover. Hover starts the
 * animation or insets a still picture, and leaving or hiding undoes it.
 */
#include "emoticonimage.h"

#include <QMouseEvent>
#include <QPainter>

EmoticonImage::EmoticonImage(const QString &resourcePath, bool animated, const QRect &cell, QWidget *parent)
    : QWidget(parent)
    , m_resourcePath(resourcePath)
    , m_animated(animated)
{
    setGeometry(cell);
    if (m_animated)
        connect(&m_gif, &GifPlayer::frameChanged, this, qOverload<>(&QWidget::update));
}

// The pictures are decoded when the chooser first needs them, not while the
// program starts.
void EmoticonImage::ensureLoaded()
{
    if (m_loaded)
        return;
    // Marked before loading, so a file that fails to load is not tried again on every paint.
    m_loaded = true;
    if (m_animated)
        m_gif.load(resourcePath());
    else
        m_still = QImage(resourcePath()).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QRect EmoticonImage::pictureRect() const
{
    // Insets 3 px on each side: an 83 x 69 cell draws its picture at 77 x 63.
    return m_withMargins ? rect().adjusted(3, 3, -3, -3) : rect();
}

void EmoticonImage::paintEvent(QPaintEvent *)
{
    ensureLoaded();
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_animated) {
        // A picture with no frames draws nothing.
        if (m_gif.frameCount() > 0)
            painter.drawImage(pictureRect(), m_gif.currentFrame());
    } else {
        painter.drawImage(pictureRect(), m_still);
    }
}

void EmoticonImage::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    ensureLoaded();
    if (m_animated) {
        m_gif.start();
    } else {
        m_withMargins = true;
        update();
    }
}

void EmoticonImage::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (m_animated) {
        m_gif.stop();
    } else {
        m_withMargins = false;
        update();
    }
}

void EmoticonImage::hideEvent(QHideEvent *event)
{
    // The chooser hides under the mouse when a picture is chosen, and no
    // leave follows: nothing should go on playing out of sight.
    QWidget::hideEvent(event);
    m_gif.stop();
    m_withMargins = false;
}

void EmoticonImage::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void EmoticonImage::mouseReleaseEvent(QMouseEvent *event)
{
    // A click needs both press and release with the left button, and a release still inside the
    // control, so dragging off cancels it.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit clicked();
}
