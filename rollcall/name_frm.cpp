/*
 * Implements the name list window as two pages in a stacked widget. The list page shows the
 * NameList model in a grid that keeps one persistent line editor open on the list's current row.
 * Typed text goes to the model through textEdited, and keys reach the list through the event
 * filter. Row moves, saves and adds can throw DbError when the row being left is refused;
 * postRefused then shows kNameRequired and gives focus back to the editor. Importing goes from the
 * file chooser to importWorkbook, which lists usable sheets, and then to NameZuToAccess, which
 * reads the names first and only then replaces the list.
 */
#include "name_frm.h"

#include "app/main_frm.h"
#include "app/myfunction.h"
#include "app/services.h"
#include "app/windowset.h"
#include "namelist.h"
#include "platform/platform.h"
#include "pointer/jb_frm.h"
#include "workbook.h"

#include <QCloseEvent>
#include <QFileDialog>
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

    // Sets the text only when it differs, because QLineEdit::setText moves the cursor to the end
    // and clears undo. A refresh during typing therefore leaves the editor alone.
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

// setFamilies lists fallbacks in order, so the first installed family is used on each platform.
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

// Returns an empty string when the dialog is cancelled, and ImportBtnClick treats that as doing
// nothing. The first filter combines every supported format.
QString defaultChooser(QWidget *parent)
{
    QFileDialog dialog(parent, QStringLiteral("导入名单"), QString(),
                       QStringLiteral("excel文件 (*.xls *.xlsx *.ods *.csv);;Excel 97-2003 工作簿 (*.xls);;"
                                      "Excel 工作簿 (*.xlsx);;OpenDocument 电子表格 (*.ods);;CSV 文件 (*.csv)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Qt's own dialog speaks English unless told otherwise.
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("查找范围："));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("文件名："));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("文件类型："));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("打开"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first() : QString();
}

} // namespace

// chooseWorkbook starts as the dialog chooser, but it is a member and can be replaced.
// ImportBtnClick only ever calls it through that member.
Tname_Frm::Tname_Frm(Services &services)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint
                           | Qt::CustomizeWindowHint)
    , myadoquery(services.db)
    , chooseWorkbook(defaultChooser)
    , m_services(services)
{
    setObjectName(QStringLiteral("name_Frm"));
    setWindowTitle(QStringLiteral("名单编辑"));
    resize(275, 293);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    setFont(font);

    ADOQuery1 = new NameList(services.db, this);
    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The pages fill the window, also when the user makes it larger.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1);
    buildListPage();
    buildSheetPage();
    // Both a change of current row and a reset of the model have to move the persistent editor, so
    // both lead to syncGrid.
    connect(ADOQuery1, &NameList::currentChanged, this, [this] { syncGrid(); });
    connect(ADOQuery1, &QAbstractItemModel::modelReset, this, [this] { syncGrid(); });
}

