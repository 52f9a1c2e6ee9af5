#pragma once

#include "platform.h"

#include <QHash>
#include <QPointer>

// The platform on an X server (Qt's xcb backend).
class X11Platform : public Platform
{
public:
    void keepAbove(QWidget *window, QWidget *owner) override;
    void keepInFront(QWidget *window, Layer layer = Layer::Floating) override;
    quintptr rememberActiveWindow() override;
    void activateWindow(quintptr window) override;
    void takeKeyboard(QWidget *window) override;
    bool hasCompositor() override;
    QPoint cursorPos() override;
    bool leftButtonDown() override;
    QImage grabScreen(QScreen *screen) override;
    void openWithDesktop(const QString &fileOrUrl) override;
    bool startProgram(const QString &program, const QStringList &arguments) override;
    bool execAppWait(const QString &program, const QStringList &arguments) override;
    void beep() override;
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
    bool hasCompositor() override { return compositor; }
    QPoint cursorPos() override { return cursor; }
    bool leftButtonDown() override { return leftDown; }
    QImage grabScreen(QScreen *screen) override;
    void openWithDesktop(const QString &fileOrUrl) override { opened << fileOrUrl; }
    bool startProgram(const QString &program, const QStringList &arguments) override;
    bool execAppWait(const QString &program, const QStringList &arguments) override;
    void beep() override { ++beeps; }

    QPoint cursor;
    bool leftDown = false;
    bool compositor = false;
    int beeps = 0;
    QStringList opened;
    QStringList started;
    QHash<QWidget *, QPointer<QWidget>> owners;
    QList<QPointer<QWidget>> keptInFront;
    quintptr activeWindow = 0;
    QList<quintptr> restored;
};
