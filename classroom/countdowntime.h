#pragma once

#include <QChar>
#include <QString>

#include <optional>

// The arithmetic of the countdown clock, kept apart from its window.

// The clock's text for the seconds left: minutes and seconds, two digits
// each ("01:29"). Minutes wrap at 60, as on a clock face with no hours; a
// count below zero shows as "00:00".
QString countdownText(int secondsLeft);

// One step of the falling leaf: its next top, or nothing when the top has
// reached the bottom of the screen and the fall is over.
std::optional<int> nextDropTop(int top, int screenHeight);
inline constexpr int kDropStep = 3;

// The characters the presets grid lets through: digits, ".", Backspace and
// Enter. Anything else that a key types is refused with a beep.
bool presetKeyAccepted(QChar character);
