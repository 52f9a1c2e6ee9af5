/*
 * Keeps five pictures and one current look, which the mouse and enable handlers set through
 * setLook and look() reads back, with a selected picture overriding it. Every setter ends with
 * update, and those that can change the shown picture also call fitToPicture so an auto-sized
 * button follows it. paintEvent draws the background, then the picture, the caption and the
 * swatch, in that order.
 */
#include "picturebutton.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

PictureButton::PictureButton(QWidget *parent)
    : QWidget(parent)
{
}

void PictureButton::setNormalPicture(const QImage &picture)
{
    m_normal = picture;
    fitToPicture();
    update();
}

void PictureButton::setPressedPicture(const QImage &picture)
{
    m_mouseDown = picture;
    fitToPicture();
    update();
}

void PictureButton::setHoverPicture(const QImage &picture)
{
    m_mouseInPicture = picture;
    fitToPicture();
    update();
}

void PictureButton::setSelectedPicture(const QImage &picture)
{
    m_selectedPicture = picture;
    fitToPicture();
    update();
}

void PictureButton::setDisabledPicture(const QImage &picture)
{
    m_disabled = picture;
    fitToPicture();
    update();
}

void PictureButton::setAutoSize(bool on)
{
    m_autoSize = on;
    fitToPicture();
    update();
}

void PictureButton::setTransparent(bool on)
{
    m_transparent = on;
    update();
}

void PictureButton::setSelected(bool on)
{
    m_selected = on;
    fitToPicture();
    update();
}

void PictureButton::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void PictureButton::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

const QImage &PictureButton::picture(Look look) const
{
    switch (look) {
    case Look::MouseDown: return m_mouseDown;
    case Look::MouseIn: return m_mouseInPicture;
    case Look::Selected: return m_selectedPicture;
    case Look::Disabled: return m_disabled;
    case Look::Normal: break;
    }
    return m_normal;
}

PictureButton::Look PictureButton::look() const
{
    // Selection wins over every other state, but only with a picture to
    // show for it: a tool button is never left blank.
    if (m_selected && isEnabled() && !m_selectedPicture.isNull())
        return Look::Selected;
    return m_look;
}

QImage PictureButton::shownPicture() const
{
    return picture(look());
}

PictureButton::Look PictureButton::restingLook() const
{
    return !isEnabled() && !m_disabled.isNull() ? Look::Disabled : Look::Normal;
}

void PictureButton::setLook(Look look)
{
    m_look = look;
    fitToPicture();
    update();
}

void PictureButton::fitToPicture()
{
    // Measured on the picture look() picks, so a selected picture sets the size while it shows.
    const QImage &shown = picture(look());
    // Logical size: a sharper picture for a dense screen covers the same area.
    const QSize logical = shown.deviceIndependentSize().toSize();
    // For example, a 64×64 picture at pixel ratio 2 gives 32×32; the size check skips a resize
    // that would change nothing.
    if (m_autoSize && !shown.isNull() && size() != logical)
        resize(logical);
}

QRect PictureButton::captionRect() const
{
    QRect text = rect();
    if (look() == Look::MouseDown)
        text.adjust(3, 3, 0, 0);
    return text;
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QImage &shown = picture(look());
    // Without transparency, or with no picture to cover it, the palette's window brush fills first
    // so nothing behind shows through.
    if (!m_transparent || shown.isNull())
        painter.fillRect(rect(), palette().window());
    // The picture is stretched over the whole widget, so without autoSize it scales to whatever
    // size the button has.
    if (!shown.isNull())
        painter.drawImage(rect(), shown);
    if (!m_caption.isEmpty()) {
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(captionRect(), Qt::AlignCenter | Qt::TextSingleLine, m_caption);
    }
    if (m_color.isValid())
        painter.fillRect(captionRect().adjusted(7, 7, -7, -7), m_color);
}

void PictureButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !m_mouseDown.isNull())
        setLook(Look::MouseDown);
    emit mouseDown(event);
}

void PictureButton::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMove(event);
}

void PictureButton::mouseReleaseEvent(QMouseEvent *event)
{
    // The pressed look then stays until leaveEvent or a later release inside resets it.
    const QPoint at = event->position().toPoint();
    // The right and bottom edges count as inside.
    if (at.x() < 0 || at.y() < 0 || at.x() > width() || at.y() > height())
        return;
    if (event->button() == Qt::LeftButton) {
        // clicked comes before the look is set, so a handler that disables or selects the button
        // is already reflected by restingLook and look().
        emit clicked();
        if (m_mouseIn && !m_mouseInPicture.isNull())
            setLook(Look::MouseIn);
        else
            setLook(restingLook());
    }
    emit mouseUp(event);
}

void PictureButton::enterEvent(QEnterEvent *)
{
    m_mouseIn = true;
    // Only a repaint: the mouse-in picture is chosen after a release inside, not on entering.
    setCursor(Qt::PointingHandCursor);
    update();
}

void PictureButton::leaveEvent(QEvent *)
{
    m_mouseIn = false;
    unsetCursor();
    setLook(restingLook());
}

void PictureButton::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
        return;
    // Forgetting the mouse means a button enabled again shows the mouse-in picture only after the
    // mouse has entered it again.
    if (!isEnabled())
        m_mouseIn = false;
    setLook(restingLook());
}
