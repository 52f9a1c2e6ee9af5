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

QRegion PictureShape::regionOf(const QImage &bmp)
{
    const QVector<QRect> runs = opaqueRuns(bmp);
    // The runs are already sorted by row and then by column without overlap,
    // which is the banded form a region keeps: hand them over in one go
    // instead of one union per run.
    QRegion region;
    if (!runs.isEmpty())
        region.setRects(runs.constData(), int(runs.size()));
    return region;
}
