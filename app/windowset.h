#pragma once

#include <memory>

struct Services;
class QObject;

class CountdownPresetsWindow;
class CountdownWindow;
class DrawingOverlay;
class DrawingToolbar;
class EmoticonChooser;
class EmoticonWindow;
class ExitSlide;
class HelpWindow;
class LauncherWindow;
class Magnifier;
class MediaCommands;
class NameListEditor;
class PhraseSettingsWindow;
class PointerCommands;
class PointerSettingsDialog;
class PointerState;
class PointerWindow;
class RollCall;
class ScreenWatcher;
class SearchlightWindow;

// The program's windows. They are created once, in a fixed order (the
// launcher first, so that it is the main window), and live until the program
// ends; tools are opened and closed by showing and hiding them. The set owns
// them, owns the state that several tools share, and connects what the
// launcher asks for to the tools and what the tools ask for to the launcher.
class WindowSet
{
public:
    enum class Building {
        // Every window at once, in the constructor.
        AtOnce,
        // The launcher in the constructor; the tools' windows, in the same
        // order, once the launcher has been painted, or at once when it is
        // pressed first. Building them costs more than the whole start of a
        // bare window, and the apple need not wait for windows that open
        // only on request.
        AfterLauncherShown,
    };

    // Sets `services.pointer` to the set's pointer state.
    explicit WindowSet(Services &services, Building building = Building::AtOnce);
    ~WindowSet();
    WindowSet(const WindowSet &) = delete;
    WindowSet &operator=(const WindowSet &) = delete;

    LauncherWindow *launcher() const { return m_launcher.get(); }
    DrawingOverlay *drawingOverlay() const { return m_drawingOverlay.get(); }
    PointerWindow *pointerWindow() const { return m_pointerWindow.get(); }
    ExitSlide *exitSlide() const { return m_exitSlide.get(); }
    PhraseSettingsWindow *phraseSettings() const { return m_phraseSettings.get(); }
    CountdownPresetsWindow *countdownPresets() const { return m_countdownPresets.get(); }
    CountdownWindow *countdown() const { return m_countdown.get(); }
    NameListEditor *nameListEditor() const { return m_nameListEditor.get(); }
    EmoticonChooser *emoticonChooser() const { return m_emoticonChooser.get(); }
    EmoticonWindow *emoticonWindow() const { return m_emoticonWindow.get(); }
    DrawingToolbar *drawingToolbar() const { return m_drawingToolbar.get(); }
    PointerSettingsDialog *pointerSettingsDialog() const { return m_pointerSettingsDialog.get(); }
    Magnifier *magnifier() const { return m_magnifier.get(); }
    HelpWindow *helpWindow() const { return m_helpWindow.get(); }
    SearchlightWindow *searchlight() const { return m_searchlight.get(); }
    RollCall *rollCall() const { return m_rollCall.get(); }
    PointerCommands *pointerCommands() const { return m_pointerCommands.get(); }
    MediaCommands *mediaCommands() const { return m_mediaCommands.get(); }
    PointerState &pointerState() const { return *m_pointerState; }

    // Until then only the launcher exists and every other window is null.
    bool isComplete() const { return m_complete; }
    // Creates and connects the windows still missing, if any; for whatever
    // needs a tool before the launcher has been painted.
    void complete();

private:
    void createTools();
    void connectPointer();
    void connectDrawing();
    void connectRollCall();
    void connectClassroom();
    void connectHelpAndExit();

    Services &m_services;
    // Completes the set after the launcher's first paint; owned by the launcher.
    QObject *m_launcherWatch = nullptr;
    bool m_complete = false;
    // Declared in the order of creation, so that they are destroyed in the
    // reverse order.
    std::unique_ptr<PointerState> m_pointerState;
    std::unique_ptr<LauncherWindow> m_launcher;
    std::unique_ptr<MediaCommands> m_mediaCommands;
    std::unique_ptr<DrawingOverlay> m_drawingOverlay;
    std::unique_ptr<PointerWindow> m_pointerWindow;
    std::unique_ptr<ExitSlide> m_exitSlide;
    std::unique_ptr<PhraseSettingsWindow> m_phraseSettings;
    std::unique_ptr<CountdownPresetsWindow> m_countdownPresets;
    std::unique_ptr<CountdownWindow> m_countdown;
    std::unique_ptr<NameListEditor> m_nameListEditor;
    std::unique_ptr<EmoticonChooser> m_emoticonChooser;
    std::unique_ptr<EmoticonWindow> m_emoticonWindow;
    std::unique_ptr<DrawingToolbar> m_drawingToolbar;
    std::unique_ptr<PointerSettingsDialog> m_pointerSettingsDialog;
    std::unique_ptr<Magnifier> m_magnifier;
    std::unique_ptr<HelpWindow> m_helpWindow;
    std::unique_ptr<SearchlightWindow> m_searchlight;
    std::unique_ptr<RollCall> m_rollCall;
    std::unique_ptr<PointerCommands> m_pointerCommands;
    std::unique_ptr<ScreenWatcher> m_screenWatcher;
};
