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
    , m_dragger(services.platform)
{
    services.platform.keepInFront(this);
    setObjectName(QStringLiteral("drawingToolbar"));
    setWindowTitle(QStringLiteral("画图工具"));
    m_background = loadPicture(QStringLiteral(":/huatu/background.png"));
    setFixedSize(m_background.deviceIndependentSize().toSize());
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(13);
    font.setBold(true);
    setFont(font);
    buildControls();
    // Cut to the background once at creation.
    shape->setImage(m_background);
    shape->apply();
}

void DrawingToolbar::buildControls()
{
    penColorLabel = label(this, "penColorLabel", "笔色", {16, 142});
    penWidthLabel = label(this, "penWidthLabel", "笔触", {16, 164});
    fillLabel = label(this, "fillLabel", "填色", {16, 193});

    penColorSwatch = place(new ColorSwatch(this), "penColorSwatch", {47, 139, 64, 17});
    penColorSwatch->setColor(Qt::red);
    connect(penColorSwatch, &ColorSwatch::clicked, this, &DrawingToolbar::choosePenColor);

    penWidthEdit = place(new QLineEdit(QStringLiteral("8"), this), "penWidthEdit", {47, 161, 43, 21});
    penWidthEdit->setAlignment(Qt::AlignCenter);
    penWidthEdit->installEventFilter(this);
    penWidthArrows = place(new UpDownArrows(penWidthEdit, 1, 40, 8, this), "penWidthArrows", {90, 161, 16, 21});

    fillBox = place(new QComboBox(this), "fillBox", {47, 191, 55, 20});
    fillBox->setEditable(true);
    fillBox->setInsertPolicy(QComboBox::NoInsert);
    fillBox->addItems({QStringLiteral("无"), QStringLiteral("自定义")});
    QFont small = font();
    small.setBold(false);
    small.setPixelSize(12);
    fillBox->setFont(small);
    fillBox->setStyleSheet(QStringLiteral("QComboBox { padding: 0px 0px 0px 2px; }"
                                           "QComboBox::drop-down { width: 13px; }"));
    fillBox->setCurrentIndex(0);
    connect(fillBox, &QComboBox::activated, this, &DrawingToolbar::fillChoiceChanged);

    // The system's active-border grey until a fill colour is chosen.
    fillColorSwatch = place(new ColorSwatch(this), "fillColorSwatch", {104, 192, 15, 17});
    fillColorSwatch->setColor(QColor(0xB4, 0xB4, 0xB4));
    connect(fillColorSwatch, &ColorSwatch::clicked, this, &DrawingToolbar::chooseFillColor);

    closeButton = place(new PictureButton(this), "closeButton", {125, 183, 23, 31});
    closeButton->setTransparent(true);
    closeButton->setPicNormal(loadPicture(QStringLiteral(":/huatu/close.png")));
    closeButton->setPicOnMouseDown(loadPicture(QStringLiteral(":/huatu/close_down.png")));
    closeButton->setToolTip(QStringLiteral("关闭"));
    connect(closeButton, &PictureButton::clicked, this, &DrawingToolbar::closeDrawing);

    toolPanel = place(new QWidget(this), "toolPanel", {11, 8, 103, 128});
    buildToolButtons();

    shape = new PictureShape(this);
    shape->setObjectName(QStringLiteral("shape"));
}

