#pragma once

#include "drawingcanvas.h"
#include "repaintpacer.h"
#include "toolstroke.h"

#include <QImage>
#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

class DrawingCommands;
class DrawingToolbar;
class DrawingView;
class KeyboardReturn;
class TextBox;
class QLineEdit;
class QScreen;
struct Services;

// The drawing overlay: a window over the whole screen that shows the screen
// as it was and lets the teacher draw on it. Shown in the pointer's doodle
// mode it is the doodle overlay under the pointer picture; shown by a toolbar tool
// it is the drawing overlay with a fresh snapshot. A right click alone or
// Escape closes it.
class DrawingOverlay : public QWidget
{
    Q_OBJECT
public:
    explicit DrawingOverlay(Services &services);

    // The toolbar whose tool, colours and width the overlay draws with.
    void setToolbar(DrawingToolbar *toolbar) { m_toolbar = toolbar; }
    // Windows of the program that stay out of the snapshot (the launcher).
    void setHiddenForSnapshot(const QList<QWidget *> &windows) { m_hiddenForSnapshot = windows; }
    // Brings the keyboard back to the overlay after a window of ours that
    // had it (a colour dialog, the magnifier, the pen width box) is done.
    void takeKeyboard();

    // Shows the picture that takes the mouse while drawing (a drawing tool
    // was chosen; until then the overlay only shows the frozen screen).
    void showPicture();

    // The screen as it was when the overlay was shown.
    const QImage &snapshot() const { return m_snapshot; }
    // What the overlay shows: the snapshot with everything drawn on it.
    const DrawingCanvas &canvas() const { return m_canvas; }
    // The polygon tool's vertex list; the toolbar starts a new chain.
    PolygonChain &polygon() { return m_stroke.polygon(); }
    bool strokeInProgress() const { return m_stroke.inProgress() || m_doodle.inProgress(); }
    // Undo, redo, clearing, saving and the boards.
    DrawingCommands &commands() { return *m_commands; }

    // The overlay's cursor: the tool cursor slot, which it follows when the
    // magnifier loads another cursor into it, or a cursor of its own.
    void setToolSlotCursor();
    void setOwnCursor(const QCursor &cursor);
    void toolSlotChanged();

    void pressOnPicture(QMouseEvent *event);
    void moveOnPicture(QMouseEvent *event);
    void releaseOnPicture(QMouseEvent *event);
    // A left click on the picture at `at` (in the picture's own widget): the
    // text tool opens its box there or commits the open box.
    void clickOnPicture(QPoint at);
    // Draws the text box's text where the box stands and hides the box.
    void commitText();

signals:
    // The doodle overlay closed; the launcher comes back.
    void finished();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The picture that shows the snapshot and takes the mouse while drawing.
    DrawingView *m_view = nullptr;
    // The text tool's box.
    QLineEdit *m_textEdit = nullptr;
    DrawingToolbar *m_toolbar = nullptr;
    TextBox *m_textBox = nullptr;
    DrawingCommands *m_commands = nullptr;
    KeyboardReturn *m_keyboard = nullptr;

    bool escapePressed();
    void keyboardLost();
    bool doodleMode() const;
    QWidget *pointerWindow() const;
    Tool selectedTool() const;
    void onShown();
    void startDoodle();
    void startDrawing();
    void onClosed();
    QImage snapshotWithout(const QList<QWidget *> &windows);
    bool closesOnPress(QMouseEvent *event);
    // Paints what changed, with whatever the pacer holds back, now.
    void repaintArea(const QRegion &area);
    // Puts what changed in `area` (picture coordinates) on the screen.
    void paintChanged(const QRegion &area);
    // Whether a child other than the picture shows in `area` (overlay
    // coordinates).
    bool childAbovePicture(const QRegion &area) const;
    void hideSystemCursor(bool hide);

    Services &m_services;
    QList<QWidget *> m_hiddenForSnapshot;
    QElapsedTimer m_lastKeyboardRetake;
    DrawingCanvas m_canvas;
    ToolStroke m_stroke{m_canvas};
    DoodleStroke m_doodle{m_canvas};
    // A stroke's moves are painted about once a frame.
    RepaintPacer m_pacer{[this](const QRegion &area) { paintChanged(area); }};
    QImage m_snapshot;
    // The screen the overlay covers: the one the mouse was on when it opened.
    QPointer<QScreen> m_screen;
    // Drawing mode has been shown once (the tool names exist).
    bool m_drawingShown = false;
    bool m_cursorHidden = false;
    bool m_widthReported = false;
    bool m_usesToolSlot = false;
};
