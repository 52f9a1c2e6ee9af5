/*
 * Edits the countdown presets, the minute and second rows of the daoji table, in a grid bound to a
 * PresetDataSet, with add and save buttons. Each show made by the program reopens the rows, hides
 * Main_Frm and puts the grid on the dataset's current row, and the first such show also centres
 * the window. Closing clears the grid's current cell, closes the rows and shows Main_Frm. Keys
 * typed into the grid or a cell editor pass eventFilter, which drops characters presetKeyAccepted
 * rejects, turns Ctrl+Delete into a confirmed delete and steps to the next row after Enter.
 */
#include "djset_frm.h"

#include "countdowntime.h"
#include "presetdataset.h"

#include "app/main_frm.h"
#include "app/myfunction.h"
#include "app/services.h"
#include "app/windowset.h"
#include "platform/platform.h"
#include "pointer/jb_frm.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {

// Cell editors pass their keys through the window's key filter too, so that
// the grid takes the same characters whether a cell is open or not.
class FilteredDelegate : public QStyledItemDelegate
{
public:
    FilteredDelegate(QObject *filter, QObject *parent) : QStyledItemDelegate(parent), m_filter(filter) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (editor) {
            // The filter is this window, so eventFilter sees editor keys with the editor as
            // watched, not DBGrid1; Ctrl+Delete is therefore only caught on the grid itself.
            editor->installEventFilter(m_filter);
            // An input method would hand over text without key presses.
            editor->setAttribute(Qt::WA_InputMethodEnabled, false);
        }
        return editor;
    }

private:
    QObject *m_filter;
};

// Builds a fixed-geometry button with a resource icon and a 16-px bold caption; the font families
// are tried in the order listed.
QPushButton *glyphButton(QWidget *parent, const char *name, const char *caption, const QRect &geometry,
                         const char *glyph, int glyphSize)
{
    auto *button = new QPushButton(QIcon(QString::fromLatin1(glyph)), QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setIconSize(QSize(glyphSize, glyphSize));
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("WenQuanYi Micro Hei")});
    font.setPixelSize(16);
    font.setBold(true);
    button->setFont(font);
    return button;
}

} // namespace

Tdjset_Frm::Tdjset_Frm(Services &services)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint)
    , m_services(services)
{
    setObjectName(QStringLiteral("djset_Frm"));
    setWindowTitle(QStringLiteral("倒计时自定义"));
    resize(186, 224);

    myadoquery = new PresetDataSet(services.db, this);
    myadoquery->setObjectName(QStringLiteral("myadoquery"));

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(8, 8, 169, 169);
    DBGrid1->setModel(myadoquery);
    // Parented to the grid, so the delegate is destroyed with it.
    DBGrid1->setItemDelegate(new FilteredDelegate(this, DBGrid1));
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBGrid1->setColumnWidth(0, 65);
    DBGrid1->setColumnWidth(1, 65);
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    DBGrid1->verticalHeader()->setMinimumWidth(14);
    DBGrid1->installEventFilter(this);
    // Row changes flow both ways: the grid pushes its row to the dataset here, and the dataset's
    // currentMoved pulls the grid after it. Each side returns early when the other is already on
    // the row, which ends the round trip.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &now) { gridRowChosen(now.row()); });
    connect(myadoquery, &PresetDataSet::currentMoved, this, &Tdjset_Frm::followCurrentRow);

    AddBtn = glyphButton(this, "AddBtn", "增加", {8, 183, 77, 34}, ":/buttons/note_add.png", 32);
    SaveBtn = glyphButton(this, "SaveBtn", "保存", {102, 185, 72, 34}, ":/buttons/disk.png", 22);
    connect(AddBtn, &QPushButton::clicked, this, &Tdjset_Frm::AddBtnClick);
    connect(SaveBtn, &QPushButton::clicked, this, &Tdjset_Frm::SaveBtnClick);
}

void Tdjset_Frm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Shows the window system makes on its own, such as restoring the window, do not reopen the
    // rows.
    if (!event->spontaneous())
        FormShow();
}

void Tdjset_Frm::FormShow()
{
    // Centred once only, so later shows keep wherever the teacher left it; for example a 1920 x
    // 1080 screen and a 200 x 260 frame give (860, 410).
    if (!m_placed) {
        const QSize screen = screenSize();
        move((screen.width() - frameGeometry().width()) / 2, (screen.height() - frameGeometry().height()) / 2);
        m_placed = true;
    }
    try {
        myadoquery->open(QStringLiteral("select 分,秒 from daoji"));
    } catch (const DbError &error) {
        showError(this, error.message());
        // A failed open skips the rest, so Main_Frm stays shown and the grid is not moved.
        return;
    }
    if (Main_Frm)
        Main_Frm->hide();
    m_services.platform.keepAbove(JB_Frm, this);
    followCurrentRow(myadoquery->current());
}

