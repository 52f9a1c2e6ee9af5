/*
 * Allocates pixels with anonymous mmap, whose pages arrive zeroed, and gives QImage a callback
 * that unmaps them once no image uses the buffer.
 */
#include "zeroedimage.h"

#include <sys/mman.h>

namespace {

struct Mapping
{
    void *start;
    size_t length;
};

void unmap(void *info)
{
    auto *mapping = static_cast<Mapping *>(info);
    munmap(mapping->start, mapping->length);
    delete mapping;
}

} // namespace

QImage zeroedImage(QSize size, QImage::Format format)
{
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    // Rows are padded to 32 bits: width 3 at 24 bits per pixel gives (72 + 31) / 32 * 4 = 12
    // bytes.
    const qsizetype stride = ((qsizetype(qMax(size.width(), 0)) * depth + 31) / 32) * 4;
    const size_t length = size_t(stride) * size_t(qMax(size.height(), 0));
    if (length == 0)
        return QImage(size, format);
    void *start = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED)
        return {};
    return QImage(static_cast<uchar *>(start), size.width(), size.height(), stride, format, unmap,
                  new Mapping{start, length});
}
