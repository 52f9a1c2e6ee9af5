/*
 * Implements the name list editor window: a stacked widget with a list page, where a grid edits
 * NameList through one always-open line editor on the current row, and a sheet page for choosing
 * which workbook sheet to import. Keys typed in that editor pass through eventFilter to
 * gridKeyPressed; row changes, Enter, Add and Save go through storeName, which runs the change
 * under runDbAction and reports a refusal. Import, delete-all and restore close the list, change
 * the table directly and reload it through openList. syncGrid runs after list changes so the
 * editor follows the current row.
 */
#include "namelisteditor.h"

#include "common/filechooser.h"
#include "platform/keyboardreturn.h"
#include "common/messages.h"
#include "common/placement.h"
#include "common/services.h"
#include "components/firstshow.h"
#include "nameimport.h"
#include "namelist.h"
#include "platform/platform.h"
#include "store/names.h"
#include "workbook.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kNameRequired = QStringLiteral("姓名不能为空");

// The grid's cell editor: a plain line edit, centred like the cells.
class NameCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *editor = new QLineEdit(parent);
        editor->setObjectName(QStringLiteral("cellEditor"));
        editor->setFrame(false);
        editor->setAlignment(Qt::AlignCenter);
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *line = static_cast<QLineEdit *>(editor);
        const QString text = index.data(Qt::EditRole).toString();
        // setText moves the caret to the end, so the text is set only when it differs, leaving the
        // caret where the user is typing when the editor is refreshed.
        if (line->text() != text)
            line->setText(text);
    }

    // What is typed goes to the list as it is typed.
    void setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const override {}
};

QFont buttonFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Noto Sans CJK SC")});
    font.setPointSize(12);
    font.setBold(true);
    return font;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text, const QRect &geometry,
                    const QString &picture, const QString &hint)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setFont(buttonFont());
    // An empty picture path leaves the button without an icon, as for the delete-all button;
    // otherwise the icon is shown at the pixmap's own size.
    if (!picture.isEmpty()) {
        const QPixmap pixmap(picture);
        button->setIcon(pixmap);
        button->setIconSize(pixmap.size());
    }
    // The hints are kept with the buttons but not shown, as in the rest of this window.
    button->setProperty("hint", hint);
    return button;
}

QString defaultChooser(QWidget *parent)
{
    return chooseFileToOpen(parent, QStringLiteral("导入名单"),
                            QStringLiteral("excel文件 (*.xls *.xlsx *.ods *.csv);;Excel 97-2003 工作簿 (*.xls);;"
                                           "Excel 工作簿 (*.xlsx);;OpenDocument 电子表格 (*.ods);;CSV 文件 (*.csv)"));
}

} // namespace

// A top-level window with only a title and a close button that stays above other windows;
// chooseWorkbook starts as the file dialog.
NameListEditor::NameListEditor(Services &services)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint
                           | Qt::CustomizeWindowHint)
    , chooseWorkbook(defaultChooser)
    , m_services(services)
{
    new KeyboardReturn(this, services.keyboard);
    setObjectName(QStringLiteral("nameListEditor"));
    setWindowTitle(QStringLiteral("名单编辑"));
    resize(275, 293);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    setFont(font);

    m_nameList = new NameList(services.db, this);
    m_nameList->setObjectName(QStringLiteral("nameList"));
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    // The pages fill the window, also when the user makes it larger.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
    buildListPage();
    buildSheetPage();
    // Both a change of the current row and a full reload of the list move or reopen the cell
    // editor through syncGrid.
    connect(m_nameList, &NameList::currentChanged, this, [this] { syncGrid(); });
    connect(m_nameList, &QAbstractItemModel::modelReset, this, [this] { syncGrid(); });
}

