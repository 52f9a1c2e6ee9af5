// The launcher's emoticon and searchlight commands.
#include "app/main_frm.h"
#include "app/windowset.h"
#include "classroom/bq_frm.h"
#include "classroom/tzd_frm.h"

void TMain_Frm::PM_bqClick()
{
    bq_frm->show();
    hide();
}

void TMain_Frm::PM_tzdClick()
{
    setVisible(false);
    tzd_frm->show();
}
