/*
 * The drawing toolbar: a frameless window kept in front that holds the tool buttons, the pen
 * colour, width and fill controls and a close button, drawn over a background picture whose
 * outline also cuts the window's shape. A tool click marks one button in `m_selected` and opens
 * the overlay with that tool's cursor. The magnifier hides the toolbar, grabs the screen under the
 * mouse and, when it closes, gives back the tool saved in `m_beforeMagnifier`. `values()` hands
 * the overlay the current colour, width text and fill choice. Colour dialogs and the width box
 * each hand the keyboard back to the overlay afterwards.
 */
#include "drawingtoolbar.h"

#include "drawingkeys.h"
#include "drawingoverlay.h"
#include "drawingview.h"
#include "magnifier.h"
#include "toolcursor.h"

#include "common/pause.h"
#include "common/pictures.h"
#include "common/placement.h"
#include "common/pointerstate.h"
#include "common/services.h"
#include "components/formcontrols.h"
#include "components/picturebutton.h"
#include "components/pictureshape.h"
#include "components/smallcontrols.h"
#include "platform/platform.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>

DrawingToolbar::DrawingToolbar(Services &services)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_services(services)
    , m_dragger(services.mouse)
{
    services.stacking.keepInFront(this);
    setObjectName(QStringLiteral("drawingToolbar"));
    setWindowTitle(QStringLiteral("画图工具"));
    m_background = loadPicture(QStringLiteral(":/toolbar/background.png"));
    // The window takes the background's logical size, so a high-density picture does not make the
    // toolbar larger on the screen.
    setFixedSize(m_background.deviceIndependentSize().toSize());
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(13);
    font.setBold(true);
    setFont(font);
    // `m_shape` is created inside buildControls, so the shape can only be given the background
    // after it returns.
    buildControls();
    // Cut to the background once at creation.
    m_shape->setImage(m_background);
    m_shape->apply();
}

void DrawingToolbar::buildControls()
{
    m_penColorLabel = label(this, "penColorLabel", "笔色", {16, 142});
    m_penWidthLabel = label(this, "penWidthLabel", "笔触", {16, 164});
    m_fillLabel = label(this, "fillLabel", "填色", {16, 193});

    m_penColorSwatch = place(new ColorSwatch(this), "penColorSwatch", {47, 139, 64, 17});
    m_penColorSwatch->setColor(Qt::red);
    connect(m_penColorSwatch, &ColorSwatch::clicked, this, &DrawingToolbar::choosePenColor);

    // The width text starts at "8", the same width penWidthFromText gives for empty text.
    m_penWidthEdit = place(new QLineEdit(QStringLiteral("8"), this), "penWidthEdit", {47, 161, 43, 21});
    m_penWidthEdit->setAlignment(Qt::AlignCenter);
    // The filter grabs the keyboard when the box is clicked and drops typed characters other than
    // digits, Backspace and Enter.
    m_penWidthEdit->installEventFilter(this);
    m_penWidthArrows = place(new UpDownArrows(m_penWidthEdit, 1, 40, 8, this), "penWidthArrows", {90, 161, 16, 21});

    m_fillBox = place(new QComboBox(this), "fillBox", {47, 191, 55, 20});
    // Editable, so the shown text can differ from every item; fillIndex then reports -1.
    m_fillBox->setEditable(true);
    m_fillBox->setInsertPolicy(QComboBox::NoInsert);
    m_fillBox->addItems({QStringLiteral("无"), QStringLiteral("自定义")});
    QFont small = font();
    small.setBold(false);
    small.setPixelSize(12);
    m_fillBox->setFont(small);
    m_fillBox->setStyleSheet(QStringLiteral("QComboBox { padding: 0px 0px 0px 2px; }"
                                           "QComboBox::drop-down { width: 13px; }"));
    m_fillBox->setCurrentIndex(0);
    // `activated` comes only from the user's own choice, so chooseFillColor's setCurrentIndex(1)
    // does not open a second colour dialog.
    connect(m_fillBox, &QComboBox::activated, this, &DrawingToolbar::fillChoiceChanged);

    // The system's active-border grey until a fill colour is chosen.
    m_fillColorSwatch = place(new ColorSwatch(this), "fillColorSwatch", {104, 192, 15, 17});
    m_fillColorSwatch->setColor(QColor(0xB4, 0xB4, 0xB4));
    connect(m_fillColorSwatch, &ColorSwatch::clicked, this, &DrawingToolbar::chooseFillColor);

    m_closeButton = place(new PictureButton(this), "closeButton", {125, 183, 23, 31});
    m_closeButton->setTransparent(true);
    m_closeButton->setNormalPicture(loadPicture(QStringLiteral(":/toolbar/close.png")));
    m_closeButton->setPressedPicture(loadPicture(QStringLiteral(":/toolbar/close_down.png")));
    m_closeButton->setToolTip(QStringLiteral("关闭"));
    connect(m_closeButton, &PictureButton::clicked, this, &DrawingToolbar::closeDrawing);

    m_toolPanel = place(new QWidget(this), "toolPanel", {11, 8, 103, 128});
    buildToolButtons();

    m_shape = new PictureShape(this);
    m_shape->setObjectName(QStringLiteral("shape"));
}

