/*
 * Changes the pointer's mode, signalling only real changes, and stacks its window above an owner
 * once the window and the pointer state exist.
 */
#include "pointerstate.h"

#include "services.h"

#include "platform/platform.h"

void PointerState::setMode(Mode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    emit modeChanged(mode);
}

void PointerState::keepAbove(QWidget *owner)
{
    if (m_window)
        m_stacking.keepAbove(m_window, owner);
}

void keepPointerAbove(const Services &services, QWidget *window)
{
    if (services.pointer)
        services.pointer->keepAbove(window);
}
