/*
 * Fills a submenu from the class database and runs the class commands from it. rebuild reads the
 * classes and the current class, then replaces every item and the exclusive action group. Each
 * command changes the database inside runDbAction and then emits changed. Nothing in this file
 * rebuilds the menu after a command; changed is the signal for that.
 */
#include "classmenu.h"

#include "common/menucaption.h"
#include "common/messages.h"
#include "store/classdb.h"
#include "store/classes.h"
#include "store/names.h"

#include <QActionGroup>
#include <QInputDialog>
#include <QMenu>

namespace {

QString askClassName(QWidget *parent, const QString &title, const QString &current)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(QStringLiteral("班级名称："));
    dialog.setTextValue(current);
    dialog.setOkButtonText(QStringLiteral("确定"));
    dialog.setCancelButtonText(QStringLiteral("取消"));
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    // A cancelled dialog returns an empty string, the same as an empty entry, and every caller
    // treats both as cancelled.
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

} // namespace

ClassMenu::ClassMenu(ClassDb &db, QMenu *menu, QWidget *dialogParent)
    : QObject(menu)
    , askName(askClassName)
    , m_db(db)
    , m_menu(menu)
    , m_dialogParent(dialogParent)
{
}

void ClassMenu::rebuild()
{
    const QList<ClassRecord> classes = readClasses(m_db);
    const qint64 current = currentClass(m_db);
    // The items belong to the menu, which deletes them as it is cleared.
    m_menu->clear();
    // clear() removes the actions but not the QActionGroup from the previous build, which is a
    // child of the menu. It is deleted here so that groups do not pile up across rebuilds.
    qDeleteAll(m_menu->findChildren<QActionGroup *>(Qt::FindDirectChildrenOnly));
    auto *group = new QActionGroup(m_menu);
    // Numbering starts at 1, so the first class is classItem1. The id captured for each item, not
    // its position, picks the class.
    for (int n = 1; n <= classes.size(); ++n) {
        const ClassRecord &record = classes.at(n - 1);
        auto *action = new QAction(m_menu);
        action->setObjectName(QStringLiteral("classItem%1").arg(n));
        setCaption(action, record.name);
        action->setCheckable(true);
        action->setChecked(record.id == current);
        action->setActionGroup(group);
        const qint64 id = record.id;
        connect(action, &QAction::triggered, this, [this, id] { chooseClass(id); });
        m_menu->addAction(action);
    }
    m_menu->addSeparator()->setObjectName(QStringLiteral("classSeparator"));
    // When hasClasses() is false, the three commands stay visible but disabled. Deleting also
    // needs at least two classes, so the last class cannot be deleted.
    const bool writable = m_db.hasClasses();
    addCommand("newClassItem", QStringLiteral("新建班级…"), &ClassMenu::newClass, writable);
    addCommand("renameClassItem", QStringLiteral("重命名当前班级…"), &ClassMenu::renameCurrentClass, writable);
    addCommand("deleteClassItem", QStringLiteral("删除当前班级"), &ClassMenu::deleteCurrentClass,
               writable && classes.size() > 1);
}

void ClassMenu::addCommand(const char *name, const QString &text, void (ClassMenu::*handler)(), bool enabled)
{
    auto *action = new QAction(m_menu);
    action->setObjectName(QString::fromLatin1(name));
    setCaption(action, text);
    action->setEnabled(enabled);
    connect(action, &QAction::triggered, this, handler);
    m_menu->addAction(action);
}

void ClassMenu::chooseClass(qint64 id)
{
    runDbAction(m_dialogParent, [&] { setCurrentClass(m_db, id); });
    // changed is emitted after runDbAction returns, whatever happened inside it.
    emit changed();
}

void ClassMenu::newClass()
{
    const QString name = askName(m_dialogParent, QStringLiteral("新建班级"), QString());
    // A name made only of spaces counts as cancelled. Otherwise the name is passed on as typed,
    // and the new class becomes current.
    if (name.trimmed().isEmpty())
        return;
    runDbAction(m_dialogParent, [&] { setCurrentClass(m_db, addClass(m_db, name)); });
    emit changed();
}

void ClassMenu::renameCurrentClass()
{
    bool cancelled = false;
    runDbAction(m_dialogParent, [&] {
        const qint64 id = currentClass(m_db);
        const QString current = className(m_db, id);
        const QString name = askName(m_dialogParent, QStringLiteral("重命名班级"), current);
        // Because trimmed text is compared with the current name, a blank entry or an unchanged
        // name skips both the rename and changed.
        cancelled = name.trimmed().isEmpty() || name.trimmed() == current;
        if (!cancelled)
            renameClass(m_db, id, name);
    });
    if (!cancelled)
        emit changed();
}

void ClassMenu::deleteCurrentClass()
{
    bool cancelled = false;
    runDbAction(m_dialogParent, [&] {
        const qint64 id = currentClass(m_db);
        const QString current = className(m_db, id);
        const qsizetype count = readNames(m_db).size();
        // The question is asked inside runDbAction, after the current id and name are read.
        // Declining leaves cancelled true, so nothing is deleted and changed is not sent.
        cancelled = !askYesNo(m_dialogParent, QStringLiteral("确定要删除班级“%1”和它的 %2 个名字吗？").arg(current).arg(count));
        if (!cancelled)
            deleteClass(m_db, id);
    });
    if (!cancelled)
        emit changed();
}
