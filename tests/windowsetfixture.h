#pragma once

// The program's fifteen windows over a fresh data folder that holds the
// sample class database, with recording speech and sound, for tests that
// drive the windows the way the program does.

#include "common/datafolder.h"
#include "doubles.h"
#include "windowaccess.h"
#include "common/services.h"
#include "common/sound.h"
#include "common/speech.h"
#include "app/startup.h"
#include "app/windowset.h"
#include "store/classdb.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

class WindowSetFixture
{
public:
    // `system`: a RecordingWindowSystem offscreen, the loaded one on the X
    // server. `building`: as the real program builds its windows, or all at once.
    explicit WindowSetFixture(WindowSystem &system, WindowSet::Building building = WindowSet::Building::AtOnce)
    {
        DataFolder::setBaseDirForTests(dir.path());
        QDir(dir.path()).mkpath(QStringLiteral("data/voice"));
        ClassDb::createNew(DataFolder::database());
        db = std::make_unique<ClassDb>();
        services = std::make_unique<Services>(Services{system, *db, voice, sound});
        windows = startUp(*services, building);
        testWindows = windows.get();
    }
    ~WindowSetFixture()
    {
        windows.reset();
        DataFolder::setBaseDirForTests(QString());
    }
    WindowSetFixture(const WindowSetFixture &) = delete;
    WindowSetFixture &operator=(const WindowSetFixture &) = delete;

    QTemporaryDir dir;
    RecordingVoice voice;
    RecordingPlayer sound;
    std::unique_ptr<ClassDb> db;
    std::unique_ptr<Services> services;
    std::unique_ptr<WindowSet> windows;
};
