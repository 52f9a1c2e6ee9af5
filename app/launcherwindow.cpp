/*
 * Implements the launcher: an apple-shaped alpha window that expands when the application becomes
 * active and collapses otherwise. It has four hot spots that highlight parts of the expanded
 * picture and run commands. Its right-click main menu is built from mainMenuRows(); m_items maps
 * each MainMenuItem to its action, and submenu() recovers a submenu from that action. The name,
 * countdown and phrase submenus are rebuilt from the class database after each show and whenever
 * the class menu changes. Commands mostly emit a signal for other windows to act on, and some hide
 * the launcher as well.
 */
#include "launcherwindow.h"

#include "classmenu.h"
#include "hotspot.h"
#include "launchermenu.h"

#include "common/menucaption.h"
#include "common/messages.h"
#include "common/pictures.h"
#include "common/placement.h"
#include "common/services.h"
#include "platform/platform.h"
#include "pointer/pointersettings.h"
#include "store/classdb.h"
#include "store/names.h"
#include "store/phrases.h"
#include "store/presets.h"
#include "store/round.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>

namespace {

// Reads ":/launcher/<name>.png" and converts it to premultiplied ARGB for the alpha window.
QImage launcherPicture(const char *name)
{
    return loadPicture(QStringLiteral(":/launcher/%1.png").arg(QLatin1String(name)))
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

LauncherWindow::LauncherWindow(Services &services)
    : AlphaWindow(services.painting, nullptr, Qt::Tool)
    , m_services(services)
    , m_collapsedLook(launcherPicture("collapsed"))
    , m_dragger(services.mouse)
{
    // The stacking service is told about the window before anything is built or shown.
    services.stacking.keepInFront(this);
    setObjectName(QStringLiteral("launcher"));
    setWindowTitle(QStringLiteral("课堂助手"));
    setToolTip(QStringLiteral("右键弹出主控菜单"));
    // The hot spots and the menu come first; setUp then shows the collapsed apple, hooks the
    // activation change and places the window.
    buildHotSpots();
    buildMainMenu();
    setUp();
}

void LauncherWindow::setUp()
{
    showAlphaPicture(this, m_collapsedLook);
    // Activation expands the launcher; every other application state collapses it.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            expand();
        else
            collapse();
    });
    const QRect screen = screenAreaUnderMouse(m_services.mouse);
    // The window's top-left goes 150 pixels left of and 180 above the bottom-right of the screen
    // under the mouse. On a 1920×1080 screen at 0,0 that is (1770, 900).
    move(screen.left() + screen.width() - 150, screen.top() + screen.height() - 180);
}

const QImage &LauncherWindow::expandedLook(Look look)
{
    // Only the collapsed apple is needed for the first look; the others are
    // read when the launcher first expands.
    if (m_expandedLook.isNull()) {
        m_expandedLook = launcherPicture("expanded");
        m_pointerLook = launcherPicture("expanded-pointer");
        m_mediaLook = launcherPicture("expanded-media");
        m_emoticonsLook = launcherPicture("expanded-emoticons");
        m_drawingLook = launcherPicture("expanded-drawing");
    }
    switch (look) {
    case Look::Pointer: return m_pointerLook;
    case Look::Media: return m_mediaLook;
    case Look::Emoticons: return m_emoticonsLook;
    case Look::Drawing: return m_drawingLook;
    // Plain, and any value not listed, falls through to the unhighlighted expanded picture.
    case Look::Plain: break;
    }
    return m_expandedLook;
}

