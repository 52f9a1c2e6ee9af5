#pragma once

#include <QAction>
#include <QString>

// Menu captions are shown and read back exactly as set: an "&" in a name is
// a letter, not an accelerator mark.
inline void setCaption(QAction *action, const QString &caption)
{
    // A very long caption is shortened on the screen, so that the menu still
    // fits; the whole caption stays on the action for tests and debugging
    // (commands get their value from where the item was built, never from
    // its caption).
    constexpr int longest = 40;
    QString shown = caption.size() > longest ? caption.left(longest - 1) + QChar(0x2026) : caption;
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    // A tab would split the caption into text and shortcut.
    shown.replace(QLatin1Char('\t'), QLatin1Char(' '));
    action->setText(shown);
    action->setProperty("caption", caption);
}

inline QString caption(const QAction *action)
{
    const QVariant stored = action->property("caption");
    return stored.isValid() ? stored.toString() : action->text();
}
