// The launcher's name list command.
#include "app/main_frm.h"
#include "app/windowset.h"
#include "name_frm.h"

void TMain_Frm::PM_mdeditClick()
{
    hide();
    name_Frm->show();
    name_Frm->raise();
    name_Frm->activateWindow();
}
