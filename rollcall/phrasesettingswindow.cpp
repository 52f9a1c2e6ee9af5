#include "phrasesettingswindow.h"

#include "platform/keyboardreturn.h"
#include "phrasemodel.h"
#include "picklistdelegate.h"

#include "common/datafolder.h"
#include "store/phrases.h"
#include "common/messages.h"
#include "common/blanks.h"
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
#include <QScreen>
#include <QSqlError>
#include <QTableView>
#include <QTimer>

namespace {

const QString kRefused = QStringLiteral("鼓励词不能为空,请检查");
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
    new KeyboardReturn(this, services.platform);
    setObjectName(QStringLiteral("phraseSettings"));
    setWindowTitle(QStringLiteral("鼓励语音设置 "));
    setFont(songti(10.5));
    resize(395, 245);
    buildGrid();
    buildButtons();
}

void PhraseSettingsWindow::buildGrid()
{
    phrases = new PhraseModel(m_services.db.database(), this);
    grid = new QTableView(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setGeometry(0, 0, 390, 177);
    grid->setFont(songti(14));
    grid->horizontalHeader()->setFont(songti(14));
    sizeHeadersAtFirstShow(grid);
    grid->setModel(phrases);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setTabKeyNavigation(true);
    grid->verticalHeader()->setDefaultSectionSize(24);
    grid->verticalHeader()->setFixedWidth(12);
    grid->verticalHeader()->setHighlightSections(true);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->horizontalHeader()->setHighlightSections(false);
    m_phraseList = new PickListDelegate(phraseChoices(), this);
    m_soundList = new PickListDelegate(soundChoices(), this);
    grid->setItemDelegateForColumn(PhraseModel::Phrase, m_phraseList);
    grid->setItemDelegateForColumn(PhraseModel::Sound, m_soundList);
    setEditing(true);

    grid->viewport()->setMouseTracking(true);
    grid->viewport()->installEventFilter(this);
    grid->horizontalHeader()->setMouseTracking(true);
    grid->horizontalHeader()->installEventFilter(this);
    grid->installEventFilter(this);
    // Escape in an open cell reaches its delegate, not the grid.
    for (PickListDelegate *list : {m_phraseList, m_soundList}) {
        connect(list, &QAbstractItemDelegate::closeEditor, this, [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
            if (hint == QAbstractItemDelegate::RevertModelCache)
                QMetaObject::invokeMethod(this, &PhraseSettingsWindow::dropPendingEdit, Qt::QueuedConnection);
        });
    }
    // Every reading of the table lays the columns out afresh.
    connect(phrases, &QAbstractItemModel::modelReset, this, &PhraseSettingsWindow::layOutColumns);
    connect(grid, &QTableView::clicked, this, &PhraseSettingsWindow::cellClicked);
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &PhraseSettingsWindow::onCurrentRowChanged);
}

void PhraseSettingsWindow::buildButtons()
{
    struct Button { QPushButton **slot; const char *name; const char *text; QRect geometry; const char *icon; QSize iconSize; void (PhraseSettingsWindow::*click)(); };
    const Button buttons[] = {
        {&addButton, "addButton", "增加", {27, 191, 81, 41}, ":/buttons/note_add.png", {32, 32}, &PhraseSettingsWindow::addPhrase},
        {&deleteButton, "deleteButton", "删除", {139, 191, 81, 41}, ":/buttons/delete.png", {24, 24}, &PhraseSettingsWindow::deletePhrase},
        {&saveButton, "saveButton", "保存", {245, 192, 81, 41}, ":/buttons/disk.png", {22, 22}, &PhraseSettingsWindow::savePhrases},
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

void PhraseSettingsWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        onShown();
}

void PhraseSettingsWindow::closeEvent(QCloseEvent *event)
{
    onClosed();
    QWidget::closeEvent(event);
}

void PhraseSettingsWindow::onShown()
{
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    phrases->revertAll();
    if (!phrases->select()) {
        showError(this, QStringLiteral("数据库操作失败：%1").arg(phrases->lastError().text()));
        return;
    }
    removePlaceholders();
    grid->setFocus();
    keepPointerAbove(m_services, this);
}

void PhraseSettingsWindow::removePlaceholders()
{
    QList<QVariant> placeholders;
    for (int row = 0; row < phrases->rowCount(); ++row) {
        const QString phrase = phrases->index(row, PhraseModel::Phrase).data().toString();
        if (removeBlanks(phrase) == kPhrasePlaceholder)
            placeholders << phrases->index(row, PhraseModel::Id).data();
    }
    if (placeholders.isEmpty())
        return;
    // A row that cannot be deleted stays; the others still go.
    deletePhrases(m_services.db, placeholders);
    phrases->select();
}

void PhraseSettingsWindow::onClosed()
{
    // What was typed and can be kept is written; a refused row (an empty
    // phrase) is given up, as the next opening would.
    commitOpenEditor();
    if (phrases->isDirty() && !submit().isEmpty())
        phrases->revertAll();
    emit finished();
}

void PhraseSettingsWindow::commitOpenEditor()
{
    // The grid's editors are the widgets on its viewport; the delegate's own
    // signal hands an editor's text to the grid's model.
    const QModelIndex current = grid->currentIndex();
    QAbstractItemDelegate *delegate = grid->itemDelegateForColumn(current.column());
    if (!current.isValid() || !delegate)
        return;
    const QList<QWidget *> editors = grid->viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *editor : editors) {
        if (editor->isVisible())
            emit delegate->commitData(editor);
    }
}

