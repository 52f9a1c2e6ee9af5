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
class LauncherWindow : public AlphaWindow
{
    Q_OBJECT
public:
    explicit LauncherWindow(Services &services);

    Services &services() const { return m_services; }
    QMenu *mainMenu() const { return m_menu; }
    QMenu *submenu(const QString &name) const;
    QAction *menuItem(const QString &name) const;
    HotSpot *hotSpot(const QString &name) const;

    // The launcher's own query on the class database, shared by its menus,
    // the roll call and the encouragement phrases.
    Query query;
    // The random roll call's count (500 ms) and name (600 ms) timers.
    QTimer countTimer;
    QTimer nameTimer;

    // Menu and hot-spot commands; each tool's folder implements its own.
    void startDefaultPointer();
    void choosePointerPicture(QAction *sender);
    void openPointerSettings();
    void openMediaFile();
    void startDrawing();
    void startRandomRollCall();
    void callChosenName(QAction *sender);
    void editNameList();
    void showEmoticons();
    void choosePhrase(QAction *sender);
    void chooseCountdown(QAction *sender);
    void startSearchlight();
    void showHelp();
    void showDemonstration();
    void exitProgram();
    void countTick();
    void nameTick();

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
    void setUp();
    void onShown();
    void expand();
    void collapse();
    void buildMainMenu();
    void buildHotSpots();
    void fillSubmenu(QMenu *menu, const QList<struct MenuEntry> &entries, void (LauncherWindow::*handler)(QAction *));
    void startVoiceCheck();
    enum class Look { Plain, Pointer, Media, Emoticons, Drawing };
    const QImage &expandedLook(Look look);

    Services &m_services;
    QImage m_collapsedLook;
    QImage m_expandedLook;
    QImage m_pointerLook;
    QImage m_mediaLook;
    QImage m_emoticonsLook;
    QImage m_drawingLook;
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
