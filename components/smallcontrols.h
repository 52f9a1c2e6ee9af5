#pragma once

#include <optional>

#include <QColor>
#include <QFrame>
#include <QWidget>

class QLineEdit;

// A plain panel filled with a colour that reports clicks (a colour swatch).
class ColorSwatch : public QFrame
{
    Q_OBJECT
public:
    explicit ColorSwatch(QWidget *parent = nullptr);
    void setColor(const QColor &color);
    QColor color() const { return m_color; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QColor m_color = Qt::red;
};

// Up and down arrows beside a number box. A step starts from the number in
// the box when it is one, and stays within minimum and maximum; whatever is
// typed into the box is not limited.
class UpDownArrows : public QWidget
{
    Q_OBJECT
public:
    UpDownArrows(QLineEdit *associate, int minimum, int maximum, int position, QWidget *parent = nullptr);
    int position() const { return m_position; }
    void step(int delta);

private:
    QLineEdit *m_associate;
    int m_minimum;
    int m_maximum;
    int m_position;
};

// The colour dialog with Chinese texts; `initial` is preselected. Returns an
// invalid colour when the user cancels.
QColor chooseColor(QWidget *parent, const QColor &initial);

// The colour dialog of a window: it opens with the colour chosen in it last.
class ColorChooser
{
public:
    explicit ColorChooser(const QColor &first) : m_last(first) {}
    // Nothing when the teacher cancels.
    std::optional<QColor> choose(QWidget *parent);

private:
    QColor m_last;
};