bool PhraseSettingsWindow::post()
{
    commitOpenEditor();
    if (!phrases->isDirty())
        return true;
    const QModelIndex current = grid->currentIndex();
    const QString refused = submit();
    if (!refused.isEmpty()) {
        showMessage(this, refused);
        return false;
    }
    selectRow(current.row(), current.column());
    return true;
}

QString PhraseSettingsWindow::submit()
{
    // The table takes any text as a sound, but one that names a path would
    // never play: it is refused here, where the teacher can still mend it.
    const QString sound = phrases->firstPathLikeSound();
    if (!sound.isEmpty())
        return kPathLikeSound.arg(sound);
    m_posting = true;
    const bool posted = phrases->submitAll();
    m_posting = false;
    return posted ? QString() : kRefused;
}

void PhraseSettingsWindow::dropPendingEdit()
{
    // A refused row would otherwise stay on screen, unlike the table, and
    // block every later save.
    if (!phrases->isDirty())
        return;
    const QModelIndex current = grid->currentIndex();
    phrases->revertAll();
    selectRow(current.row(), current.column());
}

void PhraseSettingsWindow::selectRow(int row, int column)
{
    if (phrases->rowCount() == 0)
        return;
    row = qBound(0, row, phrases->rowCount() - 1);
    column = qBound(0, column, int(PhraseModel::Audition));
    m_posting = true;
    grid->setCurrentIndex(phrases->index(row, column));
    m_posting = false;
}

void PhraseSettingsWindow::onCurrentRowChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // Leaving a changed row writes it; a refused row keeps the grid on it.
    if (m_posting || !previous.isValid() || !phrases->isDirty(previous))
        return;
    const QString refused = submit();
    // Writing reads the table anew, which loses the grid's place.
    const QModelIndex back = refused.isEmpty() ? current : previous;
    QTimer::singleShot(0, this, [this, row = back.row(), column = back.column()] { selectRow(row, column); });
    if (!refused.isEmpty())
        showMessage(this, refused);
}

void PhraseSettingsWindow::addPhrase()
{
    if (!post())
        return;
    if (!phrases->appendPlaceholder()) {
        showMessage(this, kRefused);
        return;
    }
    selectRow(phrases->rowCount() - 1, PhraseModel::Phrase);
}

void PhraseSettingsWindow::savePhrases()
{
    post();
}

void PhraseSettingsWindow::deletePhrase()
{
    if (phrases->rowCount() == 0) {
        showError(this, QStringLiteral("没有可以删除的记录。"));
        return;
    }
    const int row = qMax(0, grid->currentIndex().row());
    const int column = grid->currentIndex().column();
    // The row goes anyway; its unsaved changes need not be written first.
    phrases->revertRow(row);
    m_posting = true;
    const bool deleted = phrases->removeRow(row) && phrases->submitAll();
    m_posting = false;
    if (!deleted) {
        const QString reason = phrases->lastError().text();
        phrases->revertAll();
        showError(this, QStringLiteral("无法删除：%1").arg(reason));
        return;
    }
    selectRow(row, column);
}

void PhraseSettingsWindow::setEditing(bool on)
{
    grid->setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                      | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                                : QAbstractItemView::NoEditTriggers);
}

void PhraseSettingsWindow::cellClicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const int row = index.row();
    const QString sound = phrases->index(row, PhraseModel::Sound).data().toString();
    if (index.column() != PhraseModel::Audition) {
        // One click on a phrase or a sound opens its pick list at once.
        setEditing(true);
        grid->edit(index);
        return;
    }
    setEditing(false);
    if (sound != QLatin1String("无")) {
        const QString file = DataFolder::soundFile(sound);
        if (!file.isEmpty())
            playAndWait(m_services.sound, file);
    }
    const QString phrase = removeBlanks(phrases->index(row, PhraseModel::Phrase).data().toString());
    if (!phrase.isEmpty())
        m_services.voice.speak(phrase);
}

void PhraseSettingsWindow::mouseOverColumn(int gridColumn)
{
    for (QWidget *part : {grid->viewport(), static_cast<QWidget *>(grid->horizontalHeader())}) {
        if (gridColumn == PhraseModel::Audition)
            part->setCursor(Qt::PointingHandCursor);
        else
            part->unsetCursor();
    }
}

void PhraseSettingsWindow::layOutColumns()
{
    grid->setColumnHidden(PhraseModel::Id, true);
    grid->setColumnWidth(PhraseModel::Phrase, 136);
    grid->setColumnWidth(PhraseModel::Sound, 133);
    grid->setColumnWidth(PhraseModel::Audition, 81);
}

bool PhraseSettingsWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            dropPendingEdit();
            return true;
        }
    }
    if (event->type() == QEvent::MouseMove) {
        const int x = static_cast<QMouseEvent *>(event)->position().toPoint().x();
        if (watched == grid->viewport())
            mouseOverColumn(grid->columnAt(x));
        else if (watched == grid->horizontalHeader())
            mouseOverColumn(grid->horizontalHeader()->logicalIndexAt(x));
    }
    return QWidget::eventFilter(watched, event);
}