void DrawingToolbar::buildToolButtons()
{
    struct Button { PictureButton **field; Tool tool; const char *name; const char *icon; QPoint at; const char *tip; void (DrawingToolbar::*click)(); };
    const Button buttons[] = {
        {&m_penButton, Tool::Pen, "penButton", "pen", {6, 10}, "画笔", &DrawingToolbar::choosePen},
        {&m_lineButton, Tool::Line, "lineButton", "line", {37, 23}, "直线", &DrawingToolbar::chooseLine},
        {&m_ellipseButton, Tool::Ellipse, "ellipseButton", "ellipse", {73, 10}, "椭圆", &DrawingToolbar::chooseEllipse},
        {&m_textButton, Tool::Text, "textButton", "text", {76, 50}, "文字", &DrawingToolbar::chooseText},
        {&m_polygonButton, Tool::Polygon, "polygonButton", "polygon", {41, 45}, "多边形", &DrawingToolbar::choosePolygon},
        {&m_rectangleButton, Tool::Rectangle, "rectangleButton", "rectangle", {7, 54}, "矩形", &DrawingToolbar::chooseRectangle},
        {&m_eraserButton, Tool::Eraser, "eraserButton", "eraser", {8, 92}, "橡皮", &DrawingToolbar::chooseEraser},
        // The magnifier is chosen like a tool but draws nothing.
        {&m_magnifierButton, Tool::None, "magnifierButton", "magnifier", {61, 92}, "放大镜", &DrawingToolbar::openMagnifier},
    };
    // Each row gives a button its normal and selected pictures from ":/toolbar/<icon>.png" and
    // ":/toolbar/<icon>_selected.png", a tooltip followed by the key help, and an entry in
    // `m_tools`; the magnifier maps to Tool::None, so selectedTool reports no drawing tool while
    // it is selected.
    for (const Button &b : buttons) {
        auto *button = new PictureButton(m_toolPanel);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setAutoSize(true);
        button->setTransparent(true);
        button->setNormalPicture(loadPicture(QStringLiteral(":/toolbar/%1.png").arg(QLatin1String(b.icon))));
        button->setSelectedPicture(loadPicture(QStringLiteral(":/toolbar/%1_selected.png").arg(QLatin1String(b.icon))));
        button->move(b.at);
        button->setToolTip(QString::fromUtf8(b.tip) + QLatin1Char('\n') + drawingKeysHelp());
        connect(button, &PictureButton::clicked, this, b.click);
        *b.field = button;
        m_toolButtons << button;
        m_tools.insert(button, b.tool);
    }
}

void DrawingToolbar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Shows sent by the window system are skipped; only a show asked for by the program re-applies
    // the shape and readies a grab.
    if (!event->spontaneous())
        onShown();
}

void DrawingToolbar::onShown()
{
    m_shape->apply();
    keepPointerAbove(m_services, this);
    // A tool or the magnifier comes next, and each starts with a snapshot:
    // the platform readies it while the teacher moves to the button.
    QTimer::singleShot(50, this, [this] {
        // The toolbar may already be hidden 50 ms later (the magnifier hides it), and then no grab
        // is readied.
        if (isVisible())
            m_services.screenGrabber.prepareScreenGrab(screenUnderMouse(m_services.mouse));
    });
}

ToolbarValues DrawingToolbar::values() const
{
    return {m_penColorSwatch->color(), m_penWidthEdit->text(), fillIndex(), m_fillColorSwatch->color()};
}

int DrawingToolbar::fillIndex() const
{
    const int index = m_fillBox->currentIndex();
    // Example: index 1 ("自定义") with "abc" typed in the box gives -1, since the text no longer
    // matches the item.
    return index >= 0 && m_fillBox->currentText() == m_fillBox->itemText(index) ? index : -1;
}

