/*
 * Keeps one shared cursor in a function-local static that loadToolCursor overwrites; each load
 * lowercases the name, looks up its hot spot in a resource list read only once, and loads the
 * matching picture resource.
 */
#include "toolcursor.h"

#include <QFile>
#include <QHash>
#include <QPixmap>

namespace {

QCursor &slot()
{
    static QCursor cursor;
    return cursor;
}

// "name x y" per line, as the cursor pictures' hot spots are listed.
QHash<QString, QPoint> readHotSpots()
{
    QHash<QString, QPoint> spots;
    QFile file(QStringLiteral(":/cursors/hotspots.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return spots;
    while (!file.atEnd()) {
        const QStringList fields = QString::fromUtf8(file.readLine()).simplified().split(QLatin1Char(' '));
        // Lines without exactly three fields are skipped; a field that is no number gives 0.
        if (fields.size() == 3)
            spots.insert(fields[0].toLower(), QPoint(fields[1].toInt(), fields[2].toInt()));
    }
    return spots;
}

} // namespace

const QCursor &toolCursor()
{
    return slot();
}

QPoint cursorHotSpot(const QString &name)
{
    static const QHash<QString, QPoint> spots = readHotSpots();
    return spots.value(name.toLower(), QPoint(-1, -1));
}

const QCursor &loadToolCursor(const QString &name)
{
    const QString lower = name.toLower();
    const QPoint hotSpot = cursorHotSpot(lower);
    const QPixmap picture(QStringLiteral(":/cursors/%1.png").arg(lower));
    // Either a missing picture or a name absent from the hot spot list falls back to the arrow.
    slot() = picture.isNull() || hotSpot.x() < 0 ? QCursor(Qt::ArrowCursor)
                                                 : QCursor(picture, hotSpot.x(), hotSpot.y());
    return slot();
}
