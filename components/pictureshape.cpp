#include "pictureshape.h"

#include <QFile>
#include <QWidget>

PictureShape::PictureShape(QWidget *owner)
    : QObject(owner)
{
}

QWidget *PictureShape::owner() const
{
    return static_cast<QWidget *>(parent());
}

void PictureShape::apply()
{
    if (m_image.isNull() && m_imageFileName.isEmpty())
        return;
    QWidget *window = owner();
    if (!(window->windowFlags() & Qt::FramelessWindowHint))
        window->setWindowFlag(Qt::FramelessWindowHint);

    QImage picture = m_image;
    if (picture.isNull() && QFile::exists(m_imageFileName))
        picture.load(m_imageFileName);

    const QRegion region = regionOf(picture);
    if (region.isEmpty())
        window->clearMask();
    else
        window->setMask(region);
}

QVector<QRect> PictureShape::opaqueRuns(const QImage &bmp)
{
    QVector<QRect> runs;
    if (bmp.isNull())
        return runs;
    const QImage image = bmp.format() == QImage::Format_RGB32 || bmp.format() == QImage::Format_ARGB32
        ? bmp
        : bmp.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const QRgb key = image.pixel(0, image.height() - 1) & 0x00FFFFFF;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        int x = 0;
        while (x < width) {
            while (x < width && (line[x] & 0x00FFFFFF) == key)
                ++x;
            if (x == width)
                break;
            const int start = x;
            while (x < width && (line[x] & 0x00FFFFFF) != key)
                ++x;
            runs.append(QRect(start, y, x - start, 1));
        }
    }
    return runs;
}

QImage PictureShape::logicalKeyPicture(const QImage &bmp)
{
    // A window's shape is made of whole logical pixels: one belongs to the
    // window only when its whole block of the sharper picture does, so
    // that no key colour is ever shown at the edge.
    const int ratio = qRound(bmp.devicePixelRatio());
    const QImage image = bmp.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = image.pixel(0, image.height() - 1) & 0x00FFFFFF;
    QImage logical(image.width() / ratio, image.height() / ratio, QImage::Format_ARGB32);
    for (int y = 0; y < logical.height(); ++y) {
        auto *out = reinterpret_cast<QRgb *>(logical.scanLine(y));
        for (int x = 0; x < logical.width(); ++x) {
            bool keyed = false;
            for (int dy = 0; dy < ratio && !keyed; ++dy) {
                const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y * ratio + dy));
                for (int dx = 0; dx < ratio && !keyed; ++dx)
                    keyed = (line[x * ratio + dx] & 0x00FFFFFF) == key;
            }
            out[x] = keyed ? (key | 0xFF000000u) : (~key | 0xFF000000u);
        }
    }
    return logical;
}

QRegion PictureShape::regionOf(const QImage &bmp)
{
    const bool dense = !bmp.isNull() && qRound(bmp.devicePixelRatio()) > 1;
    const QVector<QRect> runs = opaqueRuns(dense ? logicalKeyPicture(bmp) : bmp);
    // The runs are already sorted by row and then by column without overlap,
    // which is the banded form a region keeps: hand them over in one go
    // instead of one union per run.
    QRegion region;
    if (!runs.isEmpty())
        region.setRects(runs.constData(), int(runs.size()));
    return region;
}
