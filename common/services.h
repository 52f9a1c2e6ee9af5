#pragma once

class ClassDb;
class Platform;
class PointerState;
class SoundPlayer;
class Voice;
class QWidget;

// The services a window works with, created once at start and handed to
// every window, so that tests can hand in their own.
struct Services
{
    Platform &platform;
    ClassDb &db;
    Voice &voice;
    SoundPlayer &sound;
    // The teaching pointer's shared state; the window set that owns it sets
    // it before it creates the windows.
    PointerState *pointer = nullptr;
};

// Keeps the pointer picture above `window` (nullptr: simply on top).
void keepPointerAbove(const Services &services, QWidget *window);
