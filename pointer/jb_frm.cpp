/*
 * Creates a parentless widget holding a reference to the program's services.
 */
#include "jb_frm.h"

#include "app/services.h"

TJB_Frm::TJB_Frm(Services &services)
    : QWidget(nullptr)
    , m_services(services)
{
    setObjectName(QStringLiteral("JB_Frm"));
}
