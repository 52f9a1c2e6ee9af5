#pragma once

#include <QImage>
#include <QSize>

// An image of all-zero pixels (transparent, for premultiplied formats) in
// memory mapped straight from the system: it is zero without being written,
// and pages that are never painted cost nothing. The allocator would clear a
// large block it hands out again byte by byte, which at 3840x2160 takes
// longer than a frame. A null image when no memory is left.
QImage zeroedImage(QSize size, QImage::Format format);
