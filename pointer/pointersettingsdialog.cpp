/*
 * Builds the pointer settings window. Each time it is shown by a call to show(), it fills its
 * controls from the settings file, and the close button writes every control back as one
 * PointerSettings. The type radio buttons choose which controls are enabled. The frameless window
 * is shaped and painted from one background picture and is dragged by its body. Closing ends with
 * doodleRequested when a cursor pointer must become the doodle pointer, and with finished
 * otherwise.
 */
#include "pointersettingsdialog.h"

#include "platform/keyboardreturn.h"
#include "pointersettings.h"

#include "common/inifile.h"
#include "common/pictures.h"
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

// The items are the captions in PointerPicture order, so item is an index into that list. The
// doodle box starts at 0 and the cursor box at 2, matching the bamboo and big-arrow defaults.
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
    , m_dragger(services.mouse)
{
    new KeyboardReturn(this, services.keyboard);
    setObjectName(QStringLiteral("pointerSettingsDialog"));
    setWindowTitle(QStringLiteral("教鞭设置"));
    setFixedSize(175, 200);
    QFont font;
    // Qt uses the first family in the list that is installed, so the Chinese captions still render
    // where SimSun is missing.
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("NSimSun"),
                      QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(14);
    setFont(font);
    buildControls();
}

void PointerSettingsDialog::buildControls()
{
    m_doodleTypeButton = place(new QRadioButton(QStringLiteral("涂鸦型"), this), "doodleTypeButton", {24, 38, 113, 17});
    connect(m_doodleTypeButton, &QRadioButton::clicked, this, &PointerSettingsDialog::chooseDoodleType);

    m_doodleGroup = place(new QGroupBox(this), "doodleGroup", {24, 56, 121, 77});
    m_penColorLabel = label(m_doodleGroup, "penColorLabel", "笔色", {4, 7});
    m_penColorSwatch = place(new ColorSwatch(m_doodleGroup), "penColorSwatch", {38, 3, 64, 17});
    connect(m_penColorSwatch, &ColorSwatch::clicked, this, &PointerSettingsDialog::choosePenColor);
    m_penWidthLabel = label(m_doodleGroup, "penWidthLabel", "笔粗", {4, 27});
    // The text starts as "8", the default width; onShown replaces it with the file's value on
    // every show.
    m_penWidthEdit = place(new QLineEdit(QStringLiteral("8"), m_doodleGroup), "penWidthEdit", {38, 24, 43, 22});
    m_penWidthEdit->setAlignment(Qt::AlignCenter);
    m_penWidthArrows = place(new UpDownArrows(m_penWidthEdit, 1, 40, 8, m_doodleGroup), "penWidthArrows", {81, 24, 16, 22});
    m_doodlePictureLabel = label(m_doodleGroup, "doodlePictureLabel", "默认", {4, 54});
    m_doodlePictureBox = pictureBox(m_doodleGroup, "doodlePictureBox", {36, 51, 64, 22}, 0);

    m_cursorTypeButton = place(new QRadioButton(QStringLiteral("光标替换型"), this), "cursorTypeButton", {24, 135, 113, 17});
    connect(m_cursorTypeButton, &QRadioButton::clicked, this, &PointerSettingsDialog::chooseCursorType);
    m_cursorGroup = place(new QGroupBox(this), "cursorGroup", {24, 155, 121, 25});
    m_cursorPictureLabel = label(m_cursorGroup, "cursorPictureLabel", "默认", {5, 8});
    m_cursorPictureBox = pictureBox(m_cursorGroup, "cursorPictureBox", {37, 2, 64, 22}, 2);

    m_closeButton = place(new PictureButton(this), "closeButton", {149, 16, 18, 20});
    m_closeButton->setAutoSize(true);
    m_closeButton->setTransparent(true);
    m_closeButton->setNormalPicture(loadPicture(QStringLiteral(":/pointer-settings/close.png")));
    m_closeButton->setPressedPicture(loadPicture(QStringLiteral(":/pointer-settings/close_down.png")));
    m_closeButton->setToolTip(QStringLiteral("保存并关闭"));
    connect(m_closeButton, &PictureButton::clicked, this, &PointerSettingsDialog::saveAndClose);

    // It is created empty here; onShown gives it the background and applies it.
    m_shape = new PictureShape(this);
    m_shape->setObjectName(QStringLiteral("shape"));
}

void PointerSettingsDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when the window is
    // restored. Skipping them means only a show() call reloads the file over the controls.
    if (!event->spontaneous())
        onShown();
}

