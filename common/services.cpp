/*
 * Binds each platform job the window system hands out, and the given database, voice and sound, by
 * reference.
 */
#include "services.h"

#include "platform/windowsystem.h"

Services::Services(WindowSystem &system, ClassDb &db, Voice &voice, SoundPlayer &sound)
    : stacking(system.stacking())
    , keyboard(system.keyboard())
    , mouse(system.mouse())
    , painting(system.painting())
    , screenGrabber(system.screenGrabber())
    , desktop(system.desktop())
    , db(db)
    , voice(voice)
    , sound(sound)
{
}
