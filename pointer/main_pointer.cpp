// The launcher's pointer commands.
#include "app/main_frm.h"

void TMain_Frm::jb_sbtnClick() {}
void TMain_Frm::JBClick(QAction *) {}
void TMain_Frm::JB_setClick() {}
