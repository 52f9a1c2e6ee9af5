/*
 * Runs the phrase settings window: a grid over PhraseList with pick-list editors for the phrase
 * and sound columns, an audition column that plays the row's sound and speaks its phrase, and add,
 * delete and save buttons. Edits wait in the model until post, submit or a change of current row
 * writes them. submit first refuses a path-like sound, then stores, and reports any store failure
 * as kRefused. Escape and a delegate revert go through dropPendingEdit, which cancels the cache.
 * Opening reads the table again and deletes placeholder rows; closing writes what it can and emits
 * finished.
 */
#include "phrasesettingswindow.h"

#include "platform/keyboardreturn.h"
#include "phraselist.h"
#include "picklistdelegate.h"

#include "common/datafolder.h"
#include "store/phrases.h"
#include "common/messages.h"
#include "common/blanks.h"
#include "common/placement.h"
#include "common/services.h"
#include "components/firstshow.h"
#include "common/sound.h"
#include "common/speech.h"
#include "platform/platform.h"
#include "store/classdb.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace {

// Shown when storing the model fails or the placeholder insert fails.
const QString kRefused = QStringLiteral("鼓励词不能为空,请检查");
// %1 receives the sound text returned by typedPathLikeSound.
const QString kPathLikeSound = QStringLiteral("声音“%1”不能保存：声音是 data/voice 文件夹里的一个文件名，"
                                              "不能含有 /、\\ 或 ..，请检查");

QFont songti(double points)
{
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(points);
    return font;
}

} // namespace

PhraseSettingsWindow::PhraseSettingsWindow(Services &services)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint)
    , m_services(services)
{
    new KeyboardReturn(this, services.keyboard);
    setObjectName(QStringLiteral("phraseSettings"));
    setWindowTitle(QStringLiteral("鼓励语音设置 "));
    setFont(songti(10.5));
    resize(395, 245);
    buildGrid();
    buildButtons();
}

void PhraseSettingsWindow::buildGrid()
{
    m_phrases = new PhraseList(m_services.db, this);
    m_phrases->setObjectName(QStringLiteral("phrases"));
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grid"));
    // The grid takes the top 177 pixels of the 395×245 window; the buttons sit below it, from y
    // 191.
    m_grid->setGeometry(0, 0, 390, 177);
    m_grid->setFont(songti(14));
    m_grid->horizontalHeader()->setFont(songti(14));
    sizeHeadersAtFirstShow(m_grid);
    m_grid->setModel(m_phrases);
    // Single-cell selection keeps the current index on one cell, which commitOpenEditor and
    // selectRow rely on.
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setTabKeyNavigation(true);
    m_grid->verticalHeader()->setDefaultSectionSize(24);
    // The narrow vertical header carries no labels; with setHighlightSections it only marks the
    // current row.
    m_grid->verticalHeader()->setFixedWidth(12);
    m_grid->verticalHeader()->setHighlightSections(true);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_phraseList = new PickListDelegate(phraseChoices(), this);
    m_soundList = new PickListDelegate(soundChoices(), this);
    m_grid->setItemDelegateForColumn(PhraseList::Phrase, m_phraseList);
    m_grid->setItemDelegateForColumn(PhraseList::Sound, m_soundList);
    // Editing starts switched on; cellClicked turns it off for the audition column and back on for
    // the others.
    setEditing(true);

    // Mouse tracking delivers MouseMove without a pressed button, so the hand cursor can follow
    // the pointer over the audition column.
    m_grid->viewport()->setMouseTracking(true);
    m_grid->viewport()->installEventFilter(this);
    m_grid->horizontalHeader()->setMouseTracking(true);
    m_grid->horizontalHeader()->installEventFilter(this);
    // The grid itself is filtered for a bare Escape; see eventFilter.
    m_grid->installEventFilter(this);
    // Escape in an open cell reaches its delegate, not the grid.
    for (PickListDelegate *list : {m_phraseList, m_soundList}) {
        // RevertModelCache is the hint sent when an editor is cancelled; dropPendingEdit is queued
        // so the editor finishes closing before the cache is cancelled.
        connect(list, &QAbstractItemDelegate::closeEditor, this, [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
            if (hint == QAbstractItemDelegate::RevertModelCache)
                QMetaObject::invokeMethod(this, &PhraseSettingsWindow::dropPendingEdit, Qt::QueuedConnection);
        });
    }
    // Every reading of the table lays the columns out afresh.
    connect(m_phrases, &QAbstractItemModel::modelReset, this, &PhraseSettingsWindow::layOutColumns);
    connect(m_grid, &QTableView::clicked, this, &PhraseSettingsWindow::cellClicked);
    // Leaving a changed row submits it; see onCurrentRowChanged.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &PhraseSettingsWindow::onCurrentRowChanged);
}

