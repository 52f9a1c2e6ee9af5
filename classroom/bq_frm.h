/*
 * Declares a widget that keeps a reference to its Services, so they must outlive it.
 */
#pragma once

#include <QWidget>

struct Services;

class Tbq_frm : public QWidget
{
    Q_OBJECT
public:
    explicit Tbq_frm(Services &services);

private:
    Services &m_services;
};
