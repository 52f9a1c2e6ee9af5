#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QRegion>
#include <QTimer>

#include <functional>

// Repaints of a stroke in progress, about once per frame of the screen: a
// mouse reporting 100 or 1000 times a second would have the ink painted and
// handed to the X server at every report, for frames no screen shows (and,
// where the window is repainted through Qt, a wait for the server to have
// read the last one each time). A move that comes most of a frame after the
// last repaint is painted at once; a sooner one waits for the next move, or
// at most a frame when the mouse stops, so nothing wakes the program while
// the hand moves.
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
