#include "countdowntime.h"

#include <limits>

namespace {

std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

std::optional<int> countdownSeconds(const QString &caption)
{
    const qsizetype minuteMark = caption.indexOf(QChar(0x5206)); // 分
    if (minuteMark < 0)
        return std::nullopt;
    const qsizetype secondMark = caption.indexOf(QChar(0x79D2), minuteMark + 1); // 秒
    if (secondMark < 0)
        return std::nullopt;
    const auto minutes = wholeNumber(caption.left(minuteMark));
    const auto seconds = wholeNumber(caption.mid(minuteMark + 1, secondMark - minuteMark - 1));
    if (!minutes || !seconds)
        return std::nullopt;
    const qint64 total = qint64(*minutes) * 60 + *seconds;
    if (total > std::numeric_limits<int>::max() || total < std::numeric_limits<int>::min())
        return std::nullopt;
    return int(total);
}

QString countdownText(int secondsLeft)
{
    const int left = qMax(0, secondsLeft);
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
