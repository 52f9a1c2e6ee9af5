#pragma once

#include "drawingrules.h"
#include "toolstroke.h"

#include "common/windowdragger.h"
#include "components/smallcontrols.h"

#include <QHash>

#include <QColor>
#include <QImage>
#include <QList>
#include <QWidget>

class DrawingOverlay;
class Magnifier;
class QComboBox;
class QLabel;
class QLineEdit;
class PictureShape;
class PictureButton;
class UpDownArrows;
struct Services;

// The drawing toolbar: a small picture-shaped window with the tools, the
// pen colour and width and the fill. Choosing a drawing tool opens the
// overlay over a frozen copy of the screen; the magnifier button opens the
// magnifier; the cross closes it all.
class DrawingToolbar : public QWidget
{
    Q_OBJECT
public:
    explicit DrawingToolbar(Services &services);

    // Pen colour, width text, fill choice and fill colour as they stand.
    ToolbarValues values() const;
    // The fill choice's item; -1 when a typed text matches no item.
    int fillIndex() const;
    bool textToolSelected() const;
    // The tool buttons in the order of the tool panel.
    const QList<PictureButton *> &toolButtons() const { return m_toolButtons; }
    // The tool a button stands for (Tool::None for the magnifier).
    Tool toolOf(PictureButton *button) const { return m_tools.value(button, Tool::None); }
    // The chosen drawing tool; Tool::None when none is chosen or the magnifier is.
    Tool selectedTool() const;
    PictureButton *selectedButton() const { return m_selected; }
    // Takes the mark off the chosen drawing tool when the overlay closes.
    void unmarkDrawingTool();
    // No tool is chosen or marked any more.
    void forgetTool();

    void connectTo(DrawingOverlay *overlay, Magnifier *magnifier)
    {
        m_overlay = overlay;
        m_magnifier = magnifier;
    }

    void selectTool(PictureButton *button);
    void choosePen();
    void chooseLine();
    void chooseEllipse();
    void chooseRectangle();
    void choosePolygon();
    void chooseText();
    void chooseEraser();
    void openMagnifier();
    // The magnifier closed: the drawing tool chosen before it is chosen again.
    void magnifierClosed();
    void closeDrawing();
    void takeKeyboardBack();
    void choosePenColor();
    void fillChoiceChanged();
    void chooseFillColor();
    // Whether a typed character reaches the width box; others beep.
    bool widthKeyAccepted(QChar key);

signals:
    // The toolbar closed; the launcher comes back.
    void finished();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_toolPanel = nullptr;
    PictureButton *m_penButton = nullptr;
    PictureButton *m_lineButton = nullptr;
    PictureButton *m_ellipseButton = nullptr;
    PictureButton *m_textButton = nullptr;
    PictureButton *m_polygonButton = nullptr;
    PictureButton *m_rectangleButton = nullptr;
    PictureButton *m_eraserButton = nullptr;
    PictureButton *m_magnifierButton = nullptr;
    QLabel *m_penColorLabel = nullptr;
    QLabel *m_penWidthLabel = nullptr;
    QLabel *m_fillLabel = nullptr;
    ColorSwatch *m_penColorSwatch = nullptr;
    QLineEdit *m_penWidthEdit = nullptr;
    UpDownArrows *m_penWidthArrows = nullptr;
    QComboBox *m_fillBox = nullptr;
    ColorSwatch *m_fillColorSwatch = nullptr;
    PictureButton *m_closeButton = nullptr;
    PictureShape *m_shape = nullptr;
    PictureButton *m_selected = nullptr;
    PictureButton *m_beforeMagnifier = nullptr;
    DrawingOverlay *m_overlay = nullptr;
    Magnifier *m_magnifier = nullptr;

    void buildControls();
    void buildToolButtons();
    void onShown();
    // A drawing tool's click: select it and open the overlay with its cursor.
    void drawingToolClick(PictureButton *button);
    void openOverlayFor(PictureButton *button);
    // The cursor picture of a tool; empty for the text tool's text cursor.
    static QString cursorNameOf(Tool tool);

    Services &m_services;
    QImage m_background;
    QList<PictureButton *> m_toolButtons;
    QHash<PictureButton *, Tool> m_tools;
    ColorChooser m_colorChooser{Qt::black};
    WindowDragger m_dragger;
};
