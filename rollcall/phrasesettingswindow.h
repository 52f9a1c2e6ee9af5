#pragma once

#include <QModelIndex>
#include <QWidget>

class PhraseList;
class PickListDelegate;
class QPushButton;
class QTableView;
struct Services;

// The encouragement phrases' settings window: a grid of phrases with their
// sounds, where the audition cell plays a row, and buttons to add, save and
// delete rows.
class PhraseSettingsWindow : public QWidget
{
    Q_OBJECT
public:
    explicit PhraseSettingsWindow(Services &services);

    void addPhrase();
    void savePhrases();
    void deletePhrase();
    void cellClicked(const QModelIndex &index);

signals:
    // Closed; the launcher comes back.
    void finished();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTableView *m_grid = nullptr;
    PhraseList *m_phrases = nullptr;
    QPushButton *m_addButton = nullptr; // 增加
    QPushButton *m_deleteButton = nullptr; // 删除
    QPushButton *m_saveButton = nullptr; // 保存
    PickListDelegate *m_phraseList = nullptr;
    PickListDelegate *m_soundList = nullptr;

    void onShown();
    void onClosed();
    void mouseOverColumn(int gridColumn);
    void buildGrid();
    void buildButtons();
    void layOutColumns();
    void removePlaceholders();
    void setEditing(bool on);
    // Hands the open cell editor's text to the model.
    void commitOpenEditor();
    // Writes the pending changes; false, with the message, when refused.
    bool post();
    // Submits the model; the message that says why it was refused, or empty.
    QString submit();
    // Escape: forgets what was typed and not saved, and shows the table.
    void dropPendingEdit();
    void onCurrentRowChanged(const QModelIndex &current, const QModelIndex &previous);
    void selectRow(int row, int column);

    Services &m_services;
};
