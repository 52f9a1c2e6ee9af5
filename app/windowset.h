#pragma once

#include <memory>

struct Services;

class LauncherWindow;
class DrawingOverlay;
class PointerWindow;
class ExitSlide;
class PhraseSettingsWindow;
class CountdownPresetsWindow;
class CountdownWindow;
class NameListEditor;
class EmoticonChooser;
class EmoticonWindow;
class DrawingToolbar;
class PointerSettingsDialog;
class Magnifier;
class HelpWindow;
class SearchlightWindow;

// The fifteen windows of the program. They are created once, in this order,
// and live until the program ends; tools are opened and closed by showing
// and hiding them. Any window reaches another through these pointers.
inline LauncherWindow *Main_Frm = nullptr;
inline DrawingOverlay *Draw_Frm = nullptr;
inline PointerWindow *JB_Frm = nullptr;
inline ExitSlide *quit_Frm = nullptr;
inline PhraseSettingsWindow *glset_Frm = nullptr;
inline CountdownPresetsWindow *djset_Frm = nullptr;
inline CountdownWindow *dj_Frm = nullptr;
inline NameListEditor *name_Frm = nullptr;
inline EmoticonChooser *bq_frm = nullptr;
inline EmoticonWindow *bqshow_Frm = nullptr;
inline DrawingToolbar *ht_frm = nullptr;
inline PointerSettingsDialog *jbset_frm = nullptr;
inline Magnifier *fd_frm = nullptr;
inline HelpWindow *help_frm = nullptr;
inline SearchlightWindow *tzd_frm = nullptr;

// Owns the windows; creating it creates them in their fixed order (the
// launcher first, so it is the main window) and sets the pointers above.
class WindowSet
{
public:
    explicit WindowSet(Services &services);
    ~WindowSet();
    WindowSet(const WindowSet &) = delete;
    WindowSet &operator=(const WindowSet &) = delete;
};
