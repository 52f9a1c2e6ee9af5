/*
 * Formats the countdown's time, steps the falling leaf and filters the characters allowed in the
 * presets grid.
 */
#include "countdowntime.h"

QString countdownText(int secondsLeft)
{
    const int left = qMax(0, secondsLeft);
    // Example: 3725 seconds is 62 minutes, which wraps to 02, and 5 seconds, giving "02:05".
    const int mm = (left / 60) % 60;
    const int ss = left % 60;
    return QStringLiteral("%1:%2").arg(mm, 2, 10, QLatin1Char('0')).arg(ss, 2, 10, QLatin1Char('0'));
}

std::optional<int> nextDropTop(int top, int screenHeight)
{
    if (top < screenHeight)
        return top + kDropStep;
    return std::nullopt;
}

bool presetKeyAccepted(QChar character)
{
    return (character >= QLatin1Char('0') && character <= QLatin1Char('9')) || character == QLatin1Char('.')
        || character == QChar(8) || character == QChar(13);
}
