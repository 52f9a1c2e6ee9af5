/*
 * Declares the preset editor window, which holds the program's services.
 */
#pragma once

#include <QWidget>

struct Services;

class Tdjset_Frm : public QWidget
{
    Q_OBJECT
public:
    explicit Tdjset_Frm(Services &services);

private:
    Services &m_services;
};
