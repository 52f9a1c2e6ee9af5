/*
 * Provides a window for editing the guli table in a grid over a GuliModel, with pick lists for the
 * Phrase and Sound columns and an Audition column that plays the sound and speaks the phrase.
 * Changes are written when the current row changes, when a button is pressed and when the window
 * closes. The m_posting flag is set around every submitAll and programmatic move of the current
 * cell, so onCurrentRowChanged ignores the row changes these cause. Each time the window is shown
 * by the program, pending edits are dropped, the table is read again and rows still holding the
 * placeholder phrase are deleted.
 */
#include "glset_frm.h"

#include "gulimodel.h"
#include "picklistdelegate.h"

#include "app/datafolder.h"
#include "app/launchermenu.h"
#include "app/main_frm.h"
#include "app/myfunction.h"
#include "app/services.h"
#include "app/sound.h"
#include "app/speech.h"
#include "app/windowset.h"
#include "platform/platform.h"
#include "pointer/jb_frm.h"
#include "store/classdb.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>

namespace {

// Shown whenever submitAll or appendPlaceholder fails, whatever error the database reported.
const QString kRefused = QStringLiteral("鼓励词不能为空,请检查");

QFont songti(double points)
{
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(points);
    return font;
}

} // namespace

Tglset_Frm::Tglset_Frm(Services &services)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint)
    , m_services(services)
{
    setObjectName(QStringLiteral("glset_Frm"));
    setWindowTitle(QStringLiteral("鼓励语音设置 "));
    setFont(songti(10.5));
    resize(395, 245);
    buildGrid();
    buildButtons();
}

void Tglset_Frm::buildGrid()
{
    // The model is a child of the form and lives on the services' database connection.
    ADOTable1 = new GuliModel(m_services.db.database(), this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(0, 0, 390, 177);
    DBGrid1->setFont(songti(14));
    DBGrid1->horizontalHeader()->setFont(songti(14));
    DBGrid1->setModel(ADOTable1);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setTabKeyNavigation(true);
    DBGrid1->verticalHeader()->setDefaultSectionSize(24);
    DBGrid1->verticalHeader()->setFixedWidth(12);
    DBGrid1->verticalHeader()->setHighlightSections(true);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DBGrid1->horizontalHeader()->setHighlightSections(false);
    // The Audition column keeps the default delegate, so it has no pick list.
    m_phraseList = new PickListDelegate(phraseChoices(), this);
    m_soundList = new PickListDelegate(soundChoices(), this);
    DBGrid1->setItemDelegateForColumn(GuliModel::Phrase, m_phraseList);
    DBGrid1->setItemDelegateForColumn(GuliModel::Sound, m_soundList);
    setEditing(true);

    // Mouse tracking delivers move events with no button held, which the pointing-hand cursor over
    // the Audition column needs.
    DBGrid1->viewport()->setMouseTracking(true);
    DBGrid1->viewport()->installEventFilter(this);
    DBGrid1->horizontalHeader()->setMouseTracking(true);
    DBGrid1->horizontalHeader()->installEventFilter(this);
    // Every reading of the table lays the columns out afresh.
    connect(ADOTable1, &QAbstractItemModel::modelReset, this, &Tglset_Frm::layOutColumns);
    connect(DBGrid1, &QTableView::clicked, this, &Tglset_Frm::DBGrid1CellClick);
    // The connection comes after setModel because setModel replaces the grid's selection model.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &Tglset_Frm::onCurrentRowChanged);
}

void Tglset_Frm::buildButtons()
{
    // slot points at the member that receives the created button; click is the member function the
    // button calls.
    struct Button { QPushButton **slot; const char *name; const char *text; QRect geometry; const char *icon; QSize iconSize; void (Tglset_Frm::*click)(); };
    const Button buttons[] = {
        {&BitBtn1, "BitBtn1", "增加", {27, 191, 81, 41}, ":/buttons/note_add.png", {32, 32}, &Tglset_Frm::BitBtn1Click},
        {&BitBtn3, "BitBtn3", "删除", {139, 191, 81, 41}, ":/buttons/delete.png", {24, 24}, &Tglset_Frm::BitBtn3Click},
        {&BitBtn2, "BitBtn2", "保存", {245, 192, 81, 41}, ":/buttons/disk.png", {22, 22}, &Tglset_Frm::BitBtn2Click},
    };
    for (const Button &spec : buttons) {
        auto *button = new QPushButton(QIcon(QString::fromLatin1(spec.icon)), QString::fromUtf8(spec.text), this);
        button->setObjectName(QString::fromLatin1(spec.name));
        button->setGeometry(spec.geometry);
        button->setIconSize(spec.iconSize);
        connect(button, &QPushButton::clicked, this, spec.click);
        *spec.slot = button;
    }
}

void Tglset_Frm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only a show requested by the program reloads the table; one from the window system, such as
    // un-minimising, keeps unsaved edits.
    if (!event->spontaneous())
        FormShow();
}