void Tname_Frm::buildListPage()
{
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addWidget(TabSheet1);

    DBGrid1 = new QTableView(TabSheet1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(12, 5, 159, 254);
    DBGrid1->setModel(ADOQuery1);
    DBGrid1->setItemDelegate(new NameCellDelegate(DBGrid1));
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Qt's own edit triggers are off because editing goes through the persistent editor that
    // syncGrid opens on the current row.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setTabKeyNavigation(true);
    DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBGrid1->horizontalHeader()->resizeSection(0, 128);
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    DBGrid1->verticalHeader()->setFixedWidth(12);
    DBGrid1->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // A click on another row asks the list to move there; gridRowChanged undoes the move in the
    // grid when the list refuses.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { gridRowChanged(current.row()); });

    const QString pencil = QStringLiteral(":/buttons/note_add.png");
    AddBtn = button(TabSheet1, "AddBtn", QStringLiteral("增加"), {184, 41, 72, 33}, pencil,
                    QStringLiteral("导入名单或名单于分组"));
    ImportBtn = button(TabSheet1, "ImportBtn", QStringLiteral("导入"), {183, 82, 75, 33},
                       QStringLiteral(":/buttons/sheet.png"), QStringLiteral("清除现有数据并导入分组名单"));
    BitBtn1 = button(TabSheet1, "BitBtn1", QStringLiteral("删除"), {186, 122, 72, 33}, pencil,
                     QStringLiteral("删除当前记录"));
    BitBtn2 = button(TabSheet1, "BitBtn2", QStringLiteral("全部删除"), {182, 167, 75, 33}, QString(),
                     QStringLiteral("删除所有分组名单"));
    SaveBtn = button(TabSheet1, "SaveBtn", QStringLiteral("保存"), {182, 213, 75, 33},
                     QStringLiteral(":/buttons/disk.png"), QString());
    connect(AddBtn, &QPushButton::clicked, this, &Tname_Frm::AddBtnClick);
    connect(ImportBtn, &QPushButton::clicked, this, &Tname_Frm::ImportBtnClick);
    connect(BitBtn1, &QPushButton::clicked, this, &Tname_Frm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tname_Frm::BitBtn2Click);
    connect(SaveBtn, &QPushButton::clicked, this, &Tname_Frm::SaveBtnClick);
}

void Tname_Frm::buildSheetPage()
{
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addWidget(TabSheet2);

    Label2 = new QLabel(TabSheet2);
    Label2->setObjectName(QStringLiteral("Label2"));
    // Plain text keeps a file path from being read as rich text. The same label also carries the
    // path to NameZuToAccess.
    Label2->setTextFormat(Qt::PlainText);
    Label2->setGeometry(3, 10, 270, 14);
    QFont pathFont;
    pathFont.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei")});
    pathFont.setPointSize(9);
    Label2->setFont(pathFont);
    Label19 = new QLabel(QStringLiteral("请选择您要导入的表"), TabSheet2);
    Label19->setObjectName(QStringLiteral("Label19"));
    Label19->move(3, 28);
    Label19->adjustSize();

    Checklistbox_sheet = new QListWidget(TabSheet2);
    Checklistbox_sheet->setObjectName(QStringLiteral("Checklistbox_sheet"));
    Checklistbox_sheet->setGeometry(16, 62, 185, 153);
    // A change of check state emits itemChanged, and the handler turns the check boxes into a
    // single choice.
    connect(Checklistbox_sheet, &QListWidget::itemChanged, this, &Tname_Frm::Checklistbox_sheetClickCheck);

    inputBtn = new QPushButton(QStringLiteral("开始导入"), TabSheet2);
    inputBtn->setObjectName(QStringLiteral("inputBtn"));
    inputBtn->setGeometry(19, 235, 86, 36);
    CancelBtn = new QPushButton(QStringLiteral("取消"), TabSheet2);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(126, 235, 86, 36);
    connect(inputBtn, &QPushButton::clicked, this, &Tname_Frm::inputBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &Tname_Frm::CancelBtnClick);
}

QLineEdit *Tname_Frm::cellEditor() const
{
    // Null when no editor position is recorded, or when the grid no longer holds a line edit at
    // that position.
    return m_editorAt.isValid() ? qobject_cast<QLineEdit *>(DBGrid1->indexWidget(m_editorAt)) : nullptr;
}

void Tname_Frm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Shows that come from the window system, such as restoring a minimized window, skip FormShow.
    // Only shows started by the program re-centre the window and reload the list.
    if (!event->spontaneous())
        FormShow();
}

void Tname_Frm::FormShow()
{
    const QSize screen = screenSize();
    // For example, a 1920×1080 screen and a 275×293 frame give (822, 393), with integer division
    // dropping the halves.
    move((screen.width() - frameGeometry().width()) / 2, (screen.height() - frameGeometry().height()) / 2);
    openList();
    showPage(TabSheet1);
    m_services.platform.keepAbove(JB_Frm, this);
}

void Tname_Frm::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (Main_Frm)
        Main_Frm->show();
}

void Tname_Frm::openList()
{
    // Errors are shown here and not passed on, so callers go on after a failed open.
    try {
        ADOQuery1->open();
    } catch (const DbError &error) {
        showError(this, error.message());
    }
}

void Tname_Frm::showPage(QWidget *page)
{
    PageControl1->setCurrentWidget(page);
    // Entering the sheet page always disables the import button, so a sheet must be checked before
    // importing.
    if (page == TabSheet2)
        TabSheet2Show();
}

// Keeps the grid's current row and its always-open editor on the list's current row.
void Tname_Frm::syncGrid()
{
    // Guards against re-entry: setCurrentIndex below emits currentRowChanged, and gridRowChanged
    // must then return early instead of moving the list again.
    if (m_syncing)
        return;
    m_syncing = true;
    // An empty list gives -1, which closes the editor and opens none.
    const int row = ADOQuery1->count() > 0 ? ADOQuery1->current() : -1;
    // The editor stays while its row stays current, so that no keystroke is lost.
    if (!m_editorAt.isValid() || m_editorAt.row() != row || !cellEditor()) {
        // Focus is read before the old editor is closed, because closing it destroys the widget.
        const bool hadFocus = DBGrid1->hasFocus() || (cellEditor() && cellEditor()->hasFocus());
        if (m_editorAt.isValid())
            DBGrid1->closePersistentEditor(m_editorAt);
        m_editorAt = QPersistentModelIndex();
        if (row >= 0) {
            const QModelIndex current = ADOQuery1->index(row, 0);
            DBGrid1->setCurrentIndex(current);
            DBGrid1->openPersistentEditor(current);
            m_editorAt = current;
            if (QLineEdit *editor = cellEditor()) {
                // Each new editor needs its own filter and connection. textEdited fires only for
                // user input, so setText from setEditorData does not echo back into the model.
                editor->installEventFilter(this);
                connect(editor, &QLineEdit::textEdited, ADOQuery1, &NameList::setEditText);
                if (hadFocus)
                    editor->setFocus();
            }
        }
    }
    m_syncing = false;
}

