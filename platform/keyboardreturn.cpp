#include "keyboardreturn.h"

#include <QEvent>
#include <QWidget>

KeyboardReturn::KeyboardReturn(QWidget *window, KeyboardFocus &keyboard)
    : QObject(window)
    , m_window(window)
    , m_keyboard(keyboard)
{
    window->installEventFilter(this);
}

void KeyboardReturn::takeKeyboard()
{
    m_keyboard.takeKeyboard(m_window);
}

bool KeyboardReturn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    // Show arrives before the window is mapped, while the keyboard is still
    // where the teacher left it.
    if (event->type() == QEvent::Show && !m_remembered) {
        m_previous = m_keyboard.rememberActiveWindow();
        m_remembered = true;
    } else if (event->type() == QEvent::Hide && m_remembered) {
        m_remembered = false;
        m_keyboard.activateWindow(m_previous);
    }
    return false;
}
