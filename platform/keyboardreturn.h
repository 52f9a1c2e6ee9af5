#pragma once

#include "platform.h"

#include <QObject>

class QWidget;

// Gives the keyboard back to the window that had it before `window` was
// shown (a slideshow, typically), when `window` is hidden again, so that the
// next PageDown reaches the slides without a click. Window managers do that
// by themselves for managed windows, except xfwm4 for windows that bypass
// it; handing it back explicitly is harmless elsewhere.
class KeyboardReturn : public QObject
{
public:
    KeyboardReturn(QWidget *window, KeyboardFocus &keyboard);

    // For windows that bypass the window manager: take the keyboard now.
    void takeKeyboard();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    KeyboardFocus &m_keyboard;
    quintptr m_previous = 0;
    bool m_remembered = false;
};
