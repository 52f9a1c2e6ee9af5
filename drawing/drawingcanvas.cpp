/*
 * Keeps a frozen screen snapshot and one ink page per board, all at the snapshot's pixel density,
 * and turns logical drawing calls into pixel changes on the board on show. Each drawing call first
 * opens the touched area through inkFor(), which lets the page save those pixels for undo. Then it
 * paints into the page's ink image and returns the logical area that changed. paint() and
 * picture() rebuild the look from the background, the ink and the rubber band. The m_actionOpen
 * flag decides whether the changes made between beginAction() and endAction() fall into one undo
 * step.
 */
#include "drawingcanvas.h"

#include "drawingrules.h"

#include <QFontMetrics>
#include <QPainter>
#include <QtMath>

namespace {

// Example: a pen 8 wide gives 8 / 2 + 2 = 6; a pen 0 wide gives 1 / 2 + 2 = 2.
int marginFor(const QPen &pen)
{
    // Round caps reach half the width beyond the ends; a zero width is drawn
    // one pixel wide.
    return std::max(pen.width(), 1) / 2 + 2;
}

// Approximates the ellipse inscribed in `bounds` by a closed polygon, used only to work out the
// strips an unfilled ellipse covers.
QPolygon ellipseOutline(const QRect &bounds)
{
    // 48 steps of 7.5 degrees each.
    const int steps = 48;
    QPolygon points;
    const QPointF centre = QRectF(bounds).center();
    // Running to `steps` inclusive makes the last point equal the first, so the outline closes.
    for (int i = 0; i <= steps; ++i) {
        const double angle = 2 * M_PI * i / steps;
        points << QPointF(centre.x() + bounds.width() / 2.0 * std::cos(angle),
                          centre.y() + bounds.height() / 2.0 * std::sin(angle))
                      .toPoint();
    }
    return points;
}

} // namespace

// Every page, the undo histories, the open action and the rubber band from the previous snapshot
// are dropped.
void DrawingCanvas::setPicture(const QImage &screen)
{
    // The background is only ever read, so it may share the snapshot's
    // pixels.
    m_screen = screen.format() == QImage::Format_RGB32 ? screen : screen.convertToFormat(QImage::Format_RGB32);
    // Each page made later takes this ratio, so its ink has as many pixels as the snapshot.
    m_ratio = m_screen.devicePixelRatio();
    m_pages = InkPages();
    // Only the screen page exists at first; a board's page is made by pageToDrawOn() when
    // something is first drawn on it.
    m_pages.pages[int(Board::Screen)] = std::make_unique<InkPage>(m_screen.size(), m_ratio);
    m_board = Board::Screen;
    m_actionOpen = false;
    m_band.reset();
}

// Lightness runs from 0 to 255. A navy of (0, 0, 60) has lightness 30, which is below 48, so it
// turns white on the black board. A pale grey of lightness 230 turns black on the white board. On
// the screen, colours are never changed.
QColor DrawingCanvas::visibleInk(Board board, const QColor &color)
{
    // Lightness rather than equality: a nearly black navy vanishes too.
    if (board == Board::Black && color.lightness() < 48)
        return Qt::white;
    if (board == Board::White && color.lightness() > 215)
        return Qt::black;
    return color;
}

QRegion DrawingCanvas::setBoard(Board board)
{
    // Closes the open step so that no undo step spans two boards; the rubber band is dropped as
    // well.
    endAction();
    m_band.reset();
    m_board = board;
    // The background changes everywhere, so the whole picture must be repainted.
    return pictureRect();
}

QRect DrawingCanvas::pictureRect() const
{
    // A snapshot of 3840 by 2160 pixels at ratio 2 gives a logical rectangle of 1920 by 1080.
    return QRect(QPoint(0, 0), m_screen.deviceIndependentSize().toSize());
}

QRect DrawingCanvas::toPixels(const QRect &area) const
{
    if (m_ratio == 1.0)
        return area;
    // Rounds outward. At ratio 1.5, the logical rectangle (10, 10, 3, 3) spans pixels 15 to 19.5,
    // which becomes (15, 15, 5, 5), so a partly covered pixel is included.
    return QRectF(area.x() * m_ratio, area.y() * m_ratio, area.width() * m_ratio, area.height() * m_ratio)
        .toAlignedRect();
}

QRegion DrawingCanvas::toPixels(const QRegion &area) const
{
    if (m_ratio == 1.0)
        return area;
    QRegion pixels;
    for (const QRect &rect : area)
        pixels += toPixels(rect);
    return pixels;
}

