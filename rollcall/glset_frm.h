#pragma once

#include <QWidget>

struct Services;

class Tglset_Frm : public QWidget
{
    Q_OBJECT
public:
    explicit Tglset_Frm(Services &services);

private:
    Services &m_services;
};
