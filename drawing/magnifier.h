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
    // the magnifier shows; released when it closes.
    QImage screenImage;
    // Where that screen's top left corner lies on the desktop.
    QPoint screenOrigin;
    // Follows the mouse while the magnifier is up.
    MouseWatcher mouseWatcher;

    // One step: follow the mouse and show the area under it.
    void followMouse();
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

    Services &m_services;
    DrawingOverlay *m_overlay = nullptr;
    DrawingToolbar *m_toolbar = nullptr;
    int m_factor = 2;
    QPoint m_mouse;
};
