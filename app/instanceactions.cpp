#include "instanceactions.h"

#include "launcherwindow.h"
#include "windowset.h"

#include "common/menucaption.h"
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

// The countdown item the menu would have for this time, so that the same
// command checks it and starts the clock.
void startCountdown(LauncherWindow *launcher, const QString &time)
{
    const std::optional<QString> caption = countdownCaptionForTime(time);
    QAction item;
    setCaption(&item, caption.value_or(time));
    launcher->chooseCountdown(&item);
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
        if (!launcher->menuItem(QStringLiteral("randomRollCallItem"))->isEnabled()) {
            qCInfo(requestLog) << "no roll call: the name list is empty";
            return;
        }
        launcher->startRandomRollCall();
        return;
    case Action::Draw:
        launcher->startDrawing();
        return;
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
        startCountdown(launcher, request.countdown);
        return;
    case Action::Emoticons:
        launcher->showEmoticons();
        return;
    case Action::Quit:
        launcher->exitProgram();
        return;
    }
}
