// The launcher's drawing command.
#include "app/main_frm.h"

void TMain_Frm::PM_drawClick() {}