void PhraseSettingsWindow::buildButtons()
{
    struct Button
    {
        QPushButton **slot;
        const char *name;
        const char *text;
        QRect geometry;
        const char *icon;
        QSize iconSize;
        // A pointer to the member slot, connected to clicked, so one loop builds all three
        // buttons.
        void (PhraseSettingsWindow::*click)();
    };
    const Button buttons[] = {
        {.slot = &m_addButton, .name = "addButton", .text = "增加", .geometry = {27, 191, 81, 41},
         .icon = ":/buttons/note_add.png", .iconSize = {32, 32}, .click = &PhraseSettingsWindow::addPhrase},
        {.slot = &m_deleteButton, .name = "deleteButton", .text = "删除", .geometry = {139, 191, 81, 41},
         .icon = ":/buttons/delete.png", .iconSize = {24, 24}, .click = &PhraseSettingsWindow::deletePhrase},
        {.slot = &m_saveButton, .name = "saveButton", .text = "保存", .geometry = {245, 192, 81, 41},
         .icon = ":/buttons/disk.png", .iconSize = {22, 22}, .click = &PhraseSettingsWindow::savePhrases},
    };
    for (const Button &spec : buttons) {
        // Icon paths are Latin-1 resource paths, while labels are UTF-8 text.
        auto *button = new QPushButton(QIcon(QString::fromLatin1(spec.icon)), QString::fromUtf8(spec.text), this);
        button->setObjectName(QString::fromLatin1(spec.name));
        button->setGeometry(spec.geometry);
        button->setIconSize(spec.iconSize);
        connect(button, &QPushButton::clicked, this, spec.click);
        *spec.slot = button;
    }
}

void PhraseSettingsWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only a show requested by the program reads the table again; a spontaneous show from the
    // window system, such as restoring from minimised, keeps the pending edits.
    if (!event->spontaneous())
        onShown();
}

void PhraseSettingsWindow::closeEvent(QCloseEvent *event)
{
    // onClosed runs before the base handler, so the model is written while the window is still
    // intact.
    onClosed();
    QWidget::closeEvent(event);
}

void PhraseSettingsWindow::onShown()
{
    // Centred on the screen area under the mouse, wherever the window was before.
    move(centredIn(size(), screenAreaUnderMouse(m_services.mouse)));
    // Reading the table drops what was typed and not saved.
    if (!runDbAction(this, [this] { m_phrases->open(); }))
        return;
    // Reached only when open succeeded; placeholder rows left by an earlier add are removed before
    // the grid gets focus.
    removePlaceholders();
    m_grid->setFocus();
    keepPointerAbove(m_services, this);
}

void PhraseSettingsWindow::removePlaceholders()
{
    QList<qint64> placeholders;
    for (int row = 0; row < m_phrases->rowCount(); ++row) {
        const QString phrase = m_phrases->index(row, PhraseList::Phrase).data().toString();
        // Compared after removeBlanks, so added blanks do not hide a placeholder row.
        if (removeBlanks(phrase) == kPhrasePlaceholder)
            placeholders << m_phrases->key(row);
    }
    if (placeholders.isEmpty())
        return;
    // A row that cannot be deleted stays; the others still go.
    deletePhrases(m_services.db, placeholders);
    // The reopen's error handler is empty, so a failure here shows no message.
    runDbAction([this] { m_phrases->open(); }, {});
}

