#include "drawingtoolbar.h"

#include "app/launcherwindow.h"
#include "app/myfunction.h"
#include "app/pause.h"
#include "app/services.h"
#include "app/shared.h"
#include "app/windowset.h"
#include "components/pictureshape.h"
#include "components/formcontrols.h"
#include "components/picturebutton.h"
#include "drawingoverlay.h"
#include "drawingkeys.h"
#include "drawingview.h"
#include "magnifier.h"
#include "platform/platform.h"
#include "pointer/pointerwindow.h"
#include "pointer/smallcontrols.h"
#include "toolcursor.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>

DrawingToolbar::DrawingToolbar(Services &services)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_services(services)
{
    setObjectName(QStringLiteral("ht_frm"));
    setWindowTitle(QStringLiteral("画图工具"));
    m_background = QImage(QStringLiteral(":/huatu/background.png"));
    setFixedSize(m_background.size());
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(13);
    font.setBold(true);
    setFont(font);
    buildControls();
    // FormCreate: cut to the background once.
    shape->setImage(m_background);
    shape->apply();
}

void DrawingToolbar::buildControls()
{
    penColorLabel = label(this, "Label1", "笔色", {16, 142});
    penWidthLabel = label(this, "Label2", "笔触", {16, 164});
    fillLabel = label(this, "Label3", "填色", {16, 193});

    penColorSwatch = place(new ColorSwatch(this), "bs_panel", {47, 139, 64, 17});
    penColorSwatch->setColor(Qt::red);
    connect(penColorSwatch, &ColorSwatch::clicked, this, &DrawingToolbar::choosePenColor);

    penWidthEdit = place(new QLineEdit(QStringLiteral("8"), this), "bc_Edit", {47, 161, 43, 21});
    penWidthEdit->setAlignment(Qt::AlignCenter);
    penWidthEdit->installEventFilter(this);
    penWidthArrows = place(new UpDownArrows(penWidthEdit, 1, 40, 8, this), "UpDown1", {90, 161, 16, 21});

    fillBox = place(new QComboBox(this), "ts_cmbox", {47, 191, 55, 20});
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
    fillColorSwatch = place(new ColorSwatch(this), "ts_Panel", {104, 192, 15, 17});
    fillColorSwatch->setColor(QColor(0xB4, 0xB4, 0xB4));
    connect(fillColorSwatch, &ColorSwatch::clicked, this, &DrawingToolbar::chooseFillColor);

    closeButton = place(new PictureButton(this), "close_pbtn", {125, 183, 23, 31});
    closeButton->setTransparent(true);
    closeButton->setPicNormal(QImage(QStringLiteral(":/huatu/close.png")));
    closeButton->setPicOnMouseDown(QImage(QStringLiteral(":/huatu/close_down.png")));
    closeButton->setToolTip(QStringLiteral("关闭"));
    connect(closeButton, &PictureButton::clicked, this, &DrawingToolbar::closeDrawing);

    toolPanel = place(new QWidget(this), "Panel1", {11, 8, 103, 128});
    buildToolButtons();

    shape = new PictureShape(this);
    shape->setObjectName(QStringLiteral("AnyShape1"));
}

