/*
 * Builds an empty top-level widget that keeps a reference to the shared services.
 */
#include "draw_frm.h"

#include "app/services.h"

TDraw_Frm::TDraw_Frm(Services &services)
    : QWidget(nullptr)
    , m_services(services)
{
    setObjectName(QStringLiteral("Draw_Frm"));
}
