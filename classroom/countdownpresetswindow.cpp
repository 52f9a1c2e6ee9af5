/*
 * Runs the countdown presets editor: a grid view over a PresetList model, with buttons that add
 * and store rows. Keys reach eventFilter from the grid and, through FilteredDelegate, from any
 * open cell editor; only characters that presetKeyAccepted allows get through, Ctrl+Delete asks
 * before deleting, and Escape drops the unstored edit. The view's cursor and the model's current
 * row follow each other: gridRowChosen moves the model, followCurrentRow moves the view, and each
 * returns early when both already agree. Showing opens the model and asks for the launcher to be
 * hidden; closing commits the open cell, closes the model and emits finished.
 */
#include "countdownpresetswindow.h"

#include "platform/keyboardreturn.h"
#include "countdowntime.h"
#include "presetlist.h"

#include "common/messages.h"
#include "common/placement.h"
#include "common/services.h"
#include "components/firstshow.h"
#include "platform/platform.h"
#include "store/classdb.h"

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
    // The window passes itself as the filter; the delegate is parented to the grid.
    FilteredDelegate(QObject *filter, QObject *parent) : QStyledItemDelegate(parent), m_filter(filter) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // No editor for an index means nothing is filtered for it.
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (editor) {
            // Here the window's filter sees the editor, not m_grid, so only the character
            // filtering applies; the Ctrl+Delete and Escape branches need the grid itself.
            editor->installEventFilter(m_filter);
            // An input method would hand over text without key presses.
            editor->setAttribute(Qt::WA_InputMethodEnabled, false);
        }
        return editor;
    }

private:
    QObject *m_filter;
};

// The button belongs to `parent`; the icon is drawn square at glyphSize, so 32 gives a 32x32 icon.
QPushButton *glyphButton(QWidget *parent, const char *name, const char *caption, const QRect &geometry,
                         const char *glyph, int glyphSize)
{
    auto *button = new QPushButton(QIcon(QString::fromLatin1(glyph)), QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setIconSize(QSize(glyphSize, glyphSize));
    QFont font;
    // The families are tried in list order, so the later ones stand in where the first are not
    // installed.
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("WenQuanYi Micro Hei")});
    font.setPixelSize(16);
    font.setBold(true);
    button->setFont(font);
    return button;
}

} // namespace

// CustomizeWindowHint limits the frame to the hints named here: a title and a close button, with
// no minimize or maximize.
CountdownPresetsWindow::CountdownPresetsWindow(Services &services)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint)
    , m_services(services)
{
    new KeyboardReturn(this, services.keyboard);
    setObjectName(QStringLiteral("countdownPresets"));
    setWindowTitle(QStringLiteral("倒计时自定义"));
    resize(186, 224);

    // The model sits over the class database and belongs to the window.
    m_presets = new PresetList(services.db, this);
    m_presets->setObjectName(QStringLiteral("presets"));

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setGeometry(8, 8, 169, 169);
    sizeHeadersAtFirstShow(m_grid);
    m_grid->setModel(m_presets);
    // The window is the filter that every cell editor gets.
    auto *delegate = new FilteredDelegate(this, m_grid);
    m_grid->setItemDelegate(delegate);
    // Escape in an open cell reaches the delegate, not the window's filter.
    connect(delegate, &QAbstractItemDelegate::closeEditor, this, [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
        // Queued so the edit is dropped after the view has finished closing the editor.
        if (hint == QAbstractItemDelegate::RevertModelCache)
            QMetaObject::invokeMethod(this, &CountdownPresetsWindow::dropPendingEdit, Qt::QueuedConnection);
    });
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // A typed character opens a cell, but the key press reaches the grid's filter first, so a
    // refused character never opens one.
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Two 65 px columns plus the vertical header fit inside the 169 px grid.
    m_grid->setColumnWidth(0, 65);
    m_grid->setColumnWidth(1, 65);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    m_grid->verticalHeader()->setMinimumWidth(14);
    m_grid->installEventFilter(this);
    // Moving the view's cursor to another row moves the model there too, which may store the row
    // being left.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &now) { gridRowChosen(now.row()); });
    // Model moves bring the view's cursor along, which calls gridRowChosen again; that call
    // returns at once because the rows already match.
    connect(m_presets, &PresetList::currentChanged, this, &CountdownPresetsWindow::followCurrentRow);

    m_addButton = glyphButton(this, "AddBtn", "增加", {8, 183, 77, 34}, ":/buttons/note_add.png", 32);
    m_saveButton = glyphButton(this, "SaveBtn", "保存", {102, 185, 72, 34}, ":/buttons/disk.png", 22);
    connect(m_addButton, &QPushButton::clicked, this, &CountdownPresetsWindow::addPreset);
    connect(m_saveButton, &QPushButton::clicked, this, &CountdownPresetsWindow::savePreset);
}

void CountdownPresetsWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore, so onShown runs only for
    // the program's own show calls.
    if (!event->spontaneous())
        onShown();
}

void CountdownPresetsWindow::onShown()
{
    // Centred under the mouse only the first time; later shows keep wherever the window was left.
    if (!m_placed) {
        move(centredIn(frameGeometry().size(), screenAreaUnderMouse(m_services.mouse)));
        m_placed = true;
    }
    // If the presets fail to open, the launcher is not hidden and the cursor is not moved.
    if (!runDbAction(this, [this] { m_presets->open(); }))
        return;
    emit launcherHideRequested();
    keepPointerAbove(m_services, this);
    // Puts the grid's cursor on the row the model opened at.
    followCurrentRow(m_presets->current());
}

