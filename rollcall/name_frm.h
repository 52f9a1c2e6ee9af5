#pragma once

#include "store/classdb.h"

#include <QPersistentModelIndex>
#include <QWidget>

#include <functional>

class NameList;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;
class QTableView;
struct Services;

// The name list editor: the class list in a one-column grid, with buttons
// to add, delete and save names and to import them from a workbook.
class Tname_Frm : public QWidget
{
    Q_OBJECT
public:
    explicit Tname_Frm(Services &services);

    QStackedWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;
    QWidget *TabSheet2 = nullptr;
    QTableView *DBGrid1 = nullptr;
    QPushButton *AddBtn = nullptr;
    QPushButton *ImportBtn = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *SaveBtn = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label19 = nullptr;
    QListWidget *Checklistbox_sheet = nullptr;
    QPushButton *inputBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    // The grid's data set, and the query for statements on the whole table.
    NameList *ADOQuery1 = nullptr;
    Query myadoquery;

    // Asks for the workbook to import; the file dialog unless a test sets another.
    std::function<QString(QWidget *parent)> chooseWorkbook;

    // The cell editor of the current row (the grid always shows one).
    QLineEdit *cellEditor() const;

    void DBGrid1KeyPress(QChar key);
    void AddBtnClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void SaveBtnClick();
    void ImportBtnClick();
    void Checklistbox_sheetClickCheck(QListWidgetItem *item);
    void inputBtnClick();
    void CancelBtnClick();
    // Reads the names of one sheet of the workbook in Label2 and, only when
    // the whole sheet could be read, replaces the list with them.
    void NameZuToAccess(const QString &sheet);
    // The first import step for a chosen file.
    void importWorkbook(const QString &path);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildListPage();
    void buildSheetPage();
    void FormShow();
    void TabSheet2Show();
    void showPage(QWidget *page);
    void openList();
    void syncGrid();
    void gridRowChanged(int row);
    void postRefused();

    Services &m_services;
    QPersistentModelIndex m_editorAt;
    bool m_syncing = false;
};
