#pragma once

#include <QLabel>
#include <QTimer>

// A short line of text at the bottom edge of the overlay that goes away by
// itself. It lies above the picture, never in it: what is drawn or saved
// does not contain it, and the mouse passes through it.
class OverlayNote : public QLabel
{
    Q_OBJECT
public:
    explicit OverlayNote(QWidget *overlay);

    void showFor(const QString &text, int milliseconds);

private:
    void placeAtBottom();

    QTimer m_hideTimer;
};
