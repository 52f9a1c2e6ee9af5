/*
 * Builds and runs the drawing toolbar, a frameless window cut to its background picture, holding
 * eight tool buttons, the pen colour and width, the fill choice and a close button. Tool clicks go
 * through hbClick, which keeps at most one tool selected and stores its name in hb. They then open
 * Draw_Frm with that tool's cursor. The magnifier button hides the toolbar, grabs the screen and
 * hands the snapshot to fd_frm. values() gathers the pen and fill settings, keys go to a visible
 * overlay, and the window is dragged by its background.
 */
#include "ht_frm.h"

#include "app/main_frm.h"
#include "app/myfunction.h"
#include "app/pause.h"
#include "app/services.h"
#include "app/shared.h"
#include "app/windowset.h"
#include "components/anyshape.h"
#include "components/formcontrols.h"
#include "components/picbutton.h"
#include "draw_frm.h"
#include "drawingkeys.h"
#include "drawingview.h"
#include "fd_frm.h"
#include "platform/platform.h"
#include "pointer/jb_frm.h"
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

Tht_frm::Tht_frm(Services &services)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_services(services)
{
    setObjectName(QStringLiteral("ht_frm"));
    setWindowTitle(QStringLiteral("画图工具"));
    m_background = QImage(QStringLiteral(":/huatu/background.png"));
    // The window takes its size from the background picture, which also gives the shape it is cut
    // to.
    setFixedSize(m_background.size());
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(13);
    font.setBold(true);
    setFont(font);
    buildControls();
    // FormCreate: cut to the background once.
    AnyShape1->setImage(m_background);
    AnyShape1->ShowImage();
}

void Tht_frm::buildControls()
{
    Label1 = label(this, "Label1", "笔色", {16, 142});
    Label2 = label(this, "Label2", "笔触", {16, 164});
    Label3 = label(this, "Label3", "填色", {16, 193});

    bs_panel = place(new ColorSwatch(this), "bs_panel", {47, 139, 64, 17});
    bs_panel->setColor(Qt::red);
    connect(bs_panel, &ColorSwatch::clicked, this, &Tht_frm::bs_panelClick);

    bc_Edit = place(new QLineEdit(QStringLiteral("8"), this), "bc_Edit", {47, 161, 43, 21});
    bc_Edit->setAlignment(Qt::AlignCenter);
    bc_Edit->installEventFilter(this);
    UpDown1 = place(new UpDownArrows(bc_Edit, 1, 40, 8, this), "UpDown1", {90, 161, 16, 21});

    ts_cmbox = place(new QComboBox(this), "ts_cmbox", {47, 191, 55, 20});
    ts_cmbox->setEditable(true);
    // Typed text is never added as an item, so fillIndex has to check whether the text still
    // matches an item.
    ts_cmbox->setInsertPolicy(QComboBox::NoInsert);
    ts_cmbox->addItems({QStringLiteral("无"), QStringLiteral("自定义")});
    QFont small = font();
    small.setBold(false);
    small.setPixelSize(12);
    ts_cmbox->setFont(small);
    ts_cmbox->setStyleSheet(QStringLiteral("QComboBox { padding: 0px 0px 0px 2px; }"
                                           "QComboBox::drop-down { width: 13px; }"));
    ts_cmbox->setCurrentIndex(0);
    // activated fires only on a user's choice, not on setCurrentIndex calls such as the one in
    // ts_PanelClick.
    connect(ts_cmbox, &QComboBox::activated, this, &Tht_frm::ts_cmboxChange);

    // The system's active-border grey until a fill colour is chosen.
    ts_Panel = place(new ColorSwatch(this), "ts_Panel", {104, 192, 15, 17});
    ts_Panel->setColor(QColor(0xB4, 0xB4, 0xB4));
    connect(ts_Panel, &ColorSwatch::clicked, this, &Tht_frm::ts_PanelClick);

    close_pbtn = place(new TPicButton(this), "close_pbtn", {125, 183, 23, 31});
    close_pbtn->setTransparent(true);
    close_pbtn->setPicNormal(QImage(QStringLiteral(":/huatu/close.png")));
    close_pbtn->setPicOnMouseDown(QImage(QStringLiteral(":/huatu/close_down.png")));
    close_pbtn->setToolTip(QStringLiteral("关闭"));
    connect(close_pbtn, &TPicButton::clicked, this, &Tht_frm::close_pbtnClick);

    Panel1 = place(new QWidget(this), "Panel1", {11, 8, 103, 128});
    buildToolButtons();

    AnyShape1 = new TAnyShape(this);
    AnyShape1->setObjectName(QStringLiteral("AnyShape1"));
}