void DrawingToolbar::buildToolButtons()
{
    struct Button { PictureButton **field; const char *name; const char *icon; QPoint at; const char *tip; void (DrawingToolbar::*click)(); };
    const Button buttons[] = {
        {&penButton, "pen_pbtn", "pen", {6, 10}, "画笔", &DrawingToolbar::choosePen},
        {&lineButton, "line_pbtn", "line", {37, 23}, "直线", &DrawingToolbar::chooseLine},
        {&ellipseButton, "yuan_pbtn", "yuan", {73, 10}, "椭圆", &DrawingToolbar::chooseEllipse},
        {&textButton, "a_pbtn", "a", {76, 50}, "文字", &DrawingToolbar::chooseText},
        {&polygonButton, "duo_pbtn", "duo", {41, 45}, "多边形", &DrawingToolbar::choosePolygon},
        {&rectangleButton, "fang_pbtn", "fang", {7, 54}, "矩形", &DrawingToolbar::chooseRectangle},
        {&eraserButton, "xp_pbtn", "xp", {8, 92}, "橡皮", &DrawingToolbar::chooseEraser},
        {&magnifierButton, "fd_pbtn", "fd", {61, 92}, "放大镜", &DrawingToolbar::openMagnifier},
    };
    for (const Button &b : buttons) {
        auto *button = new PictureButton(toolPanel);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setAutoSize(true);
        button->setTransparent(true);
        button->setPicNormal(QImage(QStringLiteral(":/huatu/%1.png").arg(QLatin1String(b.icon))));
        button->setPicSelected(QImage(QStringLiteral(":/huatu/%1_selected.png").arg(QLatin1String(b.icon))));
        button->move(b.at);
        button->setToolTip(QString::fromUtf8(b.tip) + QLatin1Char('\n') + drawingKeysHelp());
        connect(button, &PictureButton::clicked, this, b.click);
        *b.field = button;
        m_toolButtons << button;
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
    m_services.platform.keepAbove(JB_Frm, this);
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

PictureButton *DrawingToolbar::toolButton(const QString &name) const
{
    for (PictureButton *button : m_toolButtons) {
        if (button->objectName() == name)
            return button;
    }
    return nullptr;
}

void DrawingToolbar::selectTool(PictureButton *button)
{
    hb = button->objectName();
    if (button->selected()) {
        button->setSelected(false);
        hb = QStringLiteral("no");
    } else {
        button->setSelected(true);
    }
    for (PictureButton *other : m_toolButtons) {
        if (other->objectName() != hb)
            other->setSelected(false);
    }
    // The cursor pointer gives way to drawing; `jbgb` stays, so that closing
    // the toolbar brings it back.
    if (jbgb) {
        if (JB_Frm)
            JB_Frm->close();
        isjb = false;
    }
}

void DrawingToolbar::drawingToolClick(PictureButton *button, const QString &cursorName)
{
    selectTool(button);
    if (!button->selected()) {
        Draw_Frm->setOwnCursor(Qt::ArrowCursor);
        return;
    }
    Draw_Frm->show();
    Draw_Frm->raise();
    Draw_Frm->activateWindow();
    if (cursorName.isEmpty()) {
        Draw_Frm->setOwnCursor(Qt::IBeamCursor);
    } else {
        loadToolCursor(cursorName);
        Draw_Frm->setToolSlotCursor();
    }
    Draw_Frm->view->show();
    if (button == polygonButton)
        Draw_Frm->polygon().start();
}

void DrawingToolbar::choosePen() { drawingToolClick(penButton, QStringLiteral("pen")); }
void DrawingToolbar::chooseLine() { drawingToolClick(lineButton, QStringLiteral("cross")); }
void DrawingToolbar::chooseEllipse() { drawingToolClick(ellipseButton, QStringLiteral("cross")); }
void DrawingToolbar::chooseRectangle() { drawingToolClick(rectangleButton, QStringLiteral("cross")); }
void DrawingToolbar::choosePolygon() { drawingToolClick(polygonButton, QStringLiteral("cross")); }
void DrawingToolbar::chooseEraser() { drawingToolClick(eraserButton, QStringLiteral("xp")); }
// The text tool shows the system's text cursor; it loads no cursor picture.
void DrawingToolbar::chooseText() { drawingToolClick(textButton, QString()); }

void DrawingToolbar::openMagnifier()
{
    selectTool(magnifierButton);
    hide();
    // As long as the overlay waits before its copy: the server must take the
    // toolbar off the screen and the windows beneath must repaint.
    pauseFor(80);
    fd_frm->screenImage = magnifierSnapshot(m_services.platform.grabScreen());
    fd_frm->show();
}

void DrawingToolbar::closeDrawing()
{
    if (Main_Frm)
        Main_Frm->show();
    close();
    hb = QStringLiteral("no");
    isjb = true;
    if (Draw_Frm->isVisible())
        Draw_Frm->close();
    if (jbgb && JB_Frm)
        JB_Frm->show();
}

void DrawingToolbar::choosePenColor()
{
    const QColor chosen = chooseColor(this, m_lastChosen);
    if (!chosen.isValid())
        return;
    m_lastChosen = chosen;
    penColorSwatch->setColor(chosen);
}

void DrawingToolbar::fillChoiceChanged()
{
    if (fillBox->currentIndex() != 1)
        return;
    const QColor chosen = chooseColor(this, m_lastChosen);
    if (!chosen.isValid())
        return;
    m_lastChosen = chosen;
    fillColorSwatch->setColor(chosen);
}

void DrawingToolbar::chooseFillColor()
{
    const QColor chosen = chooseColor(this, m_lastChosen);
    if (!chosen.isValid())
        return;
    m_lastChosen = chosen;
    fillColorSwatch->setColor(chosen);
    fillBox->setCurrentIndex(1);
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
    if (Draw_Frm && Draw_Frm->isVisible())
        QApplication::sendEvent(Draw_Frm, event);
    else
        QWidget::keyPressEvent(event);
}

bool DrawingToolbar::eventFilter(QObject *watched, QEvent *event)
{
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
    const QPoint at = event->position().toPoint();
    lastx = at.x();
    m_lasty = at.y();
}

void DrawingToolbar::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_services.platform.leftButtonDown())
        return;
    const QPoint at = event->position().toPoint();
    move(snapToEdges(pos() + at - QPoint(lastx, m_lasty)));
}
