#pragma once

#include "launchermenu.h"

#include "common/pointerstate.h"
#include "common/windowdragger.h"
#include "platform/alphawindow.h"

#include <QImage>
#include <QMap>

#include <array>
#include <chrono>
#include <functional>

class ClassMenu;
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

    // The four hot spots over the expanded apple's pictures.
    enum class Spot { Pointer, Media, Emoticons, Drawing };

    Services &services() const { return m_services; }
    QMenu *mainMenu() const { return m_menu; }
    // A main menu entry's action; for a submenu, the action that opens it.
    QAction *menuItem(MainMenuItem item) const { return m_items.value(item); }
    // The submenu of a submenu entry; nullptr for a command.
    QMenu *submenu(MainMenuItem item) const;
    HotSpot *hotSpot(Spot spot) const { return m_hotSpots.at(int(spot)); }
    ClassMenu *classMenu() const { return m_classMenu; }

    // Menu and hot-spot commands. The launcher hides itself where a tool
    // takes its place and says what is wanted; the window set starts the tool.
    void startDefaultPointer();
    void choosePointerPicture(PointerPicture picture);
    void openPointerSettings();
    void openMediaFile();
    void startDrawing();
    void startRandomRollCall();
    void setFairRollCall(bool on);
    void startNewRollCallRound();
    void callChosenName(const QString &name);
    void editNameList();
    void showEmoticons();
    void choosePhrase(const QString &phrase);
    void editPhrases();
    // Starts (or restarts) the countdown with a preset's time.
    void chooseCountdown(std::chrono::seconds duration);
    void editCountdownPresets();
    void startSearchlight();
    void showHelp();
    void showDemonstration();
    void exitProgram();

    // Builds the three submenus from the class database. Throws DbError.
    void rebuildSubmenus();

signals:
    void defaultPointerRequested();
    void pointerPictureChosen(PointerPicture picture);
    void pointerSettingsRequested();
    void mediaFileRequested();
    void drawingRequested();
    void randomRollCallRequested();
    void nameChosen(const QString &name);
    void nameListRequested();
    void emoticonsRequested();
    void phraseChosen(const QString &phrase);
    void phraseSettingsRequested();
    void countdownChosen(std::chrono::seconds duration);
    void countdownPresetsRequested();
    void searchlightRequested();
    void helpRequested();
    void demonstrationRequested();
    void exitRequested();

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
    void buildPointerMenu(QMenu *menu);
    void buildHelpMenu(QMenu *menu);
    void buildHotSpots();
    void rebuildRollCallItems(bool anyName);
    void fillSubmenu(MainMenuItem item, const QList<MenuEntry> &entries, const std::function<void(const MenuEntry &)> &choose);
    void chooseCountdownEntry(const MenuEntry &entry);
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
    QMap<MainMenuItem, QAction *> m_items;
    ClassMenu *m_classMenu = nullptr;
    std::array<HotSpot *, 4> m_hotSpots{};
    WindowDragger m_dragger;
};
