#include "inkpage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// A transparent layer without touching its memory: memory fresh from the
// system is zero, i.e. transparent, and a 4K layer filled pixel by pixel
// would cost more than the snapshot it lies on. Pages are only taken where
// ink goes.
QImage transparentLayer(QSize size)
{
    const qsizetype stride = qsizetype(size.width()) * 4;
    void *memory = std::calloc(size_t(stride) * size_t(qMax(size.height(), 0)) + 1, 1);
    if (!memory) {
        QImage layer(size, QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        return layer;
    }
    return QImage(static_cast<uchar *>(memory), size.width(), size.height(), stride,
                  QImage::Format_ARGB32_Premultiplied, std::free, memory);
}

} // namespace

InkPage::InkPage(QSize size, qreal pixelRatio)
    : m_ink(transparentLayer(size))
    , m_columns((size.width() + tileSize - 1) / tileSize)
    , m_rows((size.height() + tileSize - 1) / tileSize)
    , m_inked(size_t(m_columns) * m_rows, false)
    , m_savedInStep(size_t(m_columns) * m_rows, 0)
{
    m_ink.setDevicePixelRatio(pixelRatio);
}

QRect InkPage::tileRect(int index) const
{
    return QRect((index % m_columns) * tileSize, (index / m_columns) * tileSize, tileSize, tileSize) & m_ink.rect();
}

InkTile InkPage::take(int index) const
{
    InkTile tile{index, {}, 0};
    if (!m_inked[index])
        return tile;
    const QRect rect = tileRect(index);
    const QRgb first = m_ink.pixel(rect.topLeft());
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(m_ink.constScanLine(y)) + rect.left();
        for (int x = 0; x < rect.width(); ++x) {
            if (line[x] != first) {
                tile.pixels = m_ink.copy(rect);
                return tile;
            }
        }
    }
    tile.fill = first;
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
    m_inked[tile.index] = !tile.pixels.isNull() || tile.fill != 0;
}

void InkPage::beginStep()
{
    m_stepOpen = true;
    ++m_stepNumber;
    m_step.clear();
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
            if (m_savedInStep[index] == m_stepNumber)
                continue;
            m_savedInStep[index] = m_stepNumber;
            m_step.push_back(take(index));
            m_inked[index] = true;
        }
    }
}

void InkPage::endStep()
{
    if (!m_stepOpen)
        return;
    m_stepOpen = false;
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
    std::vector<int> cleared;
    for (int index = 0; index < int(m_inked.size()); ++index) {
        if (m_inked[index])
            cleared.push_back(index);
    }
    const QRegion changed = region(cleared);
    willChange(changed);
    for (int index : cleared)
        put({index, {}, 0});
    return changed;
}

QRegion InkPage::swap(InkStep &step)
{
    std::vector<int> swapped;
    for (InkTile &tile : step) {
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

bool InkPage::isBlank() const
{
    for (bool inked : m_inked) {
        if (inked)
            return false;
    }
    return true;
}
