#pragma once

#include "inkhistory.h"

#include <QImage>
#include <QRegion>
#include <QSize>

#include <vector>

// The ink of one page: a transparent layer over the page's background (the
// frozen screen or a board) and the history of its changes. Erasing makes
// the layer transparent again, so whatever lies beneath shows through.
//
// For the history the layer is cut into small tiles: before the first change to
// a tile within an action, the tile is saved; undo swaps the saved tiles
// with the layer's, so one copy per changed tile serves undo and redo. A
// clear of a page that is mostly ink keeps the whole layer instead.
class InkPage
{
public:
    static constexpr int tileSize = 32;

    // `size` in pixels; `pixelRatio` of them per logical pixel, in which
    // painters on the ink work.
    explicit InkPage(QSize size, qreal pixelRatio = 1.0);

    const QImage &ink() const { return m_ink; }
    // Paint on it only inside areas announced by willChange().
    QImage &ink() { return m_ink; }

    // Changes between beginStep() and endStep() are undone together.
    void beginStep();
    void willChange(const QRegion &area);
    void endStep();
    bool stepOpen() const { return m_stepOpen; }

    // Makes the whole layer transparent, as a step of its own.
    QRegion clear();

    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    // Both return the area that changed.
    QRegion undo();
    QRegion redo();

    // The part of `pixels` that may hold ink: elsewhere the layer is known
    // to be transparent and need not be painted.
    QRegion inkedArea(const QRect &pixels) const;

    // No ink has been put on the page (or it has all been cleared or undone).
    bool isBlank() const;
    const InkHistory &history() const { return m_history; }

private:
    QRect tileRect(int index) const;
    bool isFlat(const QRect &rect) const;
    QRegion region(std::vector<int> tiles) const;
    void saveTiles(const QRect &area);
    InkTile take(int index) const;
    void put(const InkTile &tile);
    // Puts the step's tiles into the layer and keeps the layer's in the step.
    QRegion swap(InkStep &step);

    QImage m_ink;
    int m_columns = 0;
    int m_rows = 0;
    // Tiles that may hold ink; the others are known to be transparent.
    std::vector<bool> m_inked;
    // The step in which each tile was last saved, so that it is saved once.
    std::vector<quint32> m_savedInStep;
    quint32 m_stepNumber = 0;
    bool m_stepOpen = false;
    InkStep m_step;
    InkHistory m_history;
};
