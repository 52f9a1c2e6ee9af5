#include "name_frm.h"

#include "app/services.h"

Tname_Frm::Tname_Frm(Services &services)
    : QWidget(nullptr)
    , m_services(services)
{
    setObjectName(QStringLiteral("name_Frm"));
    setWindowTitle(QStringLiteral("名单编辑"));
}
