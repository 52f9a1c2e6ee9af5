#pragma once

#include <QString>

class QWidget;

// The program's message boxes, always with the program's title, on top.
void showMessage(QWidget *parent, const QString &text);
void showError(QWidget *parent, const QString &text);
