#pragma once

#include <QString>

// State that the windows share for the whole run. Strings start empty,
// numbers at 0 and flags false until their writer sets them.

// Position of the last press on the launcher picture (the toolbar keeps the
// x of its own last press here too), for dragging.
inline int lastx = 0;
inline int lasty = 0;
// The random roll call's count-down: 3, 2, 1, 0, then -1 when a name is due.
inline int m = 0;
// Caption of the countdown menu item chosen last.
inline QString tCount;
// Object name of the drawing toolbar's selected tool button, "no" for none.
inline QString hb;
// The emoticon just chosen is an animated picture.
inline bool isgif = false;
// The searchlight's hole is round (true) or a band (false).
inline bool shaperound = false;
// Object name of the pointer picture that the pointer window shows next.
inline QString jb;
// Doodle mode is on.
inline bool isjb = false;
// Cursor mode is on (also while the toolbar has taken the pointer away).
inline bool jbgb = false;
