/*
 * A frameless settings window: each time the program shows it, it hides Main_Frm, loads
 * PointerSettings into its controls and asks the platform to keep JB_Frm above it. Two radio
 * buttons choose the type, each enabling its own controls and disabling the other's. The close
 * button checks the width, writes all settings together and then shows Draw_Frm or Main_Frm,
 * depending on jbgb and the chosen type. Dragging on the painted background moves the window
 * through snapToEdges().
 */
#include "jbset_frm.h"

#include "app/main_frm.h"
#include "app/myfunction.h"
#include "app/pause.h"
#include "app/services.h"
#include "app/shared.h"
#include "app/windowset.h"
#include "components/anyshape.h"
#include "components/formcontrols.h"
#include "components/picbutton.h"
#include "drawing/draw_frm.h"
#include "inifile.h"
#include "jb_frm.h"
#include "platform/platform.h"
#include "pointersettings.h"
#include "smallcontrols.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QShowEvent>

namespace {

QComboBox *pictureBox(QWidget *parent, const char *name, const QRect &geometry, int item)
{
    auto *box = place(new QComboBox(parent), name, geometry);
    box->addItems(pointerCaptions());
    // Three characters of 14 px must fit the narrow box beside its arrow.
    box->setStyleSheet(QStringLiteral("QComboBox { padding: 0px 0px 0px 3px; }"
                                      "QComboBox::drop-down { width: 13px; }"));
    // Only a starting choice: FormShow() replaces it with the caption saved in the settings.
    box->setCurrentIndex(item);
    return box;
}

} // namespace

Tjbset_frm::Tjbset_frm(Services &services)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_services(services)
{
    setObjectName(QStringLiteral("jbset_frm"));
    setWindowTitle(QStringLiteral("教鞭设置"));
    // The controls are placed at absolute positions in buildControls(), so the size is fixed to
    // keep them all inside the window.
    setFixedSize(175, 200);
    QFont font;
    // Qt tries the families in this order, so a system without the first falls back to the next
    // one listed.
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("NSimSun"),
                      QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(14);
    setFont(font);
    buildControls();
}

void Tjbset_frm::buildControls()
{
    ty_rbtn = place(new QRadioButton(QStringLiteral("涂鸦型"), this), "ty_rbtn", {24, 38, 113, 17});
    connect(ty_rbtn, &QRadioButton::clicked, this, &Tjbset_frm::ty_rbtnClick);

    GroupBox1 = place(new QGroupBox(this), "GroupBox1", {24, 56, 121, 77});
    Label1 = label(GroupBox1, "Label1", "笔色", {4, 7});
    bs_panel = place(new ColorSwatch(GroupBox1), "bs_panel", {38, 3, 64, 17});
    connect(bs_panel, &ColorSwatch::clicked, this, &Tjbset_frm::bs_panelClick);
    Label2 = label(GroupBox1, "Label2", "笔粗", {4, 27});
    bc_Edit = place(new QLineEdit(QStringLiteral("8"), GroupBox1), "bc_Edit", {38, 24, 43, 22});
    bc_Edit->setAlignment(Qt::AlignCenter);
    UpDown1 = place(new UpDownArrows(bc_Edit, 1, 40, 8, GroupBox1), "UpDown1", {81, 24, 16, 22});
    Label3 = label(GroupBox1, "Label3", "默认", {4, 54});
    ty_cmbox = pictureBox(GroupBox1, "ty_cmbox", {36, 51, 64, 22}, 0);

    gb_rbtn = place(new QRadioButton(QStringLiteral("光标替换型"), this), "gb_rbtn", {24, 135, 113, 17});
    connect(gb_rbtn, &QRadioButton::clicked, this, &Tjbset_frm::gb_rbtnClick);
    GroupBox2 = place(new QGroupBox(this), "GroupBox2", {24, 155, 121, 25});
    Label4 = label(GroupBox2, "Label4", "默认", {5, 8});
    th_cmbox = pictureBox(GroupBox2, "th_cmbox", {37, 2, 64, 22}, 2);

    close_pbtn = place(new TPicButton(this), "close_pbtn", {149, 16, 18, 20});
    close_pbtn->setAutoSize(true);
    close_pbtn->setTransparent(true);
    close_pbtn->setPicNormal(QImage(QStringLiteral(":/jbset/close.png")));
    close_pbtn->setPicOnMouseDown(QImage(QStringLiteral(":/jbset/close_down.png")));
    close_pbtn->setToolTip(QStringLiteral("保存并关闭"));
    connect(close_pbtn, &TPicButton::clicked, this, &Tjbset_frm::close_pbtnClick);

    AnyShape1 = new TAnyShape(this);
    AnyShape1->setObjectName(QStringLiteral("AnyShape1"));
}

void Tjbset_frm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only a show requested by the program reloads the settings; a spontaneous show coming from
    // the window system keeps what the user has entered so far.
    if (!event->spontaneous())
        FormShow();
}

