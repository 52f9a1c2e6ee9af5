#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

class ColorSwatch;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TAnyShape;
class TPicButton;
class UpDownArrows;
struct Services;

// The pointer settings dialog: pointer type, doodle pen colour and width,
// and the default pictures of both types. A small frameless window cut to
// its background picture; closing it always saves.
class Tjbset_frm : public QWidget
{
    Q_OBJECT
public:
    explicit Tjbset_frm(Services &services);

    QRadioButton *ty_rbtn = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QLabel *Label1 = nullptr;
    ColorSwatch *bs_panel = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *bc_Edit = nullptr;
    UpDownArrows *UpDown1 = nullptr;
    QLabel *Label3 = nullptr;
    QComboBox *ty_cmbox = nullptr;
    QRadioButton *gb_rbtn = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QLabel *Label4 = nullptr;
    QComboBox *th_cmbox = nullptr;
    TPicButton *close_pbtn = nullptr;
    TAnyShape *AnyShape1 = nullptr;

    void ty_rbtnClick();
    void gb_rbtnClick();
    void bs_panelClick();
    // Saves and closes; on a width that is no integer or a file that cannot
    // be written it shows why, writes nothing and stays open.
    void close_pbtnClick();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void buildControls();
    void FormShow();
    void Image1MouseDown(const QPoint &at);
    void Image1MouseMove(const QPoint &at);
    void setTypeControls(bool doodle);

    Services &m_services;
    QImage m_background;
    // The colour dialog opens with what was last chosen in it.
    QColor m_lastChosen = Qt::red;
    int m_lastx = 0;
    int m_lasty = 0;
};
