#include "x11platform.h"

#include "motionsource.h"
#include "paintatonce.h"
#include "rawmotionsource.h"
#include "sharedmemorygrab.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <cstring>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

namespace {

xcb_connection_t *connection()
{
    if (auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        return x11->connection();
    return nullptr;
}

xcb_window_t rootWindow(xcb_connection_t *c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

xcb_atom_t internAtom(xcb_connection_t *c, const char *name)
{
    auto *reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

// Keeps one window raised above the window that last took ownership of it.
// The kept window bypasses the window manager, so one raise puts it over
// every managed window; but a managed window that is mapped or focused
// later is put on top by the window manager (openbox raises a window when
// it gets the focus), so the kept window is raised again each time its
// owner comes up, and once more when the window manager has had its turn.
class AboveOwner : public QObject
{
public:
    explicit AboveOwner(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
    }

    static AboveOwner *of(QWidget *window)
    {
        // Not findChild: without a meta-object of its own the keeper would
        // match any child of the window, such as a label.
        for (QObject *child : window->children()) {
            if (auto *keeper = dynamic_cast<AboveOwner *>(child))
                return keeper;
        }
        return new AboveOwner(window);
    }

    void setOwner(QWidget *owner)
    {
        if (m_owner != owner) {
            if (m_owner)
                m_owner->removeEventFilter(this);
            m_owner = owner;
            if (owner)
                owner->installEventFilter(this);
        }
        raiseSoon();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_owner) {
            switch (event->type()) {
            case QEvent::Show:
            case QEvent::WindowActivate:
            case QEvent::MouseButtonPress:
                raiseSoon();
                break;
            default:
                break;
            }
        }
        return false;
    }

private:
    void raiseNow()
    {
        if (m_window->isVisible())
            m_window->raise();
    }

    void raiseSoon()
    {
        raiseNow();
        QTimer::singleShot(40, this, [this] { raiseNow(); });
        QTimer::singleShot(200, this, [this] { raiseNow(); });
    }

    QWidget *m_window;
    QPointer<QWidget> m_owner;
};

} // namespace

void X11Stacking::keepInFront(QWidget *window, Layer layer)
{
    m_guard.add(window, layer);
}

void X11Stacking::keepAbove(QWidget *window, QWidget *owner)
{
    if (!window)
        return;
    if (m_guard.keeps(window))
        m_guard.bringToTop(window);
    else
        AboveOwner::of(window)->setOwner(owner);
}

void X11Stacking::moveWindow(QWidget *window, QPoint topLeft)
{
    xcb_connection_t *c = connection();
    // Until it is on the screen Qt must hear of its mapping: Qt's own move.
    const bool onScreen = window->isWindow() && window->isVisible() && window->windowHandle()
        && window->windowHandle()->isExposed();
    if (!c || !onScreen || window->devicePixelRatioF() != 1.0) {
        window->move(topLeft);
        return;
    }
    const auto id = xcb_window_t(window->winId());
    if (!m_quietlyMoving.contains(window)) {
        // Qt answers every ConfigureNotify of a top-level window with up to
        // five round trips to the server (its position, its frame) and
        // rewrites the size hints at every move of its own: while the
        // window follows the mouse, Qt is told nothing until it settles.
        auto *attributes = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr);
        if (!attributes) {
            window->move(topLeft);
            return;
        }
        m_quietlyMoving.insert(window, attributes->your_event_mask);
        QObject::connect(window, &QObject::destroyed, &m_watches, [this, window] { m_quietlyMoving.remove(window); });
        const uint32_t quiet[] = {attributes->your_event_mask & ~uint32_t(XCB_EVENT_MASK_STRUCTURE_NOTIFY)};
        free(attributes);
        xcb_change_window_attributes(c, id, XCB_CW_EVENT_MASK, quiet);
        tellNoFrame(c, id);
    }
    m_guard.ownWindowMoving();
    const uint32_t position[] = {uint32_t(topLeft.x()), uint32_t(topLeft.y())};
    xcb_configure_window(c, id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, position);
    xcb_flush(c);
}

void X11Stacking::settleWindow(QWidget *window, QPoint topLeft)
{
    xcb_connection_t *c = connection();
    const auto found = m_quietlyMoving.find(window);
    if (!c || found == m_quietlyMoving.end())
        return;
    const uint32_t chosen[] = {found.value()};
    xcb_change_window_attributes(c, xcb_window_t(window->winId()), XCB_CW_EVENT_MASK, chosen);
    m_quietlyMoving.erase(found);
    // Qt still believes the window stands where it last put it: its own
    // move brings it up to date, and the server's answer reaches it again.
    window->move(topLeft);
    xcb_flush(c);
}

void X11Stacking::tellNoFrame(xcb_connection_t *c, quint32 window)
{
    // Asked for the frame of a window without this property, Qt walks up
    // the window tree: three more round trips at every settling.
    if (m_frameless.contains(window))
        return;
    m_frameless.insert(window);
    const uint32_t noFrame[] = {0, 0, 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, internAtom(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL,
                        32, 4, noFrame);
}

quintptr X11KeyboardFocus::rememberActiveWindow()
{
    xcb_connection_t *c = connection();
    if (!c)
        return 0;
    auto *reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, rootWindow(c), internAtom(c, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    const xcb_window_t window = reply && xcb_get_property_value_length(reply) >= 4
        ? *static_cast<xcb_window_t *>(xcb_get_property_value(reply))
        : XCB_NONE;
    free(reply);
    // Our own windows come back by themselves; only another program's
    // window needs handing back.
    for (QWindow *ours : QGuiApplication::allWindows()) {
        if (ours->handle() && ours->winId() == window)
            return 0;
    }
    return window;
}

void X11KeyboardFocus::activateWindow(quintptr window)
{
    xcb_connection_t *c = connection();
    if (!c || window == 0)
        return;
    // As a pager (source 2): window managers honour it although the window
    // is not ours. xfwm4 leaves the keyboard on its own window otherwise.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window);
    message.type = internAtom(c, "_NET_ACTIVE_WINDOW");
    message.data.data32[0] = 2;
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, rootWindow(c), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(c);
}

void X11KeyboardFocus::takeKeyboard(QWidget *window)
{
    xcb_connection_t *c = connection();
    if (!c || !window || !window->isVisible())
        return;
    // A window that bypasses the window manager is never given the focus by
    // it, and Qt refuses to activate a window that does not accept focus.
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window->winId()), XCB_CURRENT_TIME);
    xcb_flush(c);
}

QPoint X11Mouse::cursorPos()
{
    return QCursor::pos();
}

bool X11Mouse::leftButtonDown()
{
    xcb_connection_t *c = connection();
    if (!c)
        return QGuiApplication::mouseButtons() & Qt::LeftButton;
    auto reply = xcb_query_pointer_reply(c, xcb_query_pointer(c, rootWindow(c)), nullptr);
    const bool down = reply && (reply->mask & XCB_KEY_BUT_MASK_BUTTON_1);
    free(reply);
    return down;
}

MotionSource *X11Mouse::createMotionSource(QObject *parent)
{
    return RawMotionSource::create(parent);
}

namespace {

// One device's part of an XInput 2 event selection: its head, then its
// words of event bits (at least one).
QList<uint32_t> selectionOf(uint16_t device, QList<uint32_t> bits)
{
    if (bits.isEmpty())
        bits << 0;
    const xcb_input_event_mask_t head{device, uint16_t(bits.size())};
    uint32_t headWord = 0;
    static_assert(sizeof(head) == sizeof(headWord));
    std::memcpy(&headWord, &head, sizeof(head));
    return QList<uint32_t>{headWord} + bits;
}

} // namespace

void X11Mouse::reportMovesOnce(QWidget *window)
{
    xcb_connection_t *c = connection();
    if (!c || !window->isWindow() || !window->isVisible())
        return;
    const auto id = xcb_window_t(window->winId());
    auto *reply = xcb_input_xi_get_selected_events_reply(c, xcb_input_xi_get_selected_events(c, id), nullptr);
    if (!reply)
        return;
    // Qt chooses its events from all devices, so that each move comes from
    // the master pointer and again from the device behind it. The moves are
    // taken from master devices only; everything else Qt chose stays.
    QList<uint32_t> allDevices;
    QList<uint32_t> masterDevices;
    for (auto it = xcb_input_xi_get_selected_events_masks_iterator(reply); it.rem; xcb_input_event_mask_next(&it)) {
        const xcb_input_event_mask_t *head = it.data;
        const uint32_t *bits = xcb_input_event_mask_mask(head);
        if (head->deviceid == XCB_INPUT_DEVICE_ALL)
            allDevices = QList<uint32_t>(bits, bits + head->mask_len);
        else if (head->deviceid == XCB_INPUT_DEVICE_ALL_MASTER)
            masterDevices = QList<uint32_t>(bits, bits + head->mask_len);
    }
    free(reply);
    constexpr uint32_t motion = XCB_INPUT_XI_EVENT_MASK_MOTION;
    if (allDevices.isEmpty() || !(allDevices[0] & motion))
        return;
    allDevices[0] &= ~motion;
    if (masterDevices.isEmpty())
        masterDevices << 0;
    masterDevices[0] |= motion;
    // A selection replaces the masks of the devices it names, and only those.
    const QList<uint32_t> selections = selectionOf(XCB_INPUT_DEVICE_ALL, allDevices)
        + selectionOf(XCB_INPUT_DEVICE_ALL_MASTER, masterDevices);
    xcb_input_xi_select_events(c, id, 2, reinterpret_cast<const xcb_input_event_mask_t *>(selections.constData()));
    xcb_flush(c);
}

bool X11WindowPainting::hasCompositor()
{
    xcb_connection_t *c = connection();
    if (!c)
        return false;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(0);
    auto atomReply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, name.size(), name.constData()), nullptr);
    if (!atomReply)
        return false;
    auto ownerReply = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atomReply->atom), nullptr);
    const bool owned = ownerReply && ownerReply->owner != XCB_NONE;
    free(ownerReply);
    free(atomReply);
    return owned;
}

