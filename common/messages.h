#pragma once

#include <QString>

#include <functional>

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

// Runs a database action (calls into store/) and shows a refusal, in the
// database's own Chinese message, in an error box over `parent`. Returns
// whether the action went through. For any other report (a message of its
// own, standard error, nothing) see runDbAction in store/classdb.h.
bool runDbAction(QWidget *parent, const std::function<void()> &action);