void PointerSettingsDialog::onShown()
{
    emit launcherHideRequested();

    const PointerSettings settings = PointerSettings::read();
    m_penColorSwatch->setColor(settings.penColor());
    // The width is shown as written, not clamped: a file holding 0 shows 0 here.
    m_penWidthEdit->setText(QString::number(settings.penWidth()));
    // A caption outside the list leaves its box without a selection.
    m_doodlePictureBox->setCurrentIndex(int(pointerCaptions().indexOf(settings.doodleCaption())));
    m_cursorPictureBox->setCurrentIndex(int(pointerCaptions().indexOf(settings.cursorCaption())));
    setTypeControls(settings.isDoodleType());

    placeNearMouse(this, m_services.mouse);
    // The background is loaded at the first show and kept for later shows and for paintEvent.
    if (m_background.isNull())
        m_background = loadPicture(QStringLiteral(":/pointer-settings/background.png"));
    m_shape->setImage(m_background);
    m_shape->apply();
    keepPointerAbove(m_services, this);
}

void PointerSettingsDialog::setTypeControls(bool doodle)
{
    // setChecked emits no clicked signal, so the enabling that a click would trigger is run by
    // hand below.
    m_doodleTypeButton->setChecked(doodle);
    m_cursorTypeButton->setChecked(!doodle);
    if (doodle)
        chooseDoodleType();
    else
        chooseCursorType();
}

void PointerSettingsDialog::chooseDoodleType()
{
    m_penColorSwatch->setEnabled(true);
    m_penWidthEdit->setEnabled(true);
    // Only the chosen type's controls stay editable, but saveAndClose still saves the values of
    // the disabled ones.
    m_doodlePictureBox->setEnabled(true);
    m_cursorTypeButton->setChecked(false);
    m_cursorPictureBox->setEnabled(false);
}

void PointerSettingsDialog::chooseCursorType()
{
    m_penColorSwatch->setEnabled(false);
    m_penWidthEdit->setEnabled(false);
    m_doodlePictureBox->setEnabled(false);
    m_cursorTypeButton->setChecked(true);
    m_cursorPictureBox->setEnabled(true);
}

void PointerSettingsDialog::choosePenColor()
{
    // If the chooser is cancelled it returns nothing, and the swatch keeps its colour.
    if (const auto chosen = m_colorChooser.choose(this))
        m_penColorSwatch->setColor(*chosen);
}

void PointerSettingsDialog::saveAndClose()
{
    // Check the width before anything is written, so that a bad width
    // leaves the whole file as it was instead of half saved.
    const auto width = IniFile::parseInteger(m_penWidthEdit->text());
    if (!width) {
        showError(this, QStringLiteral("笔粗“%1”不是一个整数，请填写数字，例如 8。\n设置没有保存。")
                            .arg(m_penWidthEdit->text()));
        m_penWidthEdit->setFocus();
        m_penWidthEdit->selectAll();
        return;
    }
    // The fields start from their defaults, but all five are set from the controls below, so no
    // fallback reaches the file. Values in disabled controls are saved as shown.
    PointerSettings settings;
    settings.setDoodleType(m_doodleTypeButton->isChecked());
    settings.setPenColor(m_penColorSwatch->color());
    // The width is not clamped: 0 is saved as 0, and usablePenWidth raises it to 1 only when a pen
    // draws.
    settings.setPenWidth(*width);
    settings.setDoodleCaption(m_doodlePictureBox->currentText());
    settings.setCursorCaption(m_cursorPictureBox->currentText());
    QString error;
    // On failure the error names the file, and the window stays open with the user's edits.
    if (!settings.write(&error)) {
        showError(this, error);
        return;
    }

    hide();
    // A cursor pointer that is up becomes the doodle pointer at once.
    PointerState *pointer = m_services.pointer;
    // With no pointer state, or in any mode other than Cursor, only finished is emitted. In the
    // doodle branch doodleRequested takes its place, so the two signals are never both emitted.
    if (pointer && pointer->mode() == PointerState::Mode::Cursor && m_doodleTypeButton->isChecked()) {
        pauseFor(10);
        pointer->setMode(PointerState::Mode::Doodle);
        emit doodleRequested();
    } else {
        emit finished();
    }
}

void PointerSettingsDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The image is drawn unscaled from the top left; before the first show it is null, and nothing
    // is drawn.
    painter.drawImage(0, 0, m_background);
}

void PointerSettingsDialog::mousePressEvent(QMouseEvent *event)
{
    // The window has no frame to grab, so it is dragged by its body; the press point is kept for
    // the moves that follow.
    m_dragger.press(event->position().toPoint());
}

void PointerSettingsDialog::mouseMoveEvent(QMouseEvent *event)
{
    // The window moves only when the dragger returns a target for this position and button state.
    if (const auto target = m_dragger.moveTo(this, event->position().toPoint(), event->buttons()))
        move(*target);
}
