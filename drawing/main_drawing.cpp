// The launcher's drawing command.
#include "app/launcherwindow.h"
#include "app/myfunction.h"
#include "app/shared.h"
#include "app/windowset.h"
#include "drawing/drawingtoolbar.h"

void LauncherWindow::startDrawing()
{
    // The overlay opens only when a tool is chosen on the toolbar.
    placeNearMouse(ht_frm);
    ht_frm->show();
    isjb = false;
    hide();
}
