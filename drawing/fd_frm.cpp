#include "fd_frm.h"

#include "app/services.h"

Tfd_frm::Tfd_frm(Services &services)
    : QWidget(nullptr)
    , m_services(services)
{
    setObjectName(QStringLiteral("fd_frm"));
}
