// The launcher's emoticon, countdown and searchlight commands.
#include "app/main_frm.h"

void TMain_Frm::PM_bqClick() {}
void TMain_Frm::MyClick2(QAction *) {}
void TMain_Frm::PM_tzdClick() {}
