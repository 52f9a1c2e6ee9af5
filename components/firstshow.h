#pragma once

#include <functional>

class QTableView;
class QWidget;

// Measuring text loads fonts, which costs time and memory at start for the
// many windows that may never open in a lesson: these put the measuring off
// until the widget is first shown, before it is painted.

// Runs `work` once, when `widget` is shown for the first time.
void atFirstShow(QWidget *widget, std::function<void()> work);

// The headers of `view` size themselves from their captions when the view is
// first shown, not when a model is set. Call before setting the model.
void sizeHeadersAtFirstShow(QTableView *view);
