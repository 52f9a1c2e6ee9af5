/*
 * Keeps undo and redo steps with a running byte total: every push adds its step's size and every
 * pop or drop subtracts it, so bytes() matches what both sides hold.
 */
#include "inkhistory.h"

qint64 InkHistory::bytesOf(const InkStep &step)
{
    qint64 total = step.layer ? step.layer->bytes() : 0;
    for (const InkTile &tile : step.tiles)
        total += tile.bytes();
    return total;
}

void InkHistory::record(InkStep step)
{
    for (const InkStep &dropped : m_redo)
        m_bytes -= bytesOf(dropped);
    m_redo.clear();
    keepForUndo(std::move(step));
    // Only the undo side is capped; a 101st step drops the oldest.
    while (int(m_undo.size()) > stepLimit) {
        m_bytes -= bytesOf(m_undo.front());
        m_undo.pop_front();
    }
}

// The undo side must not be empty here; callers check canUndo first.
InkStep InkHistory::takeUndo()
{
    InkStep step = std::move(m_undo.back());
    m_undo.pop_back();
    m_bytes -= bytesOf(step);
    return step;
}

InkStep InkHistory::takeRedo()
{
    InkStep step = std::move(m_redo.back());
    m_redo.pop_back();
    m_bytes -= bytesOf(step);
    return step;
}

void InkHistory::keepForRedo(InkStep step)
{
    m_bytes += bytesOf(step);
    m_redo.push_back(std::move(step));
}

void InkHistory::keepForUndo(InkStep step)
{
    m_bytes += bytesOf(step);
    m_undo.push_back(std::move(step));
}
