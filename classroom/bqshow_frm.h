/*
 * Declares a window widget that keeps the shared services by reference.
 */
#pragma once

#include <QWidget>

struct Services;

class Tbqshow_Frm : public QWidget
{
    Q_OBJECT
public:
    explicit Tbqshow_Frm(Services &services);

private:
    Services &m_services;
};