void Tglset_Frm::closeEvent(QCloseEvent *event)
{
    FormClose();
    QWidget::closeEvent(event);
}

void Tglset_Frm::FormShow()
{
    // The offset centres the window: on a 1920×1080 screen, (959, 539) minus (197, 122) for a
    // 395×245 form gives a top left corner of (762, 417).
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    // Dropping pending changes first means select() starts from the database alone.
    ADOTable1->revertAll();
    if (!ADOTable1->select()) {
        showError(this, QStringLiteral("数据库操作失败：%1").arg(ADOTable1->lastError().text()));
        return;
    }
    removePlaceholders();
    DBGrid1->setFocus();
    m_services.platform.keepAbove(JB_Frm, this);
}

void Tglset_Frm::removePlaceholders()
{
    // Ids are gathered first, then the rows are deleted straight from the database rather than
    // through the model, and one select at the end shows the result.
    QList<QVariant> placeholders;
    for (int row = 0; row < ADOTable1->rowCount(); ++row) {
        const QString phrase = ADOTable1->index(row, GuliModel::Phrase).data().toString();
        if (ClearBackspace(phrase) == kPhrasePlaceholder)
            placeholders << ADOTable1->index(row, GuliModel::Id).data();
    }
    if (placeholders.isEmpty())
        return;
    // A row that cannot be deleted stays; the others still go.
    QSqlQuery query(m_services.db.database());
    for (const QVariant &id : placeholders) {
        query.prepare(QStringLiteral("delete from guli where id = ?"));
        query.addBindValue(id);
        query.exec();
    }
    ADOTable1->select();
}

void Tglset_Frm::FormClose()
{
    // What was typed and can be kept is written; a refused row (an empty
    // phrase) is given up, as the next opening would.
    commitOpenEditor();
    // A failed submit is reverted so that the refused edits do not stay pending in the model.
    if (ADOTable1->isDirty()) {
        m_posting = true;
        if (!ADOTable1->submitAll())
            ADOTable1->revertAll();
        m_posting = false;
    }
    if (Main_Frm)
        Main_Frm->show();
}

void Tglset_Frm::commitOpenEditor()
{
    // The grid's editors are the widgets on its viewport; the delegate's own
    // signal hands an editor's text to the grid's model.
    const QModelIndex current = DBGrid1->currentIndex();
    QAbstractItemDelegate *delegate = DBGrid1->itemDelegateForColumn(current.column());
    if (!current.isValid() || !delegate)
        return;
    // Every visible direct child of the viewport is taken as an open editor; emitting the
    // delegate's commitData makes the view write its value into the model.
    const QList<QWidget *> editors = DBGrid1->viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *editor : editors) {
        if (editor->isVisible())
            emit delegate->commitData(editor);
    }
}

bool Tglset_Frm::post()
{
    commitOpenEditor();
    if (!ADOTable1->isDirty())
        return true;
    // The position is saved beforehand because writing reads the table again and the grid loses
    // its place.
    const QModelIndex current = DBGrid1->currentIndex();
    m_posting = true;
    const bool posted = ADOTable1->submitAll();
    m_posting = false;
    if (!posted) {
        showMessage(this, kRefused);
        return false;
    }
    selectRow(current.row(), current.column());
    return true;
}

void Tglset_Frm::selectRow(int row, int column)
{
    if (ADOTable1->rowCount() == 0)
        return;
    // Out-of-range values are clamped: row 5 in a three-row table becomes row 2, and the column is
    // kept between 0 and Audition.
    row = qBound(0, row, ADOTable1->rowCount() - 1);
    column = qBound(0, column, int(GuliModel::Audition));
    m_posting = true;
    DBGrid1->setCurrentIndex(ADOTable1->index(row, column));
    m_posting = false;
}