void DrawingToolbar::buildToolButtons()
{
    struct Button { PictureButton **field; Tool tool; const char *name; const char *icon; QPoint at; const char *tip; void (DrawingToolbar::*click)(); };
    const Button buttons[] = {
        {&penButton, Tool::Pen, "penButton", "pen", {6, 10}, "画笔", &DrawingToolbar::choosePen},
        {&lineButton, Tool::Line, "lineButton", "line", {37, 23}, "直线", &DrawingToolbar::chooseLine},
        {&ellipseButton, Tool::Ellipse, "ellipseButton", "yuan", {73, 10}, "椭圆", &DrawingToolbar::chooseEllipse},
        {&textButton, Tool::Text, "textButton", "a", {76, 50}, "文字", &DrawingToolbar::chooseText},
        {&polygonButton, Tool::Polygon, "polygonButton", "duo", {41, 45}, "多边形", &DrawingToolbar::choosePolygon},
        {&rectangleButton, Tool::Rectangle, "rectangleButton", "fang", {7, 54}, "矩形", &DrawingToolbar::chooseRectangle},
        {&eraserButton, Tool::Eraser, "eraserButton", "xp", {8, 92}, "橡皮", &DrawingToolbar::chooseEraser},
        // The magnifier is chosen like a tool but draws nothing.
        {&magnifierButton, Tool::None, "magnifierButton", "fd", {61, 92}, "放大镜", &DrawingToolbar::openMagnifier},
    };
    for (const Button &b : buttons) {
        auto *button = new PictureButton(toolPanel);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setAutoSize(true);
        button->setTransparent(true);
        button->setPicNormal(loadPicture(QStringLiteral(":/huatu/%1.png").arg(QLatin1String(b.icon))));
        button->setPicSelected(loadPicture(QStringLiteral(":/huatu/%1_selected.png").arg(QLatin1String(b.icon))));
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
    if (!event->spontaneous())
        onShown();
}

void DrawingToolbar::onShown()
{
    shape->apply();
    keepPointerAbove(m_services, this);
}

ToolbarValues DrawingToolbar::values() const
{
    return {penColorSwatch->color(), penWidthEdit->text(), fillIndex(), fillColorSwatch->color()};
}

int DrawingToolbar::fillIndex() const
{
    const int index = fillBox->currentIndex();
    return index >= 0 && fillBox->currentText() == fillBox->itemText(index) ? index : -1;
}

bool DrawingToolbar::textToolSelected() const
{
    return textButton->selected();
}

Tool DrawingToolbar::selectedTool() const
{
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
    if (m_services.pointer && m_services.pointer->cursorMode) {
        if (QWidget *pointer = m_services.pointer->window())
            pointer->close();
        m_services.pointer->doodleMode = false;
    }
}

void DrawingToolbar::drawingToolClick(PictureButton *button)
{
    selectTool(button);
    if (!button->selected()) {
        m_overlay->setOwnCursor(Qt::ArrowCursor);
        return;
    }
    openOverlayFor(button);
}

void DrawingToolbar::openOverlayFor(PictureButton *button)
{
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
    m_overlay->view->show();
    if (button == polygonButton)
        m_overlay->polygon().start();
}

void DrawingToolbar::magnifierClosed()
{
    magnifierButton->setSelected(false);
    m_selected = nullptr;
    show();
    PictureButton *tool = m_beforeMagnifier;
    m_beforeMagnifier = nullptr;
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
    return QStringLiteral("cross");
}

void DrawingToolbar::choosePen() { drawingToolClick(penButton); }
void DrawingToolbar::chooseLine() { drawingToolClick(lineButton); }
void DrawingToolbar::chooseEllipse() { drawingToolClick(ellipseButton); }
void DrawingToolbar::chooseRectangle() { drawingToolClick(rectangleButton); }
void DrawingToolbar::choosePolygon() { drawingToolClick(polygonButton); }
void DrawingToolbar::chooseEraser() { drawingToolClick(eraserButton); }
void DrawingToolbar::chooseText() { drawingToolClick(textButton); }

void DrawingToolbar::openMagnifier()
{
    // The drawing tool comes back when the magnifier closes.
    m_beforeMagnifier = selectedTool() != Tool::None ? m_selected : nullptr;
    selectTool(magnifierButton);
    hide();
    // As long as the overlay waits before its copy: the server must take the
    // toolbar off the screen and the windows beneath must repaint.
    pauseFor(80);
    QScreen *screen = screenUnderMouse();
    m_magnifier->screenImage = magnifierSnapshot(m_services.platform.grabScreen(screen));
    m_magnifier->screenOrigin = screen ? screen->geometry().topLeft() : QPoint();
    m_magnifier->show();
}

void DrawingToolbar::closeDrawing()
{
    emit finished();
    close();
    // No tool stays marked: the next opening starts with a plain choice.
    forgetTool();
    PointerState *pointer = m_services.pointer;
    // Closing the overlay in doodle mode also puts the pointer away.
    if (pointer)
        pointer->doodleMode = true;
    if (m_overlay && m_overlay->isVisible())
        m_overlay->close();
    if (pointer && pointer->cursorMode && pointer->window())
        pointer->window()->show();
}

void DrawingToolbar::choosePenColor()
{
    if (const auto chosen = m_colorChooser.choose(this))
        penColorSwatch->setColor(*chosen);
    takeKeyboardBack();
}

void DrawingToolbar::fillChoiceChanged()
{
    if (fillBox->currentIndex() != 1)
        return;
    if (const auto chosen = m_colorChooser.choose(this))
        fillColorSwatch->setColor(*chosen);
    takeKeyboardBack();
}

void DrawingToolbar::chooseFillColor()
{
    if (const auto chosen = m_colorChooser.choose(this)) {
        fillColorSwatch->setColor(*chosen);
        fillBox->setCurrentIndex(1);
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
    m_services.platform.beep();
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
    if (watched == penWidthEdit && event->type() == QEvent::MouseButtonPress) {
        // The window manager never gives a window in front the keyboard.
        m_services.platform.takeKeyboard(this);
    }
    if (watched == penWidthEdit && event->type() == QEvent::KeyPress) {
        // Only keys that type a character are filtered; arrows, Delete and
        // the like move and edit as usual.
        const QString text = static_cast<QKeyEvent *>(event)->text();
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
    m_dragger.press(event->position().toPoint());
}

void DrawingToolbar::mouseMoveEvent(QMouseEvent *event)
{
    if (const auto target = m_dragger.moveTo(this, event->position().toPoint(), event->buttons()))
        move(*target);
}
