#pragma once

#include <memory>

class Desktop;
class KeyboardFocus;
class Mouse;
class ScreenGrabber;
class Stacking;
class WindowPainting;

// The window system the program runs on, as one implementation of each of
// the platform's jobs (platform.h). The program builds its Services from
// the one that load() chooses; tests hand in a recording one.
class WindowSystem
{
public:
    virtual ~WindowSystem() = default;

    virtual Stacking &stacking() = 0;
    virtual KeyboardFocus &keyboard() = 0;
    virtual Mouse &mouse() = 0;
    virtual WindowPainting &painting() = 0;
    virtual ScreenGrabber &screenGrabber() = 0;
    virtual Desktop &desktop() = 0;

    // The jobs for the running application, chosen here and nowhere else:
    // the X11 ones under Qt's xcb backend (also through XWayland), null ones
    // that do nothing elsewhere. Call after the application object exists;
    // the result must outlive every window that was handed its jobs.
    static std::unique_ptr<WindowSystem> load();
};
