/*
 * Builds the WindowSystem that the program runs on by asking Qt which platform plugin it started
 * with, then fills one holder with an implementation of every job. The holder owns each job
 * object, so the references its accessors hand out stay valid only while the returned pointer
 * lives.
 */
#include "windowsystem.h"

#include "nullplatform.h"
#include "x11platform.h"

#include <QGuiApplication>

namespace {

// Each job's implementation, chosen on its own: a desktop may offer one job
// through its compositor and leave the others to X11.
class ChosenWindowSystem : public WindowSystem
{
public:
    // Each accessor dereferences without a check; load() sets all six pointers in both branches,
    // so none is null once load() has returned.
    Stacking &stacking() override { return *m_stacking; }
    KeyboardFocus &keyboard() override { return *m_keyboard; }
    Mouse &mouse() override { return *m_mouse; }
    WindowPainting &painting() override { return *m_painting; }
    ScreenGrabber &screenGrabber() override { return *m_screenGrabber; }
    Desktop &desktop() override { return *m_desktop; }

    std::unique_ptr<Stacking> m_stacking;
    std::unique_ptr<KeyboardFocus> m_keyboard;
    std::unique_ptr<Mouse> m_mouse;
    std::unique_ptr<WindowPainting> m_painting;
    std::unique_ptr<ScreenGrabber> m_screenGrabber;
    std::unique_ptr<Desktop> m_desktop;
};

} // namespace

std::unique_ptr<WindowSystem> WindowSystem::load()
{
    auto system = std::make_unique<ChosenWindowSystem>();
    // Only the exact plugin name xcb selects the X11 jobs; any other plugin gets the null jobs for
    // all six.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        system->m_stacking = std::make_unique<X11Stacking>();
        system->m_keyboard = std::make_unique<X11KeyboardFocus>();
        system->m_mouse = std::make_unique<X11Mouse>();
        system->m_painting = std::make_unique<X11WindowPainting>();
        system->m_screenGrabber = std::make_unique<X11ScreenGrabber>();
        system->m_desktop = std::make_unique<X11Desktop>();
    } else {
        system->m_stacking = std::make_unique<NullStacking>();
        system->m_keyboard = std::make_unique<NullKeyboardFocus>();
        system->m_mouse = std::make_unique<NullMouse>();
        system->m_painting = std::make_unique<NullWindowPainting>();
        system->m_screenGrabber = std::make_unique<NullScreenGrabber>();
        system->m_desktop = std::make_unique<NullDesktop>();
    }
    return system;
}
