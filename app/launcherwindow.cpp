#include "launcherwindow.h"

#include "datafolder.h"
#include "hotspot.h"
#include "launchermenu.h"
#include "menucaption.h"
#include "myfunction.h"
#include "services.h"
#include "shared.h"
#include "speech.h"
#include "windowset.h"

#include "platform/platform.h"
#include "pointer/pointerwindow.h"

#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>

namespace {

QImage launcherPicture(const char *name)
{
    return QImage(QStringLiteral(":/launcher/%1.png").arg(QLatin1String(name)))
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

LauncherWindow::LauncherWindow(Services &services)
    : AlphaWindow(nullptr, Qt::Tool)
    , query(services.db)
    , m_services(services)
    , m_collapsedLook(launcherPicture("back0"))
{
    setObjectName(QStringLiteral("Main_Frm"));
    setWindowTitle(QStringLiteral("课堂助手"));
    setToolTip(QStringLiteral("右键弹出主控菜单"));
    countTimer.setInterval(500);
    nameTimer.setInterval(600);
    connect(&countTimer, &QTimer::timeout, this, &LauncherWindow::countTick);
    connect(&nameTimer, &QTimer::timeout, this, &LauncherWindow::nameTick);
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
    const QSize screen = screenSize();
    move(screen.width() - 150, screen.height() - 180);
    isjb = false;
    jbgb = false;
    shaperound = true;
    try {
        m_services.db.open(DataFolder::database());
    } catch (const DbError &error) {
        // The launcher comes up all the same; the error box follows at once.
        const QString message = error.message();
        QMetaObject::invokeMethod(this, [this, message] { showError(this, message); }, Qt::QueuedConnection);
        return;
    }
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
            m_services.platform.execAppWait(QStringLiteral("/bin/sh"), {installer});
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
        m_expandedLook = launcherPicture("back");
        m_pointerLook = launcherPicture("jb");
        m_mediaLook = launcherPicture("wb");
        m_emoticonsLook = launcherPicture("bq");
        m_drawingLook = launcherPicture("ht");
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
        {"jb_sbtn", {70, 1, 51, 34}, "默认教鞭", Look::Pointer, &LauncherWindow::startDefaultPointer},
        {"wb_sbtn", {102, 36, 51, 34}, "外部文件", Look::Media, &LauncherWindow::openMediaFile},
        {"bq_sbtn", {109, 74, 51, 36}, "表情", Look::Emoticons, &LauncherWindow::showEmoticons},
        {"ht_sbtn", {92, 116, 61, 38}, "画图", Look::Drawing, &LauncherWindow::startDrawing},
    };
    for (const Spot &spot : spots) {
        auto *hotSpot = new HotSpot(QString::fromLatin1(spot.name), spot.rect, QString::fromUtf8(spot.tip), this);
        const Look highlight = spot.highlight;
        connect(hotSpot, &HotSpot::entered, this, [this, highlight] { showAlphaPicture(this, expandedLook(highlight)); });
        connect(hotSpot, &HotSpot::left, this, [this] { showAlphaPicture(this, expandedLook(Look::Plain)); });
        connect(hotSpot, &HotSpot::clicked, this, spot.click);
    }
}

void LauncherWindow::buildMainMenu()
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PopupMenu1"));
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

