#pragma once

#include <QWidget>

class DbError;
class PresetList;
class QPushButton;
class QTableView;
struct Services;

// The countdown presets: a small grid of minutes and seconds over the class
// database, with buttons to add a row and to store the current one. While it
// is up the launcher is hidden; closing it brings the launcher back with the
// countdown submenu rebuilt from what was stored.
class CountdownPresetsWindow : public QWidget
{
    Q_OBJECT
public:
    explicit CountdownPresetsWindow(Services &services);

    void addPreset();
    void savePreset();
    // Lets through only what a time can be typed with; anything else is
    // discarded (Key becomes null) with a beep.
    void filterGridKey(QChar &Key);

signals:
    void launcherHideRequested();
    // Closed; the launcher comes back.
    void finished();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTableView *m_grid = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    PresetList *m_presets = nullptr;

    void onShown();
    void onClosed();
    void gridRowChosen(int row);
    void followCurrentRow(int row);
    void enterPressed();
    // Escape: forgets what the current row holds that is not stored.
    void dropPendingEdit();
    void confirmDelete();
    // A row stored on the way to another row and refused by the database.
    void reportRefusedRow(const DbError &error);

    Services &m_services;
    bool m_placed = false;
};
