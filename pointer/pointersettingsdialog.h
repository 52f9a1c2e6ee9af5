#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include "common/windowdragger.h"
#include "components/smallcontrols.h"

class ColorSwatch;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class PictureShape;
class PictureButton;
class UpDownArrows;
struct Services;

// The pointer settings dialog: pointer type, doodle pen colour and width,
// and the default pictures of both types. A small frameless window cut to
// its background picture; closing it always saves.
class PointerSettingsDialog : public QWidget
{
    Q_OBJECT
public:
    explicit PointerSettingsDialog(Services &services);

    QRadioButton *doodleTypeButton = nullptr;
    QGroupBox *doodleGroup = nullptr;
    QLabel *penColorLabel = nullptr;
    ColorSwatch *penColorSwatch = nullptr;
    QLabel *penWidthLabel = nullptr;
    QLineEdit *penWidthEdit = nullptr;
    UpDownArrows *penWidthArrows = nullptr;
    QLabel *doodlePictureLabel = nullptr;
    QComboBox *doodlePictureBox = nullptr;
    QRadioButton *cursorTypeButton = nullptr;
    QGroupBox *cursorGroup = nullptr;
    QLabel *cursorPictureLabel = nullptr;
    QComboBox *cursorPictureBox = nullptr;
    PictureButton *closeButton = nullptr;
    PictureShape *shape = nullptr;

    void chooseDoodleType();
    void chooseCursorType();
    void choosePenColor();
    // Saves and closes; on a width that is no integer or a file that cannot
    // be written it shows why, writes nothing and stays open.
    void saveAndClose();

signals:
    void launcherHideRequested();
    // Closed with the doodle type chosen while the cursor pointer was up.
    void doodleRequested();
    // Closed; the launcher comes back.
    void finished();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void buildControls();
    void onShown();
    void setTypeControls(bool doodle);

    Services &m_services;
    QImage m_background;
    // The colour dialog opens with what was last chosen in it.
    ColorChooser m_colorChooser{Qt::red};
    WindowDragger m_dragger;
};
