#pragma once

#include <QWidget>

struct Services;

class Tht_frm : public QWidget
{
    Q_OBJECT
public:
    explicit Tht_frm(Services &services);

private:
    Services &m_services;
};
