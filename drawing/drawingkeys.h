#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

// The keys of the drawing overlay besides Escape.
enum class DrawingKey { None, Undo, Redo, ClearInk, Save, WhiteBoard, BlackBoard };

// Ctrl+Z undoes; Ctrl+Y and Ctrl+Shift+Z redo; Delete clears the ink;
// Ctrl+S saves; W and K switch to the white and the black board and back.
DrawingKey drawingKeyFor(int key, Qt::KeyboardModifiers modifiers);

// The keys with what they do, one per entry, as the help page lists them.
QStringList drawingKeyList();
// The same in one line, as the toolbar's tooltips name them.
QString drawingKeysHelp();

// The note shown for a moment when the overlay opens.
QString drawingOpeningHint();
