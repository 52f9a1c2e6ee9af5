#pragma once

#include <QObject>
#include <QString>

#include <functional>

class ClassDb;
class QMenu;
class QWidget;

// The launcher's "班级" submenu: one item per class, the current one
// checked, and the commands that make, rename and delete classes. Choosing
// a class makes it current at once and for the next start.
class ClassMenu : public QObject
{
    Q_OBJECT
public:
    ClassMenu(ClassDb &db, QMenu *menu, QWidget *dialogParent);

    // Builds the submenu from the database. Throws DbError.
    void rebuild();

    void chooseClass(qint64 id);
    void newClass();
    void renameCurrentClass();
    void deleteCurrentClass();

    // Asks for a class name (empty: cancelled); an input dialog unless a test sets another.
    std::function<QString(QWidget *parent, const QString &title, const QString &current)> askName;

signals:
    // The current class or the classes changed: what shows the list must follow.
    void changed();

private:
    void addCommand(const char *name, const QString &text, void (ClassMenu::*handler)(), bool enabled);

    ClassDb &m_db;
    QMenu *m_menu;
    QWidget *m_dialogParent;
};
