#pragma once

#include <QMouseEvent>
#include <QWidget>

// An invisible button over part of a picture window: it paints nothing,
// reports the mouse entering and leaving it, and clicks.
class HotSpot : public QWidget
{
    Q_OBJECT
public:
    HotSpot(const QString &name, const QRect &geometry, const QString &toolTip, QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(name);
        setGeometry(geometry);
        setToolTip(toolTip);
        setAttribute(Qt::WA_NoSystemBackground);
    }

signals:
    void entered();
    void left();
    void clicked();

protected:
    void enterEvent(QEnterEvent *) override { emit entered(); }
    void leaveEvent(QEvent *) override { emit left(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            emit clicked();
    }
};
