#pragma once

#include <QString>

// Trims a text (everything up to blank, control characters included) and
// removes every blank left inside it; other white space stays.
QString removeBlanks(const QString &text);
