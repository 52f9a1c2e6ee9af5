#pragma once

#include "common/pointerstate.h"
#include "common/windowdragger.h"
#include "platform/alphawindow.h"

#include <QHash>

#include <QImage>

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

    Services &services() const { return m_services; }
    QMenu *mainMenu() const { return m_menu; }
    QMenu *submenu(const QString &name) const;
    QAction *menuItem(const QString &name) const;
    HotSpot *hotSpot(const QString &name) const;
    ClassMenu *classMenu() const { return m_classMenu; }

    // Menu and hot-spot commands. The launcher hides itself where a tool
    // takes its place and says what is wanted; the window set starts the tool.
    void startDefaultPointer();
    void choosePointerPicture(QAction *sender);
    void openPointerSettings();
    void openMediaFile();
    void startDrawing();
    void startRandomRollCall();
    void setFairRollCall(bool on);
    void startNewRollCallRound();
    void callChosenName(QAction *sender);
    void editNameList();
    void showEmoticons();
    void choosePhrase(QAction *sender);
    void chooseCountdown(QAction *sender);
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
    void drawingRequested();
    void randomRollCallRequested();
    void nameChosen(const QString &name);
    void nameListRequested();
    void emoticonsRequested();
    void phraseChosen(const QString &phrase);
    void phraseSettingsRequested();
    void countdownChosen(const QString &caption);
    void countdownPresetsRequested();
    void searchlightRequested();
    void helpRequested();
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
    void buildHotSpots();
    void rebuildRollCallItems(bool anyName);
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
    ClassMenu *m_classMenu = nullptr;
    QHash<QAction *, PointerPicture> m_pointerPictures;
    WindowDragger m_dragger;
};
