#pragma once

#include "platform/alphawindow.h"

// One announcement on the desktop: a window that shows nothing but the text,
// above every other window, without a frame or a taskbar entry, that never
// takes the focus and lets every click through to the windows below.
class AnnounceWindow : public AlphaWindow
{
    Q_OBJECT
public:
    // `picture` covers `screenRect` exactly.
    AnnounceWindow(const QImage &picture, const QRect &screenRect);

    // Takes away what lies inside `screenRect`; false when nothing is left,
    // and the window may go.
    bool erase(const QRect &screenRect);
};
