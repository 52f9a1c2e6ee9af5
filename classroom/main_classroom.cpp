// The launcher's emoticon and searchlight commands.
#include "app/main_frm.h"

void TMain_Frm::PM_bqClick() {}
void TMain_Frm::PM_tzdClick() {}
