#pragma once

#include <QWidget>

struct Services;

class Tname_Frm : public QWidget
{
    Q_OBJECT
public:
    explicit Tname_Frm(Services &services);

private:
    Services &m_services;
};