void PhraseSettingsWindow::onClosed()
{
    // What was typed and can be kept is written; a refused row (an empty
    // phrase) is given up, as the next opening would.
    commitOpenEditor();
    // A refused submit returns its message, which is not shown; the cache is cancelled instead,
    // since the window is closing.
    if (m_phrases->isModified() && !submit().isEmpty())
        m_phrases->cancel();
    // Emitted in every case, whether or not the changes were written.
    emit finished();
}

void PhraseSettingsWindow::commitOpenEditor()
{
    // The grid's editors are the widgets on its viewport; the delegate's own
    // signal hands an editor's text to the grid's model.
    const QModelIndex current = m_grid->currentIndex();
    QAbstractItemDelegate *delegate = m_grid->itemDelegateForColumn(current.column());
    // Without a current cell, or without a delegate for its column (the audition column has none),
    // no editor can be open.
    if (!current.isValid() || !delegate)
        return;
    // Visible direct children of the viewport are taken as open editors, and each is committed
    // through the current column's delegate.
    const QList<QWidget *> editors = m_grid->viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *editor : editors) {
        if (editor->isVisible())
            emit delegate->commitData(editor);
    }
}

bool PhraseSettingsWindow::post()
{
    commitOpenEditor();
    // Nothing cached: treated as saved without touching the table.
    if (!m_phrases->isModified())
        return true;
    // Taken before submit, because storing reads the table anew and loses the grid's place.
    const QModelIndex current = m_grid->currentIndex();
    const QString refused = submit();
    if (!refused.isEmpty()) {
        showMessage(this, refused);
        return false;
    }
    // selectRow clamps the remembered cell if the row count changed.
    selectRow(current.row(), current.column());
    return true;
}

QString PhraseSettingsWindow::submit()
{
    // The table takes any text as a sound, but one that names a path would
    // never play: it is refused here, where the teacher can still mend it.
    const QString sound = m_phrases->typedPathLikeSound();
    if (!sound.isEmpty())
        return kPathLikeSound.arg(sound);
    // Any store failure maps to kRefused; an empty result means stored.
    return runDbAction([this] { m_phrases->store(); }, {}) ? QString() : kRefused;
}

void PhraseSettingsWindow::dropPendingEdit()
{
    // A refused row would otherwise stay on screen, unlike the table, and
    // block every later save.
    if (!m_phrases->isModified())
        return;
    // Kept so that the grid returns to the same cell after the cancel.
    const QModelIndex current = m_grid->currentIndex();
    m_phrases->cancel();
    selectRow(current.row(), current.column());
}

void PhraseSettingsWindow::selectRow(int row, int column)
{
    if (m_phrases->rowCount() == 0)
        return;
    // Clamped to the rows that exist: for example, after deleting row 4 of 5, four rows remain and
    // qBound(0, 4, 3) gives row 3.
    row = qBound(0, row, m_phrases->rowCount() - 1);
    // Never past the audition column, so no column beyond it becomes current.
    column = qBound(0, column, int(PhraseList::Audition));
    // The list first, so that the grid's move finds it there already.
    m_phrases->moveTo(row);
    m_grid->setCurrentIndex(m_phrases->index(row, column));
}

void PhraseSettingsWindow::onCurrentRowChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // Reading the table anew leaves the grid without a current row for a moment.
    if (!current.isValid() || current.row() == m_phrases->current())
        return;
    // Nothing to write: only the list's current row follows the grid.
    if (!m_phrases->isModified()) {
        m_phrases->moveTo(current.row());
        return;
    }
    // Leaving a changed row writes it; a refused row keeps the grid on it.
    const QString refused = submit();
    // Writing reads the table anew, which loses the grid's place.
    const QModelIndex back = refused.isEmpty() ? current : previous;
    // A zero timer runs the reselect after the current selection change has finished; after a
    // refusal it goes back to the previous cell, so leaving an emptied row 2 for row 5 puts the
    // grid back on row 2.
    QTimer::singleShot(0, this, [this, row = back.row(), column = back.column()] { selectRow(row, column); });
    if (!refused.isEmpty())
        showMessage(this, refused);
}

