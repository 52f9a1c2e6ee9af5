#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;
class TAnyShape;
struct Services;

// The countdown clock: a leaf near the top right corner of the screen, cut
// to the leaf's outline, counting down the chosen preset (tCount) once a
// second in big yellow figures. At zero the leaf falls off the bottom of the
// screen, the wind chime rings and the clock closes. A right press or a
// double click closes it at any time; the leaf can be dragged.
class Tdj_Frm : public QWidget
{
    Q_OBJECT
public:
    explicit Tdj_Frm(Services &services);

    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    TAnyShape *AnyShape1 = nullptr;
    QTimer Timer1; // the one-second tick
    QTimer Timer2; // the fall, every 10 ms

    // Seconds still to count.
    int ttCount = 0;

    void Timer1Timer();
    void Timer2Timer();
    void Image1DblClick();
    // Positions are inside the leaf picture, which fills the window.
    void Image1MouseDown(Qt::MouseButton button, QPoint at);
    void Image1MouseMove(Qt::MouseButtons buttons, QPoint at);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void FormClose();
    // Every move of the program's own; anything else moving the window just
    // after it was shown is undone.
    void place(QPoint at);

    Services &m_services;
    int lastx = 0;
    int lasty = 0;
    // Where the falling leaf's top is: kept here rather than read back from
    // the window, which a window manager may hold at the screen's edge.
    int m_dropTop = 0;
    // Where the clock was put at its show, and until when a window manager's
    // own placement of the newly mapped window is undone.
    QPoint m_placedAt;
    qint64 m_settleUntil = 0;
};
