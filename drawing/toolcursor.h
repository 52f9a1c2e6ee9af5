#pragma once

#include <QCursor>
#include <QString>

// The tool cursor slot: the one cursor that the drawing tool buttons and the
// magnifier load their cursor into. It holds the cursor loaded last, so a
// window set to it shows whatever was loaded after it was set only when it
// is set again.
const QCursor &toolCursor();

// Loads a named cursor resource ("cross", "pen", "xp", "fangda"; any case)
// into the slot and returns it. An unknown name loads the arrow.
const QCursor &loadToolCursor(const QString &name);

// The hot spot of a named cursor resource; (-1, -1) for an unknown name.
QPoint cursorHotSpot(const QString &name);
