// The launcher's help, demonstration and exit commands.
#include "main_frm.h"

#include <QApplication>

void TMain_Frm::N5Click() {}
void TMain_Frm::N25Click() {}
void TMain_Frm::PM_exitClick()
{
    QApplication::quit();
}