void LauncherWindow::buildHotSpots()
{
    // rect is in the launcher's own coordinates; click is the member function that a click on the
    // spot calls.
    struct Place
    {
        Spot spot;
        const char *name;
        QRect rect;
        const char *tip;
        Look highlight;
        void (LauncherWindow::*click)();
    };
    const Place places[] = {
        {.spot = Spot::Pointer, .name = "pointerSpot", .rect = {70, 1, 51, 34}, .tip = "默认教鞭", .highlight = Look::Pointer,
         .click = &LauncherWindow::startDefaultPointer},
        {.spot = Spot::Media, .name = "mediaSpot", .rect = {102, 36, 51, 34}, .tip = "外部文件", .highlight = Look::Media,
         .click = &LauncherWindow::openMediaFile},
        {.spot = Spot::Emoticons, .name = "emoticonsSpot", .rect = {109, 74, 51, 36}, .tip = "表情", .highlight = Look::Emoticons,
         .click = &LauncherWindow::showEmoticons},
        {.spot = Spot::Drawing, .name = "drawingSpot", .rect = {92, 116, 61, 38}, .tip = "画图", .highlight = Look::Drawing,
         .click = &LauncherWindow::startDrawing},
    };
    for (const Place &place : places) {
        auto *hotSpot = new HotSpot(QString::fromLatin1(place.name), place.rect, QString::fromUtf8(place.tip), this);
        const Look highlight = place.highlight;
        // Hovering a spot shows its highlighted expanded picture. Leaving it shows the plain
        // expanded one, not the collapsed apple.
        connect(hotSpot, &HotSpot::entered, this, [this, highlight] { showAlphaPicture(this, expandedLook(highlight)); });
        connect(hotSpot, &HotSpot::left, this, [this] { showAlphaPicture(this, expandedLook(Look::Plain)); });
        connect(hotSpot, &HotSpot::clicked, this, place.click);
        // Shown once the apple is on the screen (see onShown).
        hotSpot->hide();
        // m_hotSpots is indexed by the Spot value, so onShown can show every spot by walking it.
        m_hotSpots.at(int(place.spot)) = hotSpot;
    }
}

namespace {

// The action is parented to the menu, so it is deleted with the menu.
QAction *addItem(QMenu *menu, const char *name, const QString &caption)
{
    auto *action = new QAction(menu);
    action->setObjectName(QString::fromLatin1(name));
    setCaption(action, caption);
    menu->addAction(action);
    return action;
}

void addSeparator(QMenu *menu, const char *name)
{
    auto *action = new QAction(menu);
    action->setObjectName(QString::fromLatin1(name));
    action->setSeparator(true);
    menu->addAction(action);
}

// The submenu carries the name; the action that opens it has none.
QMenu *addSubmenu(QMenu *menu, const char *name, const QString &caption)
{
    // The title is copied from the action after setCaption, so the submenu shows the same text as
    // its row.
    auto *sub = new QMenu(menu);
    sub->setObjectName(QString::fromLatin1(name));
    QAction *action = addItem(menu, "", caption);
    action->setMenu(sub);
    sub->setTitle(action->text());
    return sub;
}

} // namespace

