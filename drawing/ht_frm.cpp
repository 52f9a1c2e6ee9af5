#include "ht_frm.h"

#include "app/services.h"

Tht_frm::Tht_frm(Services &services)
    : QWidget(nullptr)
    , m_services(services)
{
    setObjectName(QStringLiteral("ht_frm"));
}
