#pragma once

#include "platform/alphawindow.h"
#include "store/classdb.h"

#include <QImage>
#include <QTimer>

class HotSpot;
class QAction;
class QMenu;
struct Services;

// The launcher: the green apple at the bottom right of the screen, the
// program's main window. Its hot spots and its main menu start every tool.
class TMain_Frm : public AlphaWindow
{
    Q_OBJECT
public:
    explicit TMain_Frm(Services &services);

    Services &services() const { return m_services; }
    QMenu *PopupMenu1() const { return m_menu; }
    QMenu *submenu(const QString &name) const;
    QAction *menuItem(const QString &name) const;
    HotSpot *hotSpot(const QString &name) const;

    // The launcher's own query on the class database, shared by its menus,
    // the roll call and the encouragement phrases.
    Query myadoquery;
    // The random roll call's count (500 ms) and name (600 ms) timers.
    QTimer Timer1;
    QTimer Timer2;

    // Menu and hot-spot commands; each tool's folder implements its own.
    void jb_sbtnClick();
    void JBClick(QAction *sender);
    void JB_setClick();
    void PM_mtClick();
    void PM_drawClick();
    void PM_dm1Click();
    void MyClick1(QAction *sender);
    void PM_mdeditClick();
    void PM_bqClick();
    void MyClick(QAction *sender);
    void MyClick2(QAction *sender);
    void PM_tzdClick();
    void N5Click();
    void N25Click();
    void PM_exitClick();
    void Timer1Timer();
    void Timer2Timer();

    // Builds the three submenus from the class database. Throws DbError.
    void rebuildSubmenus();

protected:
    void showEvent(QShowEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void AppActivate();
    void AppDeactivate();
    void buildMainMenu();
    void buildHotSpots();
    void fillSubmenu(QMenu *menu, const QList<struct MenuEntry> &entries, void (TMain_Frm::*handler)(QAction *));
    void startVoiceCheck();
    enum class Look { Plain, Pointer, Media, Emoticons, Drawing };
    const QImage &expandedLook(Look look);

    Services &m_services;
    QImage back0_Image;
    QImage back_Image;
    QImage jb_Image;
    QImage wb_Image;
    QImage bq_Image;
    QImage ht_Image;
    QMenu *m_menu = nullptr;

    // --- drawing (drawing/) ---

    // --- roll call and encouragement (rollcall/) ---
    // An announcement or a sound is under way: the roll-call ticks and the
    // commands wait for it instead of starting another one inside its pause.
    bool m_announcing = false;

    // --- name list (rollcall/) ---

    // --- emoticons and searchlight (classroom/) ---

    // --- countdown (classroom/) ---
};
