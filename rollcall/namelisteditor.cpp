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

NameListEditor::NameListEditor(Services &services)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint
                           | Qt::CustomizeWindowHint)
    , chooseWorkbook(defaultChooser)
    , m_services(services)
{
    new KeyboardReturn(this, services.platform);
    setObjectName(QStringLiteral("nameListEditor"));
    setWindowTitle(QStringLiteral("名单编辑"));
    resize(275, 293);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    setFont(font);

    nameList = new NameList(services.db, this);
    pages = new QStackedWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    // The pages fill the window, also when the user makes it larger.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages);
    buildListPage();
    buildSheetPage();
    connect(nameList, &NameList::currentChanged, this, [this] { syncGrid(); });
    connect(nameList, &QAbstractItemModel::modelReset, this, [this] { syncGrid(); });
}

void NameListEditor::buildListPage()
{
    listPage = new QWidget;
    listPage->setObjectName(QStringLiteral("listPage"));
    pages->addWidget(listPage);

    grid = new QTableView(listPage);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setGeometry(12, 5, 159, 254);
    sizeHeadersAtFirstShow(grid);
    grid->setModel(nameList);
    grid->setItemDelegate(new NameCellDelegate(grid));
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setTabKeyNavigation(true);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid->horizontalHeader()->resizeSection(0, 128);
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->verticalHeader()->setFixedWidth(12);
    grid->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { gridRowChanged(current.row()); });

    const QString pencil = QStringLiteral(":/buttons/note_add.png");
    addButton = button(listPage, "addButton", QStringLiteral("增加"), {184, 41, 72, 33}, pencil,
                    QStringLiteral("导入名单或名单于分组"));
    importButton = button(listPage, "importButton", QStringLiteral("导入"), {183, 82, 75, 33},
                       QStringLiteral(":/buttons/sheet.png"), QStringLiteral("清除现有数据并导入分组名单"));
    deleteButton = button(listPage, "deleteButton", QStringLiteral("删除"), {186, 122, 72, 33}, pencil,
                     QStringLiteral("删除当前记录"));
    deleteAllButton = button(listPage, "deleteAllButton", QStringLiteral("全部删除"), {182, 167, 75, 33}, QString(),
                     QStringLiteral("删除所有分组名单"));
    saveButton = button(listPage, "saveButton", QStringLiteral("保存"), {182, 213, 75, 33},
                     QStringLiteral(":/buttons/disk.png"), QString());
    connect(addButton, &QPushButton::clicked, this, &NameListEditor::addName);
    connect(importButton, &QPushButton::clicked, this, &NameListEditor::chooseWorkbookToImport);
    connect(deleteButton, &QPushButton::clicked, this, &NameListEditor::deleteName);
    connect(deleteAllButton, &QPushButton::clicked, this, &NameListEditor::deleteAllNames);
    connect(saveButton, &QPushButton::clicked, this, &NameListEditor::saveName);
    // Below the grid, across the window: the only place left free.
    restoreButton = new QPushButton(QStringLiteral("恢复上一份名单"), listPage);
    restoreButton->setObjectName(QStringLiteral("restoreButton"));
    restoreButton->setGeometry(12, 264, 246, 24);
    restoreButton->setToolTip(QStringLiteral("把名单恢复成最近一次导入或全部删除之前的样子（只能恢复一次）"));
    connect(restoreButton, &QPushButton::clicked, this, &NameListEditor::restorePreviousList);
}

