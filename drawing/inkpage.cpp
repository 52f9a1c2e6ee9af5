/*
 * Holds one page's ink layer as a grid of square tiles and records undo steps tile by tile. Before
 * a change, willChange saves each touched tile once per step, and a tile of a single colour is
 * kept as that one value; endStep hands the step to the history. Undo and redo swap a step's saved
 * tiles or whole layer with the current ones, so one step object serves both directions. m_inked
 * marks tiles that may hold ink, letting clear, inkedArea and isBlank skip the rest.
 */
#include "inkpage.h"

#include "platform/zeroedimage.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// A transparent layer without touching its memory: a 4K layer filled pixel
// by pixel would cost more than the snapshot it lies on. Pages are only
// taken where ink goes.
QImage transparentLayer(QSize size, qreal pixelRatio)
{
    // When zeroedImage gives a null image, the layer is allocated and filled in the usual way.
    QImage layer = zeroedImage(size, QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull()) {
        layer = QImage(size, QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
    }
    layer.setDevicePixelRatio(pixelRatio);
    return layer;
}

} // namespace

InkPage::InkPage(QSize size, qreal pixelRatio)
    : m_ink(transparentLayer(size, pixelRatio))
    , m_columns((size.width() + tileSize - 1) / tileSize)
    , m_rows((size.height() + tileSize - 1) / tileSize)
    , m_inked(size_t(m_columns) * m_rows, false)
    , m_savedInStep(size_t(m_columns) * m_rows, 0)
{
}

QRect InkPage::tileRect(int index) const
{
    // Edge tiles are cut to the layer, so their rect can be smaller than tileSize.
    return QRect((index % m_columns) * tileSize, (index / m_columns) * tileSize, tileSize, tileSize) & m_ink.rect();
}

bool InkPage::isFlat(const QRect &rect) const
{
    // Every pixel of the rect is compared with its top-left one; the rect must be non-empty and
    // inside the layer.
    const QRgb first = m_ink.pixel(rect.topLeft());
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(m_ink.constScanLine(y)) + rect.left();
        if (std::any_of(line, line + rect.width(), [first](QRgb pixel) { return pixel != first; }))
            return false;
    }
    return true;
}

InkTile InkPage::take(int index) const
{
    InkTile tile{index, {}, 0};
    // A tile that was never marked inked is still transparent, so it is saved as fill 0 with no
    // pixels.
    if (!m_inked[index])
        return tile;
    const QRect rect = tileRect(index);
    if (isFlat(rect))
        tile.fill = m_ink.pixel(rect.topLeft());
    else
        tile.pixels = m_ink.copy(rect);
    return tile;
}

void InkPage::put(const InkTile &tile)
{
    const QRect rect = tileRect(tile.index);
    for (int y = 0; y < rect.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(m_ink.scanLine(rect.top() + y)) + rect.left();
        if (tile.pixels.isNull())
            std::fill(line, line + rect.width(), tile.fill);
        else
            std::memcpy(line, tile.pixels.constScanLine(y), size_t(rect.width()) * sizeof(QRgb));
    }
    // A tile restored to a flat fill of 0 is marked uninked again, so clear and isBlank skip it.
    m_inked[tile.index] = !tile.pixels.isNull() || tile.fill != 0;
}

void InkPage::beginStep()
{
    m_stepOpen = true;
    // A new step number means no tile counts as saved yet, without resetting m_savedInStep.
    ++m_stepNumber;
    m_step = {};
}

void InkPage::willChange(const QRegion &area)
{
    // A change made outside a step is a step of its own.
    const bool ownStep = !m_stepOpen;
    if (ownStep)
        beginStep();
    for (const QRect &rect : area)
        saveTiles(rect);
    if (ownStep)
        endStep();
}

void InkPage::saveTiles(const QRect &area)
{
    const QRect clipped = area & m_ink.rect();
    if (clipped.isEmpty())
        return;
    for (int row = clipped.top() / tileSize; row <= clipped.bottom() / tileSize; ++row) {
        for (int column = clipped.left() / tileSize; column <= clipped.right() / tileSize; ++column) {
            const int index = row * m_columns + column;
            // Each tile is saved only once per step, as it was before the step's first change.
            if (m_savedInStep[index] == m_stepNumber)
                continue;
            m_savedInStep[index] = m_stepNumber;
            m_step.tiles.push_back(take(index));
            // The tile is marked before the drawing, since ink is about to reach it.
            m_inked[index] = true;
        }
    }
}

void InkPage::endStep()
{
    if (!m_stepOpen)
        return;
    m_stepOpen = false;
    // A step that saved nothing leaves the history, its redo side included, untouched.
    if (!m_step.empty())
        m_history.record(std::move(m_step));
    m_step = {};
}