void NameListEditor::buildListPage()
{
    m_listPage = new QWidget;
    m_listPage->setObjectName(QStringLiteral("listPage"));
    m_pages->addWidget(m_listPage);

    m_grid = new QTableView(m_listPage);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setGeometry(12, 5, 159, 254);
    sizeHeadersAtFirstShow(m_grid);
    m_grid->setModel(m_nameList);
    m_grid->setItemDelegate(new NameCellDelegate(m_grid));
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The grid never opens editors by itself; syncGrid opens the only one, persistently, on the
    // current row.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setTabKeyNavigation(true);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_grid->horizontalHeader()->resizeSection(0, 128);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->verticalHeader()->setFixedWidth(12);
    m_grid->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // A click on another row reaches gridRowChanged, which stores the row being left before the
    // list moves.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { gridRowChanged(current.row()); });

    const QString pencil = QStringLiteral(":/buttons/note_add.png");
    m_addButton = button(m_listPage, "addButton", QStringLiteral("增加"), {184, 41, 72, 33}, pencil,
                    QStringLiteral("导入名单或名单于分组"));
    m_importButton = button(m_listPage, "importButton", QStringLiteral("导入"), {183, 82, 75, 33},
                       QStringLiteral(":/buttons/sheet.png"), QStringLiteral("清除现有数据并导入分组名单"));
    m_deleteButton = button(m_listPage, "deleteButton", QStringLiteral("删除"), {186, 122, 72, 33}, pencil,
                     QStringLiteral("删除当前记录"));
    m_deleteAllButton = button(m_listPage, "deleteAllButton", QStringLiteral("全部删除"), {182, 167, 75, 33}, QString(),
                     QStringLiteral("删除所有分组名单"));
    m_saveButton = button(m_listPage, "saveButton", QStringLiteral("保存"), {182, 213, 75, 33},
                     QStringLiteral(":/buttons/disk.png"), QString());
    connect(m_addButton, &QPushButton::clicked, this, &NameListEditor::addName);
    connect(m_importButton, &QPushButton::clicked, this, &NameListEditor::chooseWorkbookToImport);
    connect(m_deleteButton, &QPushButton::clicked, this, &NameListEditor::deleteName);
    connect(m_deleteAllButton, &QPushButton::clicked, this, &NameListEditor::deleteAllNames);
    connect(m_saveButton, &QPushButton::clicked, this, &NameListEditor::saveName);
    // Below the grid, across the window: the only place left free.
    m_restoreButton = new QPushButton(QStringLiteral("恢复上一份名单"), m_listPage);
    m_restoreButton->setObjectName(QStringLiteral("restoreButton"));
    m_restoreButton->setGeometry(12, 264, 246, 24);
    m_restoreButton->setToolTip(QStringLiteral("把名单恢复成最近一次导入或全部删除之前的样子（只能恢复一次）"));
    connect(m_restoreButton, &QPushButton::clicked, this, &NameListEditor::restorePreviousList);
}

void NameListEditor::buildSheetPage()
{
    m_sheetPage = new QWidget;
    m_sheetPage->setObjectName(QStringLiteral("sheetPage"));
    m_pages->addWidget(m_sheetPage);

    m_workbookLabel = new QLabel(m_sheetPage);
    m_workbookLabel->setObjectName(QStringLiteral("workbookLabel"));
    m_workbookLabel->setTextFormat(Qt::PlainText);
    m_workbookLabel->setGeometry(3, 10, 270, 14);
    QFont pathFont;
    pathFont.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei")});
    pathFont.setPointSize(9);
    m_workbookLabel->setFont(pathFont);
    m_sheetPrompt = new QLabel(QStringLiteral("请选择您要导入的表"), m_sheetPage);
    m_sheetPrompt->setObjectName(QStringLiteral("sheetPrompt"));
    m_sheetPrompt->move(3, 28);
    atFirstShow(m_sheetPrompt, [this] { m_sheetPrompt->adjustSize(); });

    m_sheetList = new QListWidget(m_sheetPage);
    m_sheetList->setObjectName(QStringLiteral("sheetList"));
    m_sheetList->setGeometry(16, 62, 185, 153);
    connect(m_sheetList, &QListWidget::itemChanged, this, &NameListEditor::sheetChecked);

    m_importSheetButton = new QPushButton(QStringLiteral("开始导入"), m_sheetPage);
    m_importSheetButton->setObjectName(QStringLiteral("importSheetButton"));
    m_importSheetButton->setGeometry(19, 235, 86, 36);
    m_cancelButton = new QPushButton(QStringLiteral("取消"), m_sheetPage);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setGeometry(126, 235, 86, 36);
    connect(m_importSheetButton, &QPushButton::clicked, this, &NameListEditor::importCheckedSheet);
    connect(m_cancelButton, &QPushButton::clicked, this, &NameListEditor::cancelImport);
}

QLineEdit *NameListEditor::cellEditor() const
{
    // Null when no row holds the editor or its widget is gone; qobject_cast also gives null if the
    // index widget is not a line edit.
    return m_editorAt.isValid() ? qobject_cast<QLineEdit *>(m_grid->indexWidget(m_editorAt)) : nullptr;
}

void NameListEditor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window; only a show by the program recentres the window and reloads the list.
    if (!event->spontaneous())
        onShown();
}

void NameListEditor::onShown()
{
    // Centred on the screen under the mouse pointer, using the frame's size so that the title bar
    // is counted.
    move(centredIn(frameGeometry().size(), screenAreaUnderMouse(m_services.mouse)));
    openList();
    showPage(m_listPage);
    keepPointerAbove(m_services, this);
}

void NameListEditor::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    emit finished();
}

