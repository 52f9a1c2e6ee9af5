// The launcher's name list command.
#include "app/launcherwindow.h"
#include "app/windowset.h"
#include "namelisteditor.h"

void LauncherWindow::editNameList()
{
    hide();
    name_Frm->show();
    name_Frm->raise();
    name_Frm->activateWindow();
}