QRegion InkPage::region(std::vector<int> tiles) const
{
    // Rows of tiles joined into runs: a region built rectangle by rectangle
    // would cost quadratic time for a whole screen of tiles.
    std::sort(tiles.begin(), tiles.end());
    std::vector<QRect> rects;
    for (size_t i = 0; i < tiles.size();) {
        size_t end = i + 1;
        // A run stops at a gap or where the next index starts a new row. With 10 columns, tiles 8,
        // 9 and 10 give the runs 8–9 and 10.
        while (end < tiles.size() && tiles[end] == tiles[end - 1] + 1 && tiles[end] % m_columns != 0)
            ++end;
        rects.push_back(tileRect(tiles[i]) | tileRect(tiles[end - 1]));
        i = end;
    }
    QRegion result;
    result.setRects(rects.data(), int(rects.size()));
    return result;
}

QRegion InkPage::clear()
{
    // Any open step is closed so that the clear becomes a step of its own.
    endStep();
    std::vector<int> cleared;
    qint64 detailedBytes = 0;
    for (int index = 0; index < int(m_inked.size()); ++index) {
        if (!m_inked[index])
            continue;
        cleared.push_back(index);
        const QRect rect = tileRect(index);
        if (!isFlat(rect))
            detailedBytes += qint64(rect.width()) * rect.height() * 4;
    }
    const QRegion changed = region(cleared);
    if (cleared.empty())
        return changed;
    beginStep();
    // Example: for an 8 MB layer, 4 MB or more of detailed tiles makes the step keep the whole
    // layer instead of tiles.
    if (2 * detailedBytes >= m_ink.sizeInBytes()) {
        // Tiles would cost about as much as the layer itself, and undoing a
        // full screen of them would copy them one by one: keep the layer.
        const QSize size = m_ink.size();
        const qreal ratio = m_ink.devicePixelRatio();
        // The old layer moves into the step and a fresh transparent one takes its place. The inked
        // flags are copied into the step before they are cleared.
        m_step.layer = InkLayer{std::exchange(m_ink, transparentLayer(size, ratio)), m_inked};
        std::fill(m_inked.begin(), m_inked.end(), false);
    } else {
        for (const QRect &rect : changed)
            saveTiles(rect);
        // Setting each cleared tile to fill 0 also unmarks it.
        for (int index : cleared)
            put({index, {}, 0});
    }
    endStep();
    return changed;
}

QRegion InkPage::swap(InkStep &step)
{
    std::vector<int> swapped;
    if (step.layer) {
        for (int index = 0; index < int(m_inked.size()); ++index) {
            // A tile that is inked on either layer changes on screen when the layers swap.
            if (m_inked[index] || step.layer->inked[index])
                swapped.push_back(index);
        }
        const QSize size = m_ink.size();
        const qreal ratio = m_ink.devicePixelRatio();
        // A transparent layer is not worth keeping: it is made again.
        InkLayer current{isBlank() ? QImage() : std::move(m_ink), m_inked};
        m_ink = step.layer->pixels.isNull() ? transparentLayer(size, ratio) : std::move(step.layer->pixels);
        m_inked = std::move(step.layer->inked);
        // The step now holds what was current, ready for the opposite direction.
        step.layer = std::move(current);
    }
    for (InkTile &tile : step.tiles) {
        // The tile is taken before the put, so its present content goes back into the step.
        InkTile current = take(tile.index);
        put(tile);
        tile = std::move(current);
        swapped.push_back(tile.index);
    }
    return region(std::move(swapped));
}

QRegion InkPage::undo()
{
    endStep();
    if (!m_history.canUndo())
        return {};
    InkStep step = m_history.takeUndo();
    const QRegion changed = swap(step);
    // The swapped step now holds the state from before the undo, ready to be redone.
    m_history.keepForRedo(std::move(step));
    return changed;
}

QRegion InkPage::redo()
{
    endStep();
    if (!m_history.canRedo())
        return {};
    InkStep step = m_history.takeRedo();
    const QRegion changed = swap(step);
    m_history.keepForUndo(std::move(step));
    return changed;
}

QRegion InkPage::inkedArea(const QRect &pixels) const
{
    const QRect clipped = pixels & m_ink.rect();
    if (clipped.isEmpty())
        return {};
    std::vector<int> inked;
    for (int row = clipped.top() / tileSize; row <= clipped.bottom() / tileSize; ++row) {
        for (int column = clipped.left() / tileSize; column <= clipped.right() / tileSize; ++column) {
            if (m_inked[row * m_columns + column])
                inked.push_back(row * m_columns + column);
        }
    }
    // The region made of whole tiles is cut back to the pixels that were asked for.
    return region(std::move(inked)) & clipped;
}

bool InkPage::isBlank() const
{
    for (bool inked : m_inked) {
        if (inked)
            return false;
    }
    return true;
}
