#pragma once

#include <QRegion>

#include <functional>

class QPainter;
class QWidget;

// WindowPainting::paintAtOnce() through Qt's own backing store: paints
// `area` straight into the picture that Qt keeps of the opaque top-level
// `window` and hands it to the window system at once. False, with nothing
// painted, for a window whose picture is not plainly its own pixels (scaled,
// translucent, not exposed).
bool paintIntoBackingStore(QWidget *window, const QRegion &area, const std::function<void(QPainter &)> &paint);
