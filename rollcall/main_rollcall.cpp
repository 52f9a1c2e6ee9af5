// The launcher's roll call and encouragement commands.
#include "app/main_frm.h"

void TMain_Frm::PM_dm1Click() {}
void TMain_Frm::Timer1Timer() {}
void TMain_Frm::Timer2Timer() {}
void TMain_Frm::MyClick1(QAction *) {}
void TMain_Frm::MyClick(QAction *) {}
