#include "djset_frm.h"

#include "app/services.h"

Tdjset_Frm::Tdjset_Frm(Services &services)
    : QWidget(nullptr)
    , m_services(services)
{
    setObjectName(QStringLiteral("djset_Frm"));
    setWindowTitle(QStringLiteral("倒计时自定义"));
}
