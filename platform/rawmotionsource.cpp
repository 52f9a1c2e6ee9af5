#include "rawmotionsource.h"

#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>

namespace {

// The server's clock and ours both count milliseconds of the monotonic
// clock on this machine; the server's wraps at 32 bits. A server elsewhere
// (another clock) gets the arrival time instead.
qint64 localTimeOf(xcb_timestamp_t serverTime)
{
    const qint64 now = monotonicMilliseconds();
    const quint32 age = quint32(now) - serverTime;
    return age < 1000 ? now - age : now;
}

bool hasXInput2(xcb_connection_t *c, int *opcode)
{
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(c, &xcb_input_id);
    if (!extension || !extension->present)
        return false;
    *opcode = extension->major_opcode;
    // Raw events reach the root window whatever grab is active from 2.1 on.
    auto *reply = xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 2), nullptr);
    const bool usable = reply && (reply->major_version > 2 || (reply->major_version == 2 && reply->minor_version >= 1));
    free(reply);
    return usable;
}

} // namespace

RawMotionSource *RawMotionSource::create(QObject *parent)
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    int opcode = 0;
    if (xcb_connection_has_error(c) || !hasXInput2(c, &opcode)) {
        xcb_disconnect(c);
        return nullptr;
    }
    struct
    {
        xcb_input_event_mask_t head;
        uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_MOTION};
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_input_xi_select_events(c, root, 1, &mask.head);
    xcb_flush(c);
    return new RawMotionSource(c, opcode, parent);
}

RawMotionSource::RawMotionSource(xcb_connection_t *connection, int xinputOpcode, QObject *parent)
    : MotionSource(parent)
    , m_connection(connection)
    , m_xinputOpcode(xinputOpcode)
    , m_root(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root)
    , m_notifier(std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection), QSocketNotifier::Read))
{
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &RawMotionSource::onReadable);
}

RawMotionSource::~RawMotionSource()
{
    m_notifier.reset();
    // The server forgets the selection with the connection.
    xcb_disconnect(m_connection);
}

void RawMotionSource::readArrived()
{
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        auto *generic = reinterpret_cast<xcb_ge_generic_event_t *>(event);
        const bool answered = m_lastRead && event->sequence != *m_lastRead;
        if ((event->response_type & 0x7f) == XCB_GE_GENERIC && generic->extension == m_xinputOpcode
            && generic->event_type == XCB_INPUT_RAW_MOTION && !answered)
            keep(localTimeOf(reinterpret_cast<xcb_input_raw_motion_event_t *>(event)->time));
        free(event);
    }
}

std::optional<QPoint> RawMotionSource::readPosition()
{
    const xcb_query_pointer_cookie_t cookie = xcb_query_pointer(m_connection, m_root);
    xcb_query_pointer_reply_t *reply = xcb_query_pointer_reply(m_connection, cookie, nullptr);
    if (!reply)
        return std::nullopt;
    m_lastRead = quint16(cookie.sequence);
    QPoint mouse(reply->root_x, reply->root_y);
    free(reply);
    const qreal ratio = qApp->devicePixelRatio();
    return ratio == 1.0 ? mouse : (QPointF(mouse) / ratio).toPoint();
}

void RawMotionSource::listen(bool on)
{
    // While not listening the events wait in the socket; the next
    // readArrived() takes them all at once.
    m_notifier->setEnabled(on);
}

void RawMotionSource::onReadable()
{
    if (xcb_connection_has_error(m_connection)) {
        // The server went away: the socket would stay readable for ever.
        m_notifier->setEnabled(false);
        return;
    }
    readArrived();
    if (hasKept() && !isPaused())
        emit motion();
}
