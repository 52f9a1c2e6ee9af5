/*
 * The exit window: a plain widget holding the shared services.
 */
#pragma once

#include <QWidget>

struct Services;

class Tquit_Frm : public QWidget
{
    Q_OBJECT
public:
    explicit Tquit_Frm(Services &services);

private:
    Services &m_services;
};
