/*
 * Creates a parentless QWidget that keeps Services and sets its object name.
 */
#include "tzd_frm.h"

#include "app/services.h"

Ttzd_frm::Ttzd_frm(Services &services)
    : QWidget(nullptr)
    , m_services(services)
{
    setObjectName(QStringLiteral("tzd_frm"));
}
