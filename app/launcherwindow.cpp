#include "launcherwindow.h"

#include "classmenu.h"
#include "hotspot.h"
#include "launchermenu.h"

#include "common/datafolder.h"
#include "common/filechooser.h"
#include "common/menucaption.h"
#include "common/messages.h"
#include "common/pictures.h"
#include "common/placement.h"
#include "common/services.h"
#include "common/speech.h"
#include "platform/platform.h"
#include "pointer/pointersettings.h"
#include "store/classdb.h"
#include "store/names.h"
#include "store/phrases.h"
#include "store/presets.h"
#include "store/round.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>

namespace {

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
    services.stacking.keepInFront(this);
    setObjectName(QStringLiteral("launcher"));
    setWindowTitle(QStringLiteral("课堂助手"));
    setToolTip(QStringLiteral("右键弹出主控菜单"));
    buildHotSpots();
    buildMainMenu();
    setUp();
}

void LauncherWindow::setUp()
{
    showAlphaPicture(this, m_collapsedLook);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            expand();
        else
            collapse();
    });
    const QRect screen = screenAreaUnderMouse(m_services.mouse);
    move(screen.left() + screen.width() - 150, screen.top() + screen.height() - 180);
    try {
        m_services.db.open(DataFolder::database());
    } catch (const DbError &error) {
        // The launcher comes up all the same; the error box follows at once.
        const QString message = error.message();
        QMetaObject::invokeMethod(this, [this, message] { showError(this, message); }, Qt::QueuedConnection);
        return;
    }
    if (const QString notice = m_services.db.takeNotice(); !notice.isEmpty())
        QMetaObject::invokeMethod(this, [this, notice] { showMessage(this, notice); }, Qt::QueuedConnection);
    startVoiceCheck();
}

void LauncherWindow::startVoiceCheck()
{
    Voice &voice = m_services.voice;
    connect(&voice, &Voice::chineseVoiceChecked, this, [this](bool found) {
        if (found)
            return;
        showMessage(this, QStringLiteral("语音环境没有安装，将进行自动安装"));
        const QString installer = DataFolder::voiceInstaller();
        if (QFileInfo(installer).isFile())
            m_services.desktop.execAppWait(QStringLiteral("/bin/sh"), {installer});
    }, Qt::SingleShotConnection);
    // When the speech service cannot be asked (chineseVoiceUnknown), nothing
    // says the voice is missing: no box, no installer; the voice logs why.
    voice.checkChineseVoice();
    voice.chooseChineseVoice();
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
    case Look::Plain: break;
    }
    return m_expandedLook;
}

void LauncherWindow::buildHotSpots()
{
    struct Spot { const char *name; QRect rect; const char *tip; Look highlight; void (LauncherWindow::*click)(); };
    const Spot spots[] = {
        {"pointerSpot", {70, 1, 51, 34}, "默认教鞭", Look::Pointer, &LauncherWindow::startDefaultPointer},
        {"mediaSpot", {102, 36, 51, 34}, "外部文件", Look::Media, &LauncherWindow::openMediaFile},
        {"emoticonsSpot", {109, 74, 51, 36}, "表情", Look::Emoticons, &LauncherWindow::showEmoticons},
        {"drawingSpot", {92, 116, 61, 38}, "画图", Look::Drawing, &LauncherWindow::startDrawing},
    };
    for (const Spot &spot : spots) {
        auto *hotSpot = new HotSpot(QString::fromLatin1(spot.name), spot.rect, QString::fromUtf8(spot.tip), this);
        const Look highlight = spot.highlight;
        connect(hotSpot, &HotSpot::entered, this, [this, highlight] { showAlphaPicture(this, expandedLook(highlight)); });
        connect(hotSpot, &HotSpot::left, this, [this] { showAlphaPicture(this, expandedLook(Look::Plain)); });
        connect(hotSpot, &HotSpot::clicked, this, spot.click);
        // Shown once the apple is on the screen (see onShown).
        hotSpot->hide();
    }
}

