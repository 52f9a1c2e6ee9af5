/*
 * A nested event loop, ignoring user input, waits until a precise timer quits it.
 */
#include "pause.h"

#include <QEventLoop>
#include <QTimer>

void pauseFor(int ms)
{
    if (ms <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
