#pragma once

// Short ways for tests to reach the windows of the window set they made.

#include "app/exitslide.h"
#include "app/helpwindow.h"
#include "app/launcherwindow.h"
#include "app/windowset.h"
#include "classroom/countdownpresetswindow.h"
#include "classroom/countdownwindow.h"
#include "classroom/emoticonchooser.h"
#include "classroom/emoticonwindow.h"
#include "classroom/searchlightwindow.h"
#include "common/pointerstate.h"
#include "drawing/drawingoverlay.h"
#include "drawing/drawingtoolbar.h"
#include "drawing/magnifier.h"
#include "pointer/pointercommands.h"
#include "pointer/pointersettingsdialog.h"
#include "pointer/pointerwindow.h"
#include "rollcall/namelisteditor.h"
#include "rollcall/phrasesettingswindow.h"
#include "rollcall/rollcall.h"

// One of a window's own widgets or models, found by its object name. A
// missing one is a fault of the test or the window, so the run stops there.
template <typename T>
T *part(const QObject *window, const char *name)
{
    T *found = window->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("%s has no %s", qPrintable(window->objectName()), name);
    return found;
}

// The window set of the running test; set where a test creates one.
inline WindowSet *testWindows = nullptr;

inline LauncherWindow *launcher() { return testWindows->launcher(); }
inline DrawingOverlay *drawingOverlay() { return testWindows->drawingOverlay(); }
inline PointerWindow *pointerWindow() { return testWindows->pointerWindow(); }
inline ExitSlide *exitSlide() { return testWindows->exitSlide(); }
inline PhraseSettingsWindow *phraseSettings() { return testWindows->phraseSettings(); }
inline CountdownPresetsWindow *countdownPresets() { return testWindows->countdownPresets(); }
inline CountdownWindow *countdown() { return testWindows->countdown(); }
inline NameListEditor *nameListEditor() { return testWindows->nameListEditor(); }
inline EmoticonChooser *emoticonChooser() { return testWindows->emoticonChooser(); }
inline EmoticonWindow *emoticonWindow() { return testWindows->emoticonWindow(); }
inline DrawingToolbar *drawingToolbar() { return testWindows->drawingToolbar(); }
inline PointerSettingsDialog *pointerSettingsDialog() { return testWindows->pointerSettingsDialog(); }
inline Magnifier *magnifier() { return testWindows->magnifier(); }
inline HelpWindow *helpWindow() { return testWindows->helpWindow(); }
inline SearchlightWindow *searchlight() { return testWindows->searchlight(); }
inline RollCall *rollCall() { return testWindows->rollCall(); }
inline PointerState &pointerState() { return testWindows->pointerState(); }
