#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

#include <optional>

class MotionSource;
class Mouse;

// Reports where the mouse is whenever it moved, at most once per frame of
// the screen, and sleeps while the mouse rests: the window system wakes it
// at the first motion, the position is read once per frame while motions
// keep coming, and one quiet frame puts it back to sleep. Over the
// program's own windows (the doodle overlay) their mouse events carry the
// position, so nothing needs to be read. Without motion events from the
// platform it reads the mouse every frame instead.
class MouseWatcher : public QObject
{
    Q_OBJECT
public:
    explicit MouseWatcher(Mouse &mouse, QObject *parent = nullptr);
    ~MouseWatcher() override;

    // Reports the position at once, even unchanged, then every move.
    void start();
    void stop();
    bool isWatching() const { return m_watching; }

    // Reads the mouse now and reports it when it moved since the last
    // report; true when it did. Tests on the offscreen platform step the
    // watching this way.
    bool followNow();

    // Milliseconds from the first motion that the last report answered to
    // that report; -1 when it answered none (a start or a step by hand).
    qint64 lastLag() const { return m_lastLag; }
    // Where the mouse was at the last report.
    QPoint position() const { return m_last; }
    int frameInterval() const { return m_frame.interval(); }

signals:
    void moved(QPoint position);
    // A frame went by without a motion: the mouse rests at `position`.
    void rested(QPoint position);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onMotion();
    void onFrameEnd();
    void report(qint64 oldestMotion);
    void reportAt(QPoint mouse, qint64 oldestMotion);

    Mouse &m_mouse;
    QPointer<MotionSource> m_source;
    // Started by each report: until it ends, motions only accumulate.
    QTimer m_frame;
    QElapsedTimer m_sinceReport;
    bool m_watching = false;
    QPoint m_last;
    qint64 m_lastLag = -1;
    // The position carried by the program's own mouse events since the
    // last report, and when the first of them came.
    std::optional<QPoint> m_seen;
    qint64 m_seenSince = -1;
};
