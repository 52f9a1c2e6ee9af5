#pragma once

#include "motionsource.h"

#include <QSocketNotifier>

#include <memory>

struct xcb_connection_t;

// The X server's raw motion events (XInput 2) of the root window: one for
// every movement of any mouse, whoever has grabbed the pointer, and none
// while the mouse rests. They come on a connection of their own, so that
// Qt's event reader never sees them and pausing is only a matter of not
// reading the socket.
class RawMotionSource : public MotionSource
{
    Q_OBJECT
public:
    // nullptr when the server has no XInput 2.
    static RawMotionSource *create(QObject *parent);
    ~RawMotionSource() override;

    // One round trip on the source's own connection: Qt's event reader
    // thread is not woken for it.
    std::optional<QPoint> readPosition() override;

protected:
    void readArrived() override;
    void listen(bool on) override;

private:
    RawMotionSource(xcb_connection_t *connection, int xinputOpcode, QObject *parent);
    void onReadable();

    xcb_connection_t *m_connection;
    int m_xinputOpcode;
    quint32 m_root = 0;
    // Motion events carry the number of the last request that the server
    // had handled: those older than the last position read are answered.
    std::optional<quint16> m_lastRead;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