void LauncherWindow::buildMainMenu()
{
    m_menu = new QMenu(this);
    connect(m_menu, &QMenu::aboutToHide, this, [this] {
        if (!underMouse())
            collapse();
    });
    m_menu->setObjectName(QStringLiteral("mainMenu"));
    auto add = [this](QMenu *menu, const char *name, const char *text) {
        auto *action = new QAction(menu);
        action->setObjectName(QString::fromLatin1(name));
        const QString caption = QString::fromUtf8(text);
        if (caption == QLatin1String("-"))
            action->setSeparator(true);
        else
            setCaption(action, caption);
        menu->addAction(action);
        return action;
    };
    auto addMenu = [this, add](QMenu *menu, const char *name, const char *text) {
        auto *sub = new QMenu(menu);
        sub->setObjectName(QString::fromLatin1(name));
        QAction *action = add(menu, name, text);
        action->setObjectName(QString()); // the submenu carries the name
        action->setMenu(sub);
        sub->setTitle(action->text());
        return sub;
    };

    QMenu *pointerMenu = addMenu(m_menu, "pointerMenu", "电子教鞭");
    const std::pair<const char *, PointerPicture> pictures[] = {
        {"bambooItem", PointerPicture::Bamboo}, {"pencilItem", PointerPicture::Pencil},
        {"bigArrowItem", PointerPicture::BigArrow}, {"rulerItem", PointerPicture::Ruler},
        {"fingerItem", PointerPicture::Finger}};
    for (const auto &[name, picture] : pictures) {
        QAction *item = add(pointerMenu, name, pointerCaption(picture).toUtf8().constData());
        m_pointerPictures.insert(item, picture);
        connect(item, &QAction::triggered, this, [this, item] { choosePointerPicture(item); });
    }
    add(pointerMenu, "pointerSeparator", "-");
    connect(add(pointerMenu, "pointerSettingsItem", "设置"), &QAction::triggered, this, &LauncherWindow::openPointerSettings);
    add(m_menu, "separator1", "-");
    connect(add(m_menu, "mediaItem", "外部媒体"), &QAction::triggered, this, &LauncherWindow::openMediaFile);
    connect(add(m_menu, "drawingItem", "绘  图"), &QAction::triggered, this, &LauncherWindow::startDrawing);
    add(m_menu, "separator2", "-");
    connect(add(m_menu, "randomRollCallItem", "随机点名"), &QAction::triggered, this, &LauncherWindow::startRandomRollCall);
    QAction *fair = add(m_menu, "fairRollCallItem", "不重复点名");
    fair->setCheckable(true);
    connect(fair, &QAction::triggered, this, &LauncherWindow::setFairRollCall);
    connect(add(m_menu, "newRoundItem", "重新开始点名"), &QAction::triggered, this, &LauncherWindow::startNewRollCallRound);
    addMenu(m_menu, "chosenNameMenu", "特定点名");
    connect(add(m_menu, "editNamesItem", "编辑名单"), &QAction::triggered, this, &LauncherWindow::editNameList);
    m_classMenu = new ClassMenu(m_services.db, addMenu(m_menu, "classMenu", "班级"), this);
    // Queued: the rebuild replaces the very item whose click asked for it.
    connect(m_classMenu, &ClassMenu::changed, this, [this] {
        try {
            rebuildSubmenus();
        } catch (const DbError &error) {
            showError(this, error.message());
        }
    }, Qt::QueuedConnection);
    add(m_menu, "separator3", "-");
    connect(add(m_menu, "emoticonsItem", "表 情"), &QAction::triggered, this, &LauncherWindow::showEmoticons);
    addMenu(m_menu, "phraseMenu", "鼓励语音");
    addMenu(m_menu, "countdownMenu", "倒计时");
    connect(add(m_menu, "searchlightItem", "探照灯"), &QAction::triggered, this, &LauncherWindow::startSearchlight);
    add(m_menu, "separator4", "-");
    QMenu *helpMenu = addMenu(m_menu, "helpMenu", "帮助");
    connect(add(helpMenu, "helpItem", "使用帮助"), &QAction::triggered, this, &LauncherWindow::showHelp);
    connect(add(helpMenu, "demonstrationItem", "使用演示"), &QAction::triggered, this, &LauncherWindow::showDemonstration);
    add(m_menu, "separator5", "-");
    connect(add(m_menu, "exitItem", "退  出"), &QAction::triggered, this, &LauncherWindow::exitProgram);
}

QMenu *LauncherWindow::submenu(const QString &name) const
{
    return m_menu->findChild<QMenu *>(name);
}

QAction *LauncherWindow::menuItem(const QString &name) const
{
    if (QMenu *menu = submenu(name))
        return menu->menuAction();
    return m_menu->findChild<QAction *>(name);
}

HotSpot *LauncherWindow::hotSpot(const QString &name) const
{
    return findChild<HotSpot *>(name, Qt::FindDirectChildrenOnly);
}

void LauncherWindow::showEvent(QShowEvent *event)
{
    AlphaWindow::showEvent(event);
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
        for (HotSpot *spot : findChildren<HotSpot *>(Qt::FindDirectChildrenOnly))
            spot->show();
    }, Qt::QueuedConnection);
    // The submenus are rebuilt just after the launcher is on the screen, so
    // that the first look does not wait for the database. Nothing reaches the
    // menu before queued work is done.
    QMetaObject::invokeMethod(this, [this] {
        try {
            rebuildSubmenus();
        } catch (const DbError &error) {
            showError(this, error.message());
            return;
        }
        keepPointerAbove(m_services, this);
    }, Qt::QueuedConnection);
}