QRegion DrawingCanvas::toLogical(const QRegion &pixels) const
{
    if (m_ratio == 1.0)
        return pixels;
    QRegion area;
    // Rounded outward as well, so a logical area always covers every pixel it came from.
    for (const QRect &rect : pixels)
        area += QRectF(rect.x() / m_ratio, rect.y() / m_ratio, rect.width() / m_ratio, rect.height() / m_ratio)
                    .toAlignedRect();
    return area;
}

void DrawingCanvas::drawPixels(QPainter &painter, const QImage &image, const QRect &pixels) const
{
    if (m_ratio == 1.0) {
        // Same density: the source pixels are copied to the same position.
        painter.drawImage(pixels.topLeft(), image, pixels);
        return;
    }
    // Pixel for pixel where the painter's device has the picture's density.
    const QRectF target(pixels.x() / m_ratio, pixels.y() / m_ratio, pixels.width() / m_ratio, pixels.height() / m_ratio);
    painter.drawImage(target, image, QRectF(pixels));
}

void DrawingCanvas::paintPixels(QPainter &painter, const QRect &pixels) const
{
    // Source mode makes the background replace whatever the device already holds, so a rubber band
    // painted earlier is wiped out.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (m_board == Board::Screen)
        drawPixels(painter, m_screen, pixels);
    else
        painter.fillRect(QRectF(pixels.x() / m_ratio, pixels.y() / m_ratio, pixels.width() / m_ratio, pixels.height() / m_ratio),
                         m_board == Board::White ? Qt::white : Qt::black);
    // A board never drawn on has no page yet; only its background is painted.
    if (const InkPage *ink = page()) {
        // The ink is blended over the background, so transparent ink (including erased ink) lets
        // the background show through.
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        // Only the parts of `pixels` that the page reports as inked are drawn, so empty regions
        // cost nothing.
        for (const QRect &inked : ink->inkedArea(pixels))
            drawPixels(painter, ink->ink(), inked);
    }
}

QImage DrawingCanvas::picture() const
{
    QImage image(m_screen.size(), QImage::Format_RGB32);
    // With the ratio set, the painter works in logical coordinates, as paintPixels() expects,
    // while filling every pixel.
    image.setDevicePixelRatio(m_ratio);
    QPainter painter(&image);
    paintPixels(painter, QRect(QPoint(0, 0), m_screen.size()));
    return image;
}

InkPage &DrawingCanvas::pageToDrawOn()
{
    // The board on show selects the slot; a missing page is created on first use, at the
    // snapshot's size and ratio.
    auto &slot = m_pages.pages[int(m_board)];
    if (!slot)
        slot = std::make_unique<InkPage>(m_screen.size(), m_ratio);
    // Inside an action, the first change opens a step and later changes join it until endAction().
    if (m_actionOpen && !slot->stepOpen())
        slot->beginStep();
    return *slot;
}

QImage &DrawingCanvas::inkFor(const QRegion &area)
{
    InkPage &ink = pageToDrawOn();
    // Rectangle by rectangle: the inside of an unfilled shape is not saved.
    ink.willChange(toPixels(area));
    // The caller must paint only inside `area`, since only that area was saved for undo.
    return ink.ink();
}

void DrawingCanvas::beginAction()
{
    // An action still open is closed first, so it stays a step of its own.
    endAction();
    m_actionOpen = true;
}

void DrawingCanvas::endAction()
{
    // Every page is closed, not only the one on show, because a step may have been opened on a
    // board that has since been left.
    m_actionOpen = false;
    for (auto &ink : m_pages.pages) {
        if (ink)
            ink->endStep();
    }
}

bool DrawingCanvas::canUndo() const
{
    // False while the board on show has no page yet.
    return page() && page()->canUndo();
}

bool DrawingCanvas::canRedo() const
{
    return page() && page()->canRedo();
}

QRegion DrawingCanvas::undo()
{
    // An open step is closed before it is undone, so the undo takes it back whole.
    endAction();
    if (!page())
        return {};
    // The page reports its change in pixels; callers repaint in logical coordinates.
    const QRegion changed = toLogical(page()->undo());
    return changed;
}

QRegion DrawingCanvas::redo()
{
    endAction();
    if (!page())
        return {};
    const QRegion changed = toLogical(page()->redo());
    return changed;
}

