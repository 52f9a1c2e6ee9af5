/*
 * Turns each kind of request into one launcher or pointer command. Every case of the switch
 * returns at once, so one request runs exactly one command.
 */
#include "instanceactions.h"

#include "launcherwindow.h"
#include "windowset.h"

#include "pointer/pointercommands.h"

#include <QAction>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(requestLog, "ketang.request")

// Raised, not activated: the keyboard stays with the slideshow.
void bringToFront(LauncherWindow *launcher)
{
    launcher->show();
    launcher->raise();
}

} // namespace

void carryOut(WindowSet &windows, const InstanceRequest &request)
{
    using Action = InstanceRequest::Action;
    LauncherWindow *launcher = windows.launcher();
    switch (request.action) {
    case Action::Show:
        bringToFront(launcher);
        return;
    case Action::RollCall:
        // Without names the menu offers no roll call either.
        if (!launcher->menuItem(MainMenuItem::RandomRollCall)->isEnabled()) {
            qCInfo(requestLog) << "no roll call: the name list is empty";
            return;
        }
        launcher->startRandomRollCall();
        return;
    case Action::Draw:
        launcher->startDrawing();
        return;
    // The flag chooses doodling (true) or the plain pointer (false).
    case Action::Doodle:
        windows.pointerCommands()->startPointer(true);
        return;
    case Action::Pointer:
        windows.pointerCommands()->startPointer(false);
        return;
    case Action::Searchlight:
        launcher->startSearchlight();
        return;
    case Action::Countdown:
        // The same command as the menu's preset of that time.
        launcher->chooseCountdown(request.countdown);
        return;
    case Action::Emoticons:
        launcher->showEmoticons();
        return;
    case Action::Quit:
        launcher->exitProgram();
        return;
    }
}
