/*
 * Turns the overlay's keys into canvas operations and reports each changed area through changed().
 * It also hands ink between closings: closing() gives non-blank pages to ClosedDrawing, and
 * opened() takes them back for the same mode into m_offered. Undo on a blank canvas with nothing
 * left to undo restores those pages. Saving copies the picture to the clipboard, then passes it to
 * PictureSaver, whose signals show a note or an error.
 */
#include "drawingcommands.h"

#include "common/messages.h"
#include "drawingcanvas.h"
#include "overlaynote.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QWidget>

namespace {

// How long, in milliseconds, short hints and the note after saving stay on screen.
constexpr int hintMs = 2000;
constexpr int noteMs = 4000;

} // namespace

DrawingCommands::DrawingCommands(DrawingCanvas &canvas, QWidget *overlay)
    : QObject(overlay)
    , m_canvas(canvas)
    , m_overlay(overlay)
    , m_note(new OverlayNote(overlay))
{
    // On success, a note names the saved file with the platform's path separators.
    connect(&m_saver, &PictureSaver::saved, this, [this](const QString &path) {
        m_note->showFor(QStringLiteral("已保存到 %1，并已复制到剪贴板").arg(QDir::toNativeSeparators(path)), noteMs);
    });
    connect(&m_saver, &PictureSaver::failed, this, [this](const QString &message) {
        showError(m_overlay, message);
    });
}

void DrawingCommands::opened(ClosedDrawing::Mode mode)
{
    m_mode = mode;
    // takeFor() empties the store in any case, so ink kept for the other mode is lost at this
    // opening.
    m_offered = m_closed.takeFor(mode);
    m_note->showFor(drawingOpeningHint(), hintMs);
}

void DrawingCommands::closing()
{
    m_offered.reset();
    m_note->hide();
    // A blank canvas keeps nothing, and anything kept earlier is freed at once.
    if (m_canvas.isBlank())
        m_closed.forget();
    else
        m_closed.keep(m_canvas.takePages(), m_mode);
}

bool DrawingCommands::run(DrawingKey key)
{
    switch (key) {
    case DrawingKey::Undo: undo(); return true;
    case DrawingKey::Redo: redo(); return true;
    case DrawingKey::ClearInk: clearInk(); return true;
    case DrawingKey::Save: save(); return true;
    case DrawingKey::WhiteBoard: toggleBoard(Board::White); return true;
    case DrawingKey::BlackBoard: toggleBoard(Board::Black); return true;
    // None reaches here and returns false, so the caller handles the key itself.
    case DrawingKey::None: break;
    }
    return false;
}

void DrawingCommands::undo()
{
    if (m_canvas.canUndo()) {
        // Undo within the canvas comes first; the closed ink is offered only once there is nothing
        // left to undo.
        emit changed(m_canvas.undo());
        return;
    }
    // Past the first step of a fresh overlay: the ink of the one closed
    // just before, as long as nothing new is on any page.
    if (m_offered && m_canvas.isBlank()) {
        emit changed(m_canvas.restorePages(std::move(*m_offered)));
        // Offered only once: whether or not restorePages() accepted the pages, they are gone
        // afterwards.
        m_offered.reset();
        m_note->showFor(QStringLiteral("已找回上次关闭前的笔迹"), hintMs);
    }
}

void DrawingCommands::redo()
{
    emit changed(m_canvas.redo());
}

void DrawingCommands::clearInk()
{
    emit changed(m_canvas.clearInk());
}

void DrawingCommands::save()
{
    const QImage picture = m_canvas.picture();
    // The clipboard is set first; the saver then writes the file and reports back through its
    // signals.
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setImage(picture);
    m_saver.save(picture);
}

void DrawingCommands::toggleBoard(Board board)
{
    // Pressing the key of the board already on show returns to the screen; pressing the other
    // board's key switches straight to that board.
    const Board next = m_canvas.board() == board ? Board::Screen : board;
    emit changed(m_canvas.setBoard(next));
    switch (next) {
    case Board::White: m_note->showFor(QStringLiteral("白板：再按 W 回到屏幕"), hintMs); break;
    case Board::Black: m_note->showFor(QStringLiteral("黑板：再按 K 回到屏幕"), hintMs); break;
    case Board::Screen: m_note->showFor(QStringLiteral("回到屏幕"), hintMs); break;
    }
}
