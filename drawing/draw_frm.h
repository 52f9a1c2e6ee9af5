/*
 * Declares a top-level widget holding a reference to the shared services.
 */
#pragma once

#include <QWidget>

struct Services;

class TDraw_Frm : public QWidget
{
    Q_OBJECT
public:
    explicit TDraw_Frm(Services &services);

private:
    Services &m_services;
};