void X11WindowPainting::keepContentsWhenCovered(QWidget *window)
{
    xcb_connection_t *c = connection();
    if (!c || !window->isWindow())
        return;
    // Servers without backing store ignore the wish and send exposures.
    const uint32_t always[] = {XCB_BACKING_STORE_ALWAYS};
    xcb_change_window_attributes(c, xcb_window_t(window->winId()), XCB_CW_BACKING_STORE, always);
    xcb_flush(c);
}

bool X11WindowPainting::paintAtOnce(QWidget *window, const QRegion &area, const std::function<void(QPainter &)> &paint)
{
    return paintIntoBackingStore(window, area, paint);
}

namespace {

// The server's pixels of a screen: a screen keeps its top left corner in
// server pixels whatever its scale, and spans its logical size times its
// pixel ratio.
QRect serverArea(const QScreen *screen)
{
    return QRect(screen->geometry().topLeft(), (QSizeF(screen->size()) * screen->devicePixelRatio()).toSize());
}

} // namespace

QImage X11ScreenGrabber::grabScreen(QScreen *screen)
{
    if (!screen)
        return {};
    if (xcb_connection_t *c = connection()) {
        QImage image = grabWithSharedMemory(c, rootWindow(c), serverArea(screen));
        if (!image.isNull()) {
            image.setDevicePixelRatio(screen->devicePixelRatio());
            return image;
        }
    }
    return screen->grabWindow(0).toImage();
}

void X11ScreenGrabber::prepareScreenGrab(QScreen *screen)
{
    // A first grab into fresh shared memory costs a page fault every 4 KiB
    // on both sides, several times the grab itself on a 4K screen; a grab
    // thrown away now leaves a block that the next grab writes at full speed.
    if (!screen)
        return;
    if (xcb_connection_t *c = connection())
        grabWithSharedMemory(c, rootWindow(c), serverArea(screen));
}

void X11Desktop::openWithDesktop(const QString &fileOrUrl)
{
    const QUrl url = QUrl::fromUserInput(fileOrUrl, QString(), QUrl::AssumeLocalFile);
    QDesktopServices::openUrl(url);
}

bool X11Desktop::startProgram(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

bool X11Desktop::execAppWait(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted())
        return false;
    // Wait in slices while the event loop runs, and give up when the
    // application is on its way out.
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    if (process.state() != QProcess::NotRunning)
        process.kill();
    return true;
}

void X11Desktop::beep()
{
    QApplication::beep();
}