qint64 DrawingCanvas::historyBytes() const
{
    qint64 total = 0;
    // Pages that were never created hold nothing and are skipped.
    for (const auto &ink : m_pages.pages) {
        if (ink)
            total += ink->history().bytes();
    }
    return total;
}

bool DrawingCanvas::isBlank() const
{
    // True when no page exists or every existing page reports itself blank.
    for (const auto &ink : m_pages.pages) {
        if (ink && !ink->isBlank())
            return false;
    }
    return true;
}

InkPages DrawingCanvas::takePages()
{
    // The open step and the rubber band are closed first, so the pages handed over hold no
    // half-finished step.
    endAction();
    m_band.reset();
    InkPages taken = std::move(m_pages);
    // The board on show is handed over too, so that restorePages() can show it again.
    taken.board = m_board;
    m_pages = InkPages();
    m_board = Board::Screen;
    // Before the first snapshot, no screen page is made, since its size would be empty.
    if (!m_screen.isNull()) {
        m_pages.pages[int(Board::Screen)] = std::make_unique<InkPage>(m_screen.size(), m_ratio);
    }
    return taken;
}

QRegion DrawingCanvas::restorePages(InkPages pages)
{
    // A page of another size, for example from a screen with another resolution, rejects the whole
    // set. The canvas is left untouched, and the pages passed in are dropped when the argument
    // goes out of scope.
    for (const auto &ink : pages.pages) {
        if (ink && ink->ink().size() != m_screen.size())
            return {};
    }
    endAction();
    m_band.reset();
    // Replaces every page, so ink drawn since the last snapshot is discarded.
    m_pages = std::move(pages);
    m_board = m_pages.board;
    return pictureRect();
}

QImage DrawingCanvas::composed() const
{
    QImage image = picture();
    // The image carries the snapshot's ratio, so the band, which is in logical coordinates, lands
    // where the window shows it.
    if (m_band) {
        QPainter painter(&image);
        draw(painter, *m_band);
    }
    return image;
}

QRegion DrawingCanvas::lineArea(QPoint from, QPoint to, int penWidth)
{
    // Bounding boxes of short pieces of the line: a long diagonal repaints a
    // narrow staircase instead of its whole bounding box.
    const int margin = std::max(penWidth, 1) / 2 + 2;
    const QPoint delta = to - from;
    const int length = std::max(std::abs(delta.x()), std::abs(delta.y()));
    // Pieces are at least 48 long, or twice the margin when that is larger. A line from (0, 0) to
    // (300, 100) with a pen 8 wide has margin 6 and length 300, so it is cut into 300 / 48 = 6
    // boxes of about 50 by 17 before padding.
    const int pieces = std::max(1, length / std::max(48, 2 * margin));
    QRegion region;
    QPoint start = from;
    for (int i = 1; i <= pieces; ++i) {
        // Each piece ends at an evenly spaced point along the line, and the last one ends exactly
        // at `to`.
        const QPoint end = from + delta * i / pieces;
        // Each box is padded by the margin on every side, with one pixel more to the right and
        // below.
        region += cornersRect(start, end).adjusted(-margin, -margin, margin + 1, margin + 1);
        start = end;
    }
    return region;
}

QRegion DrawingCanvas::area(const RubberBand &band)
{
    const int width = band.pen.width();
    const QRect bounds = cornersRect(band.from, band.to);
    // A line's area depends only on its ends and its width; the brush plays no part.
    if (band.kind == RubberBand::Kind::Line)
        return lineArea(band.from, band.to, width);
    // A filled shape covers its whole inside, so only its padded bounding box is enough.
    if (band.brush.style() != Qt::NoBrush) {
        const int margin = marginFor(band.pen);
        return bounds.adjusted(-margin, -margin, margin + 1, margin + 1);
    }
    // The closed rectangle needs five points: its four corners, then the first corner again.
    const QPolygon outline = band.kind == RubberBand::Kind::Rectangle
        ? QPolygon(QList<QPoint>{bounds.topLeft(), bounds.topRight(), bounds.bottomRight(), bounds.bottomLeft(),
                                 bounds.topLeft()})
        : ellipseOutline(bounds);
    QRegion region;
    for (int i = 1; i < outline.size(); ++i)
        region += lineArea(outline[i - 1], outline[i], width + 2);
    return region;
}