void Tjbset_frm::FormShow()
{
    // Hidden while the settings are open; close_pbtnClick() shows it again unless Draw_Frm takes
    // over.
    if (Main_Frm && Main_Frm->isVisible())
        Main_Frm->hide();

    const PointerSettings settings = PointerSettings::read();
    bs_panel->setColor(settings.penColor());
    bc_Edit->setText(QString::number(settings.penWidth()));
    // A caption outside the list leaves its box without a selection.
    ty_cmbox->setCurrentIndex(int(pointerCaptions().indexOf(settings.doodleCaption())));
    th_cmbox->setCurrentIndex(int(pointerCaptions().indexOf(settings.cursorCaption())));
    setTypeControls(settings.isDoodleType());

    sshow(this);
    // Loaded once on the first show and reused by paintEvent() and AnyShape1; before that,
    // paintEvent() draws a null image, which paints nothing.
    if (m_background.isNull())
        m_background = QImage(QStringLiteral(":/jbset/background.png"));
    AnyShape1->setImage(m_background);
    AnyShape1->ShowImage();
    // Done after this window is shown, so JB_Frm is stacked over it on every show.
    m_services.platform.keepAbove(JB_Frm, this);
}

// Calls the click handlers directly so the enabled controls match the loaded type exactly as a
// user click would.
void Tjbset_frm::setTypeControls(bool doodle)
{
    ty_rbtn->setChecked(doodle);
    gb_rbtn->setChecked(!doodle);
    if (doodle)
        ty_rbtnClick();
    else
        gb_rbtnClick();
}

void Tjbset_frm::ty_rbtnClick()
{
    bs_panel->setEnabled(true);
    bc_Edit->setEnabled(true);
    ty_cmbox->setEnabled(true);
    gb_rbtn->setChecked(false);
    th_cmbox->setEnabled(false);
}

void Tjbset_frm::gb_rbtnClick()
{
    bs_panel->setEnabled(false);
    bc_Edit->setEnabled(false);
    ty_cmbox->setEnabled(false);
    // Both buttons have this window as parent, so Qt's auto-exclusive radio buttons uncheck
    // ty_rbtn when gb_rbtn is checked.
    gb_rbtn->setChecked(true);
    th_cmbox->setEnabled(true);
}

void Tjbset_frm::bs_panelClick()
{
    // A cancelled dialog gives an invalid colour and leaves the swatch unchanged; a chosen one
    // seeds the next dialog.
    const QColor chosen = chooseColor(this, m_lastChosen);
    if (!chosen.isValid())
        return;
    m_lastChosen = chosen;
    bs_panel->setColor(chosen);
}

void Tjbset_frm::close_pbtnClick()
{
    // Check the width before anything is written, so that a bad width
    // leaves the whole file as it was instead of half saved.
    const auto width = IniFile::parseInteger(bc_Edit->text());
    // With no integer, nothing is written and the field is focused and selected, ready to be
    // retyped.
    if (!width) {
        showError(this, QStringLiteral("笔粗“%1”不是一个整数，请填写数字，例如 8。\n设置没有保存。")
                            .arg(bc_Edit->text()));
        bc_Edit->setFocus();
        bc_Edit->selectAll();
        return;
    }
    // Every value comes from the visible controls, not from what read() loaded.
    PointerSettings settings;
    settings.setDoodleType(ty_rbtn->isChecked());
    settings.setPenColor(bs_panel->color());
    settings.setPenWidth(*width);
    settings.setDoodleCaption(ty_cmbox->currentText());
    settings.setCursorCaption(th_cmbox->currentText());
    QString error;
    // On failure the window stays open with its values, so the user can close it again to retry.
    if (!settings.write(&error)) {
        showError(this, error);
        return;
    }

    hide();
    // Draw_Frm takes over only when jbgb is set and ty_rbtn is checked; jbgb is cleared and isjb
    // set before it is shown and raised.
    if (jbgb && ty_rbtn->isChecked()) {
        pauseFor(10);
        jbgb = false;
        isjb = true;
        Draw_Frm->show();
        Draw_Frm->raise();
    } else if (Main_Frm) {
        Main_Frm->show();
    }
}

void Tjbset_frm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Drawn at the top left corner, so the image lines up with the window's own coordinates.
    painter.drawImage(0, 0, m_background);
}

void Tjbset_frm::mousePressEvent(QMouseEvent *event)
{
    // The position is relative to the window, which Image1MouseMove() relies on.
    Image1MouseDown(event->position().toPoint());
}

void Tjbset_frm::mouseMoveEvent(QMouseEvent *event)
{
    Image1MouseMove(event->position().toPoint());
}

void Tjbset_frm::Image1MouseDown(const QPoint &at)
{
    m_lastx = at.x();
    m_lasty = at.y();
}

void Tjbset_frm::Image1MouseMove(const QPoint &at)
{
    // The button state is asked of the platform, not taken from the event.
    if (!m_services.platform.leftButtonDown())
        return;
    // The press point stays under the cursor: pressed at (30, 10) with the window at (100, 200), a
    // move to (35, 12) gives (105, 202) before snapping.
    move(snapToEdges(pos() + at - QPoint(m_lastx, m_lasty)));
}
