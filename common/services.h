#pragma once

class ClassDb;
class Desktop;
class KeyboardFocus;
class Mouse;
class PointerState;
class ScreenGrabber;
class SoundPlayer;
class Stacking;
class Voice;
class WindowPainting;
class WindowSystem;
class QWidget;

// The services a window works with, created once at start and handed to
// every window, so that tests can hand in their own.
struct Services
{
    // The platform's jobs from `system` (platform/platform.h), which must
    // outlive the services.
    Services(WindowSystem &system, ClassDb &db, Voice &voice, SoundPlayer &sound);

    Stacking &stacking;
    KeyboardFocus &keyboard;
    Mouse &mouse;
    WindowPainting &painting;
    ScreenGrabber &screenGrabber;
    Desktop &desktop;
    ClassDb &db;
    Voice &voice;
    SoundPlayer &sound;
    // The teaching pointer's shared state; the window set that owns it sets
    // it before it creates the windows.
    PointerState *pointer = nullptr;
};

// Keeps the pointer picture above `window` (nullptr: simply on top).
void keepPointerAbove(const Services &services, QWidget *window);
