#pragma once

class ClassDb;
class Platform;
class SoundPlayer;
class Voice;

// The services a window works with, created once at start and handed to
// every window, so that tests can hand in their own.
struct Services
{
    Platform &platform;
    ClassDb &db;
    Voice &voice;
    SoundPlayer &sound;
};
