/*
 * Declares Ttzd_frm, a QWidget that holds a reference to Services.
 */
#pragma once

#include <QWidget>

struct Services;

class Ttzd_frm : public QWidget
{
    Q_OBJECT
public:
    explicit Ttzd_frm(Services &services);

private:
    Services &m_services;
};