void LauncherWindow::buildMainMenu()
{
    m_menu = new QMenu(this);
    // Closing the menu collapses the apple unless the mouse is back over it.
    connect(m_menu, &QMenu::aboutToHide, this, [this] {
        if (!underMouse())
            collapse();
    });
    m_menu->setObjectName(QStringLiteral("mainMenu"));
    for (const MainMenuRow &row : mainMenuRows()) {
        const QString caption = QString::fromUtf8(row.caption);
        switch (row.kind) {
        case MainMenuRow::Kind::Command:
            m_items.insert(row.item, addItem(m_menu, row.name, caption));
            break;
        case MainMenuRow::Kind::Submenu:
            // For a submenu the stored action is its menuAction, whose menu() gives the submenu
            // back.
            m_items.insert(row.item, addSubmenu(m_menu, row.name, caption)->menuAction());
            break;
        case MainMenuRow::Kind::Separator:
            addSeparator(m_menu, row.name);
            break;
        }
    }
    // Commands without arguments are wired from this table. FairRollCall is wired below with its
    // checked state, and the submenu rows get their items elsewhere.
    const std::pair<MainMenuItem, void (LauncherWindow::*)()> commands[] = {
        {MainMenuItem::Media, &LauncherWindow::openMediaFile},
        {MainMenuItem::Drawing, &LauncherWindow::startDrawing},
        {MainMenuItem::RandomRollCall, &LauncherWindow::startRandomRollCall},
        {MainMenuItem::NewRound, &LauncherWindow::startNewRollCallRound},
        {MainMenuItem::EditNames, &LauncherWindow::editNameList},
        {MainMenuItem::Emoticons, &LauncherWindow::showEmoticons},
        {MainMenuItem::Searchlight, &LauncherWindow::startSearchlight},
        {MainMenuItem::Exit, &LauncherWindow::exitProgram},
    };
    for (const auto &[item, command] : commands)
        connect(menuItem(item), &QAction::triggered, this, command);
    QAction *fair = menuItem(MainMenuItem::FairRollCall);
    fair->setCheckable(true);
    // triggered(bool) passes the new checked state to setFairRollCall.
    connect(fair, &QAction::triggered, this, &LauncherWindow::setFairRollCall);
    buildPointerMenu(submenu(MainMenuItem::Pointer));
    buildHelpMenu(submenu(MainMenuItem::Help));

    m_classMenu = new ClassMenu(m_services.db, submenu(MainMenuItem::Classes), this);
    // Queued: the rebuild replaces the very item whose click asked for it.
    connect(m_classMenu, &ClassMenu::changed, this, [this] {
        runDbAction(this, [this] { rebuildSubmenus(); });
    }, Qt::QueuedConnection);
}

void LauncherWindow::buildPointerMenu(QMenu *menu)
{
    // The five pictures appear in this order. Each item's object name is the picture's name plus
    // "Item".
    for (const PointerPicture picture : {PointerPicture::Bamboo, PointerPicture::Pencil, PointerPicture::BigArrow,
                                         PointerPicture::Ruler, PointerPicture::Finger}) {
        const QByteArray name = pointerPictureName(picture).toLatin1() + "Item";
        QAction *item = addItem(menu, name.constData(), pointerCaption(picture));
        connect(item, &QAction::triggered, this, [this, picture] { choosePointerPicture(picture); });
    }
    addSeparator(menu, "pointerSeparator");
    connect(addItem(menu, "pointerSettingsItem", QStringLiteral("设置")), &QAction::triggered, this, &LauncherWindow::openPointerSettings);
}

void LauncherWindow::buildHelpMenu(QMenu *menu)
{
    connect(addItem(menu, "helpItem", QStringLiteral("使用帮助")), &QAction::triggered, this, &LauncherWindow::showHelp);
    connect(addItem(menu, "demonstrationItem", QStringLiteral("使用演示")), &QAction::triggered, this, &LauncherWindow::showDemonstration);
}

QMenu *LauncherWindow::submenu(MainMenuItem item) const
{
    const QAction *action = menuItem(item);
    // Null when menuItem gives no action, or when the action is a plain command with no menu.
    return action ? action->menu() : nullptr;
}

void LauncherWindow::showEvent(QShowEvent *event)
{
    AlphaWindow::showEvent(event);
    // Only shows made by the program run onShown; spontaneous show events from the window system
    // do not.
    if (!event->spontaneous())
        onShown();
}

void LauncherWindow::onShown()
{
    // A window's children are shown before the window is mapped, and the
    // first widget shown starts the accessibility bridge, which waits for
    // the session bus (tens of milliseconds where one must be started): the
    // invisible hot spots follow the apple instead of holding it back.
    QMetaObject::invokeMethod(this, [this] {
        for (HotSpot *spot : m_hotSpots)
            spot->show();
    }, Qt::QueuedConnection);
    // The submenus are rebuilt just after the launcher is on the screen, so
    // that the first look does not wait for the database. Nothing reaches the
    // menu before queued work is done.
    QMetaObject::invokeMethod(this, [this] {
        // If the rebuild fails, the pointer is not put above the launcher for this showing.
        if (!runDbAction(this, [this] { rebuildSubmenus(); }))
            return;
        keepPointerAbove(m_services, this);
    }, Qt::QueuedConnection);
}

