#pragma once

#include <QWidget>

struct Services;

class Tjbset_frm : public QWidget
{
    Q_OBJECT
public:
    explicit Tjbset_frm(Services &services);

private:
    Services &m_services;
};