void Tdjset_Frm::closeEvent(QCloseEvent *event)
{
    FormClose();
    QWidget::closeEvent(event);
}

void Tdjset_Frm::FormClose()
{
    // Leaving the cell hands an open editor's text to the row before the
    // rows are dropped, so that nothing is written into them later.
    DBGrid1->setCurrentIndex({});
    myadoquery->close();
    if (Main_Frm)
        Main_Frm->show();
}

void Tdjset_Frm::AddBtnClick()
{
    try {
        myadoquery->edit();
        // Appends a row of 0 minutes and 0 seconds; any DbError from edit or append gets the same
        // fixed minutes message.
        myadoquery->appendRecord(0, 0);
    } catch (const DbError &) {
        showMessage(this, QStringLiteral("不能大于59分钟"));
    }
    // Back to the grid, so that the new row can be typed into at once.
    DBGrid1->setFocus();
}

void Tdjset_Frm::SaveBtnClick()
{
    try {
        myadoquery->edit();
        // Writes the current row; focus goes back to the grid only when the row is refused.
        myadoquery->post();
    } catch (const DbError &) {
        showMessage(this, QStringLiteral("不能大于59分钟,且不能为空"));
        DBGrid1->setFocus();
    }
}

void Tdjset_Frm::DBGrid1KeyPress(QChar &Key)
{
    if (presetKeyAccepted(Key))
        return;
    // A null Key is how eventFilter learns the character was refused and must be swallowed.
    Key = QChar();
    m_services.platform.beep();
}

bool Tdjset_Frm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Only exactly Ctrl, with no other modifier, deletes.
    if (watched == DBGrid1 && key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
        confirmDelete();
        return true;
    }
    // Keys that type no character (arrows, Tab, Escape, shortcuts) keep their
    // usual meaning in the grid.
    const QString text = key->text();
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const bool backspace = key->key() == Qt::Key_Backspace;
    // Only Enter, Backspace, or one printable character typed without Ctrl reaches the check:
    // Shift+A ("A") is checked, while Ctrl+C or an arrow key goes straight on.
    if (!enter && !backspace && (text.size() != 1 || !text.at(0).isPrint() || (key->modifiers() & Qt::ControlModifier)))
        return QWidget::eventFilter(watched, event);
    // Enter and Backspace are handed over as the control characters 13 and 8.
    QChar typed = enter ? QChar(13) : backspace ? QChar(8) : text.at(0);
    DBGrid1KeyPress(typed);
    if (typed.isNull())
        return true;
    if (enter) {
        // After the open cell has handed its text to the row.
        QMetaObject::invokeMethod(this, &Tdjset_Frm::enterPressed, Qt::QueuedConnection);
    }
    // An accepted key, Enter included, still goes on to the grid or editor as usual.
    return QWidget::eventFilter(watched, event);
}

void Tdjset_Frm::enterPressed()
{
    // The call is queued, so the window may have closed and the rows may be gone by the time it
    // runs.
    if (!myadoquery->isActive())
        return;
    try {
        myadoquery->next();
    } catch (const DbError &error) {
        reportRefusedRow(error);
    }
    // The grid follows the dataset whether or not the step succeeded.
    followCurrentRow(myadoquery->current());
}

void Tdjset_Frm::gridRowChosen(int row)
{
    // A negative row comes from an empty current index, as set on close.
    if (row < 0 || row == myadoquery->current())
        return;
    try {
        myadoquery->setCurrent(row);
    } catch (const DbError &error) {
        // The refused row stays current, as it was typed.
        QMetaObject::invokeMethod(this, [this] { followCurrentRow(myadoquery->current()); }, Qt::QueuedConnection);
        reportRefusedRow(error);
    }
}

void Tdjset_Frm::reportRefusedRow(const DbError &error)
{
    showError(this, QStringLiteral("这一行没有保存：分钟不能大于59，分和秒都不能为空，且必须是整数。\n\n%1").arg(error.message()));
}

void Tdjset_Frm::followCurrentRow(int row)
{
    if (myadoquery->rowCount() == 0 || DBGrid1->currentIndex().row() == row)
        return;
    // Keeps the column the grid was in; with no current index, -1 becomes column 0.
    const int column = qMax(0, DBGrid1->currentIndex().column());
    DBGrid1->setCurrentIndex(myadoquery->index(row, column));
}

void Tdjset_Frm::confirmDelete()
{
    // With no rows there is nothing to confirm.
    if (myadoquery->rowCount() == 0)
        return;
    QMessageBox box(QMessageBox::Question, QStringLiteral("课堂助手"), QStringLiteral("删除这条记录吗？"),
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    if (box.exec() != QMessageBox::Ok)
        return;
    try {
        myadoquery->deleteCurrent();
    } catch (const DbError &error) {
        showError(this, error.message());
    }
}
