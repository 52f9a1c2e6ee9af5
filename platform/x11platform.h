#pragma once

// The platform's jobs on an X server (Qt's xcb backend).

#include "platform.h"
#include "stackingguard.h"

#include <QHash>
#include <QObject>
#include <QSet>

struct xcb_connection_t;

class X11Stacking : public Stacking
{
public:
    void keepInFront(QWidget *window, Layer layer = Layer::Floating) override;
    void keepAbove(QWidget *window, QWidget *owner) override;
    void moveWindow(QWidget *window, QPoint topLeft) override;
    void settleWindow(QWidget *window, QPoint topLeft) override;

    // What raises the windows kept in front again (for the benchmark).
    const StackingGuard &guard() const { return m_guard; }

private:
    void tellNoFrame(xcb_connection_t *c, quint32 window);

    StackingGuard m_guard;
    // Windows moving without Qt being told, with the events that Qt had
    // chosen for them (see moveWindow()).
    QHash<QWidget *, quint32> m_quietlyMoving;
    // Windows already told to have no frame.
    QSet<quint32> m_frameless;
    // Ends the watches on the moving windows with this object.
    QObject m_watches;
};

class X11KeyboardFocus : public KeyboardFocus
{
public:
    quintptr rememberActiveWindow() override;
    void activateWindow(quintptr window) override;
    void takeKeyboard(QWidget *window) override;
};

class X11Mouse : public Mouse
{
public:
    QPoint cursorPos() override;
    bool leftButtonDown() override;
    MotionSource *createMotionSource(QObject *parent) override;
    void reportMovesOnce(QWidget *window) override;
};

class X11WindowPainting : public WindowPainting
{
public:
    bool hasCompositor() override;
    void keepContentsWhenCovered(QWidget *window) override;
    bool paintAtOnce(QWidget *window, const QRegion &area, const std::function<void(QPainter &)> &paint) override;
};

// Grabs through shared memory where the server offers it.
class X11ScreenGrabber : public ScreenGrabber
{
public:
    QImage grabScreen(QScreen *screen) override;
    void prepareScreenGrab(QScreen *screen) override;
};

// Through Qt, which hands files to the desktop's xdg-open and rings the
// server's bell.
class X11Desktop : public Desktop
{
public:
    void openWithDesktop(const QString &fileOrUrl) override;
    bool startProgram(const QString &program, const QStringList &arguments) override;
    bool execAppWait(const QString &program, const QStringList &arguments) override;
    void beep() override;
};