void NameListEditor::buildSheetPage()
{
    sheetPage = new QWidget;
    sheetPage->setObjectName(QStringLiteral("sheetPage"));
    pages->addWidget(sheetPage);

    workbookLabel = new QLabel(sheetPage);
    workbookLabel->setObjectName(QStringLiteral("workbookLabel"));
    workbookLabel->setTextFormat(Qt::PlainText);
    workbookLabel->setGeometry(3, 10, 270, 14);
    QFont pathFont;
    pathFont.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei")});
    pathFont.setPointSize(9);
    workbookLabel->setFont(pathFont);
    sheetPrompt = new QLabel(QStringLiteral("请选择您要导入的表"), sheetPage);
    sheetPrompt->setObjectName(QStringLiteral("sheetPrompt"));
    sheetPrompt->move(3, 28);
    atFirstShow(sheetPrompt, [this] { sheetPrompt->adjustSize(); });

    sheetList = new QListWidget(sheetPage);
    sheetList->setObjectName(QStringLiteral("sheetList"));
    sheetList->setGeometry(16, 62, 185, 153);
    connect(sheetList, &QListWidget::itemChanged, this, &NameListEditor::sheetChecked);

    importSheetButton = new QPushButton(QStringLiteral("开始导入"), sheetPage);
    importSheetButton->setObjectName(QStringLiteral("importSheetButton"));
    importSheetButton->setGeometry(19, 235, 86, 36);
    cancelButton = new QPushButton(QStringLiteral("取消"), sheetPage);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setGeometry(126, 235, 86, 36);
    connect(importSheetButton, &QPushButton::clicked, this, &NameListEditor::importCheckedSheet);
    connect(cancelButton, &QPushButton::clicked, this, &NameListEditor::cancelImport);
}

QLineEdit *NameListEditor::cellEditor() const
{
    return m_editorAt.isValid() ? qobject_cast<QLineEdit *>(grid->indexWidget(m_editorAt)) : nullptr;
}

void NameListEditor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        onShown();
}

void NameListEditor::onShown()
{
    const QSize screen = screenSize();
    move((screen.width() - frameGeometry().width()) / 2, (screen.height() - frameGeometry().height()) / 2);
    openList();
    showPage(listPage);
    keepPointerAbove(m_services, this);
}

void NameListEditor::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    emit finished();
}

void NameListEditor::openList()
{
    try {
        nameList->open();
    } catch (const DbError &error) {
        showError(this, error.message());
    }
    updateRestoreButton();
}

void NameListEditor::updateRestoreButton()
{
    bool available = false;
    try {
        available = hasPreviousNames(m_services.db);
    } catch (const DbError &) {
        // A database that cannot be read has nothing to bring back.
    }
    restoreButton->setEnabled(available);
}

void NameListEditor::showPage(QWidget *page)
{
    pages->setCurrentWidget(page);
    if (page == sheetPage)
        onSheetPageShown();
}

// Keeps the grid's current row and its always-open editor on the list's current row.
void NameListEditor::syncGrid()
{
    if (m_syncing)
        return;
    m_syncing = true;
    const int row = nameList->count() > 0 ? nameList->current() : -1;
    // The editor stays while its row stays current, so that no keystroke is lost.
    if (!m_editorAt.isValid() || m_editorAt.row() != row || !cellEditor()) {
        const bool hadFocus = grid->hasFocus() || (cellEditor() && cellEditor()->hasFocus());
        if (m_editorAt.isValid())
            grid->closePersistentEditor(m_editorAt);
        m_editorAt = QPersistentModelIndex();
        if (row >= 0) {
            const QModelIndex current = nameList->index(row, 0);
            grid->setCurrentIndex(current);
            grid->openPersistentEditor(current);
            m_editorAt = current;
            if (QLineEdit *editor = cellEditor()) {
                editor->installEventFilter(this);
                connect(editor, &QLineEdit::textEdited, nameList, &NameList::setEditText);
                if (hadFocus)
                    editor->setFocus();
            }
        }
    }
    m_syncing = false;
}

void NameListEditor::gridRowChanged(int row)
{
    if (m_syncing || row < 0 || row == nameList->current())
        return;
    try {
        nameList->moveTo(row);
    } catch (const DbError &) {
        syncGrid();
        postRefused();
        return;
    }
    syncGrid();
}

void NameListEditor::postRefused()
{
    showMessage(this, kNameRequired);
    if (QLineEdit *editor = cellEditor())
        editor->setFocus();
    else
        grid->setFocus();
}

bool NameListEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == cellEditor()) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            gridKeyPressed(QChar(u'\r'));
            return true;
        }
        // Escape takes back what was typed into the row, as grids do.
        if (key->key() == Qt::Key_Escape) {
            nameList->cancel();
            syncGrid();
            return true;
        }
        if (!key->text().isEmpty() && key->text().at(0).isPrint())
            gridKeyPressed(key->text().at(0));
    }
    return QWidget::eventFilter(watched, event);
}