bool DrawingToolbar::textToolSelected() const
{
    return m_textButton->selected();
}

Tool DrawingToolbar::selectedTool() const
{
    // Tool::None both when no button is selected and while the magnifier button is.
    return m_selected ? m_tools.value(m_selected, Tool::None) : Tool::None;
}

void DrawingToolbar::unmarkDrawingTool()
{
    // The choice itself stays: the next opening draws with it.
    if (selectedTool() != Tool::None)
        m_selected->setSelected(false);
}

void DrawingToolbar::forgetTool()
{
    m_selected = nullptr;
    for (PictureButton *button : m_toolButtons)
        button->setSelected(false);
}

void DrawingToolbar::selectTool(PictureButton *button)
{
    // Clicking the button already selected unmarks it and leaves nothing selected; any other
    // button becomes the one selected. Example: with the pen selected, a line click selects the
    // line and the loop unmarks the pen.
    m_selected = button;
    if (button->selected()) {
        button->setSelected(false);
        m_selected = nullptr;
    } else {
        button->setSelected(true);
    }
    for (PictureButton *other : m_toolButtons) {
        if (other != m_selected)
            other->setSelected(false);
    }
    // The cursor pointer gives way to drawing; its mode stays, so that
    // closing the toolbar brings it back.
    if (m_services.pointer && m_services.pointer->mode() == PointerState::Mode::Cursor) {
        if (QWidget *pointer = m_services.pointer->window())
            pointer->close();
    }
}

void DrawingToolbar::drawingToolClick(PictureButton *button)
{
    selectTool(button);
    // A second click on the same tool leaves the overlay open but back on the arrow cursor, with
    // no tool marked.
    if (!button->selected()) {
        m_overlay->setOwnCursor(Qt::ArrowCursor);
        return;
    }
    openOverlayFor(button);
}

void DrawingToolbar::openOverlayFor(PictureButton *button)
{
    // An empty cursor name means the text tool, which uses the system's I-beam instead of a loaded
    // cursor picture.
    const QString cursorName = cursorNameOf(toolOf(button));
    m_overlay->show();
    m_overlay->raise();
    m_overlay->takeKeyboard();
    if (cursorName.isEmpty()) {
        m_overlay->setOwnCursor(Qt::IBeamCursor);
    } else {
        loadToolCursor(cursorName);
        m_overlay->setToolSlotCursor();
    }
    m_overlay->showPicture();
    // Each opening with the polygon tool begins a new vertex chain.
    if (button == m_polygonButton)
        m_overlay->polygon().start();
}

void DrawingToolbar::magnifierClosed()
{
    m_magnifierButton->setSelected(false);
    m_selected = nullptr;
    show();
    PictureButton *tool = m_beforeMagnifier;
    m_beforeMagnifier = nullptr;
    // Without a saved tool, or with the overlay gone, the toolbar comes back with nothing
    // selected.
    if (!tool || !m_overlay || !m_overlay->isVisible())
        return;
    m_selected = tool;
    tool->setSelected(true);
    openOverlayFor(tool);
}

QString DrawingToolbar::cursorNameOf(Tool tool)
{
    switch (tool) {
    case Tool::Pen: return QStringLiteral("pen");
    case Tool::Eraser: return QStringLiteral("xp");
    // The text tool shows the system's text cursor; it loads no cursor picture.
    case Tool::Text:
    case Tool::None: return QString();
    case Tool::Line:
    case Tool::Ellipse:
    case Tool::Rectangle:
    case Tool::Polygon: break;
    }
    // Line, ellipse, rectangle and polygon share the cross cursor.
    return QStringLiteral("cross");
}

void DrawingToolbar::choosePen() { drawingToolClick(m_penButton); }
void DrawingToolbar::chooseLine() { drawingToolClick(m_lineButton); }
void DrawingToolbar::chooseEllipse() { drawingToolClick(m_ellipseButton); }
void DrawingToolbar::chooseRectangle() { drawingToolClick(m_rectangleButton); }
void DrawingToolbar::choosePolygon() { drawingToolClick(m_polygonButton); }
void DrawingToolbar::chooseEraser() { drawingToolClick(m_eraserButton); }
void DrawingToolbar::chooseText() { drawingToolClick(m_textButton); }

