// The launcher's name list command.
#include "app/main_frm.h"

void TMain_Frm::PM_mdeditClick() {}
