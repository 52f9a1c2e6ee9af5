#pragma once

#include "platform/mousewatcher.h"

#include <QImage>
#include <QWidget>

class DrawingOverlay;
class DrawingToolbar;
struct Services;

// The magnifier: a small window that stays centred on the mouse and shows
// the frozen screen around it twice as large. Any press closes it and
// brings the drawing toolbar back.
class Magnifier : public QWidget
{
    Q_OBJECT
public:
    explicit Magnifier(Services &services);

    // The screen with its blank margins, taken by the toolbar just before
    // the magnifier shows, and where that screen's top left corner lies on
    // the desktop. Released when the magnifier closes.
    void setScreen(const QImage &image, QPoint origin);
    const QImage &screenImage() const { return m_screenImage; }
    QPoint screenOrigin() const { return m_screenOrigin; }

    // One step: follow the mouse and show the area under it.
    void followMouse();
    // Following runs from the show to the close. A benchmark holds it to
    // step it with followMouse().
    void setFollowingMouse(bool follow);
    // What follows the mouse, to look at: whether it watches, its reports.
    const MouseWatcher &mouseWatcher() const { return m_mouseWatcher; }
    int factor() const { return m_factor; }

    void connectTo(DrawingOverlay *overlay, DrawingToolbar *toolbar)
    {
        m_overlay = overlay;
        m_toolbar = toolbar;
    }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void onShown();
    void showAreaAround(QPoint mouse);

    // Follows the mouse while the magnifier is up.
    MouseWatcher m_mouseWatcher;
    Services &m_services;
    QImage m_screenImage;
    QPoint m_screenOrigin;
    DrawingOverlay *m_overlay = nullptr;
    DrawingToolbar *m_toolbar = nullptr;
    int m_factor = 2;
    QPoint m_mouse;
};
