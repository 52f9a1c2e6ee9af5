#pragma once

#include "platform.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>

struct xcb_connection_t;

// The platform on an X server (Qt's xcb backend).
class X11Platform : public Platform
{
public:
    void keepAbove(QWidget *window, QWidget *owner) override;
    void keepInFront(QWidget *window, Layer layer = Layer::Floating) override;
    quintptr rememberActiveWindow() override;
    void activateWindow(quintptr window) override;
    void takeKeyboard(QWidget *window) override;
    void keepContentsWhenCovered(QWidget *window) override;
    bool paintAtOnce(QWidget *window, const QRegion &area, const std::function<void(QPainter &)> &paint) override;
    void reportMovesOnce(QWidget *window) override;
    bool hasCompositor() override;
    QPoint cursorPos() override;
    void moveWindow(QWidget *window, QPoint topLeft) override;
    void settleWindow(QWidget *window, QPoint topLeft) override;
    MotionSource *createMotionSource(QObject *parent) override;
    bool leftButtonDown() override;
    QImage grabScreen(QScreen *screen) override;
    void prepareScreenGrab(QScreen *screen) override;
    void openWithDesktop(const QString &fileOrUrl) override;
    bool startProgram(const QString &program, const QStringList &arguments) override;
    bool execAppWait(const QString &program, const QStringList &arguments) override;
    void beep() override;

private:
    void tellNoFrame(xcb_connection_t *c, quint32 window);

    // Windows moving without Qt being told, with the events that Qt had
    // chosen for them (see moveWindow()).
    QHash<QWidget *, quint32> m_quietlyMoving;
    // Windows already told to have no frame.
    QSet<quint32> m_frameless;
};

// Without a window system (tests on the offscreen platform): nothing is
// stacked, grabbed or started, and the mouse stays where it was put.
class StandInPlatform : public X11Platform
{
public:
    void keepAbove(QWidget *window, QWidget *owner) override;
    void keepInFront(QWidget *window, Layer = Layer::Floating) override { keptInFront << window; }
    quintptr rememberActiveWindow() override { return activeWindow; }
    void activateWindow(quintptr window) override { restored << window; }
    void takeKeyboard(QWidget *) override {}
    void keepContentsWhenCovered(QWidget *) override {}
    void reportMovesOnce(QWidget *) override {}
    bool hasCompositor() override { return compositor; }
    QPoint cursorPos() override
    {
        ++cursorReads;
        return cursor;
    }
    void moveWindow(QWidget *window, QPoint topLeft) override;
    void settleWindow(QWidget *, QPoint) override {}
    // Sources that the test moves with moveMouse().
    MotionSource *createMotionSource(QObject *parent) override;
    bool leftButtonDown() override { return leftDown; }
    QImage grabScreen(QScreen *screen) override;
    void prepareScreenGrab(QScreen *) override {}
    void openWithDesktop(const QString &fileOrUrl) override { opened << fileOrUrl; }
    bool startProgram(const QString &program, const QStringList &arguments) override;
    bool execAppWait(const QString &program, const QStringList &arguments) override;
    void beep() override { ++beeps; }
    // Puts the mouse at `to` and tells every source of motions.
    void moveMouse(QPoint to);

    QPoint cursor;
    int cursorReads = 0;
    bool leftDown = false;
    bool compositor = false;
    int beeps = 0;
    QStringList opened;
    QStringList started;
    QHash<QWidget *, QPointer<QWidget>> owners;
    QList<QPointer<QWidget>> keptInFront;
    quintptr activeWindow = 0;
    QList<quintptr> restored;
    QList<QPointer<MotionSource>> motionSources;
};
