#include "drawingoverlay.h"

#include "common/messages.h"
#include "common/placement.h"
#include "common/pause.h"
#include "common/pointerstate.h"
#include "common/services.h"
#include "components/picturebutton.h"
#include "drawingcommands.h"
#include "drawingview.h"
#include "drawingtoolbar.h"
#include "platform/keyboardreturn.h"
#include "platform/platform.h"
#include "pointer/pointersettings.h"
#include "textbox.h"
#include "toolcursor.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

DrawingOverlay::DrawingOverlay(Services &services)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    , m_services(services)
{
    setObjectName(QStringLiteral("drawingOverlay"));
    setWindowTitle(QStringLiteral("画图"));
    services.stacking.keepInFront(this, Stacking::Layer::Cover);
    m_keyboard = new KeyboardReturn(this, services.keyboard);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Maximised rather than merely screen-sized: a window manager raises a
    // focused frameless window of the screen's size above every stay-on-top
    // window, and the toolbar must stay above the overlay.
    setWindowState(Qt::WindowMaximized);

    m_view = new DrawingView(m_canvas, this);
    m_view->setObjectName(QStringLiteral("view"));
    m_view->hide();
    connect(m_view, &DrawingView::mouseDown, this, &DrawingOverlay::pressOnPicture);
    connect(m_view, &DrawingView::mouseMove, this, &DrawingOverlay::moveOnPicture);
    connect(m_view, &DrawingView::mouseUp, this, &DrawingOverlay::releaseOnPicture);
    connect(m_view, &DrawingView::clicked, this, &DrawingOverlay::clickOnPicture);

    m_textEdit = new QLineEdit(this);
    m_textEdit->setObjectName(QStringLiteral("textEdit"));
    m_textEdit->setGeometry(56, 95, 345, 64);
    m_textBox = new TextBox(m_textEdit, m_canvas);
    connect(m_textBox, &TextBox::enterPressed, this, &DrawingOverlay::commitText);

    m_commands = new DrawingCommands(m_canvas, this);
    connect(m_commands, &DrawingCommands::changed, this, &DrawingOverlay::repaintArea);
}

void DrawingOverlay::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        onShown();
}

void DrawingOverlay::onShown()
{
    m_screen = screenUnderMouse(m_services.mouse);
    if (m_screen)
        setGeometry(m_screen->geometry());
    m_services.mouse.reportMovesOnce(this);
    if (doodleMode())
        startDoodle();
    else
        startDrawing();
    m_commands->opened(doodleMode() ? ClosedDrawing::Mode::Doodle : ClosedDrawing::Mode::Drawing);
    // Escape must close the overlay whichever of our windows has the
    // keyboard: the text box, the pen width box, the toolbar.
    qApp->installEventFilter(this);
    QTimer::singleShot(0, this, [this] { takeKeyboard(); });
}

void DrawingOverlay::showPicture()
{
    m_view->show();
}

void DrawingOverlay::takeKeyboard()
{
    if (isVisible())
        m_keyboard->takeKeyboard();
}

void DrawingOverlay::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        QTimer::singleShot(0, this, &DrawingOverlay::keyboardLost);
}

void DrawingOverlay::keyboardLost()
{
    // The overlay covers the screen, so the teacher cannot have clicked
    // another program: the window manager handed the keyboard back to the
    // slideshow after one of our dialogs closed, and Escape would go there.
    // Our own windows (the colour dialog, the magnifier) may have it. Taken
    // back at most twice a second, so as never to fight a window manager.
    if (!isVisible() || QApplication::activeWindow() || QApplication::activeModalWidget())
        return;
    if (m_lastKeyboardRetake.isValid() && m_lastKeyboardRetake.elapsed() < 500)
        return;
    m_lastKeyboardRetake.start();
    m_keyboard->takeKeyboard();
}

bool DrawingOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
        && watched->isWidgetType())
        return escapePressed();
    return QWidget::eventFilter(watched, event);
}