void NameListEditor::gridKeyPressed(QChar key)
{
    nameList->edit();
    syncGrid();
    if (key != u'\r')
        return;
    // Enter moves on a row, which commits the row; on the last row it only commits.
    const int next = nameList->current() + 1;
    try {
        if (next < nameList->count())
            nameList->moveTo(next);
        else
            nameList->checkBrowseMode();
    } catch (const DbError &) {
        syncGrid();
        postRefused();
        return;
    }
    syncGrid();
}

void NameListEditor::addName()
{
    try {
        nameList->edit();
        nameList->append();
    } catch (const DbError &) {
        syncGrid();
        postRefused();
        return;
    }
    syncGrid();
    if (QLineEdit *editor = cellEditor())
        editor->setFocus();
}

void NameListEditor::deleteName()
{
    try {
        nameList->edit();
        nameList->deleteCurrent();
    } catch (const DbError &error) {
        showError(this, error.message());
    }
    syncGrid();
}

void NameListEditor::deleteAllNames()
{
    if (nameList->count() > 0
        && !askYesNo(this, QStringLiteral("确定要删除全部 %1 个名字吗？").arg(nameList->count())))
        return;
    try {
        nameList->close();
        ::deleteAllNames(m_services.db);
    } catch (const DbError &error) {
        showError(this, error.message());
    }
    openList();
}

void NameListEditor::restorePreviousList()
{
    try {
        nameList->close();
        restorePreviousNames(m_services.db);
    } catch (const DbError &error) {
        showError(this, error.message());
    }
    openList();
}

void NameListEditor::saveName()
{
    try {
        nameList->edit();
        nameList->post();
    } catch (const DbError &) {
        syncGrid();
        postRefused();
        return;
    }
    syncGrid();
}

void NameListEditor::chooseWorkbookToImport()
{
    const QString path = chooseWorkbook(this);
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
    sheetList->clear();
    int usable = 0;
    QString last;
    for (const SheetInfo &sheet : workbook->sheets()) {
        if (sheet.tooLong()) {
            showMessage(this, QStringLiteral("为了保证程序的速度与稳定，导入的数据不得超过300行"));
            return;
        }
        if (sheet.usable()) {
            auto *item = new QListWidgetItem(sheet.name, sheetList);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            ++usable;
            last = sheet.name;
        }
    }
    workbook.reset();
    workbookLabel->setText(path);
    workbookLabel->setToolTip(path);
    if (usable > 1)
        showPage(sheetPage);
    else if (usable == 0)
        showMessage(this, path + QStringLiteral("无可用的数据"));
    else
        importSheet(last);
}

void NameListEditor::onSheetPageShown()
{
    importSheetButton->setEnabled(false);
}

void NameListEditor::sheetChecked(QListWidgetItem *item)
{
    const QSignalBlocker blocker(sheetList);
    for (int i = 0; i < sheetList->count(); ++i) {
        if (sheetList->item(i) != item)
            sheetList->item(i)->setCheckState(Qt::Unchecked);
    }
    importSheetButton->setEnabled(true);
}

void NameListEditor::importCheckedSheet()
{
    QString sheet;
    for (int i = 0; i < sheetList->count() && sheet.isNull(); ++i) {
        if (sheetList->item(i)->checkState() == Qt::Checked)
            sheet = sheetList->item(i)->text();
    }
    // With the only check mark taken off again there is nothing to import.
    if (sheet.isNull()) {
        showMessage(this, QStringLiteral("请先勾选要导入的表"));
        return;
    }
    importSheet(sheet);
    showPage(listPage);
}

void NameListEditor::cancelImport()
{
    showPage(listPage);
}

void NameListEditor::importSheet(const QString &sheet)
{
    const SheetNames read = readSheetNames(workbookLabel->text(), sheet);
    if (read.outcome == SheetNames::Refused) {
        showMessage(this, read.message);
        return;
    }
    if (read.outcome == SheetNames::Failed) {
        showError(this, read.message);
        return;
    }
    const QStringList &names = read.names;
    try {
        nameList->close();
        nameList->replaceAll(names);
    } catch (const DbError &error) {
        showError(this, error.message());
    }
    openList();
}

void NameListEditor::open()
{
    show();
    raise();
    activateWindow();
}
