/*
 * Remembers where the program put a window and, until 500 ms after a show, returns that place for
 * any other position.
 */
#include "placementkeeper.h"

#include <QDateTime>

void PlacementKeeper::placed(QPoint at, bool justShown)
{
    m_placedAt = at;
    if (justShown)
        m_settleUntil = QDateTime::currentMSecsSinceEpoch() + 500;
}

std::optional<QPoint> PlacementKeeper::correction(QPoint now) const
{
    if (now == m_placedAt || QDateTime::currentMSecsSinceEpoch() >= m_settleUntil)
        return std::nullopt;
    return m_placedAt;
}