void NameListEditor::openList()
{
    // A failed open is left to runDbAction; the restore button is updated in either case.
    runDbAction(this, [this] { m_nameList->open(); });
    updateRestoreButton();
}

void NameListEditor::updateRestoreButton()
{
    bool available = false;
    // A database that cannot be read has nothing to bring back.
    runDbAction([&] { available = hasPreviousNames(m_services.db); }, {});
    m_restoreButton->setEnabled(available);
}

void NameListEditor::showPage(QWidget *page)
{
    m_pages->setCurrentWidget(page);
    // Each time the sheet page comes up, its import button starts disabled until a sheet is
    // checked.
    if (page == m_sheetPage)
        onSheetPageShown();
}

// Keeps the grid's current row and its always-open editor on the list's current row.
void NameListEditor::syncGrid()
{
    // Re-entry guard: setCurrentIndex below fires currentRowChanged, and without the flag
    // gridRowChanged would store the row and move the list during the sync.
    if (m_syncing)
        return;
    m_syncing = true;
    // A row of -1 for an empty list closes any open editor and opens none.
    const int row = m_nameList->count() > 0 ? m_nameList->current() : -1;
    // The editor stays while its row stays current, so that no keystroke is lost.
    if (!m_editorAt.isValid() || m_editorAt.row() != row || !cellEditor()) {
        // Focus is read before the old editor is closed, because closing it drops its focus. The
        // new editor gets focus only when the grid or the old editor had it.
        const bool hadFocus = m_grid->hasFocus() || (cellEditor() && cellEditor()->hasFocus());
        if (m_editorAt.isValid())
            m_grid->closePersistentEditor(m_editorAt);
        m_editorAt = QPersistentModelIndex();
        if (row >= 0) {
            const QModelIndex current = m_nameList->index(row, 0);
            m_grid->setCurrentIndex(current);
            m_grid->openPersistentEditor(current);
            m_editorAt = current;
            if (QLineEdit *editor = cellEditor()) {
                // The filter routes the editor's key presses to eventFilter.
                editor->installEventFilter(this);
                // What is typed goes to the list as it is typed.
                connect(editor, &QLineEdit::textEdited, m_nameList, [this](const QString &text) {
                    m_nameList->setData(m_nameList->index(m_nameList->current(), 0), text);
                });
                if (hadFocus)
                    editor->setFocus();
            }
        }
    }
    m_syncing = false;
}

void NameListEditor::gridRowChanged(int row)
{
    // Ignored during syncGrid, for a cleared current index, and when the list is already on that
    // row.
    if (m_syncing || row < 0 || row == m_nameList->current())
        return;
    storeName([&] { m_nameList->moveTo(row); });
}

bool NameListEditor::storeName(const std::function<void()> &change)
{
    // The table refuses an empty name; the row stays as typed.
    const bool stored = runDbAction(change, {});
    // syncGrid runs in both cases, so the editor follows wherever the list's current row ended up.
    syncGrid();
    if (stored)
        return true;
    showMessage(this, kNameRequired);
    if (QLineEdit *editor = cellEditor())
        editor->setFocus();
    else
        m_grid->setFocus();
    return false;
}

bool NameListEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses in the current row's editor are handled here; all others pass on to
    // QWidget.
    if (event->type() == QEvent::KeyPress && watched == cellEditor()) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            gridKeyPressed(QChar(u'\r'));
            return true;
        }
        // Escape takes back what was typed into the row, as grids do.
        if (key->key() == Qt::Key_Escape) {
            m_nameList->cancel();
            syncGrid();
            return true;
        }
        // The event is not consumed, so the printable key still reaches the line edit after the
        // row has been put into edit state.
        if (!key->text().isEmpty() && key->text().at(0).isPrint())
            gridKeyPressed(key->text().at(0));
    }
    return QWidget::eventFilter(watched, event);
}

void NameListEditor::gridKeyPressed(QChar key)
{
    // Each printable key and Enter mark the current row as being edited before the key takes
    // effect.
    m_nameList->edit();
    syncGrid();
    if (key != u'\r')
        return;
    // Enter moves on a row, which commits the row; on the last row it only commits.
    storeName([this] { m_nameList->next(); });
}

void NameListEditor::addName()
{
    // The append happens only after the row in hand is stored; an empty name refuses the add, and
    // focus returns to that row.
    const bool added = storeName([this] {
        m_nameList->edit();
        m_nameList->append();
    });
    if (!added)
        return;
    if (QLineEdit *editor = cellEditor())
        editor->setFocus();
}

void NameListEditor::deleteName()
{
    // A failing delete is left to runDbAction; syncGrid still runs so the editor sits on whichever
    // row is current afterwards.
    runDbAction(this, [this] {
        m_nameList->edit();
        m_nameList->deleteCurrent();
    });
    syncGrid();
}

