/*
 * Turns the launcher's pointer commands into changes of the pointer state and the pointer window.
 * It reads the settings file afresh on each call, so a type that was just saved counts at once. A
 * doodle request only sets the mode and emits doodleRequested for whatever shows the overlay.
 */
#include "pointercommands.h"

#include "pointersettings.h"
#include "pointerwindow.h"

PointerCommands::PointerCommands(PointerState &state, PointerWindow &window, QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_window(window)
{
}

void PointerCommands::startDoodle()
{
    m_state.setMode(PointerState::Mode::Doodle);
    emit doodleRequested();
}

void PointerCommands::startDefaultPointer()
{
    startPointer(PointerSettings::read().isDoodleType());
}

void PointerCommands::startPointer(bool doodle)
{
    const PointerSettings settings = PointerSettings::read();
    if (doodle) {
        m_state.picture = settings.doodlePicture();
        startDoodle();
        return;
    }
    // A second press of the hot spot while the cursor pointer is up switches it off instead of
    // showing it again.
    if (m_state.mode() == PointerState::Mode::Cursor) {
        m_state.setMode(PointerState::Mode::Off);
        m_window.close();
        return;
    }
    // The picture is set before show(), because the window takes its picture while it is being
    // shown.
    m_state.picture = settings.cursorPicture();
    m_state.setMode(PointerState::Mode::Cursor);
    m_window.show();
}

void PointerCommands::choosePicture(PointerPicture picture)
{
    m_state.picture = picture;
    const PointerSettings settings = PointerSettings::read();
    // Hiding first makes a pointer that is already up take the new picture.
    if (m_window.isVisible())
        m_window.hide();
    m_window.show();
    if (settings.isDoodleType()) {
        startDoodle();
        return;
    }
    m_state.setMode(PointerState::Mode::Cursor);
}