bool DrawingOverlay::escapePressed()
{
    // A dialog or a drop-down list of ours closes first, by itself.
    if (!isVisible() || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return false;
    if (m_textBox->isOpen()) {
        // Escape while typing drops the typed text; the next one closes.
        m_textBox->discard();
        setFocus();
        return true;
    }
    close();
    return true;
}

QImage DrawingOverlay::snapshotWithout(const QList<QWidget *> &windows)
{
    for (QWidget *window : windows) {
        if (window && window->isVisible())
            window->hide();
    }
    // Give the server time to take the hidden windows off the screen, and a
    // window that was closed just before (the settings dialog) with them.
    pauseFor(80);
    QImage screen = m_services.screenGrabber.grabScreen(m_screen);
    const QSize size = m_screen ? m_screen->size() : screenSize(m_services.mouse);
    if (screen.deviceIndependentSize().toSize() != size) {
        QImage blank(size, QImage::Format_RGB32);
        blank.fill(Qt::white);
        screen = blank;
    }
    return screen.convertToFormat(QImage::Format_RGB32);
}

void DrawingOverlay::startDoodle()
{
    // The doodle overlay shows the screen as it stood, without the pointer
    // picture: a window that paints nothing would show black wherever a
    // compositing manager has nothing behind it to blend.
    m_snapshot = snapshotWithout(m_hiddenForSnapshot + QList<QWidget *>{pointerWindow()});
    m_canvas.setPicture(m_snapshot);
    const PointerSettings settings = PointerSettings::read();
    m_doodle.setPen(settings.penColor(), settings.usablePenWidth());
    m_doodle.release();
    m_view->hide();
    m_textBox->discard();
    if (QWidget *pointer = pointerWindow()) {
        // The pointer moves over the overlay at every frame.
        m_services.painting.keepContentsWhenCovered(this);
        pointer->show();
        keepPointerAbove(m_services, this);
    }
    hideSystemCursor(true);
}

void DrawingOverlay::startDrawing()
{
    if (QWidget *pointer = pointerWindow(); pointer && pointer->isVisible())
        pointer->close();
    m_snapshot = snapshotWithout(m_hiddenForSnapshot + QList<QWidget *>{m_toolbar});
    if (m_toolbar)
        m_toolbar->show();
    m_canvas.setPicture(m_snapshot);
    m_stroke.abandon();
    m_textBox->discard();
    m_drawingShown = true;
    if (m_toolbar)
        m_services.stacking.keepAbove(m_toolbar, this);
}

void DrawingOverlay::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        hideSystemCursor(false);
}

void DrawingOverlay::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    onClosed();
}

void DrawingOverlay::onClosed()
{
    qApp->removeEventFilter(this);
    m_stroke.abandon();
    m_doodle.release();
    m_commands->closing();
    if (doodleMode()) {
        m_services.pointer->setMode(PointerState::Mode::Off);
        if (QWidget *pointer = pointerWindow())
            pointer->close();
        emit finished();
    } else if (m_drawingShown && m_toolbar) {
        m_toolbar->unmarkDrawingTool();
    }
    hideSystemCursor(false);
}

