#pragma once

#include "placementkeeper.h"

#include <QHash>
#include <QImage>
#include <QWidget>

class WindowPainting;

// A frameless window whose whole look is one 32-bit picture with its alpha:
// it takes the picture's size, blends partly transparent pixels where a
// compositing manager runs (without one, shows every pixel that is not fully
// transparent in its own colour), and lets the mouse through fully
// transparent pixels everywhere. `painting` tells whether anything blends.
class AlphaWindow : public QWidget
{
    Q_OBJECT
public:
    explicit AlphaWindow(WindowPainting &painting, QWidget *parent = nullptr, Qt::WindowFlags extraFlags = {});

    // Replaces look, size and hit area at once; the top left corner stays.
    void showPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }

    // The hit area of a picture, in logical pixels: its pixels with alpha
    // above 0. For a picture of more than one pixel per logical pixel, the
    // logical pixels fully covered, or with `partlyCovered` those with any.
    static QRegion opaqueRegion(const QImage &picture, bool partlyCovered = false);
    // What is shown where nothing blends: every pixel with any alpha opaque
    // in its own (unpremultiplied) colour.
    static QImage withoutBlending(const QImage &picture);
    // The picture as it is put on the screen now.
    const QImage &shownPicture() const { return m_shown; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void applyPicture();
    static QRegion opaqueBlocks(const QImage &picture, int ratio, bool partlyCovered);

    WindowPainting &m_painting;
    QImage m_picture;
    QImage m_shown;
    bool m_blended = false;
    // Where the window was put when it was shown, and until when a window
    // manager's own placement of a new window is undone.
    PlacementKeeper m_placement;
    // Hover changes switch between a few pictures; each is prepared once.
    struct Prepared { QImage shown; QRegion region; };
    QHash<QPair<qint64, bool>, Prepared> m_prepared;
};

// The shared helper by which windows draw themselves from a picture.
void showAlphaPicture(AlphaWindow *AForm, const QImage &temimage);
