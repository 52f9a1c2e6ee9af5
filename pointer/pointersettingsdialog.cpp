#include "pointersettingsdialog.h"

#include "platform/keyboardreturn.h"
#include "pointersettings.h"

#include "common/inifile.h"
#include "common/messages.h"
#include "common/placement.h"
#include "common/pause.h"
#include "common/pointerstate.h"
#include "common/services.h"
#include "common/windowdragger.h"
#include "components/formcontrols.h"
#include "components/picturebutton.h"
#include "components/pictureshape.h"
#include "components/smallcontrols.h"
#include "platform/platform.h"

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
    , m_dragger(services.platform)
{
    new KeyboardReturn(this, services.platform);
    setObjectName(QStringLiteral("pointerSettingsDialog"));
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
    doodleTypeButton = place(new QRadioButton(QStringLiteral("涂鸦型"), this), "doodleTypeButton", {24, 38, 113, 17});
    connect(doodleTypeButton, &QRadioButton::clicked, this, &PointerSettingsDialog::chooseDoodleType);

    doodleGroup = place(new QGroupBox(this), "doodleGroup", {24, 56, 121, 77});
    penColorLabel = label(doodleGroup, "penColorLabel", "笔色", {4, 7});
    penColorSwatch = place(new ColorSwatch(doodleGroup), "penColorSwatch", {38, 3, 64, 17});
    connect(penColorSwatch, &ColorSwatch::clicked, this, &PointerSettingsDialog::choosePenColor);
    penWidthLabel = label(doodleGroup, "penWidthLabel", "笔粗", {4, 27});
    penWidthEdit = place(new QLineEdit(QStringLiteral("8"), doodleGroup), "penWidthEdit", {38, 24, 43, 22});
    penWidthEdit->setAlignment(Qt::AlignCenter);
    penWidthArrows = place(new UpDownArrows(penWidthEdit, 1, 40, 8, doodleGroup), "penWidthArrows", {81, 24, 16, 22});
    doodlePictureLabel = label(doodleGroup, "doodlePictureLabel", "默认", {4, 54});
    doodlePictureBox = pictureBox(doodleGroup, "doodlePictureBox", {36, 51, 64, 22}, 0);

    cursorTypeButton = place(new QRadioButton(QStringLiteral("光标替换型"), this), "cursorTypeButton", {24, 135, 113, 17});
    connect(cursorTypeButton, &QRadioButton::clicked, this, &PointerSettingsDialog::chooseCursorType);
    cursorGroup = place(new QGroupBox(this), "cursorGroup", {24, 155, 121, 25});
    cursorPictureLabel = label(cursorGroup, "cursorPictureLabel", "默认", {5, 8});
    cursorPictureBox = pictureBox(cursorGroup, "cursorPictureBox", {37, 2, 64, 22}, 2);

    closeButton = place(new PictureButton(this), "closeButton", {149, 16, 18, 20});
    closeButton->setAutoSize(true);
    closeButton->setTransparent(true);
    closeButton->setPicNormal(QImage(QStringLiteral(":/jbset/close.png")));
    closeButton->setPicOnMouseDown(QImage(QStringLiteral(":/jbset/close_down.png")));
    closeButton->setToolTip(QStringLiteral("保存并关闭"));
    connect(closeButton, &PictureButton::clicked, this, &PointerSettingsDialog::saveAndClose);

    shape = new PictureShape(this);
    shape->setObjectName(QStringLiteral("shape"));
}

void PointerSettingsDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        onShown();
}

void PointerSettingsDialog::onShown()
{
    emit launcherHideRequested();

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
    keepPointerAbove(m_services, this);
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
    if (const auto chosen = m_colorChooser.choose(this))
        penColorSwatch->setColor(*chosen);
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
    // A cursor pointer that is up becomes the doodle pointer at once.
    PointerState *pointer = m_services.pointer;
    if (pointer && pointer->cursorMode && doodleTypeButton->isChecked()) {
        pauseFor(10);
        pointer->cursorMode = false;
        pointer->doodleMode = true;
        emit doodleRequested();
    } else {
        emit finished();
    }
}

void PointerSettingsDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_background);
}

void PointerSettingsDialog::mousePressEvent(QMouseEvent *event)
{
    m_dragger.press(event->position().toPoint());
}

void PointerSettingsDialog::mouseMoveEvent(QMouseEvent *event)
{
    if (const auto target = m_dragger.moveTo(this, event->position().toPoint(), event->buttons()))
        move(*target);
}
