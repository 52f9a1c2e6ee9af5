#pragma once

#include <QString>

class QWidget;

// The program's message boxes, always with the program's title, on top.
void showMessage(QWidget *parent, const QString &text);
void showError(QWidget *parent, const QString &text);
// A yes/no question whose default answer is No; true for Yes.
bool askYesNo(QWidget *parent, const QString &text);
