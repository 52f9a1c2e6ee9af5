#include "jbset_frm.h"

#include "app/services.h"

Tjbset_frm::Tjbset_frm(Services &services)
    : QWidget(nullptr)
    , m_services(services)
{
    setObjectName(QStringLiteral("jbset_frm"));
}
