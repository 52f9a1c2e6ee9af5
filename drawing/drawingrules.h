#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

// The rules of drawing over the screen as plain functions, so that they can
// be checked without a window.

// The drawing tools of the toolbar; None while no drawing tool is chosen.
enum class Tool { None = -1, Pen, Line, Ellipse, Rectangle, Polygon, Text, Eraser };

// The pen width for the toolbar's width text: 8 when it is empty, the
// number otherwise (0 too: a zero-width pen still draws a 1-pixel line);
// nothing when the text is no integer (pasted text), and then nothing is
// drawn.
std::optional<int> penWidthFromText(const QString &text);

// What the toolbar's width box lets through from the keyboard: Backspace,
// Enter and the digits.
bool widthKeyAllowed(QChar key);

// A press that closes a full-screen overlay: the right button alone, with
// no other button and no Shift, Ctrl or Alt held.
bool isClosePress(Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

// The eraser's 24 x 24 square centred on the mouse.
QRect eraserSquare(QPoint mouse);

// The rectangle with corners `a` and `b`, whichever way it was dragged.
QRect cornersRect(QPoint a, QPoint b);

// Doodle strokes run 2 pixels below the mouse.
inline QPoint doodlePoint(QPoint mouse) { return mouse + QPoint(0, 2); }

// The font committed text is drawn in: bold, 42 points at the 96 dots per
// inch of a classroom projector's desktop (56 pixels).
QFont committedTextFont();

// The magnifier: the snapshot has these margins round the screen, so that
// the source rectangle stays inside it wherever the mouse is on the screen.
inline constexpr int magnifierMarginX = 320;
inline constexpr int magnifierMarginY = 250;
inline constexpr QSize magnifierSize{320, 250};
// The screen in the middle of a blank margin.
QImage magnifierSnapshot(const QImage &screen);
// The window centred on the mouse.
QPoint magnifierWindowPos(QPoint mouse, QSize window);
// The part of the snapshot shown enlarged `factor` times: its top left at
// (w + x - (w / 2) / factor, h + y - (h / 2) / factor), its size the window's
// divided by the factor.
QRect magnifierSource(QPoint mouse, QSize window, int factor);