void Tht_frm::buildToolButtons()
{
    // Each entry names the member to fill, the object name, the picture stem, the place in Panel1,
    // the tooltip and the click handler.
    struct Button { TPicButton **field; const char *name; const char *icon; QPoint at; const char *tip; void (Tht_frm::*click)(); };
    const Button buttons[] = {
        {&pen_pbtn, "pen_pbtn", "pen", {6, 10}, "画笔", &Tht_frm::pen_pbtnClick},
        {&line_pbtn, "line_pbtn", "line", {37, 23}, "直线", &Tht_frm::line_pbtnClick},
        {&yuan_pbtn, "yuan_pbtn", "yuan", {73, 10}, "椭圆", &Tht_frm::yuan_pbtnClick},
        {&a_pbtn, "a_pbtn", "a", {76, 50}, "文字", &Tht_frm::a_pbtnClick},
        {&duo_pbtn, "duo_pbtn", "duo", {41, 45}, "多边形", &Tht_frm::duo_pbtnClick},
        {&fang_pbtn, "fang_pbtn", "fang", {7, 54}, "矩形", &Tht_frm::fang_pbtnClick},
        {&xp_pbtn, "xp_pbtn", "xp", {8, 92}, "橡皮", &Tht_frm::xp_pbtnClick},
        {&fd_pbtn, "fd_pbtn", "fd", {61, 92}, "放大镜", &Tht_frm::fd_pbtnClick},
    };
    // The table order becomes the order of m_toolButtons, which toolButtons() reports.
    for (const Button &b : buttons) {
        auto *button = new TPicButton(Panel1);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setAutoSize(true);
        button->setTransparent(true);
        // Pictures are looked up as :/huatu/<icon>.png and <icon>_selected.png, for example
        // pen.png and pen_selected.png.
        button->setPicNormal(QImage(QStringLiteral(":/huatu/%1.png").arg(QLatin1String(b.icon))));
        button->setPicSelected(QImage(QStringLiteral(":/huatu/%1_selected.png").arg(QLatin1String(b.icon))));
        button->move(b.at);
        // Each tooltip puts the drawing key help under the tool's own name.
        button->setToolTip(QString::fromUtf8(b.tip) + QLatin1Char('\n') + drawingKeysHelp());
        connect(button, &TPicButton::clicked, this, b.click);
        *b.field = button;
        m_toolButtons << button;
    }
}

void Tht_frm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only shows made by the program rerun FormShow; a show that comes from the window system does
    // not.
    if (!event->spontaneous())
        FormShow();
}

void Tht_frm::FormShow()
{
    AnyShape1->ShowImage();
    m_services.platform.keepAbove(JB_Frm, this);
}

ToolbarValues Tht_frm::values() const
{
    return {bs_panel->color(), bc_Edit->text(), fillIndex(), ts_Panel->color()};
}

int Tht_frm::fillIndex() const
{
    const int index = ts_cmbox->currentIndex();
    // Example: with index 0 but the box text edited to "x", the result is -1; a text equal to item
    // 1's text gives 1.
    return index >= 0 && ts_cmbox->currentText() == ts_cmbox->itemText(index) ? index : -1;
}

bool Tht_frm::textToolSelected() const
{
    return a_pbtn->selected();
}

TPicButton *Tht_frm::toolButton(const QString &name) const
{
    // A linear search by object name, such as "pen_pbtn"; the first match wins.
    for (TPicButton *button : m_toolButtons) {
        if (button->objectName() == name)
            return button;
    }
    return nullptr;
}