void CountdownPresetsWindow::closeEvent(QCloseEvent *event)
{
    onClosed();
    QWidget::closeEvent(event);
}

void CountdownPresetsWindow::onClosed()
{
    // Leaving the cell hands an open editor's text to the row before the
    // rows are dropped, so that nothing is written into them later.
    m_grid->setCurrentIndex({});
    // Closed before finished is emitted, so the listener acts after the rows are gone.
    m_presets->close();
    emit finished();
}

void CountdownPresetsWindow::addPreset()
{
    runDbAction([this] {
        m_presets->edit();
        // The new row starts at 0 minutes and 0 seconds.
        m_presets->appendPreset(0, 0);
    }, [this](const DbError &) { showMessage(this, QStringLiteral("不能大于59分钟")); });
    // Back to the grid, so that the new row can be typed into at once.
    m_grid->setFocus();
}

void CountdownPresetsWindow::savePreset()
{
    runDbAction([this] {
        m_presets->edit();
        // Stores the current row; the error handler returns focus to the grid only when storing
        // fails.
        m_presets->post();
    }, [this](const DbError &) {
        showMessage(this, QStringLiteral("不能大于59分钟,且不能为空"));
        m_grid->setFocus();
    });
}

void CountdownPresetsWindow::filterGridKey(QChar &Key)
{
    if (presetKeyAccepted(Key))
        return;
    // A null character tells eventFilter to swallow the key.
    Key = QChar();
    m_services.desktop.beep();
}

bool CountdownPresetsWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses are checked; every other event goes on as usual.
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Exactly Ctrl, so Ctrl+Shift+Delete is not taken.
    if (watched == m_grid && key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
        confirmDelete();
        return true;
    }
    if (watched == m_grid && key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
        dropPendingEdit();
        return true;
    }
    // Keys that type no character (arrows, Tab, Escape, shortcuts) keep their
    // usual meaning in the grid.
    const QString text = key->text();
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const bool backspace = key->key() == Qt::Key_Backspace;
    // Example: Shift+A types "A" and goes on to the filter, which refuses it; Ctrl+C passes
    // through untouched.
    if (!enter && !backspace && (text.size() != 1 || !text.at(0).isPrint() || (key->modifiers() & Qt::ControlModifier)))
        return QWidget::eventFilter(watched, event);
    // Enter and Backspace are given as 13 and 8, the codes presetKeyAccepted lets through.
    QChar typed = enter ? QChar(13) : backspace ? QChar(8) : text.at(0);
    filterGridKey(typed);
    // A refused key is consumed, so neither the grid nor an open editor sees it.
    if (typed.isNull())
        return true;
    if (enter) {
        // After the open cell has handed its text to the row.
        QMetaObject::invokeMethod(this, &CountdownPresetsWindow::enterPressed, Qt::QueuedConnection);
    }
    // Accepted keys, Enter included, go on to the grid or editor, so the open cell still takes
    // them.
    return QWidget::eventFilter(watched, event);
}

void CountdownPresetsWindow::enterPressed()
{
    // The model may have been closed between the key and this queued call.
    if (!m_presets->isActive())
        return;
    runDbAction([this] { m_presets->next(); }, [this](const DbError &error) { reportRefusedRow(error); });
    // Moves the cursor to the next row or, when that row was refused, back to the refused one.
    followCurrentRow(m_presets->current());
}

void CountdownPresetsWindow::dropPendingEdit()
{
    // A refused row would otherwise stay on screen, unlike the table, and
    // block every later store.
    if (!m_presets->isActive())
        return;
    // Drops the unstored changes, then brings the view to whatever row the model is on.
    m_presets->cancel();
    followCurrentRow(m_presets->current());
}

void CountdownPresetsWindow::gridRowChosen(int row)
{
    // Row -1 comes from an empty index, for example from setCurrentIndex({}) on close; an equal
    // row means the model already moved, so this ends the back-and-forth with followCurrentRow.
    if (row < 0 || row == m_presets->current())
        return;
    runDbAction([&] { m_presets->moveTo(row); }, [this](const DbError &error) {
        // The refused row stays current, as it was typed.
        QMetaObject::invokeMethod(this, [this] { followCurrentRow(m_presets->current()); }, Qt::QueuedConnection);
        reportRefusedRow(error);
    });
}

void CountdownPresetsWindow::reportRefusedRow(const DbError &error)
{
    // The database's own message follows after a blank line.
    showError(this, QStringLiteral("这一行没有保存：分钟不能大于59，分和秒都不能为空，且必须是整数。\n\n%1").arg(error.message()));
}

void CountdownPresetsWindow::followCurrentRow(int row)
{
    // Nothing to point at in an empty model, and no change when the cursor is already there, which
    // would only call gridRowChosen again.
    if (m_presets->rowCount() == 0 || m_grid->currentIndex().row() == row)
        return;
    // Keeps the cursor's column; with no cursor the column is -1 and becomes 0.
    const int column = qMax(0, m_grid->currentIndex().column());
    m_grid->setCurrentIndex(m_presets->index(row, column));
}

void CountdownPresetsWindow::confirmDelete()
{
    // An empty grid deletes nothing and asks nothing.
    if (m_presets->rowCount() == 0)
        return;
    QMessageBox box(QMessageBox::Question, QStringLiteral("课堂助手"), QStringLiteral("删除这条记录吗？"),
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    keepTitleWhole(box);
    // Cancel, or closing the box, leaves the row alone.
    if (box.exec() != QMessageBox::Ok)
        return;
    runDbAction(this, [this] { m_presets->deleteCurrent(); });
}
