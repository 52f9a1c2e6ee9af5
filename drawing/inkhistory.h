#pragma once

#include <QImage>
#include <QRgb>

#include <deque>
#include <optional>
#include <vector>

// One tile of an ink layer as it was (or will be again). A tile of a
// single colour, the common case of empty or fully covered tiles, keeps
// only that colour.
struct InkTile
{
    int index = 0;
    QImage pixels; // null when the tile is all `fill`
    QRgb fill = 0;

    qint64 bytes() const { return qint64(sizeof(InkTile)) + pixels.sizeInBytes(); }
};

// The whole layer as it was (or will be again), kept by a step that changed
// most of it: swapping it back is one move instead of thousands of tile
// copies. A null picture stands for a transparent layer.
struct InkLayer
{
    QImage pixels;
    std::vector<bool> inked;

    qint64 bytes() const { return pixels.sizeInBytes() + qint64(inked.size() / 8); }
};

// What one drawing action changed, as it was before it (on the undo side)
// or after it (on the redo side): its tiles, or the whole layer.
struct InkStep
{
    std::vector<InkTile> tiles;
    std::optional<InkLayer> layer;

    bool empty() const { return tiles.empty() && !layer; }
};

// The undo and redo sides of one page's history. It holds what changed, not
// pictures: memory follows the ink drawn, not the size of the screen.
class InkHistory
{
public:
    static constexpr int stepLimit = 100;

    // A new action: what could be redone is gone, and beyond the limit the
    // oldest step is forgotten.
    void record(InkStep step);

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    int undoSteps() const { return int(m_undo.size()); }
    int redoSteps() const { return int(m_redo.size()); }

    InkStep takeUndo();
    InkStep takeRedo();
    // An undone step waits to be redone; a redone one can be undone again.
    void keepForRedo(InkStep step);
    void keepForUndo(InkStep step);

    qint64 bytes() const { return m_bytes; }

private:
    static qint64 bytesOf(const InkStep &step);

    std::deque<InkStep> m_undo;
    std::vector<InkStep> m_redo;
    qint64 m_bytes = 0;
};
