#include "keyboardreturn.h"

#include <QEvent>
#include <QWidget>

KeyboardReturn::KeyboardReturn(QWidget *window, Platform &platform)
    : QObject(window)
    , m_window(window)
    , m_platform(platform)
{
    window->installEventFilter(this);
}

void KeyboardReturn::takeKeyboard()
{
    m_platform.takeKeyboard(m_window);
}

bool KeyboardReturn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    // Show arrives before the window is mapped, while the keyboard is still
    // where the teacher left it.
    if (event->type() == QEvent::Show && !m_remembered) {
        m_previous = m_platform.rememberActiveWindow();
        m_remembered = true;
    } else if (event->type() == QEvent::Hide && m_remembered) {
        m_remembered = false;
        m_platform.activateWindow(m_previous);
    }
    return false;
}
