#include "stackingguard.h"

#include "motionsource.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

#include <xcb/xcb.h>

namespace {

xcb_connection_t *connection()
{
    if (auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        return x11->connection();
    return nullptr;
}

} // namespace

StackingGuard::~StackingGuard()
{
    // Its handlers reach this guard; ending it disconnects from the server.
    delete m_notifier;
}

void StackingGuard::add(QWidget *window, Stacking::Layer layer)
{
    if (!window || keeps(window))
        return;
    // Flags change before the native window exists: changing them later
    // would hide and recreate it.
    window->setWindowFlags(window->windowFlags() | Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint
                           | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    m_kept.append({window, layer});
    watchRoot();
}

bool StackingGuard::keeps(QWidget *window) const
{
    for (const Kept &kept : m_kept) {
        if (kept.window == window)
            return true;
    }
    return false;
}

void StackingGuard::bringToTop(QWidget *window)
{
    for (int i = 0; i < m_kept.size(); ++i) {
        if (m_kept[i].window == window) {
            moveToTop(i);
            raiseAll();
            return;
        }
    }
}

void StackingGuard::moveToTop(int index)
{
    const Kept kept = m_kept.takeAt(index);
    int at = m_kept.size();
    while (at > 0 && m_kept[at - 1].layer > kept.layer)
        --at;
    m_kept.insert(at, kept);
}

int StackingGuard::indexOf(quintptr id) const
{
    for (int i = 0; i < m_kept.size(); ++i) {
        if (m_kept[i].window && m_kept[i].window->internalWinId() == id)
            return i;
    }
    return -1;
}

bool StackingGuard::belongsToUs(quintptr id)
{
    // Our menus, message boxes and dialogs open over our kept windows on
    // purpose; only other programs' windows are pushed below.
    const QWindowList windows = QGuiApplication::allWindows();
    for (QWindow *window : windows) {
        if (window->handle() && window->winId() == id)
            return true;
    }
    return false;
}

void StackingGuard::ownWindowMoving()
{
    if (!m_notifier || !m_listenAgain)
        return;
    // Another program's window stacked over ours meanwhile is answered at
    // the first move a frame on, or two frames after the last move: the
    // pointer moves about once a frame, so a timer of one frame could run
    // out between two moves.
    const int frame = frameMilliseconds();
    if (!m_sinceRead.isValid() || m_sinceRead.hasExpired(frame))
        readRootEvents();
    m_notifier->setEnabled(false);
    m_listenAgain->start(2 * frame);
}

void StackingGuard::listenAgain()
{
    readRootEvents();
    if (m_notifier && m_watch && !xcb_connection_has_error(m_watch))
        m_notifier->setEnabled(true);
}

void StackingGuard::readRootEvents()
{
    m_sinceRead.start();
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_watch)) {
        handle(event);
        free(event);
    }
    if (xcb_connection_has_error(m_watch) && m_notifier)
        m_notifier->setEnabled(false);
}

void StackingGuard::handle(const xcb_generic_event_t *event)
{
    switch (event->response_type & 0x7f) {
    case XCB_CONFIGURE_NOTIFY: { // someone was restacked directly above one of ours
        auto *e = reinterpret_cast<const xcb_configure_notify_event_t *>(event);
        if (e->event == m_root && indexOf(e->window) < 0 && indexOf(e->above_sibling) >= 0
            && !belongsToUs(e->window))
            raiseAll();
        break;
    }
    case XCB_MAP_NOTIFY: { // a new window appears on top of the stack
        auto *e = reinterpret_cast<const xcb_map_notify_event_t *>(event);
        if (e->event != m_root)
            break;
        if (const int ours = indexOf(e->window); ours >= 0) {
            moveToTop(ours);
            raiseAll();
        } else if (!belongsToUs(e->window)) {
            raiseAll();
        }
        break;
    }
    case XCB_CIRCULATE_NOTIFY: {
        auto *e = reinterpret_cast<const xcb_circulate_notify_event_t *>(event);
        if (e->event == m_root && indexOf(e->window) < 0 && e->place == XCB_PLACE_ON_TOP)
            raiseAll();
        break;
    }
    default:
        break;
    }
}

void StackingGuard::watchRoot()
{
    if (m_watch || !qApp || !connection())
        return;
    // A connection of our own hears of the root's children. On Qt's, every
    // move of the pointer window would reach Qt as a ConfigureNotify of the
    // root, which Qt takes for a change of the screens: it would ask the
    // server about every monitor again, about ten round trips per move.
    xcb_connection_t *watch = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(watch)) {
        xcb_disconnect(watch);
        return;
    }
    m_watch = watch;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(watch)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(watch, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(watch);
    // The notifier lives and dies with the application, and the connection
    // with it.
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(watch), QSocketNotifier::Read, qApp);
    QObject::connect(m_notifier, &QSocketNotifier::activated, m_notifier, [this] { readRootEvents(); });
    m_listenAgain = new QTimer(m_notifier);
    m_listenAgain->setSingleShot(true);
    m_listenAgain->setTimerType(Qt::PreciseTimer);
    QObject::connect(m_listenAgain, &QTimer::timeout, m_notifier, [this] { listenAgain(); });
    QObject::connect(m_notifier, &QObject::destroyed, [this] {
        xcb_disconnect(m_watch);
        m_watch = nullptr;
        m_root = 0;
    });
}

QList<QWidget *> StackingGuard::openPopupsBottomToTop()
{
    // A submenu is a child of the menu it opened from and lies above it.
    auto nesting = [](const QWidget *popup) {
        int depth = 0;
        for (const QWidget *parent = popup->parentWidget(); parent; parent = parent->parentWidget())
            depth += parent->windowType() == Qt::Popup;
        return depth;
    };
    QList<QWidget *> popups;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->windowType() == Qt::Popup && window->isVisible() && window->internalWinId())
            popups.append(window);
    }
    std::stable_sort(popups.begin(), popups.end(), [&](const QWidget *a, const QWidget *b) { return nesting(a) < nesting(b); });
    return popups;
}

void StackingGuard::raiseAll()
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    ++m_raises;
    auto raise = [c](const QWidget *window) {
        const uint32_t above[] = {XCB_STACK_MODE_ABOVE};
        xcb_configure_window(c, xcb_window_t(window->internalWinId()), XCB_CONFIG_WINDOW_STACK_MODE, above);
    };
    for (const Kept &kept : std::as_const(m_kept)) { // bottom to top keeps our own order
        if (kept.window && kept.window->isVisible() && kept.window->internalWinId())
            raise(kept.window);
    }
    // A menu of ours is open over our kept windows on purpose (the apple's
    // menu beside the apple): raising them must not bury it.
    for (const QWidget *popup : openPopupsBottomToTop())
        raise(popup);
    xcb_flush(c);
    m_lastRaise = std::chrono::steady_clock::now();
}
