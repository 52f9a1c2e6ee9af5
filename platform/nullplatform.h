#pragma once

// The platform's jobs where the program has no way to do them (no X server:
// a Wayland session without XWayland, Qt's offscreen platform). Each does
// nothing, and says so once in the log when it is first asked.

#include "platform.h"

// Windows stack as the window manager likes; a move is Qt's own.
class NullStacking : public Stacking
{
public:
    void keepInFront(QWidget *window, Layer layer = Layer::Floating) override;
    void keepAbove(QWidget *window, QWidget *owner) override;
    void moveWindow(QWidget *window, QPoint topLeft) override;
    void settleWindow(QWidget *window, QPoint topLeft) override;

private:
    bool m_said = false;
};

// The keyboard stays where the window manager puts it.
class NullKeyboardFocus : public KeyboardFocus
{
public:
    quintptr rememberActiveWindow() override;
    void activateWindow(quintptr window) override;
    void takeKeyboard(QWidget *window) override;

private:
    bool m_said = false;
};

// The mouse is taken to stand still at (0, 0), its button up.
class NullMouse : public Mouse
{
public:
    QPoint cursorPos() override;
    bool leftButtonDown() override;
    // A source that never reports: nothing tells that the mouse moved.
    MotionSource *createMotionSource(QObject *parent) override;
    void reportMovesOnce(QWidget *window) override;

private:
    bool m_said = false;
};

// Nothing blends translucent windows; every repaint goes through Qt.
class NullWindowPainting : public WindowPainting
{
public:
    bool hasCompositor() override;
    void keepContentsWhenCovered(QWidget *window) override;
    bool paintAtOnce(QWidget *window, const QRegion &area, const std::function<void(QPainter &)> &paint) override;

private:
    bool m_said = false;
};

// A blank white screen, of the screen's size, instead of a copy of it.
class NullScreenGrabber : public ScreenGrabber
{
public:
    QImage grabScreen(QScreen *screen) override;
    void prepareScreenGrab(QScreen *screen) override;

private:
    bool m_said = false;
};

// Nothing is opened or started, and nothing rings.
class NullDesktop : public Desktop
{
public:
    void openWithDesktop(const QString &fileOrUrl) override;
    bool startProgram(const QString &program, const QStringList &arguments) override;
    bool execAppWait(const QString &program, const QStringList &arguments) override;
    void beep() override;

private:
    bool m_said = false;
};
