#pragma once

#include <QImage>
#include <QRect>

#include <xcb/xcb.h>

// A copy of `area` (server pixels) of the root window through shared
// memory: the server writes the pixels straight into memory the image then
// owns, instead of sending 33 MB of a 4K screen down the socket. A null
// image when the server offers no shared memory or a layout other than
// 32 bits per pixel; the caller then asks the ordinary way.
QImage grabWithSharedMemory(xcb_connection_t *connection, xcb_window_t root, const QRect &area);