void PhraseSettingsWindow::addPhrase()
{
    // Pending edits are written first; a refusal leaves its message up and adds nothing.
    if (!post())
        return;
    // Any failure of the insert is reported as kRefused.
    const bool added = runDbAction([this] { m_phrases->appendPlaceholder(); },
                                   [this](const DbError &) { showMessage(this, kRefused); });
    if (added)
        selectRow(m_phrases->rowCount() - 1, PhraseList::Phrase);
}

void PhraseSettingsWindow::savePhrases()
{
    // The result is not needed: post already shows a refusal.
    post();
}

void PhraseSettingsWindow::deletePhrase()
{
    if (m_phrases->rowCount() == 0) {
        showError(this, QStringLiteral("没有可以删除的记录。"));
        return;
    }
    // qMax turns the -1 row of an invalid current index into row 0.
    const int row = qMax(0, m_grid->currentIndex().row());
    const int column = m_grid->currentIndex().column();
    // The row goes anyway; its unsaved changes need not be written first.
    m_phrases->cancel();
    m_phrases->moveTo(row);
    const bool deleted = runDbAction([this] {
        m_phrases->deleteCurrent();
        // The reopen runs inside the same action, so a failure of either step shows the one
        // deletion error.
        m_phrases->open();
    }, [this](const DbError &error) { showError(this, QStringLiteral("无法删除：%1").arg(error.reason())); });
    if (deleted)
        selectRow(row, column);
}

void PhraseSettingsWindow::setEditing(bool on)
{
    // AnyKeyPressed and SelectedClicked let a typed key or a second click open the editor;
    // NoEditTriggers keeps any click from opening one.
    m_grid->setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                      | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                                : QAbstractItemView::NoEditTriggers);
}

void PhraseSettingsWindow::cellClicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const int row = index.row();
    // Read before the branch; only the audition path uses it.
    const QString sound = m_phrases->index(row, PhraseList::Sound).data().toString();
    if (index.column() != PhraseList::Audition) {
        // One click on a phrase or a sound opens its pick list at once.
        setEditing(true);
        m_grid->edit(index);
        return;
    }
    // Editing stays off until a phrase or sound cell is clicked.
    setEditing(false);
    if (sound != QLatin1String("无")) {
        const QString file = DataFolder::soundFile(sound);
        if (!file.isEmpty())
            playAndWait(m_services.sound, file);
    }
    const QString phrase = removeBlanks(m_phrases->index(row, PhraseList::Phrase).data().toString());
    // playAndWait comes first, so the voice follows the sound; a phrase that is empty after
    // removeBlanks is not spoken.
    if (!phrase.isEmpty())
        m_services.voice.speak(phrase);
}

void PhraseSettingsWindow::mouseOverColumn(int gridColumn)
{
    // The cursor is set on both the viewport and the header, so the hand shows over the audition
    // column in either.
    for (QWidget *part : {m_grid->viewport(), static_cast<QWidget *>(m_grid->horizontalHeader())}) {
        // A -1 column from a point past the last column falls through to unsetCursor.
        if (gridColumn == PhraseList::Audition)
            part->setCursor(Qt::PointingHandCursor);
        else
            part->unsetCursor();
    }
}

void PhraseSettingsWindow::layOutColumns()
{
    // The widths 136 + 133 + 81 add up to 350 pixels, inside the 390-pixel grid beside its
    // 12-pixel row header.
    m_grid->setColumnWidth(PhraseList::Phrase, 136);
    m_grid->setColumnWidth(PhraseList::Sound, 133);
    m_grid->setColumnWidth(PhraseList::Audition, 81);
}

bool PhraseSettingsWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only a bare Escape on the grid itself; an Escape inside an open editor reaches its
        // delegate instead.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            dropPendingEdit();
            // Consumed, so the view does not handle the key too.
            return true;
        }
    }
    if (event->type() == QEvent::MouseMove) {
        // Only the x position matters: it selects the column under the pointer.
        const int x = static_cast<QMouseEvent *>(event)->position().toPoint().x();
        if (watched == m_grid->viewport())
            mouseOverColumn(m_grid->columnAt(x));
        else if (watched == m_grid->horizontalHeader())
            mouseOverColumn(m_grid->horizontalHeader()->logicalIndexAt(x));
    }
    // Every other event, including all mouse moves, is passed on.
    return QWidget::eventFilter(watched, event);
}
