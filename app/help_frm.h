#pragma once

#include <QWidget>

struct Services;

class Thelp_frm : public QWidget
{
    Q_OBJECT
public:
    explicit Thelp_frm(Services &services);

private:
    Services &m_services;
};
