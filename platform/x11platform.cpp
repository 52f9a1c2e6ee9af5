#include "x11platform.h"

#include "sharedmemorygrab.h"
#include "stackingguard.h"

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

Platform *g_platform = nullptr;

} // namespace

Platform &Platform::instance()
{
    if (!g_platform) {
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            g_platform = new X11Platform;
        else
            g_platform = new StandInPlatform;
    }
    return *g_platform;
}

void Platform::setInstance(Platform *platform)
{
    g_platform = platform;
}

namespace {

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

void X11Platform::keepAbove(QWidget *window, QWidget *owner)
{
    if (!window)
        return;
    if (StackingGuard::instance().keeps(window))
        StackingGuard::instance().bringToTop(window);
    else
        AboveOwner::of(window)->setOwner(owner);
}

void X11Platform::keepInFront(QWidget *window, Layer layer)
{
    StackingGuard::instance().add(window, layer);
}

quintptr X11Platform::rememberActiveWindow()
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

void X11Platform::activateWindow(quintptr window)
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

void X11Platform::takeKeyboard(QWidget *window)
{
    xcb_connection_t *c = connection();
    if (!c || !window || !window->isVisible())
        return;
    // A window that bypasses the window manager is never given the focus by
    // it, and Qt refuses to activate a window that does not accept focus.
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window->winId()), XCB_CURRENT_TIME);
    xcb_flush(c);
}

bool X11Platform::hasCompositor()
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

QPoint X11Platform::cursorPos()
{
    return QCursor::pos();
}

bool X11Platform::leftButtonDown()
{
    xcb_connection_t *c = connection();
    if (!c)
        return QGuiApplication::mouseButtons() & Qt::LeftButton;
    auto reply = xcb_query_pointer_reply(c, xcb_query_pointer(c, rootWindow(c)), nullptr);
    const bool down = reply && (reply->mask & XCB_KEY_BUT_MASK_BUTTON_1);
    free(reply);
    return down;
}

QImage X11Platform::grabScreen(QScreen *screen)
{
    if (!screen)
        return {};
    // The server's pixels of the screen: a screen keeps its top left corner
    // in server pixels whatever its scale, and spans its logical size times
    // its pixel ratio.
    const qreal ratio = screen->devicePixelRatio();
    const QRect area(screen->geometry().topLeft(), (QSizeF(screen->size()) * ratio).toSize());
    if (xcb_connection_t *c = connection()) {
        QImage image = grabWithSharedMemory(c, rootWindow(c), area);
        if (!image.isNull()) {
            image.setDevicePixelRatio(ratio);
            return image;
        }
    }
    return screen->grabWindow(0).toImage();
}

void X11Platform::openWithDesktop(const QString &fileOrUrl)
{
    const QUrl url = QUrl::fromUserInput(fileOrUrl, QString(), QUrl::AssumeLocalFile);
    QDesktopServices::openUrl(url);
}

bool X11Platform::startProgram(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

bool X11Platform::execAppWait(const QString &program, const QStringList &arguments)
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

void X11Platform::beep()
{
    QApplication::beep();
}

void StandInPlatform::keepAbove(QWidget *window, QWidget *owner)
{
    owners[window] = owner;
}

QImage StandInPlatform::grabScreen(QScreen *screen)
{
    // Like a real grab: the screen's device pixels, with their ratio.
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    QImage image((screen ? screen->size() : QSize(1024, 768)) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    return image;
}

bool StandInPlatform::startProgram(const QString &program, const QStringList &arguments)
{
    started << QStringList{program, arguments.join(' ')}.join(' ').trimmed();
    return true;
}

bool StandInPlatform::execAppWait(const QString &program, const QStringList &arguments)
{
    return startProgram(program, arguments);
}
