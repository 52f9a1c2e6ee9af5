#include "alphawindow.h"

#include "platform.h"

#include <QBitmap>
#include <QDateTime>
#include <QMoveEvent>
#include <QPainter>

AlphaWindow::AlphaWindow(WindowPainting &painting, QWidget *parent, Qt::WindowFlags extraFlags)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | extraFlags)
    , m_painting(painting)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
}

QRegion AlphaWindow::opaqueRegion(const QImage &picture, bool partlyCovered)
{
    const int ratio = qRound(picture.devicePixelRatio());
    if (!picture.hasAlphaChannel())
        return QRegion(QRect(QPoint(0, 0), picture.deviceIndependentSize().toSize()));
    if (ratio > 1)
        return opaqueBlocks(picture, ratio, partlyCovered);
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

QRegion AlphaWindow::opaqueBlocks(const QImage &picture, int ratio, bool partlyCovered)
{
    // A window's shape is made of whole logical pixels, each a block of
    // ratio x ratio pixels of a sharper picture. Where nothing blends, a
    // block that is only partly covered would show black beside the edge,
    // so only whole blocks belong to the window; where a compositing manager
    // blends, every block with any ink does.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    const QSize logical(argb.width() / ratio, argb.height() / ratio);
    QImage mask(logical, QImage::Format_MonoLSB);
    mask.setColor(0, qRgb(255, 255, 255));
    mask.setColor(1, qRgb(0, 0, 0));
    mask.fill(0);
    for (int y = 0; y < logical.height(); ++y) {
        uchar *bits = mask.scanLine(y);
        for (int x = 0; x < logical.width(); ++x) {
            int inked = 0;
            for (int dy = 0; dy < ratio; ++dy) {
                const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y * ratio + dy));
                for (int dx = 0; dx < ratio; ++dx)
                    inked += qAlpha(line[x * ratio + dx]) > 0;
            }
            if (partlyCovered ? inked > 0 : inked == ratio * ratio)
                bits[x >> 3] |= uchar(1 << (x & 7));
        }
    }
    return QRegion(QBitmap::fromImage(mask));
}

QImage AlphaWindow::withoutBlending(const QImage &picture)
{
    QImage flat = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < flat.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(flat.scanLine(y));
        for (int x = 0; x < flat.width(); ++x)
            line[x] = qAlpha(line[x]) > 0 ? (line[x] | 0xff000000u) : 0u;
    }
    return flat;
}

void AlphaWindow::showPicture(const QImage &picture)
{
    m_picture = picture;
    applyPicture();
}

void AlphaWindow::applyPicture()
{
    // Without a compositing manager the server puts a window's premultiplied
    // colours on the screen unblended: a soft glow of low alpha would show as
    // a dark smudge over whatever lies below. Its own colour, unblended, keeps
    // a glow a glow.
    m_blended = m_painting.hasCompositor();
    const QPair<qint64, bool> key(m_picture.cacheKey(), m_blended);
    auto prepared = m_prepared.constFind(key);
    if (prepared == m_prepared.constEnd()) {
        const QImage shown = m_blended ? m_picture : withoutBlending(m_picture);
        prepared = m_prepared.insert(key, {shown, opaqueRegion(shown, m_blended)});
    }
    m_shown = prepared->shown;
    // Logical size: a sharper picture for a high-density screen covers the
    // same area as the plain one.
    setFixedSize(m_picture.deviceIndependentSize().toSize());
    setMask(prepared->region);
    update();
}

void AlphaWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(0, 0, m_shown);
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
    // A compositing manager may have come or gone while the window was hidden.
    if (!m_picture.isNull() && m_painting.hasCompositor() != m_blended)
        applyPicture();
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