void Tht_frm::hbClick(TPicButton *button)
{
    // Example: clicking line_pbtn while pen_pbtn is selected sets hb to "line_pbtn", selects line,
    // and the loop deselects pen. Clicking line_pbtn again sets hb to "no", and the loop then
    // deselects every button.
    hb = button->objectName();
    if (button->selected()) {
        button->setSelected(false);
        hb = QStringLiteral("no");
    } else {
        button->setSelected(true);
    }
    for (TPicButton *other : m_toolButtons) {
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

void Tht_frm::drawingToolClick(TPicButton *button, const QString &cursorName)
{
    hbClick(button);
    // A click that deselected the tool only puts the overlay's cursor back to the arrow; the
    // overlay is not hidden here.
    if (!button->selected()) {
        Draw_Frm->setOwnCursor(Qt::ArrowCursor);
        return;
    }
    // Showing, raising and activating bring the overlay to the front with the keyboard focus.
    Draw_Frm->show();
    Draw_Frm->raise();
    Draw_Frm->activateWindow();
    if (cursorName.isEmpty()) {
        Draw_Frm->setOwnCursor(Qt::IBeamCursor);
    } else {
        // The cursor picture is loaded by name before the overlay switches to its tool-slot
        // cursor.
        loadToolCursor(cursorName);
        Draw_Frm->setToolSlotCursor();
    }
    Draw_Frm->imgMain->show();
    // The polygon tool starts a new polygon each time it is selected.
    if (button == duo_pbtn)
        Draw_Frm->polygon().start();
}

void Tht_frm::pen_pbtnClick() { drawingToolClick(pen_pbtn, QStringLiteral("pen")); }
void Tht_frm::line_pbtnClick() { drawingToolClick(line_pbtn, QStringLiteral("cross")); }
void Tht_frm::yuan_pbtnClick() { drawingToolClick(yuan_pbtn, QStringLiteral("cross")); }
void Tht_frm::fang_pbtnClick() { drawingToolClick(fang_pbtn, QStringLiteral("cross")); }
void Tht_frm::duo_pbtnClick() { drawingToolClick(duo_pbtn, QStringLiteral("cross")); }
void Tht_frm::xp_pbtnClick() { drawingToolClick(xp_pbtn, QStringLiteral("xp")); }
// The text tool shows the system's text cursor; it loads no cursor picture.
void Tht_frm::a_pbtnClick() { drawingToolClick(a_pbtn, QString()); }

void Tht_frm::fd_pbtnClick()
{
    // hbClick runs for the magnifier as well, so a selected drawing tool loses its selection here.
    hbClick(fd_pbtn);
    hide();
    // As long as the overlay waits before its copy: the server must take the
    // toolbar off the screen and the windows beneath must repaint.
    pauseFor(80);
    // The grab comes after the pause, so the snapshot does not show the toolbar.
    fd_frm->ScreenImg = magnifierSnapshot(m_services.platform.grabScreen());
    fd_frm->show();
}

void Tht_frm::close_pbtnClick()
{
    // The main window is shown first, then the toolbar is closed, hb is reset to "no" and isjb is
    // set. The overlay closes only if it is visible, and JB_Frm comes back only when jbgb is set.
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

void Tht_frm::bs_panelClick()
{
    // Cancelling the dialog gives an invalid colour and changes nothing. m_lastChosen is shared
    // with both fill pickers, so each dialog opens on the last colour chosen in any of them.
    const QColor chosen = chooseColor(this, m_lastChosen);
    if (!chosen.isValid())
        return;
    m_lastChosen = chosen;
    bs_panel->setColor(chosen);
}

void Tht_frm::ts_cmboxChange()
{
    // Only item 1 opens the dialog; item 0 leaves the swatch colour as it is.
    if (ts_cmbox->currentIndex() != 1)
        return;
    const QColor chosen = chooseColor(this, m_lastChosen);
    if (!chosen.isValid())
        return;
    m_lastChosen = chosen;
    ts_Panel->setColor(chosen);
}

void Tht_frm::ts_PanelClick()
{
    const QColor chosen = chooseColor(this, m_lastChosen);
    if (!chosen.isValid())
        return;
    m_lastChosen = chosen;
    ts_Panel->setColor(chosen);
    // Picking a fill colour also selects item 1. setCurrentIndex does not emit activated, so the
    // dialog does not open a second time.
    ts_cmbox->setCurrentIndex(1);
}

bool Tht_frm::bc_EditKeyPress(QChar key)
{
    // A refused key beeps, and the event filter then swallows it.
    if (widthKeyAllowed(key))
        return true;
    m_services.platform.beep();
    return false;
}

void Tht_frm::keyPressEvent(QKeyEvent *event)
{
    // The overlay's keys work while the toolbar has the keyboard, too.
    if (Draw_Frm && Draw_Frm->isVisible())
        QApplication::sendEvent(Draw_Frm, event);
    else
        QWidget::keyPressEvent(event);
}

bool Tht_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == bc_Edit && event->type() == QEvent::KeyPress) {
        // Only keys that type a character are filtered; arrows, Delete and
        // the like move and edit as usual.
        const QString text = static_cast<QKeyEvent *>(event)->text();
        // Only the first character of the key's text is checked; returning true stops the key from
        // reaching the box.
        if (!text.isEmpty() && !bc_EditKeyPress(text.front()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Tht_frm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The background is drawn whole at (0, 0), and the child controls paint over it.
    painter.drawImage(0, 0, m_background);
}

void Tht_frm::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    lastx = at.x();
    // The press point in window coordinates is the grip that later moves are measured from.
    m_lasty = at.y();
}

void Tht_frm::mouseMoveEvent(QMouseEvent *event)
{
    // Moves are ignored unless the platform reports the left button as held.
    if (!m_services.platform.leftButtonDown())
        return;
    const QPoint at = event->position().toPoint();
    // Example: pressed at (30, 40) and now at (35, 42) with the window at (100, 100), the window
    // goes to (105, 102) before snapToEdges adjusts it.
    move(snapToEdges(pos() + at - QPoint(lastx, m_lasty)));
}