void DrawingCanvas::draw(QPainter &painter, const RubberBand &band)
{
    // Uses the band's pen and brush as they are, so its colours must already suit the board.
    painter.setPen(band.pen);
    painter.setBrush(band.brush);
    const QRect bounds = cornersRect(band.from, band.to);
    switch (band.kind) {
    case RubberBand::Kind::Line: painter.drawLine(band.from, band.to); break;
    case RubberBand::Kind::Ellipse: painter.drawEllipse(bounds); break;
    case RubberBand::Kind::Rectangle: painter.drawRect(bounds); break;
    }
}

QRegion DrawingCanvas::drawLine(const QPen &pen, QPoint from, QPoint to)
{
    // The area is worked out before painting, because inkFor() must save those pixels before they
    // change.
    const QRegion changed = lineArea(from, to, pen.width());
    {
        // The braces end the painter before the area is returned and the ink image is read again.
        QPainter painter(&inkFor(changed));
        QPen ink = pen;
        // Only the colour is replaced; width, cap and style stay as the caller set them.
        ink.setColor(visibleInk(m_board, pen.color()));
        painter.setPen(ink);
        painter.drawLine(from, to);
    }
    return changed;
}

QRegion DrawingCanvas::erase(const QRect &rect)
{
    {
        QPainter painter(&inkFor(rect));
        // Clear mode makes the pixels fully transparent instead of painting a colour, so the
        // background shows through.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillRect(rect, Qt::transparent);
    }
    return rect;
}

QRegion DrawingCanvas::drawText(QPoint topLeft, const QString &text, const QFont &font, const QColor &color)
{
    // Empty text changes nothing and opens no undo step.
    if (text.isEmpty())
        return {};
    // Layout room the size of the whole picture, starting at `topLeft`, so that a single line is
    // never wrapped or cut off.
    const QRect bounds(topLeft, pictureRect().size() + QSize(1, 1));
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    // Glyphs may reach beyond their advance: the ink box covers both.
    const QFontMetrics metrics(font);
    // The tight box is measured from the baseline, so it is moved down by the ascent to sit under
    // a top-left origin. The union is then padded by 2 pixels on each side.
    const QRect drawn = (metrics.boundingRect(bounds, flags, text)
                         | metrics.tightBoundingRect(text).translated(topLeft + QPoint(0, metrics.ascent())))
                            .adjusted(-2, -2, 2, 2);
    {
        QPainter painter(&inkFor(drawn));
        painter.setFont(font);
        painter.setPen(visibleInk(m_board, color));
        painter.drawText(bounds, flags, text);
    }
    return drawn;
}

QRegion DrawingCanvas::clearInk()
{
    // An open step is closed first, so the clearing becomes its own undo step.
    endAction();
    if (!page())
        return {};
    // On a board never drawn on there is nothing to clear, so nothing changes.
    const QRegion changed = toLogical(page()->clear());
    return changed;
}

QRegion DrawingCanvas::setRubberBand(const RubberBand &band)
{
    // Both the new and the old band are repainted: the old one to erase it, the new one to show
    // it. Colours do not affect the area, so it is computed from `band` as passed.
    QRegion changed = area(band);
    if (m_band)
        changed += area(*m_band);
    m_band = band;
    // The band shows the colours the ink will have.
    m_band->pen.setColor(visibleInk(m_board, band.pen.color()));
    // The brush colour is adjusted only for filled shapes; a NoBrush keeps its colour.
    if (band.brush.style() != Qt::NoBrush)
        m_band->brush.setColor(visibleInk(m_board, band.brush.color()));
    return changed;
}

QRegion DrawingCanvas::clearRubberBand()
{
    if (!m_band)
        return {};
    // The area the band covered is returned, so the picture underneath can be repainted.
    const QRegion changed = area(*m_band);
    m_band.reset();
    return changed;
}

QRegion DrawingCanvas::commitRubberBand()
{
    if (!m_band)
        return {};
    // The band is drawn into the ink with the colours it was shown in, and its whole area is saved
    // as one change.
    const QRegion covered = area(*m_band);
    {
        QPainter painter(&inkFor(covered));
        draw(painter, *m_band);
    }
    // The picture now looks as the window already showed it.
    m_band.reset();
    return {};
}

void DrawingCanvas::paint(QPainter &painter, const QRegion &area) const
{
    // paintPixels() changes the composition mode, so the painter's state is saved and restored
    // around it.
    painter.save();
    for (const QRect &rect : toPixels(area))
        paintPixels(painter, rect);
    painter.restore();
    if (m_band) {
        painter.save();
        // The band is clipped to `area` so that it does not paint beyond the region being
        // repainted.
        painter.setClipRegion(area);
        draw(painter, *m_band);
        painter.restore();
    }
}