void LauncherWindow::fillSubmenu(MainMenuItem item, const QList<MenuEntry> &entries,
                                 const std::function<void(const MenuEntry &)> &choose)
{
    QMenu *menu = submenu(item);
    // The old actions are parented to the launcher, not the menu, so clear() only removes them;
    // they are deleted by hand here.
    const QList<QAction *> old = menu->actions();
    menu->clear();
    qDeleteAll(old);
    for (const MenuEntry &entry : entries) {
        auto *action = new QAction(this);
        action->setObjectName(entry.name);
        // The entry stays on the action so that menuEntry() can read it back.
        action->setData(QVariant::fromValue(entry));
        if (entry.kind == MenuEntry::Kind::Separator) {
            action->setSeparator(true);
        } else {
            setCaption(action, entry.caption);
            // The lambda keeps its own copy of the entry, so the command gets the entry's values
            // rather than the caption. Separators get no connection.
            connect(action, &QAction::triggered, this, [choose, entry] { choose(entry); });
        }
        menu->addAction(action);
    }
}

void LauncherWindow::rebuildSubmenus()
{
    using Kind = MenuEntry::Kind;
    // The names are read once and used both for the items and for enabling the roll-call commands.
    const QStringList names = readNames(m_services.db);
    fillSubmenu(MainMenuItem::ChosenName, nameEntries(names), [this](const MenuEntry &entry) { callChosenName(entry.text); });
    const bool anyName = !names.isEmpty();
    menuItem(MainMenuItem::RandomRollCall)->setEnabled(anyName);
    menuItem(MainMenuItem::ChosenName)->setEnabled(anyName);
    rebuildRollCallItems(anyName);
    m_classMenu->rebuild();

    QList<QPair<QVariant, QVariant>> presets;
    for (const PresetRecord &preset : readPresetsByLength(m_services.db))
        presets.append({preset.minutes, preset.seconds});
    // Presets come in the order readPresetsByLength gives them, and that is their order in the
    // menu.
    fillSubmenu(MainMenuItem::Countdown, presetEntries(presets), [this](const MenuEntry &entry) { chooseCountdownEntry(entry); });

    QStringList phrases;
    for (const PhraseRecord &phrase : readPhrases(m_services.db))
        phrases << phrase.phrase;
    fillSubmenu(MainMenuItem::Phrases, phraseEntries(phrases), [this](const MenuEntry &entry) {
        // The phrase editor entry opens the phrase settings; every other triggered entry is a
        // phrase to play.
        if (entry.kind == Kind::Editor)
            editPhrases();
        else
            choosePhrase(entry.text);
    });
}

void LauncherWindow::rebuildRollCallItems(bool anyName)
{
    // The check mark follows the stored setting. "重新开始点名" needs fair roll call on and at least one
    // name.
    const bool fairOn = fairRollCallOn(m_services.db);
    QAction *fair = menuItem(MainMenuItem::FairRollCall);
    fair->setChecked(fairOn);
    // A database that cannot be written cannot keep a round.
    fair->setEnabled(m_services.db.hasClasses());
    menuItem(MainMenuItem::NewRound)->setEnabled(fairOn && anyName);
}

void LauncherWindow::expand()
{
    showAlphaPicture(this, expandedLook(Look::Plain));
    // The expanded look is wider and taller than the apple: at the start
    // place its right side would be cut off, with the bubbles and the face.
    const QPoint inside = keptInside(geometry(), screenAreaOf(this));
    if (inside != pos())
        move(inside);
}

void LauncherWindow::collapse()
{
    showAlphaPicture(this, m_collapsedLook);
}

void LauncherWindow::enterEvent(QEnterEvent *event)
{
    AlphaWindow::enterEvent(event);
    keepPointerAbove(m_services, this);
}