void LauncherWindow::fillSubmenu(QMenu *menu, const QList<MenuEntry> &entries, void (LauncherWindow::*handler)(QAction *))
{
    const QList<QAction *> old = menu->actions();
    menu->clear();
    qDeleteAll(old);
    for (const MenuEntry &entry : entries) {
        auto *action = new QAction(this);
        action->setObjectName(entry.name);
        if (entry.kind == MenuEntry::Separator) {
            action->setSeparator(true);
        } else {
            setCaption(action, entry.caption);
            action->setData(entry.kind == MenuEntry::Editor);
            connect(action, &QAction::triggered, this, [this, action, handler] { (this->*handler)(action); });
        }
        menu->addAction(action);
    }
}

void LauncherWindow::rebuildSubmenus()
{
    const QStringList names = readNames(m_services.db);
    QMenu *nameMenu = submenu(QStringLiteral("chosenNameMenu"));
    fillSubmenu(nameMenu, nameEntries(QList<QVariant>(names.cbegin(), names.cend())), &LauncherWindow::callChosenName);
    const bool anyName = !names.isEmpty();
    menuItem(QStringLiteral("randomRollCallItem"))->setEnabled(anyName);
    nameMenu->menuAction()->setEnabled(anyName);
    rebuildRollCallItems(anyName);
    m_classMenu->rebuild();

    QList<QPair<QVariant, QVariant>> presets;
    for (const PresetRecord &preset : readPresetsByLength(m_services.db))
        presets.append({preset.minutes, preset.seconds});
    fillSubmenu(submenu(QStringLiteral("countdownMenu")), presetEntries(presets), &LauncherWindow::chooseCountdown);

    QList<QVariant> phrases;
    for (const PhraseRecord &phrase : readPhrases(m_services.db))
        phrases << phrase.phrase;
    fillSubmenu(submenu(QStringLiteral("phraseMenu")), phraseEntries(phrases), &LauncherWindow::choosePhrase);
}

void LauncherWindow::rebuildRollCallItems(bool anyName)
{
    const bool fairOn = fairRollCallOn(m_services.db);
    QAction *fair = menuItem(QStringLiteral("fairRollCallItem"));
    fair->setChecked(fairOn);
    // A database that cannot be written cannot keep a round.
    fair->setEnabled(m_services.db.hasClasses());
    menuItem(QStringLiteral("newRoundItem"))->setEnabled(fairOn && anyName);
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
    expand();
    m_dragger.press(event->position().toPoint());
    AlphaWindow::mousePressEvent(event);
}

void LauncherWindow::mouseMoveEvent(QMouseEvent *event)
{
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
    const QString file = chooseFileToOpen(this, QStringLiteral("打开"));
    if (file.isEmpty())
        return;
    const QString player = DataFolder::moviePlayer();
    if (QFileInfo(file).suffix() == QLatin1String("swf") && QFileInfo(player).isExecutable())
        m_services.desktop.startProgram(player, {QFileInfo(file).absoluteFilePath()});
    else
        m_services.desktop.openWithDesktop(QFileInfo(file).absoluteFilePath());
}

void LauncherWindow::startDefaultPointer()
{
    emit defaultPointerRequested();
}

void LauncherWindow::choosePointerPicture(QAction *sender)
{
    emit pointerPictureChosen(m_pointerPictures.value(sender, PointerPicture::Bamboo));
}

void LauncherWindow::openPointerSettings()
{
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
    try {
        ::setFairRollCall(m_services.db, on);
    } catch (const DbError &error) {
        showError(this, error.message());
    }
    try {
        rebuildRollCallItems(!readNames(m_services.db).isEmpty());
    } catch (const DbError &) {
        // The menu is rebuilt, with the error, at the next show.
    }
}

void LauncherWindow::startNewRollCallRound()
{
    try {
        startNewRound(m_services.db);
    } catch (const DbError &error) {
        showError(this, error.message());
    }
}

void LauncherWindow::callChosenName(QAction *sender)
{
    emit nameChosen(caption(sender));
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

void LauncherWindow::choosePhrase(QAction *sender)
{
    if (sender->data().toBool()) {
        emit phraseSettingsRequested();
        hide();
        return;
    }
    emit phraseChosen(caption(sender));
}

// A preset starts (or restarts) the clock with its time; "自定义" opens the
// presets window.
void LauncherWindow::chooseCountdown(QAction *sender)
{
    const QString chosen = caption(sender).trimmed();
    if (chosen == QStringLiteral("自定义"))
        emit countdownPresetsRequested();
    else
        emit countdownChosen(chosen);
}

void LauncherWindow::startSearchlight()
{
    setVisible(false);
    emit searchlightRequested();
}

void LauncherWindow::showHelp()
{
    emit helpRequested();
}

void LauncherWindow::showDemonstration()
{
    const QString movie = DataFolder::demoMovie();
    const QString player = DataFolder::moviePlayer();
    const bool haveMovie = QFileInfo(movie).isFile();
    if (haveMovie && QFileInfo(player).isExecutable())
        m_services.desktop.startProgram(player, {movie});
    else if (haveMovie)
        m_services.desktop.openWithDesktop(movie);
    // Without the movie there is nothing to show, and nothing to say.
}

void LauncherWindow::exitProgram()
{
    emit exitRequested();
    hide();
}
