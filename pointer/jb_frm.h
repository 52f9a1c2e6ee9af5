/*
 * Declares a parentless widget whose Services reference must outlive it.
 */
#pragma once

#include <QWidget>

struct Services;

class TJB_Frm : public QWidget
{
    Q_OBJECT
public:
    explicit TJB_Frm(Services &services);

private:
    Services &m_services;
};
