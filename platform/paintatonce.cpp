#include "paintatonce.h"

#include <QBackingStore>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <QWindow>

bool paintIntoBackingStore(QWidget *window, const QRegion &area, const std::function<void(QPainter &)> &paint)
{
    // Qt's shared-memory backing store asks the server for a round trip
    // before painting over a part it handed over since the last one: two
    // more wake-ups per repaint of a stroke, whose every repaint overlaps
    // the one before. Painting into the backing store's picture between
    // Qt's own paints skips that wait; the hand-over after it brings the
    // server up to date whatever it had read before. Only an opaque window
    // with an unscaled picture of its own size is painted this way: Qt
    // clears a translucent window's picture before each of its paints, and
    // with a scale factor it prepares its view of the picture at each one.
    QBackingStore *store = window->isWindow() ? window->backingStore() : nullptr;
    QWindow *handle = window->windowHandle();
    QPaintDevice *device = store && handle && handle->isExposed() ? store->paintDevice() : nullptr;
    auto *picture = device && device->devType() == QInternal::Image ? static_cast<QImage *>(device) : nullptr;
    const bool usable = picture && picture->size() == window->size() && window->devicePixelRatioF() == 1.0
        && !window->testAttribute(Qt::WA_TranslucentBackground)
        && (picture->format() == QImage::Format_RGB32 || picture->format() == QImage::Format_ARGB32_Premultiplied);
    if (!usable)
        return false;
    {
        QPainter painter(picture);
        painter.setClipRegion(area);
        paint(painter);
    }
    store->flush(area, handle);
    return true;
}
