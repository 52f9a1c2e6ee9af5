#pragma once

#include "platform/alphawindow.h"

struct Services;

// One announcement on the desktop: a window that shows nothing but the text,
// above every other window, without a frame or a taskbar entry, that never
// takes the focus and lets every click through to the windows below.
class AnnounceWindow : public AlphaWindow
{
    Q_OBJECT
public:
    // `picture` covers `screenRect` exactly; `anchor` is where the text was
    // put (the top left corner of its text cell).
    AnnounceWindow(const Services &services, const QImage &picture, const QRect &screenRect, QPoint anchor);

    // Takes away what lies inside `screenRect`; false when nothing is left,
    // and the window may go. A rectangle that holds the anchor takes all of
    // the text, also the pixels of glyphs that reach a little past the
    // anchor, which would otherwise stay on top for good.
    bool erase(const QRect &screenRect);

private:
    QPoint m_anchor;
};
