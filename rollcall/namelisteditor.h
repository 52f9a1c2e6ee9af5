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
class NameListEditor : public QWidget
{
    Q_OBJECT
public:
    explicit NameListEditor(Services &services);

    // Shows the editor in front, ready for typing.
    void open();

    // Asks for the workbook to import; the file dialog unless a test sets another.
    std::function<QString(QWidget *parent)> chooseWorkbook;

    // The cell editor of the current row (the grid always shows one).
    QLineEdit *cellEditor() const;

    void gridKeyPressed(QChar key);
    void addName();
    void deleteName();
    void deleteAllNames();
    void saveName();
    // Brings back the list as it was before the last import or delete-all.
    void restorePreviousList();
    void chooseWorkbookToImport();
    void sheetChecked(QListWidgetItem *item);
    void importCheckedSheet();
    void cancelImport();
    // Reads the names of one sheet of the workbook shown in workbookLabel and, only when
    // the whole sheet could be read, replaces the list with them.
    void importSheet(const QString &sheet);
    // The first import step for a chosen file.
    void importWorkbook(const QString &path);

signals:
    // Closed; the launcher comes back.
    void finished();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStackedWidget *m_pages = nullptr;
    QWidget *m_listPage = nullptr;
    QWidget *m_sheetPage = nullptr;
    QTableView *m_grid = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_importButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_deleteAllButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_restoreButton = nullptr;
    QLabel *m_workbookLabel = nullptr;
    QLabel *m_sheetPrompt = nullptr;
    QListWidget *m_sheetList = nullptr;
    QPushButton *m_importSheetButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    // The grid's rows.
    NameList *m_nameList = nullptr;

    void buildListPage();
    void buildSheetPage();
    void onShown();
    void onSheetPageShown();
    void showPage(QWidget *page);
    void openList();
    void updateRestoreButton();
    void syncGrid();
    void gridRowChanged(int row);
    // Runs a change that stores the row in hand; refused, says that a name
    // cannot be empty and keeps the row as typed. False when refused.
    bool storeName(const std::function<void()> &change);

    Services &m_services;
    QPersistentModelIndex m_editorAt;
    bool m_syncing = false;
};
