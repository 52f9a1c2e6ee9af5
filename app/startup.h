#pragma once

#include "windowset.h"

#include <memory>

struct Services;

// The program's start once its data folder is chosen: the class database is
// opened before the windows, some of which read it as they are built; then
// the windows are built and the speech service is asked for a Chinese
// voice. What the database or the voice check has to say comes up in a box
// over the launcher when the run loop runs, that is after the apple. After a
// database error the voice is not checked.
std::unique_ptr<WindowSet> startUp(Services &services, WindowSet::Building building = WindowSet::Building::AtOnce);