void Tname_Frm::gridRowChanged(int row)
{
    // Ignores moves made by syncGrid itself, invalid rows and the row that is already current.
    if (m_syncing || row < 0 || row == ADOQuery1->current())
        return;
    try {
        ADOQuery1->moveTo(row);
    } catch (const DbError &) {
        // After a refused move, syncGrid puts the grid back on the list's current row before the
        // message appears.
        syncGrid();
        postRefused();
        return;
    }
    syncGrid();
}

void Tname_Frm::postRefused()
{
    showMessage(this, kNameRequired);
    if (QLineEdit *editor = cellEditor())
        editor->setFocus();
    else
        DBGrid1->setFocus();
}

bool Tname_Frm::eventFilter(QObject *watched, QEvent *event)
{
    // Key presses from any widget other than the current editor pass straight through.
    if (event->type() == QEvent::KeyPress && watched == cellEditor()) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            DBGrid1KeyPress(QChar(u'\r'));
            return true;
        }
        // Escape takes back what was typed into the row, as grids do.
        if (key->key() == Qt::Key_Escape) {
            ADOQuery1->cancel();
            syncGrid();
            return true;
        }
        // Printable keys put the list into edit mode first. The filter then returns the base
        // result, false, so the character still reaches the editor.
        if (!key->text().isEmpty() && key->text().at(0).isPrint())
            DBGrid1KeyPress(key->text().at(0));
    }
    return QWidget::eventFilter(watched, event);
}

void Tname_Frm::DBGrid1KeyPress(QChar key)
{
    // Every key, Enter included, puts the list into edit mode before anything else happens.
    ADOQuery1->edit();
    syncGrid();
    if (key != u'\r')
        return;
    // Enter moves on a row, which commits the row; on the last row it only commits.
    const int next = ADOQuery1->current() + 1;
    try {
        if (next < ADOQuery1->count())
            ADOQuery1->moveTo(next);
        else
            ADOQuery1->checkBrowseMode();
    } catch (const DbError &) {
        syncGrid();
        postRefused();
        return;
    }
    syncGrid();
}

void Tname_Frm::AddBtnClick()
{
    try {
        // edit comes before append, so a refused current row throws before any new row is added.
        ADOQuery1->edit();
        ADOQuery1->append();
    } catch (const DbError &) {
        syncGrid();
        postRefused();
        return;
    }
    syncGrid();
    if (QLineEdit *editor = cellEditor())
        editor->setFocus();
}

void Tname_Frm::BitBtn1Click()
{
    try {
        ADOQuery1->edit();
        ADOQuery1->deleteCurrent();
    } catch (const DbError &error) {
        showError(this, error.message());
    }
    syncGrid();
}

void Tname_Frm::BitBtn2Click()
{
    try {
        // The list is closed before the table is emptied through the separate query. The list is
        // then reopened whether or not the delete succeeded, so the grid reloads.
        ADOQuery1->close();
        ADOQueryexec(myadoquery, QStringLiteral("delete * from name"));
    } catch (const DbError &error) {
        showError(this, error.message());
    }
    openList();
}

void Tname_Frm::SaveBtnClick()
{
    try {
        ADOQuery1->edit();
        ADOQuery1->post();
    } catch (const DbError &) {
        syncGrid();
        postRefused();
        return;
    }
    syncGrid();
}

void Tname_Frm::ImportBtnClick()
{
    const QString path = chooseWorkbook(this);
    // An empty path, such as from a cancelled dialog, imports nothing.
    if (path.isEmpty())
        return;
    importWorkbook(path);
}

