#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QRegion>
#include <QTimer>

#include <functional>

// Repaints of a stroke in progress, about once per frame of the screen.
// Each repaint is handed to the X server, and one that overlaps the last
// first waits for the server to have read it: a mouse reporting 100 or 1000
// times a second would pay that at every report, for frames no screen
// shows. A move that comes most of a frame after the last repaint is
// painted at once; a sooner one waits for the next move, or at most a frame
// when the mouse stops, so nothing wakes the program while the hand moves.
class RepaintPacer : public QObject
{
    Q_OBJECT
public:
    using Repaint = std::function<void(const QRegion &)>;

    explicit RepaintPacer(Repaint repaint, QObject *parent = nullptr);

    // Paints `area` now or soon.
    void paintSoon(const QRegion &area);
    // Paints `area` and whatever waits, now.
    void paintNow(const QRegion &area = {});

private:
    Repaint m_repaint;
    QRegion m_waiting;
    QElapsedTimer m_sinceRepaint;
    QTimer m_late;
};
