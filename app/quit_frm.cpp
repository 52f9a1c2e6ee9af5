/*
 * Builds the exit window as a parentless top-level widget named "quit_Frm".
 */
#include "quit_frm.h"

#include "app/services.h"

Tquit_Frm::Tquit_Frm(Services &services)
    : QWidget(nullptr)
    , m_services(services)
{
    setObjectName(QStringLiteral("quit_Frm"));
}
