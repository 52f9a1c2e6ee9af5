/*
 * A magnifier window that keeps a reference to the shared services.
 */
#pragma once

#include <QWidget>

struct Services;

class Tfd_frm : public QWidget
{
    Q_OBJECT
public:
    explicit Tfd_frm(Services &services);

private:
    Services &m_services;
};
