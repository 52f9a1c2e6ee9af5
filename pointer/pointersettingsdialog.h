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
    QRadioButton *m_doodleTypeButton = nullptr;
    QGroupBox *m_doodleGroup = nullptr;
    QLabel *m_penColorLabel = nullptr;
    ColorSwatch *m_penColorSwatch = nullptr;
    QLabel *m_penWidthLabel = nullptr;
    QLineEdit *m_penWidthEdit = nullptr;
    UpDownArrows *m_penWidthArrows = nullptr;
    QLabel *m_doodlePictureLabel = nullptr;
    QComboBox *m_doodlePictureBox = nullptr;
    QRadioButton *m_cursorTypeButton = nullptr;
    QGroupBox *m_cursorGroup = nullptr;
    QLabel *m_cursorPictureLabel = nullptr;
    QComboBox *m_cursorPictureBox = nullptr;
    PictureButton *m_closeButton = nullptr;
    PictureShape *m_shape = nullptr;

    void buildControls();
    void onShown();
    void setTypeControls(bool doodle);

    Services &m_services;
    QImage m_background;
    // The colour dialog opens with what was last chosen in it.
    ColorChooser m_colorChooser{Qt::red};
    WindowDragger m_dragger;
};
