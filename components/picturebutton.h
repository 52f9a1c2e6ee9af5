#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

// The program's own picture button: a borderless control that shows one of
// five pictures according to its state, with an optional caption and an
// optional colour swatch drawn over it.
//
// Which picture shows:
//   left press (enabled, has a pressed picture)      -> pressed
//   left release inside (0 <= x <= width, y alike)   -> mouse-in picture when
//       the mouse is in and one is set, otherwise normal (disabled when
//       disabled); clicked() comes first, then mouseUp()
//   release outside                                  -> unchanged, no mouseUp()
//   mouse leaves                                     -> normal (or disabled)
//   disabled                                         -> disabled picture if
//       set, otherwise normal; enabled again -> normal
//   selected (and has a selected picture)            -> selected, over all of
//       the above, until unselected
// While the pressed picture shows, the caption moves 3 px right and down.
// A valid swatch colour() fills the button inset by 7 px on each side,
// over the caption. With autoSize() the button takes the size of the
// picture it shows.
//
// This API is used by the drawing toolbar, the countdown window and the
// pointer settings dialog; keep it stable.
class PictureButton : public QWidget
{
    Q_OBJECT
public:
    enum class Look { Normal, MouseDown, MouseIn, Selected, Disabled };

    explicit PictureButton(QWidget *parent = nullptr);

    void setNormalPicture(const QImage &picture);
    void setPressedPicture(const QImage &picture);
    void setHoverPicture(const QImage &picture);
    void setSelectedPicture(const QImage &picture);
    void setDisabledPicture(const QImage &picture);

    void setAutoSize(bool on);
    bool autoSize() const { return m_autoSize; }
    // Whether the background of the parent shows through the pictures'
    // transparent pixels (true) or the button's palette fills behind them.
    void setTransparent(bool on);
    bool transparent() const { return m_transparent; }
    void setSelected(bool on);
    bool selected() const { return m_selected; }
    // The swatch colour; an invalid colour (the default) draws no swatch.
    void setColor(const QColor &color);
    QColor color() const { return m_color; }
    void setCaption(const QString &caption);
    QString caption() const { return m_caption; }

    // The picture the next paint shows, and the one it is taken from.
    Look look() const;
    QImage shownPicture() const;
    // The rectangle the caption is centred in.
    QRect captionRect() const;
    bool mouseInFlag() const { return m_mouseIn; }

signals:
    void clicked();
    void mouseDown(QMouseEvent *event);
    void mouseMove(QMouseEvent *event);
    void mouseUp(QMouseEvent *event);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    const QImage &picture(Look look) const;
    void setLook(Look look);
    Look restingLook() const;
    void fitToPicture();

    QImage m_normal;
    QImage m_mouseDown;
    QImage m_mouseInPicture;
    QImage m_selectedPicture;
    QImage m_disabled;
    Look m_look = Look::Normal;
    bool m_autoSize = false;
    bool m_transparent = false;
    bool m_mouseIn = false;
    bool m_selected = false;
    QColor m_color;
    QString m_caption;
};
