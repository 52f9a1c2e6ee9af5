/*
 * Trims characters with codes up to 32 from both ends, then removes every plain space left inside.
 */
#include "blanks.h"

QString removeBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    QString result = text.mid(begin, end - begin);
    result.remove(QLatin1Char(' '));
    return result;
}
