#pragma once

#include "drawingcanvas.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <optional>

// What was drawn when the overlay closed, kept for a minute so that a
// teacher who closed it by mistake can reopen it and get the ink back with
// Ctrl+Z. It is offered to the next opening only, and is freed when its
// minute is over.
class ClosedDrawing : public QObject
{
    Q_OBJECT
public:
    enum class Mode { Drawing, Doodle };

    explicit ClosedDrawing(std::chrono::milliseconds keptFor = std::chrono::minutes(1));

    void keep(InkPages pages, Mode mode);
    void forget();
    bool holds() const { return m_pages.has_value(); }
    // The pages, if they were kept for `mode` and their time is not over;
    // in any case nothing is kept afterwards.
    std::optional<InkPages> takeFor(Mode mode);

private:
    std::optional<InkPages> m_pages;
    Mode m_mode = Mode::Drawing;
    QTimer m_expiry;
};
