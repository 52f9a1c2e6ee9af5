#pragma once

#include "common/pointerstate.h"
#include "platform/alphawindow.h"
#include "platform/mousewatcher.h"

#include <QHash>
#include <QTimer>

struct Services;

// The teaching pointer: one big pointer picture, drawn with its alpha, whose
// top left corner rides on the mouse everywhere on the screen. The whole
// window lets the mouse through, so the application under the picture keeps
// working even where the picture covers it.
class PointerWindow : public AlphaWindow
{
    Q_OBJECT
public:
    explicit PointerWindow(Services &services);

    PointerPicture shownPicture() const { return m_shown; }

    // One step of following the mouse; true when the window moved.
    bool followMouse() { return m_mouseWatcher.followNow(); }
    // Following runs from the show to the hide. A test holds the window
    // still to click where it stood; a benchmark steps it with followMouse().
    void setFollowingMouse(bool follow);
    // What follows the mouse, to look at: whether it watches, its reports.
    const MouseWatcher &mouseWatcher() const { return m_mouseWatcher; }

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void onShown();
    const QImage &picture(PointerPicture picture);

    // Follows the mouse while the window is shown.
    MouseWatcher m_mouseWatcher;
    Services &m_services;
    QHash<PointerPicture, QImage> m_pictures;
    PointerPicture m_shown = PointerPicture::Bamboo;
    // Tells Qt where the window stands once the mouse has stopped.
    QTimer m_settleTimer;
};
