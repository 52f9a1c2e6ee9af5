#include "glset_frm.h"

#include "app/services.h"

Tglset_Frm::Tglset_Frm(Services &services)
    : QWidget(nullptr)
    , m_services(services)
{
    setObjectName(QStringLiteral("glset_Frm"));
    setWindowTitle(QStringLiteral("鼓励语音设置 "));
}
