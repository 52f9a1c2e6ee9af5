#pragma once

#include <QString>
#include <Qt>

// The keys of the drawing overlay besides Escape.
enum class DrawingKey { None, Undo, Redo, ClearInk, Save, WhiteBoard, BlackBoard };

// Ctrl+Z undoes; Ctrl+Y and Ctrl+Shift+Z redo; Delete clears the ink;
// Ctrl+S saves; W and K switch to the white and the black board and back.
DrawingKey drawingKeyFor(int key, Qt::KeyboardModifiers modifiers);

// The keys as the toolbar's tooltips name them.
QString drawingKeysHelp();

// The note shown for a moment when the overlay opens.
QString drawingOpeningHint();
