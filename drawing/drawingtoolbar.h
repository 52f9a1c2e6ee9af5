#pragma once

#include "toolstroke.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QWidget>

class ColorSwatch;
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

    QWidget *toolPanel = nullptr;
    PictureButton *penButton = nullptr;
    PictureButton *lineButton = nullptr;
    PictureButton *ellipseButton = nullptr;
    PictureButton *textButton = nullptr;
    PictureButton *polygonButton = nullptr;
    PictureButton *rectangleButton = nullptr;
    PictureButton *eraserButton = nullptr;
    PictureButton *magnifierButton = nullptr;
    QLabel *penColorLabel = nullptr;
    QLabel *penWidthLabel = nullptr;
    QLabel *fillLabel = nullptr;
    ColorSwatch *penColorSwatch = nullptr;
    QLineEdit *penWidthEdit = nullptr;
    UpDownArrows *penWidthArrows = nullptr;
    QComboBox *fillBox = nullptr;
    ColorSwatch *fillColorSwatch = nullptr;
    PictureButton *closeButton = nullptr;
    PictureShape *shape = nullptr;

    // Pen colour, width text, fill choice and fill colour as they stand.
    ToolbarValues values() const;
    // The fill choice's item; -1 when a typed text matches no item.
    int fillIndex() const;
    bool textToolSelected() const;
    // The tool button of that name; nullptr for none.
    PictureButton *toolButton(const QString &name) const;
    // The tool buttons in the order of Panel1.
    const QList<PictureButton *> &toolButtons() const { return m_toolButtons; }

    void selectTool(PictureButton *button);
    void choosePen();
    void chooseLine();
    void chooseEllipse();
    void chooseRectangle();
    void choosePolygon();
    void chooseText();
    void chooseEraser();
    void openMagnifier();
    void closeDrawing();
    void choosePenColor();
    void fillChoiceChanged();
    void chooseFillColor();
    // Whether a typed character reaches the width box; others beep.
    bool widthKeyAccepted(QChar key);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildToolButtons();
    void onShown();
    // A drawing tool's click: select it and open the overlay with its cursor.
    void drawingToolClick(PictureButton *button, const QString &cursorName);

    Services &m_services;
    QImage m_background;
    QList<PictureButton *> m_toolButtons;
    // The colour dialog opens with what was last chosen in it.
    QColor m_lastChosen = Qt::black;
    int m_lasty = 0;
};
