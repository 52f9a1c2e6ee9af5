#pragma once

#include "gifplayer.h"
#include "glide.h"

#include "platform/alphawindow.h"

#include <QHash>
#include <QRegion>

struct Services;

// The emoticon thrown onto the screen: shown in the middle, in front of
// everything, it glides off to the left, the right or upwards and then
// brings the launcher back. A still picture is drawn with its alpha at its
// own size; an animated one plays at the window's top left corner, and
// whatever lies outside its pictures shows the desktop.
class EmoticonWindow : public AlphaWindow
{
    Q_OBJECT
public:
    explicit EmoticonWindow(Services &services);

    // Takes its own copy of the chosen picture, still or animated.
    void assignPicture(const QString &path, bool animated);
    const GifPlayer &gif() const { return m_gif; }
    GifPlayer &gif() { return m_gif; }

    // The glide off the screen, started at every show: its timer runs it,
    // tests and benchmarks hold it or step it by hand.
    Glide &glide() { return m_glide; }

signals:
    // The glide is over; the launcher comes back.
    void finished();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void onShown();
    void showGifFrame(int frame);
    void centreOnWorkArea();
    void glideEnded();

    Services &m_services;
    QString m_path;
    bool m_animated = false;
    QImage m_still;
    GifPlayer m_gif;
    QList<QRegion> m_gifRegions;
    bool m_animating = false;
    // The screen it glides on: the one the mouse was on when it was thrown.
    QRect m_screen;
    Glide m_glide{this};
};
