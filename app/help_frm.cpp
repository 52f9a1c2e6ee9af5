/*
 * Constructs the help form as a top-level widget and sets its object name and window title.
 */
#include "help_frm.h"

#include "app/services.h"

Thelp_frm::Thelp_frm(Services &services)
    : QWidget(nullptr)
    , m_services(services)
{
    setObjectName(QStringLiteral("help_frm"));
    setWindowTitle(QStringLiteral("使用帮助"));
}
