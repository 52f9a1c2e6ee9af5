#pragma once

#include <QPoint>

#include <optional>

// Some window managers now and then put a newly mapped frameless window at
// a place of their own choosing. A window remembers where the program put
// it, and for half a second after it was shown moves back there.
class PlacementKeeper
{
public:
    // The program put the window at `at`; with `justShown` the half second
    // of watching starts now.
    void placed(QPoint at, bool justShown = false);
    // Where the window belongs after it was moved to `now`; nothing when the
    // move stands.
    std::optional<QPoint> correction(QPoint now) const;

private:
    QPoint m_placedAt;
    qint64 m_settleUntil = 0;
};
