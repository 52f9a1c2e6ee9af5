/*
 * Constructs the window as a parentless top-level widget, then sets its object name and title.
 */
#include "bq_frm.h"

#include "app/services.h"

Tbq_frm::Tbq_frm(Services &services)
    : QWidget(nullptr)
    , m_services(services)
{
    setObjectName(QStringLiteral("bq_frm"));
    setWindowTitle(QStringLiteral("表情选择"));
}