void DrawingToolbar::openMagnifier()
{
    // The drawing tool comes back when the magnifier closes.
    m_beforeMagnifier = selectedTool() != Tool::None ? m_selected : nullptr;
    selectTool(m_magnifierButton);
    // The toolbar is hidden and the pause waits before the grab, so the toolbar is not in the
    // copy.
    hide();
    // As long as the overlay waits before its copy: the server must take the
    // toolbar off the screen and the windows beneath must repaint.
    pauseFor(80);
    QScreen *screen = screenUnderMouse(m_services.mouse);
    // The grab gets margins round it for the magnifier; with no screen under the mouse the origin
    // is taken as (0, 0).
    m_magnifier->setScreen(magnifierSnapshot(m_services.screenGrabber.grabScreen(screen)),
                           screen ? screen->geometry().topLeft() : QPoint());
    m_magnifier->show();
}

void DrawingToolbar::closeDrawing()
{
    emit finished();
    close();
    // No tool stays marked: the next opening starts with a plain choice.
    forgetTool();
    // The pointer mode stays as it is: a doodle overlay puts its pointer
    // away as it closes, and the cursor pointer that gave way to a tool
    // comes back.
    if (m_overlay && m_overlay->isVisible())
        m_overlay->close();
    PointerState *pointer = m_services.pointer;
    // Only a cursor pointer that still has a window is shown again; other pointer modes are left
    // as they are.
    if (pointer && pointer->mode() == PointerState::Mode::Cursor && pointer->window())
        pointer->window()->show();
}

void DrawingToolbar::choosePenColor()
{
    // A cancelled dialog gives no colour and the swatch keeps its colour; the keyboard goes back
    // to the overlay either way.
    if (const auto chosen = m_colorChooser.choose(this))
        m_penColorSwatch->setColor(*chosen);
    takeKeyboardBack();
}

void DrawingToolbar::fillChoiceChanged()
{
    // Only "自定义" opens the dialog; "无" needs nothing here, since values() reads the index.
    if (m_fillBox->currentIndex() != 1)
        return;
    if (const auto chosen = m_colorChooser.choose(this))
        m_fillColorSwatch->setColor(*chosen);
    takeKeyboardBack();
}

void DrawingToolbar::chooseFillColor()
{
    if (const auto chosen = m_colorChooser.choose(this)) {
        m_fillColorSwatch->setColor(*chosen);
        // Picking a fill colour from the swatch also switches the fill choice to "自定义".
        m_fillBox->setCurrentIndex(1);
    }
    takeKeyboardBack();
}

void DrawingToolbar::takeKeyboardBack()
{
    // The colour dialog is a managed window: when it closes the window
    // manager hands the keyboard to the slideshow, and Escape would no
    // longer reach the overlay.
    if (m_overlay && m_overlay->isVisible())
        m_overlay->takeKeyboard();
}

bool DrawingToolbar::widthKeyAccepted(QChar key)
{
    if (widthKeyAllowed(key))
        return true;
    // A refused key beeps and is then dropped by eventFilter.
    m_services.desktop.beep();
    return false;
}

void DrawingToolbar::keyPressEvent(QKeyEvent *event)
{
    // The overlay's keys work while the toolbar has the keyboard, too.
    if (m_overlay && m_overlay->isVisible())
        QApplication::sendEvent(m_overlay, event);
    else
        QWidget::keyPressEvent(event);
}

bool DrawingToolbar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_penWidthEdit && event->type() == QEvent::MouseButtonPress) {
        // The window manager never gives a window in front the keyboard.
        m_services.keyboard.takeKeyboard(this);
    }
    if (watched == m_penWidthEdit && event->type() == QEvent::KeyPress) {
        // Only keys that type a character are filtered; arrows, Delete and
        // the like move and edit as usual.
        const QString text = static_cast<QKeyEvent *>(event)->text();
        // Only the first character of the key's text is checked. Example: Backspace's text is
        // QChar(8) and passes; "a" beeps and is swallowed by returning true.
        if (!text.isEmpty() && !widthKeyAccepted(text.front()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void DrawingToolbar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_background);
}

void DrawingToolbar::mousePressEvent(QMouseEvent *event)
{
    // Presses and moves anywhere on the background drag the toolbar.
    m_dragger.press(event->position().toPoint());
}

void DrawingToolbar::mouseMoveEvent(QMouseEvent *event)
{
    // `moveTo` gives a position only during a drag with the button held; otherwise the window
    // stays put.
    if (const auto target = m_dragger.moveTo(this, event->position().toPoint(), event->buttons()))
        move(*target);
}
