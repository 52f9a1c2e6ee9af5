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
class TAnyShape;
class TPicButton;
class UpDownArrows;
struct Services;

// The drawing toolbar: a small picture-shaped window with the tools, the
// pen colour and width and the fill. Choosing a drawing tool opens the
// overlay over a frozen copy of the screen; the magnifier button opens the
// magnifier; the cross closes it all.
class Tht_frm : public QWidget
{
    Q_OBJECT
public:
    explicit Tht_frm(Services &services);

    QWidget *Panel1 = nullptr;
    TPicButton *pen_pbtn = nullptr;
    TPicButton *line_pbtn = nullptr;
    TPicButton *yuan_pbtn = nullptr;
    TPicButton *a_pbtn = nullptr;
    TPicButton *duo_pbtn = nullptr;
    TPicButton *fang_pbtn = nullptr;
    TPicButton *xp_pbtn = nullptr;
    TPicButton *fd_pbtn = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    ColorSwatch *bs_panel = nullptr;
    QLineEdit *bc_Edit = nullptr;
    UpDownArrows *UpDown1 = nullptr;
    QComboBox *ts_cmbox = nullptr;
    ColorSwatch *ts_Panel = nullptr;
    TPicButton *close_pbtn = nullptr;
    TAnyShape *AnyShape1 = nullptr;

    // Pen colour, width text, fill choice and fill colour as they stand.
    ToolbarValues values() const;
    // The fill choice's item; -1 when a typed text matches no item.
    int fillIndex() const;
    bool textToolSelected() const;
    // The tool button of that name; nullptr for none.
    TPicButton *toolButton(const QString &name) const;
    // The tool buttons in the order of Panel1.
    const QList<TPicButton *> &toolButtons() const { return m_toolButtons; }

    void hbClick(TPicButton *button);
    void pen_pbtnClick();
    void line_pbtnClick();
    void yuan_pbtnClick();
    void fang_pbtnClick();
    void duo_pbtnClick();
    void a_pbtnClick();
    void xp_pbtnClick();
    void fd_pbtnClick();
    void close_pbtnClick();
    void bs_panelClick();
    void ts_cmboxChange();
    void ts_PanelClick();
    // Whether a typed character reaches the width box; others beep.
    bool bc_EditKeyPress(QChar key);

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
    void FormShow();
    // A drawing tool's click: select it and open the overlay with its cursor.
    void drawingToolClick(TPicButton *button, const QString &cursorName);

    Services &m_services;
    QImage m_background;
    QList<TPicButton *> m_toolButtons;
    // The colour dialog opens with what was last chosen in it.
    QColor m_lastChosen = Qt::black;
    int m_lasty = 0;
};
