#include "pointersettingsdialog.h"

#include "app/launcherwindow.h"
#include "app/myfunction.h"
#include "app/pause.h"
#include "app/services.h"
#include "app/shared.h"
#include "app/windowset.h"
#include "components/pictureshape.h"
#include "components/formcontrols.h"
#include "components/picturebutton.h"
#include "drawing/drawingoverlay.h"
#include "inifile.h"
#include "pointerwindow.h"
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
    box->setCurrentIndex(item);
    return box;
}

} // namespace

PointerSettingsDialog::PointerSettingsDialog(Services &services)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_services(services)
{
    setObjectName(QStringLiteral("jbset_frm"));
    setWindowTitle(QStringLiteral("教鞭设置"));
    setFixedSize(175, 200);
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("NSimSun"),
                      QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(14);
    setFont(font);
    buildControls();
}

void PointerSettingsDialog::buildControls()
{
    doodleTypeButton = place(new QRadioButton(QStringLiteral("涂鸦型"), this), "ty_rbtn", {24, 38, 113, 17});
    connect(doodleTypeButton, &QRadioButton::clicked, this, &PointerSettingsDialog::chooseDoodleType);

    doodleGroup = place(new QGroupBox(this), "GroupBox1", {24, 56, 121, 77});
    penColorLabel = label(doodleGroup, "Label1", "笔色", {4, 7});
    penColorSwatch = place(new ColorSwatch(doodleGroup), "bs_panel", {38, 3, 64, 17});
    connect(penColorSwatch, &ColorSwatch::clicked, this, &PointerSettingsDialog::choosePenColor);
    penWidthLabel = label(doodleGroup, "Label2", "笔粗", {4, 27});
    penWidthEdit = place(new QLineEdit(QStringLiteral("8"), doodleGroup), "bc_Edit", {38, 24, 43, 22});
    penWidthEdit->setAlignment(Qt::AlignCenter);
    penWidthArrows = place(new UpDownArrows(penWidthEdit, 1, 40, 8, doodleGroup), "UpDown1", {81, 24, 16, 22});
    doodlePictureLabel = label(doodleGroup, "Label3", "默认", {4, 54});
    doodlePictureBox = pictureBox(doodleGroup, "ty_cmbox", {36, 51, 64, 22}, 0);

    cursorTypeButton = place(new QRadioButton(QStringLiteral("光标替换型"), this), "gb_rbtn", {24, 135, 113, 17});
    connect(cursorTypeButton, &QRadioButton::clicked, this, &PointerSettingsDialog::chooseCursorType);
    cursorGroup = place(new QGroupBox(this), "GroupBox2", {24, 155, 121, 25});
    cursorPictureLabel = label(cursorGroup, "Label4", "默认", {5, 8});
    cursorPictureBox = pictureBox(cursorGroup, "th_cmbox", {37, 2, 64, 22}, 2);

    closeButton = place(new PictureButton(this), "close_pbtn", {149, 16, 18, 20});
    closeButton->setAutoSize(true);
    closeButton->setTransparent(true);
    closeButton->setPicNormal(QImage(QStringLiteral(":/jbset/close.png")));
    closeButton->setPicOnMouseDown(QImage(QStringLiteral(":/jbset/close_down.png")));
    closeButton->setToolTip(QStringLiteral("保存并关闭"));
    connect(closeButton, &PictureButton::clicked, this, &PointerSettingsDialog::saveAndClose);

    shape = new PictureShape(this);
    shape->setObjectName(QStringLiteral("AnyShape1"));
}

void PointerSettingsDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        onShown();
}

void PointerSettingsDialog::onShown()
{
    if (Main_Frm && Main_Frm->isVisible())
        Main_Frm->hide();

    const PointerSettings settings = PointerSettings::read();
    penColorSwatch->setColor(settings.penColor());
    penWidthEdit->setText(QString::number(settings.penWidth()));
    // A caption outside the list leaves its box without a selection.
    doodlePictureBox->setCurrentIndex(int(pointerCaptions().indexOf(settings.doodleCaption())));
    cursorPictureBox->setCurrentIndex(int(pointerCaptions().indexOf(settings.cursorCaption())));
    setTypeControls(settings.isDoodleType());

    placeNearMouse(this);
    if (m_background.isNull())
        m_background = QImage(QStringLiteral(":/jbset/background.png"));
    shape->setImage(m_background);
    shape->apply();
    m_services.platform.keepAbove(JB_Frm, this);
}

void PointerSettingsDialog::setTypeControls(bool doodle)
{
    doodleTypeButton->setChecked(doodle);
    cursorTypeButton->setChecked(!doodle);
    if (doodle)
        chooseDoodleType();
    else
        chooseCursorType();
}

void PointerSettingsDialog::chooseDoodleType()
{
    penColorSwatch->setEnabled(true);
    penWidthEdit->setEnabled(true);
    doodlePictureBox->setEnabled(true);
    cursorTypeButton->setChecked(false);
    cursorPictureBox->setEnabled(false);
}

void PointerSettingsDialog::chooseCursorType()
{
    penColorSwatch->setEnabled(false);
    penWidthEdit->setEnabled(false);
    doodlePictureBox->setEnabled(false);
    cursorTypeButton->setChecked(true);
    cursorPictureBox->setEnabled(true);
}

void PointerSettingsDialog::choosePenColor()
{
    const QColor chosen = chooseColor(this, m_lastChosen);
    if (!chosen.isValid())
        return;
    m_lastChosen = chosen;
    penColorSwatch->setColor(chosen);
}

void PointerSettingsDialog::saveAndClose()
{
    // Check the width before anything is written, so that a bad width
    // leaves the whole file as it was instead of half saved.
    const auto width = IniFile::parseInteger(penWidthEdit->text());
    if (!width) {
        showError(this, QStringLiteral("笔粗“%1”不是一个整数，请填写数字，例如 8。\n设置没有保存。")
                            .arg(penWidthEdit->text()));
        penWidthEdit->setFocus();
        penWidthEdit->selectAll();
        return;
    }
    PointerSettings settings;
    settings.setDoodleType(doodleTypeButton->isChecked());
    settings.setPenColor(penColorSwatch->color());
    settings.setPenWidth(*width);
    settings.setDoodleCaption(doodlePictureBox->currentText());
    settings.setCursorCaption(cursorPictureBox->currentText());
    QString error;
    if (!settings.write(&error)) {
        showError(this, error);
        return;
    }

    hide();
    if (jbgb && doodleTypeButton->isChecked()) {
        pauseFor(10);
        jbgb = false;
        isjb = true;
        Draw_Frm->show();
        Draw_Frm->raise();
    } else if (Main_Frm) {
        Main_Frm->show();
    }
}

void PointerSettingsDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_background);
}

void PointerSettingsDialog::mousePressEvent(QMouseEvent *event)
{
    startDrag(event->position().toPoint());
}

void PointerSettingsDialog::mouseMoveEvent(QMouseEvent *event)
{
    drag(event->position().toPoint());
}

void PointerSettingsDialog::startDrag(const QPoint &at)
{
    m_lastx = at.x();
    m_lasty = at.y();
}

void PointerSettingsDialog::drag(const QPoint &at)
{
    if (!m_services.platform.leftButtonDown())
        return;
    move(snapToEdges(pos() + at - QPoint(m_lastx, m_lasty)));
}
