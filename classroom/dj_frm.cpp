#include "dj_frm.h"

#include "app/services.h"

Tdj_Frm::Tdj_Frm(Services &services)
    : QWidget(nullptr)
    , m_services(services)
{
    setObjectName(QStringLiteral("dj_Frm"));
}
