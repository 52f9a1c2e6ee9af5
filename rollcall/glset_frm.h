#pragma once

#include <QModelIndex>
#include <QWidget>

class GuliModel;
class PickListDelegate;
class QPushButton;
class QTableView;
struct Services;

// The encouragement phrases' settings window: a grid of phrases with their
// sounds, where the audition cell plays a row, and buttons to add, save and
// delete rows.
class Tglset_Frm : public QWidget
{
    Q_OBJECT
public:
    explicit Tglset_Frm(Services &services);

    QTableView *DBGrid1 = nullptr;
    GuliModel *ADOTable1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // 增加
    QPushButton *BitBtn3 = nullptr; // 删除
    QPushButton *BitBtn2 = nullptr; // 保存

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void DBGrid1CellClick(const QModelIndex &index);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void FormClose();
    void DBGrid1MouseMove(int gridColumn);
    void buildGrid();
    void buildButtons();
    void layOutColumns();
    void removePlaceholders();
    void setEditing(bool on);
    // Hands the open cell editor's text to the model.
    void commitOpenEditor();
    // Writes the pending changes; false, with the message, when refused.
    bool post();
    void onCurrentRowChanged(const QModelIndex &current, const QModelIndex &previous);
    void selectRow(int row, int column);

    Services &m_services;
    PickListDelegate *m_phraseList = nullptr;
    PickListDelegate *m_soundList = nullptr;
    bool m_posting = false;
};
