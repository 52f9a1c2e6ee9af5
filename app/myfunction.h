#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

// Where a window of `windowRect` opens next to the mouse at `mouse`, kept
// inside `screen`: to the left of and above the mouse when the window last
// stood farther from the top left corner than its own size.
QPoint nearMousePosition(const QRect &windowRect, const QPoint &mouse, const QSize &screen);
// Moves a window next to the mouse pointer, inside the primary screen.
void placeNearMouse(QWidget *form);

// A frameless window dragged to `target` sticks to the left and top screen
// edges when it comes within 20 pixels of them (or beyond).
QPoint snapToEdges(const QPoint &target);

// Trims a text (everything up to blank, control characters included) and
// removes every blank left inside it; other white space stays.
QString removeBlanks(const QString &text);

// The program's message boxes, always with the program's title.
void showMessage(QWidget *parent, const QString &text);
void showError(QWidget *parent, const QString &text);

// Size of the primary screen.
QSize screenSize();