void Tglset_Frm::onCurrentRowChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // Leaving a changed row writes it; a refused row keeps the grid on it.
    if (m_posting || !previous.isValid() || !ADOTable1->isDirty(previous))
        return;
    m_posting = true;
    const bool posted = ADOTable1->submitAll();
    m_posting = false;
    // Writing reads the table anew, which loses the grid's place.
    const QModelIndex back = posted ? current : previous;
    // The move back runs after this signal handling returns, so the view finishes its own change
    // of current cell before selectRow moves it to the saved place.
    QTimer::singleShot(0, this, [this, row = back.row(), column = back.column()] { selectRow(row, column); });
    if (!posted)
        showMessage(this, kRefused);
}

void Tglset_Frm::BitBtn1Click()
{
    // If the pending edits are refused, no new row is added.
    if (!post())
        return;
    if (!ADOTable1->appendPlaceholder()) {
        showMessage(this, kRefused);
        return;
    }
    selectRow(ADOTable1->rowCount() - 1, GuliModel::Phrase);
}

void Tglset_Frm::BitBtn2Click()
{
    // The result is ignored because post() already reports a refusal.
    post();
}

void Tglset_Frm::BitBtn3Click()
{
    if (ADOTable1->rowCount() == 0) {
        showError(this, QStringLiteral("没有可以删除的记录。"));
        return;
    }
    // With no current cell the row is -1, so the first row is deleted.
    const int row = qMax(0, DBGrid1->currentIndex().row());
    const int column = DBGrid1->currentIndex().column();
    // The row goes anyway; its unsaved changes need not be written first.
    ADOTable1->revertRow(row);
    m_posting = true;
    const bool deleted = ADOTable1->removeRow(row) && ADOTable1->submitAll();
    m_posting = false;
    if (!deleted) {
        // The error text is read before revertAll brings back the removed row.
        const QString reason = ADOTable1->lastError().text();
        ADOTable1->revertAll();
        showError(this, QStringLiteral("无法删除：%1").arg(reason));
        return;
    }
    // Clamping in selectRow moves the grid to the new last row when the last row was deleted.
    selectRow(row, column);
}

void Tglset_Frm::setEditing(bool on)
{
    DBGrid1->setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                      | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                                : QAbstractItemView::NoEditTriggers);
}

void Tglset_Frm::DBGrid1CellClick(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const int row = index.row();
    const QString sound = ADOTable1->index(row, GuliModel::Sound).data().toString();
    if (index.column() != GuliModel::Audition) {
        // One click on a phrase or a sound opens its pick list at once.
        setEditing(true);
        DBGrid1->edit(index);
        return;
    }
    // Edit triggers are turned off so that this click does not open an editor in the Audition
    // column.
    setEditing(false);
    if (sound != QLatin1String("无")) {
        const QString file = DataFolder::soundFile(sound);
        if (!file.isEmpty())
            playAndWait(m_services.sound, file);
    }
    const QString phrase = ClearBackspace(ADOTable1->index(row, GuliModel::Phrase).data().toString());
    if (!phrase.isEmpty())
        m_services.voice.Speak(phrase);
}

void Tglset_Frm::DBGrid1MouseMove(int gridColumn)
{
    // The cursor is set on the header as well as the viewport, because each is a separate widget.
    for (QWidget *part : {DBGrid1->viewport(), static_cast<QWidget *>(DBGrid1->horizontalHeader())}) {
        if (gridColumn == GuliModel::Audition)
            part->setCursor(Qt::PointingHandCursor);
        else
            part->unsetCursor();
    }
}

void Tglset_Frm::layOutColumns()
{
    // The visible widths add up to 350 px, plus the 12 px row header, inside the 390 px grid.
    DBGrid1->setColumnHidden(GuliModel::Id, true);
    DBGrid1->setColumnWidth(GuliModel::Phrase, 136);
    DBGrid1->setColumnWidth(GuliModel::Sound, 133);
    DBGrid1->setColumnWidth(GuliModel::Audition, 81);
}

bool Tglset_Frm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        // An x beyond the last column gives -1 from columnAt or logicalIndexAt, which resets the
        // cursor.
        const int x = static_cast<QMouseEvent *>(event)->position().toPoint().x();
        if (watched == DBGrid1->viewport())
            DBGrid1MouseMove(DBGrid1->columnAt(x));
        else if (watched == DBGrid1->horizontalHeader())
            DBGrid1MouseMove(DBGrid1->horizontalHeader()->logicalIndexAt(x));
    }
    // Events are never consumed here, so the grid still handles every mouse move.
    return QWidget::eventFilter(watched, event);
}
