// The launcher's drawing command.
#include "app/main_frm.h"
#include "app/myfunction.h"
#include "app/shared.h"
#include "app/windowset.h"
#include "drawing/ht_frm.h"

void TMain_Frm::PM_drawClick()
{
    // The overlay opens only when a tool is chosen on the toolbar.
    sshow(ht_frm);
    ht_frm->show();
    isjb = false;
    hide();
}
