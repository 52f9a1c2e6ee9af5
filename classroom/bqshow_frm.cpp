#include "bqshow_frm.h"

#include "app/services.h"

Tbqshow_Frm::Tbqshow_Frm(Services &services)
    : QWidget(nullptr)
    , m_services(services)
{
    setObjectName(QStringLiteral("bqshow_Frm"));
}