void DrawingOverlay::hideSystemCursor(bool hide)
{
    if (hide == m_cursorHidden)
        return;
    m_cursorHidden = hide;
    if (hide)
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void DrawingOverlay::setToolSlotCursor()
{
    m_usesToolSlot = true;
    setCursor(toolCursor());
}

void DrawingOverlay::setOwnCursor(const QCursor &cursor)
{
    m_usesToolSlot = false;
    setCursor(cursor);
}

void DrawingOverlay::toolSlotChanged()
{
    if (m_usesToolSlot)
        setCursor(toolCursor());
}

void DrawingOverlay::keyPressEvent(QKeyEvent *event)
{
    const DrawingKey key = drawingKeyFor(event->key(), event->modifiers());
    if (key != DrawingKey::None) {
        // A key pressed in the middle of a stroke ends the stroke first.
        repaintArea(m_stroke.abandon());
        m_doodle.release();
        m_commands->run(key);
        return;
    }
    QWidget::keyPressEvent(event);
}

bool DrawingOverlay::closesOnPress(QMouseEvent *event)
{
    if (!isClosePress(event->button(), event->buttons(), event->modifiers()))
        return false;
    hideSystemCursor(false);
    close();
    return true;
}

void DrawingOverlay::repaintArea(const QRegion &area)
{
    m_pacer.paintNow(area);
}

void DrawingOverlay::paintChanged(const QRegion &area)
{
    // The overlay and the picture on it both show the canvas, and the
    // picture fills the overlay: the window is painted straight from it,
    // unless another child lies above.
    const QPoint offset = pictureOffset(this);
    const QRegion onWindow = area.translated(-offset);
    const auto paint = [&](QPainter &painter) {
        painter.translate(-offset);
        m_canvas.paint(painter, area);
    };
    if (!childAbovePicture(onWindow) && m_services.painting.paintAtOnce(this, onWindow, paint))
        return;
    QWidget *shown = m_view->isVisible() ? static_cast<QWidget *>(m_view) : this;
    shown->update(area.translated(-pictureOffset(shown)));
}

bool DrawingOverlay::childAbovePicture(const QRegion &area) const
{
    // The text box and the note at the bottom edge.
    const QList<QWidget *> children = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (const QWidget *child : children) {
        if (child != m_view && child->isVisible() && area.intersects(child->geometry()))
            return true;
    }
    return false;
}

// --- doodle: the overlay's own mouse, while the picture is hidden ---

void DrawingOverlay::mousePressEvent(QMouseEvent *event)
{
    if (closesOnPress(event))
        return;
    if (QWidget *pointer = pointerWindow(); pointer && !pointer->isVisible())
        pointer->show();
    m_doodle.press(event->position().toPoint() + pictureOffset(this));
}

void DrawingOverlay::mouseMoveEvent(QMouseEvent *event)
{
    if (doodleMode())
        m_pacer.paintSoon(m_doodle.move(event->position().toPoint() + pictureOffset(this)));
}

void DrawingOverlay::mouseReleaseEvent(QMouseEvent *)
{
    m_doodle.release();
    m_pacer.paintNow();
}

void DrawingOverlay::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QPoint offset = pictureOffset(this);
    painter.translate(-offset);
    m_canvas.paint(painter, event->region().translated(offset));
}

void DrawingOverlay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The picture fills the window, whatever size the window manager gave it.
    m_view->setGeometry(rect());
}

// --- drawing mode: the picture's mouse ---

void DrawingOverlay::pressOnPicture(QMouseEvent *event)
{
    if (closesOnPress(event))
        return;
    m_widthReported = false;
    repaintArea(m_stroke.press(selectedTool(), event->position().toPoint() + pictureOffset(m_view)));
}

void DrawingOverlay::moveOnPicture(QMouseEvent *event)
{
    if (!m_stroke.inProgress())
        return;
    bool badWidth = false;
    const ToolbarValues values = m_toolbar ? m_toolbar->values() : ToolbarValues();
    const QPoint at = event->position().toPoint() + pictureOffset(m_view);
    m_pacer.paintSoon(m_stroke.move(selectedTool(), at, values, &badWidth));
    if (badWidth && !m_widthReported) {
        // Once per stroke: a message at every move would bury the screen.
        m_widthReported = true;
        repaintArea(m_stroke.abandon());
        showError(this, QStringLiteral("笔触“%1”不是一个整数，无法画出。请在笔触框里填写数字，例如 8。")
                            .arg(values.widthText));
    }
}

void DrawingOverlay::releaseOnPicture(QMouseEvent *event)
{
    if (!m_stroke.inProgress())
        return;
    const ToolbarValues values = m_toolbar ? m_toolbar->values() : ToolbarValues();
    const QPoint at = event->position().toPoint() + pictureOffset(m_view);
    repaintArea(m_stroke.release(selectedTool(), at, values));
}

void DrawingOverlay::clickOnPicture(QPoint at)
{
    if (!m_toolbar || !m_toolbar->textToolSelected())
        return;
    if (m_textBox->isOpen())
        commitText();
    else
        m_textBox->open(at + pictureOffset(m_view), m_toolbar->values().penColor);
}

void DrawingOverlay::commitText()
{
    repaintArea(m_textBox->commit(m_toolbar ? m_toolbar->values().penColor : QColor(Qt::red)));
}

bool DrawingOverlay::doodleMode() const
{
    return m_services.pointer && m_services.pointer->mode() == PointerState::Mode::Doodle;
}

QWidget *DrawingOverlay::pointerWindow() const
{
    return m_services.pointer ? m_services.pointer->window() : nullptr;
}

Tool DrawingOverlay::selectedTool() const
{
    return m_toolbar ? m_toolbar->selectedTool() : Tool::None;
}
