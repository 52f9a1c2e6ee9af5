#pragma once

#include <QColor>
#include <QString>

#include <optional>

// Colours as the pointer settings file writes them: one of twenty names
// ("clRed") or "$" with eight upper-case hexadecimal digits of the value
// 0x00BBGGRR (blue in the high byte, red in the low byte).

// The name when the colour is a named one, otherwise the "$" form.
QString colorToIdent(const QColor &color);
// A name (any case) or an integer in decimal, "$" or "0x" hexadecimal,
// taken as 0x00BBGGRR; nothing for any other text.
std::optional<QColor> identToColor(const QString &ident);

// 0x00BBGGRR of a colour and back.
quint32 colorToBgr(const QColor &color);
QColor bgrToColor(quint32 bgr);
