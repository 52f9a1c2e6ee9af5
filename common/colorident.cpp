/*
 * Converts between QColor and 0x00BBGGRR values, and between those values and text. The twenty
 * named values are searched first in both directions; otherwise output falls back to "$"
 * hexadecimal and input to IniFile::parseInteger.
 */
#include "colorident.h"

#include "inifile.h"

#include <array>

namespace {

struct NamedColor
{
    const char *name;
    quint32 bgr;
};

// The values are BGR: clRed is 0x0000FF, with red in the low byte.
constexpr std::array<NamedColor, 20> namedColors{{
    {"clBlack", 0x000000}, {"clMaroon", 0x000080}, {"clGreen", 0x008000},
    {"clOlive", 0x008080}, {"clNavy", 0x800000}, {"clPurple", 0x800080},
    {"clTeal", 0x808000}, {"clGray", 0x808080}, {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF}, {"clLime", 0x00FF00}, {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000}, {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF}, {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
}};

} // namespace

quint32 colorToBgr(const QColor &color)
{
    const QRgb rgb = color.rgb();
    // For example, red (255, 0, 0) gives 0x0000FF.
    return quint32(qBlue(rgb)) << 16 | quint32(qGreen(rgb)) << 8 | quint32(qRed(rgb));
}

QColor bgrToColor(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int(bgr >> 8 & 0xFF), int(bgr >> 16 & 0xFF));
}

QString colorToIdent(const QColor &color)
{
    const quint32 bgr = colorToBgr(color);
    for (const NamedColor &named : namedColors) {
        if (named.bgr == bgr)
            return QString::fromLatin1(named.name);
    }
    // For example, (1, 2, 3) gives 0x030201 and so "$00030201".
    return QStringLiteral("$%1").arg(bgr, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<QColor> identToColor(const QString &ident)
{
    const QString name = ident.trimmed();
    for (const NamedColor &named : namedColors) {
        // Names are matched after trimming and without regard to case.
        if (name.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0)
            return bgrToColor(named.bgr);
    }
    const auto value = IniFile::parseInteger(name);
    if (!value)
        return std::nullopt;
    // Only the low 24 bits are a colour; the top byte marks system and
    // palette colours, which the file never holds.
    return bgrToColor(quint32(*value) & 0xFFFFFF);
}
