#pragma once

#include <QWidget>

struct Services;

class Tdj_Frm : public QWidget
{
    Q_OBJECT
public:
    explicit Tdj_Frm(Services &services);

private:
    Services &m_services;
};
