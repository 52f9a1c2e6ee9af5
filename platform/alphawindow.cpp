#include "alphawindow.h"

#include <QBitmap>
#include <QDateTime>
#include <QMoveEvent>
#include <QPainter>

AlphaWindow::AlphaWindow(QWidget *parent, Qt::WindowFlags extraFlags)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | extraFlags)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
}

QRegion AlphaWindow::opaqueRegion(const QImage &picture)
{
    if (!picture.hasAlphaChannel())
        return QRegion(picture.rect());
    // createAlphaMask() would drop pixels below alpha 128; every visible pixel
    // must stay, so build the mask by hand.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    QImage mask(argb.size(), QImage::Format_MonoLSB);
    mask.setColor(0, qRgb(255, 255, 255));
    mask.setColor(1, qRgb(0, 0, 0));
    mask.fill(0);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        uchar *bits = mask.scanLine(y);
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) > 0)
                bits[x >> 3] |= uchar(1 << (x & 7));
        }
    }
    return QRegion(QBitmap::fromImage(mask));
}

void AlphaWindow::showPicture(const QImage &picture)
{
    m_picture = picture;
    auto cached = m_regions.constFind(picture.cacheKey());
    if (cached == m_regions.constEnd())
        cached = m_regions.insert(picture.cacheKey(), opaqueRegion(picture));
    setFixedSize(picture.size());
    setMask(*cached);
    update();
}

void AlphaWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(0, 0, m_picture);
}

void showAlphaPicture(AlphaWindow *AForm, const QImage &temimage)
{
    AForm->showPicture(temimage);
}

void AlphaWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        m_placement.placed(pos(), true);
}

void AlphaWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // Some window managers now and then place a newly mapped frameless window
    // at the screen's corner; these windows belong exactly where they were put.
    if (!event->spontaneous())
        return;
    if (const auto back = m_placement.correction(pos()))
        move(*back);
}
