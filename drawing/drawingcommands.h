#pragma once

#include "closeddrawing.h"
#include "drawingkeys.h"
#include "picturesaver.h"

#include <QObject>
#include <QRegion>

#include <optional>

class DrawingCanvas;
class OverlayNote;
class QWidget;

// What the overlay's keys do to the picture: undo and redo, clearing the
// ink, saving, the boards, and bringing back the ink of an overlay closed
// a moment ago. The overlay repaints what changed() reports.
class DrawingCommands : public QObject
{
    Q_OBJECT
public:
    DrawingCommands(DrawingCanvas &canvas, QWidget *overlay);

    // The overlay has opened on a fresh picture.
    void opened(ClosedDrawing::Mode mode);
    // The overlay is closing: its ink is kept for a minute.
    void closing();

    // Runs what a key asks for; false for no drawing key.
    bool run(DrawingKey key);
    void undo();
    void redo();
    void clearInk();
    void save();
    // The board, or back to the screen when that board is on show already.
    void toggleBoard(Board board);

    OverlayNote *note() const { return m_note; }
    PictureSaver &saver() { return m_saver; }

signals:
    void changed(const QRegion &area);

private:
    DrawingCanvas &m_canvas;
    QWidget *m_overlay;
    OverlayNote *m_note;
    PictureSaver m_saver;
    ClosedDrawing m_closed;
    ClosedDrawing::Mode m_mode = ClosedDrawing::Mode::Drawing;
    // The ink of the overlay closed last, for Ctrl+Z on a blank page.
    std::optional<InkPages> m_offered;
};