    QMenu *pointerMenu = addMenu(m_menu, "PM_jb", "电子教鞭");
    const std::pair<const char *, const char *> pictures[] = {
        {"JB_zz", "竹子"}, {"JB_qb", "铅笔"}, {"JB_jt", "大箭头"}, {"JB_zc", "执尺"}, {"JB_sz", "手指"}};
    for (const auto &[name, text] : pictures) {
        QAction *item = add(pointerMenu, name, text);
        connect(item, &QAction::triggered, this, [this, item] { choosePointerPicture(item); });
    }
    add(pointerMenu, "N3", "-");
    connect(add(pointerMenu, "JB_set", "设置"), &QAction::triggered, this, &LauncherWindow::openPointerSettings);
    add(m_menu, "N22", "-");
    connect(add(m_menu, "PM_mt", "外部媒体"), &QAction::triggered, this, &LauncherWindow::openMediaFile);
    connect(add(m_menu, "PM_draw", "绘  图"), &QAction::triggered, this, &LauncherWindow::startDrawing);
    add(m_menu, "N1", "-");
    connect(add(m_menu, "PM_dm1", "随机点名"), &QAction::triggered, this, &LauncherWindow::startRandomRollCall);
    addMenu(m_menu, "PM_dm2", "特定点名");
    connect(add(m_menu, "PM_mdedit", "编辑名单"), &QAction::triggered, this, &LauncherWindow::editNameList);
    add(m_menu, "N23", "-");
    connect(add(m_menu, "PM_bq", "表 情"), &QAction::triggered, this, &LauncherWindow::showEmoticons);
    addMenu(m_menu, "PM_gl", "鼓励语音");
    addMenu(m_menu, "PM_djs", "倒计时");
    connect(add(m_menu, "PM_tzd", "探照灯"), &QAction::triggered, this, &LauncherWindow::startSearchlight);
    add(m_menu, "N2", "-");
    QMenu *helpMenu = addMenu(m_menu, "N7", "帮助");
    connect(add(helpMenu, "N5", "使用帮助"), &QAction::triggered, this, &LauncherWindow::showHelp);
    connect(add(helpMenu, "N25", "使用演示"), &QAction::triggered, this, &LauncherWindow::showDemonstration);
    add(m_menu, "N9", "-");
    connect(add(m_menu, "PM_exit", "退  出"), &QAction::triggered, this, &LauncherWindow::exitProgram);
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
        m_services.platform.keepAbove(JB_Frm, this);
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
        if (entry.caption == QLatin1String("-") && entry.name.endsWith(QLatin1String("break"))) {
            action->setSeparator(true);
        } else {
            setCaption(action, entry.caption);
            connect(action, &QAction::triggered, this, [this, action, handler] { (this->*handler)(action); });
        }
        menu->addAction(action);
    }
}

void LauncherWindow::rebuildSubmenus()
{
    openQuery(query, QStringLiteral("select * from name"));
    QMenu *names = submenu(QStringLiteral("PM_dm2"));
    QList<QVariant> nameValues;
    for (query.first(); !query.eof(); query.next())
        nameValues << query.field(0);
    fillSubmenu(names, nameEntries(nameValues), &LauncherWindow::callChosenName);
    const bool anyName = !nameValues.isEmpty();
    menuItem(QStringLiteral("PM_dm1"))->setEnabled(anyName);
    names->menuAction()->setEnabled(anyName);

    openQuery(query, QStringLiteral("select 分,秒 from daoji order by (分*60+秒)"));
    QList<QPair<QVariant, QVariant>> presets;
    for (query.first(); !query.eof(); query.next())
        presets.append({query.field(QStringLiteral("分")), query.field(QStringLiteral("秒"))});
    fillSubmenu(submenu(QStringLiteral("PM_djs")), presetEntries(presets), &LauncherWindow::chooseCountdown);

    openQuery(query, QStringLiteral("select* from guli"));
    QList<QVariant> phrases;
    for (query.first(); !query.eof(); query.next())
        phrases << query.field(0);
    fillSubmenu(submenu(QStringLiteral("PM_gl")), phraseEntries(phrases), &LauncherWindow::choosePhrase);
}

void LauncherWindow::expand()
{
    showAlphaPicture(this, expandedLook(Look::Plain));
}

void LauncherWindow::collapse()
{
    showAlphaPicture(this, m_collapsedLook);
}

void LauncherWindow::enterEvent(QEnterEvent *event)
{
    AlphaWindow::enterEvent(event);
    m_services.platform.keepAbove(JB_Frm, this);
}

void LauncherWindow::leaveEvent(QEvent *event)
{
    AlphaWindow::leaveEvent(event);
    m_services.platform.keepAbove(JB_Frm, nullptr);
}

void LauncherWindow::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    lastx = at.x();
    lasty = at.y();
    AlphaWindow::mousePressEvent(event);
}

void LauncherWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_services.platform.leftButtonDown() && !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = event->position().toPoint();
    move(snapToEdges(pos() + at - QPoint(lastx, lasty)));
}

void LauncherWindow::contextMenuEvent(QContextMenuEvent *event)
{
    m_menu->popup(event->globalPos());
}

void LauncherWindow::openMediaFile()
{
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("打开"));
    if (file.isEmpty())
        return;
    const QString player = DataFolder::moviePlayer();
    if (QFileInfo(file).suffix() == QLatin1String("swf") && QFileInfo(player).isExecutable())
        m_services.platform.startProgram(player, {QFileInfo(file).absoluteFilePath()});
    else
        m_services.platform.openWithDesktop(QFileInfo(file).absoluteFilePath());
}