void Tname_Frm::importWorkbook(const QString &path)
{
    std::unique_ptr<Workbook> workbook;
    try {
        workbook = openWorkbook(path);
    } catch (const WorkbookError &error) {
        showError(this, error.message());
        return;
    }
    Checklistbox_sheet->clear();
    int usable = 0;
    QString last;
    for (const SheetInfo &sheet : workbook->sheets()) {
        // One over-long sheet stops the whole listing, even when other sheets would do. The check
        // list has already been cleared by then.
        if (sheet.tooLong()) {
            showMessage(this, QStringLiteral("为了保证程序的速度与稳定，导入的数据不得超过300行"));
            return;
        }
        if (sheet.usable()) {
            auto *item = new QListWidgetItem(sheet.name, Checklistbox_sheet);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            ++usable;
            last = sheet.name;
        }
    }
    // The workbook is released here, and NameZuToAccess opens it again by path. Label2 holds that
    // path, so it must be set before NameZuToAccess runs.
    workbook.reset();
    Label2->setText(path);
    Label2->setToolTip(path);
    // More than one usable sheet needs a choice; none gives a message; exactly one is imported at
    // once.
    if (usable > 1)
        showPage(TabSheet2);
    else if (usable == 0)
        showMessage(this, path + QStringLiteral("无可用的数据"));
    else
        NameZuToAccess(last);
}

void Tname_Frm::TabSheet2Show()
{
    inputBtn->setEnabled(false);
}

void Tname_Frm::Checklistbox_sheetClickCheck(QListWidgetItem *item)
{
    // The blocker keeps the unchecking below from running this handler again for every other item.
    const QSignalBlocker blocker(Checklistbox_sheet);
    for (int i = 0; i < Checklistbox_sheet->count(); ++i) {
        if (Checklistbox_sheet->item(i) != item)
            Checklistbox_sheet->item(i)->setCheckState(Qt::Unchecked);
    }
    // Enabled even when the click removed the check mark, which is why inputBtnClick checks again.
    inputBtn->setEnabled(true);
}

void Tname_Frm::inputBtnClick()
{
    QString sheet;
    // The loop stops at the first checked item because the condition tests whether sheet is still
    // null.
    for (int i = 0; i < Checklistbox_sheet->count() && sheet.isNull(); ++i) {
        if (Checklistbox_sheet->item(i)->checkState() == Qt::Checked)
            sheet = Checklistbox_sheet->item(i)->text();
    }
    // With the only check mark taken off again there is nothing to import.
    if (sheet.isNull()) {
        showMessage(this, QStringLiteral("请先勾选要导入的表"));
        return;
    }
    NameZuToAccess(sheet);
    showPage(TabSheet1);
}

void Tname_Frm::CancelBtnClick()
{
    showPage(TabSheet1);
}

void Tname_Frm::NameZuToAccess(const QString &sheet)
{
    // Reads back the path that importWorkbook put into Label2.
    const QString path = Label2->text();
    // The whole sheet is read before the list is touched: a workbook that
    // fails half way leaves the class list as it was.
    QStringList names;
    try {
        const std::unique_ptr<Workbook> workbook = openWorkbook(path);
        // The file may have changed since its sheets were listed.
        for (const SheetInfo &info : workbook->sheets()) {
            if (info.tooLong()) {
                showMessage(this, QStringLiteral("为了保证程序的速度与稳定，导入的数据不得超过300行"));
                return;
            }
        }
        // A sheet missing from the reopened file is thrown as a WorkbookError, so it is reported
        // like a read error and the list stays as it was.
        const int index = workbook->indexOf(sheet);
        if (index < 0)
            throw WorkbookError(QStringLiteral("文件“%1”中找不到工作表“%2”。").arg(path, sheet));
        const NameSearch found = findNames(workbook->readSheet(index));
        if (found.outcome == NameSearch::UnreadableCell)
            throw WorkbookError(QStringLiteral("无法读取文件“%1”中工作表“%2”的单元格 %3（可能是带格式的文字：请清除该单元格的格式后重新保存）。")
                                    .arg(path, sheet, cellAddress(found.row, found.column)));
        // A missing header is shown as a message instead of an error, and the list is left
        // unchanged.
        if (found.outcome == NameSearch::NoHeader) {
            showMessage(this, QStringLiteral("工作表“%1”的前5行、前10列中没有“姓名”表头，名单没有改变。").arg(sheet));
            return;
        }
        names = found.names;
    } catch (const WorkbookError &error) {
        showError(this, error.message() + QStringLiteral("\n名单没有改变。"));
        return;
    }

    try {
        // The list is closed before its rows are replaced. openList below reopens it even when the
        // replacement failed.
        ADOQuery1->close();
        ADOQuery1->replaceAll(names);
    } catch (const DbError &error) {
        showError(this, error.message());
    }
    openList();
}