void NameListEditor::deleteAllNames()
{
    // The question is skipped on an empty list and the table delete still runs; answering no
    // changes nothing.
    if (m_nameList->count() > 0
        && !askYesNo(this, QStringLiteral("确定要删除全部 %1 个名字吗？").arg(m_nameList->count())))
        return;
    runDbAction(this, [this] {
        // The list is closed before the table changes under it; openList then reloads it and
        // enables restore when a previous list can be brought back.
        m_nameList->close();
        ::deleteAllNames(m_services.db);
    });
    openList();
}

void NameListEditor::restorePreviousList()
{
    runDbAction(this, [this] {
        m_nameList->close();
        restorePreviousNames(m_services.db);
    });
    openList();
}

void NameListEditor::saveName()
{
    storeName([this] {
        m_nameList->edit();
        m_nameList->post();
    });
}

void NameListEditor::chooseWorkbookToImport()
{
    const QString path = chooseWorkbook(this);
    // An empty path means the chooser was cancelled.
    if (path.isEmpty())
        return;
    importWorkbook(path);
}

void NameListEditor::importWorkbook(const QString &path)
{
    std::unique_ptr<Workbook> workbook;
    try {
        workbook = openWorkbook(path);
    } catch (const WorkbookError &error) {
        showError(this, error.message());
        return;
    }
    // The sheet list is cleared before the workbook is checked, so a refused workbook leaves it
    // empty.
    m_sheetList->clear();
    int usable = 0;
    QString last;
    for (const SheetInfo &sheet : workbook->sheets()) {
        // Any sheet over the row limit stops the import before a page is shown or a sheet is read.
        if (sheet.tooLong()) {
            showMessage(this, QStringLiteral("为了保证程序的速度与稳定，导入的数据不得超过300行"));
            return;
        }
        if (sheet.usable()) {
            auto *item = new QListWidgetItem(sheet.name, m_sheetList);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            ++usable;
            last = sheet.name;
        }
    }
    // The workbook is closed here; importSheet opens the file again from the path kept in the
    // label, the same path the sheet page shows.
    workbook.reset();
    m_workbookLabel->setText(path);
    m_workbookLabel->setToolTip(path);
    // Two or more usable sheets let the user pick on the sheet page; none gives a message; exactly
    // one is imported at once without asking.
    if (usable > 1)
        showPage(m_sheetPage);
    else if (usable == 0)
        showMessage(this, path + QStringLiteral("无可用的数据"));
    else
        importSheet(last);
}

void NameListEditor::onSheetPageShown()
{
    m_importSheetButton->setEnabled(false);
}

void NameListEditor::sheetChecked(QListWidgetItem *item)
{
    // Signals are blocked while the other items are unchecked, so this handler is not re-entered
    // for each of them; at most one item stays checked, like a radio group.
    const QSignalBlocker blocker(m_sheetList);
    for (int i = 0; i < m_sheetList->count(); ++i) {
        if (m_sheetList->item(i) != item)
            m_sheetList->item(i)->setCheckState(Qt::Unchecked);
    }
    m_importSheetButton->setEnabled(true);
}

void NameListEditor::importCheckedSheet()
{
    QString sheet;
    // Stops at the first checked item; sheet stays a null string when none is checked.
    for (int i = 0; i < m_sheetList->count() && sheet.isNull(); ++i) {
        if (m_sheetList->item(i)->checkState() == Qt::Checked)
            sheet = m_sheetList->item(i)->text();
    }
    // With the only check mark taken off again there is nothing to import.
    if (sheet.isNull()) {
        showMessage(this, QStringLiteral("请先勾选要导入的表"));
        return;
    }
    importSheet(sheet);
    // Back to the list page after any outcome of importSheet, a refused one included.
    showPage(m_listPage);
}

void NameListEditor::cancelImport()
{
    showPage(m_listPage);
}

void NameListEditor::importSheet(const QString &sheet)
{
    // The path comes from the label set by importWorkbook, and the names are read in full before
    // anything changes.
    const SheetNames read = readSheetNames(m_workbookLabel->text(), sheet);
    // Refused breaks a rule and is shown as a message, while Failed is a file problem shown as an
    // error; both return with the table untouched.
    if (read.outcome == SheetNames::Refused) {
        showMessage(this, read.message);
        return;
    }
    if (read.outcome == SheetNames::Failed) {
        showError(this, read.message);
        return;
    }
    // The list is closed before replaceNames changes the table, and openList reloads it and
    // updates the restore button.
    runDbAction(this, [&] {
        m_nameList->close();
        replaceNames(m_services.db, read.names);
    });
    openList();
}

void NameListEditor::open()
{
    // raise and activateWindow also bring an already shown window to the front.
    show();
    raise();
    activateWindow();
}
