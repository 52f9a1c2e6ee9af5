#pragma once

#include <QString>

class QMessageBox;
class QWidget;

// The program's message boxes, always with the program's title, on top.
void showMessage(QWidget *parent, const QString &text);
void showError(QWidget *parent, const QString &text);

// Wide enough for a window manager's title bar to show the program's title
// whole beside its buttons.
constexpr int kMessageBoxMinimumWidth = 280;
void keepTitleWhole(QMessageBox &box);
// A yes/no question whose default answer is No; true for Yes.
bool askYesNo(QWidget *parent, const QString &text);