void LauncherWindow::leaveEvent(QEvent *event)
{
    AlphaWindow::leaveEvent(event);
    keepPointerAbove(m_services, nullptr);
    // The launcher never takes the keyboard from the slideshow, so it never
    // hears that the teacher went back to the slides: leaving it is that.
    if (!QApplication::activePopupWidget())
        collapse();
}

void LauncherWindow::mousePressEvent(QMouseEvent *event)
{
    // A press expands the apple and records where the drag started; moveTo later gives a target
    // only while the drag goes on.
    expand();
    m_dragger.press(event->position().toPoint());
    AlphaWindow::mousePressEvent(event);
}

void LauncherWindow::mouseMoveEvent(QMouseEvent *event)
{
    // No target means no drag is under way, so the window stays put.
    if (const auto target = m_dragger.moveTo(this, event->position().toPoint(), event->buttons()))
        move(*target);
}

void LauncherWindow::contextMenuEvent(QContextMenuEvent *event)
{
    expand();
    m_menu->popup(event->globalPos());
}

void LauncherWindow::openMediaFile()
{
    emit mediaFileRequested();
}

void LauncherWindow::startDefaultPointer()
{
    emit defaultPointerRequested();
}

void LauncherWindow::choosePointerPicture(PointerPicture picture)
{
    emit pointerPictureChosen(picture);
}

void LauncherWindow::openPointerSettings()
{
    // The launcher hides before the signal here; drawing, emoticons, phrases and exit emit first
    // and hide after.
    hide();
    emit pointerSettingsRequested();
}

void LauncherWindow::startDrawing()
{
    // The overlay opens only when a tool is chosen on the toolbar.
    emit drawingRequested();
    hide();
}

void LauncherWindow::startRandomRollCall()
{
    emit randomRollCallRequested();
}

void LauncherWindow::setFairRollCall(bool on)
{
    // The write reports its own failure. The refresh then reads the names again to decide whether
    // "重新开始点名" can be enabled.
    runDbAction(this, [this, on] { ::setFairRollCall(m_services.db, on); });
    // The menu is rebuilt, with the error, at the next show.
    runDbAction([this] { rebuildRollCallItems(!readNames(m_services.db).isEmpty()); }, {});
}

void LauncherWindow::startNewRollCallRound()
{
    runDbAction(this, [this] { startNewRound(m_services.db); });
}

void LauncherWindow::callChosenName(const QString &name)
{
    emit nameChosen(name);
}

void LauncherWindow::editNameList()
{
    hide();
    emit nameListRequested();
}

void LauncherWindow::showEmoticons()
{
    emit emoticonsRequested();
    hide();
}

void LauncherWindow::choosePhrase(const QString &phrase)
{
    emit phraseChosen(phrase);
}

void LauncherWindow::editPhrases()
{
    emit phraseSettingsRequested();
    hide();
}

// A preset starts (or restarts) the clock with its time.
void LauncherWindow::chooseCountdown(std::chrono::seconds duration)
{
    emit countdownChosen(duration);
}

void LauncherWindow::editCountdownPresets()
{
    emit countdownPresetsRequested();
}

// "自定义" opens the presets window; a preset whose minutes or seconds are
// not whole numbers (a table written by hand) is reported and starts nothing.
void LauncherWindow::chooseCountdownEntry(const MenuEntry &entry)
{
    if (entry.kind == MenuEntry::Kind::Editor)
        editCountdownPresets();
    else if (entry.duration)
        chooseCountdown(*entry.duration);
    else
        showError(nullptr, QStringLiteral("“%1”不是有效的倒计时时间：分和秒都必须是整数。").arg(entry.caption));
}

void LauncherWindow::startSearchlight()
{
    // setVisible(false) hides the launcher before the searchlight is asked for.
    setVisible(false);
    emit searchlightRequested();
}

void LauncherWindow::showHelp()
{
    emit helpRequested();
}

void LauncherWindow::showDemonstration()
{
    emit demonstrationRequested();
}

void LauncherWindow::exitProgram()
{
    emit exitRequested();
    hide();
}
