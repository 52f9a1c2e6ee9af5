// The launcher's countdown command.
#include "app/main_frm.h"

void TMain_Frm::MyClick2(QAction *) {}
