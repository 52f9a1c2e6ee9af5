/*
 * Builds and wires the program's windows. The constructor makes the shared pointer state, the
 * launcher and its media commands. complete() then creates every tool in createTools and runs the
 * connect functions. These mostly route a launcher request to a tool's show or slot, and route a
 * tool's finished signal back to the launcher's show. complete() runs either inside the
 * constructor or, when building waits, from a LauncherWatch that filters the application's events
 * until the launcher is painted or first used; m_complete makes later calls do nothing.
 */
#include "windowset.h"

#include "exitslide.h"
#include "helpwindow.h"
#include "launcherwindow.h"
#include "mediacommands.h"

#include "classroom/countdownpresetswindow.h"
#include "classroom/countdownwindow.h"
#include "classroom/emoticonchooser.h"
#include "classroom/emoticonwindow.h"
#include "classroom/searchlightwindow.h"
#include "common/placement.h"
#include "common/pointerstate.h"
#include "common/screenwatcher.h"
#include "common/services.h"
#include "drawing/drawingoverlay.h"
#include "drawing/drawingtoolbar.h"
#include "drawing/magnifier.h"
#include "pointer/pointercommands.h"
#include "pointer/pointersettingsdialog.h"
#include "pointer/pointerwindow.h"
#include "rollcall/namelisteditor.h"
#include "rollcall/phrasesettingswindow.h"
#include "rollcall/rollcall.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <functional>

namespace {

// Completes the window set once the launcher is on the screen: just after
// its first paint, or before the first press or key, which may already ask
// for a tool (a press on a hot spot goes to the hot spot, hence the
// application's events).
class LauncherWatch : public QObject
{
public:
    // A child of the launcher, so it is destroyed with the launcher at the latest. The filter sits
    // on the application, so it sees events for every object, not only for the launcher.
    LauncherWatch(QWidget *launcher, std::function<void()> complete)
        : QObject(launcher)
        , m_launcher(launcher)
        , m_complete(std::move(complete))
    {
        qApp->installEventFilter(this);
    }

protected:
    // Always returns false, so every event still reaches its target. For a press or a key,
    // complete() runs before the event is delivered, so the target's handler already finds the
    // tools built. Several paints may each queue a call; complete() ignores all but the first.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Paint:
            // After the paint has reached the screen, and after whatever the
            // launcher's show has queued.
            if (watched == m_launcher)
                QTimer::singleShot(0, this, m_complete);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::ContextMenu:
        case QEvent::KeyPress:
            m_complete();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget *m_launcher;
    std::function<void()> m_complete;
};

} // namespace

// services.pointer is set before the launcher is built, so it already points to this set's state
// while LauncherWindow's constructor runs.
WindowSet::WindowSet(Services &services, Building building)
    : m_services(services)
    , m_pointerState(std::make_unique<PointerState>(services.stacking))
{
    services.pointer = m_pointerState.get();
    m_launcher = std::make_unique<LauncherWindow>(services);
    // Cheap, and wanted from the first click: made with the launcher.
    m_mediaCommands = std::make_unique<MediaCommands>(services, m_launcher.get());
    QObject::connect(m_launcher.get(), &LauncherWindow::mediaFileRequested, m_mediaCommands.get(), &MediaCommands::openMediaFile);
    QObject::connect(m_launcher.get(), &LauncherWindow::demonstrationRequested, m_mediaCommands.get(), &MediaCommands::showDemonstration);
    if (building == Building::AtOnce)
        complete();
    else
        m_launcherWatch = new LauncherWatch(m_launcher.get(), [this] { complete(); });
}

// Defaulted here, where every window type is complete, as the unique_ptr destructors need.
WindowSet::~WindowSet() = default;

void WindowSet::complete()
{
    if (m_complete)
        return;
    m_complete = true;
    if (m_launcherWatch) {
        // The filter is removed at once and the object is deleted later, because complete() may be
        // running inside the watch's own eventFilter or from its zero timer.
        qApp->removeEventFilter(m_launcherWatch);
        m_launcherWatch->deleteLater();
        m_launcherWatch = nullptr;
    }
    // Every tool exists before any connect function runs, since those functions dereference the
    // tool pointers.
    createTools();
    connectPointer();
    connectDrawing();
    connectRollCall();
    connectClassroom();
    connectHelpAndExit();
    // A launcher already on the screen keeps the pointer above it, as it
    // does when the pointer window exists before its show.
    if (m_launcher->isVisible())
        keepPointerAbove(m_services, m_launcher.get());
}

// Creation follows the member declaration order, so destruction reverses it. PointerCommands needs
// the pointer state to have its window first, and the ScreenWatcher takes the overlay, the
// searchlight and the launcher, so these two come last.
void WindowSet::createTools()
{
    Services &services = m_services;
    m_drawingOverlay = std::make_unique<DrawingOverlay>(services);
    m_pointerWindow = std::make_unique<PointerWindow>(services);
    m_exitSlide = std::make_unique<ExitSlide>(services);
    m_phraseSettings = std::make_unique<PhraseSettingsWindow>(services);
    m_countdownPresets = std::make_unique<CountdownPresetsWindow>(services);
    m_countdown = std::make_unique<CountdownWindow>(services);
    m_nameListEditor = std::make_unique<NameListEditor>(services);
    m_emoticonChooser = std::make_unique<EmoticonChooser>(services);
    m_emoticonWindow = std::make_unique<EmoticonWindow>(services);
    m_drawingToolbar = std::make_unique<DrawingToolbar>(services);
    m_pointerSettingsDialog = std::make_unique<PointerSettingsDialog>(services);
    m_magnifier = std::make_unique<Magnifier>(services);
    m_helpWindow = std::make_unique<HelpWindow>(services);
    m_searchlight = std::make_unique<SearchlightWindow>(services);
    m_rollCall = std::make_unique<RollCall>(services);
    m_pointerState->setWindow(m_pointerWindow.get());
    m_pointerCommands = std::make_unique<PointerCommands>(*m_pointerState, *m_pointerWindow);
    m_screenWatcher = std::make_unique<ScreenWatcher>(QList<QWidget *>{m_drawingOverlay.get(), m_searchlight.get()},
                                                      QList<QWidget *>{m_launcher.get()});
}

void WindowSet::connectPointer()
{
    LauncherWindow *launcher = m_launcher.get();
    PointerCommands *commands = m_pointerCommands.get();
    PointerSettingsDialog *settings = m_pointerSettingsDialog.get();
    DrawingOverlay *overlay = m_drawingOverlay.get();
    // Shared by two connections; raise puts the overlay above windows that are already shown.
    auto startDoodle = [overlay] {
        overlay->show();
        overlay->raise();
    };
    QObject::connect(launcher, &LauncherWindow::defaultPointerRequested, commands, &PointerCommands::startDefaultPointer);
    QObject::connect(launcher, &LauncherWindow::pointerPictureChosen, commands, &PointerCommands::choosePicture);
    QObject::connect(commands, &PointerCommands::doodleRequested, overlay, startDoodle);
    QObject::connect(launcher, &LauncherWindow::pointerSettingsRequested, settings, &QWidget::show);
    QObject::connect(settings, &PointerSettingsDialog::launcherHideRequested, launcher, [launcher] {
        if (launcher->isVisible())
            launcher->hide();
    });
    QObject::connect(settings, &PointerSettingsDialog::doodleRequested, overlay, startDoodle);
    // As with every tool here, the launcher comes back when the tool reports that it has finished.
    QObject::connect(settings, &PointerSettingsDialog::finished, launcher, &QWidget::show);
}

void WindowSet::connectDrawing()
{
    LauncherWindow *launcher = m_launcher.get();
    DrawingOverlay *overlay = m_drawingOverlay.get();
    DrawingToolbar *toolbar = m_drawingToolbar.get();
    overlay->setToolbar(toolbar);
    overlay->setHiddenForSnapshot({launcher});
    // The toolbar and the magnifier are each given the other two, after the overlay has been told
    // its toolbar.
    toolbar->connectTo(overlay, m_magnifier.get());
    m_magnifier->connectTo(overlay, toolbar);
    PointerState *pointer = m_pointerState.get();
    // The toolbar is moved near the mouse before it shows, so it opens where the pointer is.
    QObject::connect(launcher, &LauncherWindow::drawingRequested, toolbar, [toolbar, pointer, &mouse = m_services.mouse] {
        placeNearMouse(toolbar, mouse);
        toolbar->show();
        // The overlay opens for drawing; a cursor pointer only gives way to
        // the first tool chosen.
        if (pointer->mode() == PointerState::Mode::Doodle)
            pointer->setMode(PointerState::Mode::Off);
    });
    QObject::connect(toolbar, &DrawingToolbar::finished, launcher, &QWidget::show);
    QObject::connect(overlay, &DrawingOverlay::finished, launcher, &QWidget::show);
}

void WindowSet::connectRollCall()
{
    LauncherWindow *launcher = m_launcher.get();
    RollCall *rollCall = m_rollCall.get();
    NameListEditor *editor = m_nameListEditor.get();
    PhraseSettingsWindow *phrases = m_phraseSettings.get();
    QObject::connect(launcher, &LauncherWindow::randomRollCallRequested, rollCall, &RollCall::startRandomRollCall);
    QObject::connect(launcher, &LauncherWindow::nameChosen, rollCall, &RollCall::callName);
    QObject::connect(launcher, &LauncherWindow::phraseChosen, rollCall, &RollCall::sayPhrase);
    // show followed by raise, so a launcher that is visible but covered is brought to the front.
    QObject::connect(rollCall, &RollCall::launcherToFront, launcher, [launcher] {
        launcher->show();
        launcher->raise();
    });
    QObject::connect(launcher, &LauncherWindow::nameListRequested, editor, &NameListEditor::open);
    QObject::connect(editor, &NameListEditor::finished, launcher, &QWidget::show);
    QObject::connect(launcher, &LauncherWindow::phraseSettingsRequested, phrases, &QWidget::show);
    QObject::connect(phrases, &PhraseSettingsWindow::finished, launcher, &QWidget::show);
}

void WindowSet::connectClassroom()
{
    LauncherWindow *launcher = m_launcher.get();
    EmoticonChooser *chooser = m_emoticonChooser.get();
    CountdownWindow *countdown = m_countdown.get();
    CountdownPresetsWindow *presets = m_countdownPresets.get();
    SearchlightWindow *searchlight = m_searchlight.get();
    // The chooser is given the emoticon window before the launcher can ask for the chooser.
    chooser->setThrownWindow(m_emoticonWindow.get());
    QObject::connect(launcher, &LauncherWindow::emoticonsRequested, chooser, &QWidget::show);
    QObject::connect(chooser, &EmoticonChooser::finished, launcher, &QWidget::show);
    QObject::connect(m_emoticonWindow.get(), &EmoticonWindow::finished, launcher, &QWidget::show);
    QObject::connect(launcher, &LauncherWindow::countdownChosen, countdown, &CountdownWindow::start);
    QObject::connect(launcher, &LauncherWindow::countdownPresetsRequested, presets, &QWidget::show);
    QObject::connect(presets, &CountdownPresetsWindow::launcherHideRequested, launcher, &QWidget::hide);
    QObject::connect(presets, &CountdownPresetsWindow::finished, launcher, &QWidget::show);
    QObject::connect(launcher, &LauncherWindow::searchlightRequested, searchlight, &QWidget::show);
    QObject::connect(searchlight, &SearchlightWindow::finished, launcher, &QWidget::show);
}

void WindowSet::connectHelpAndExit()
{
    LauncherWindow *launcher = m_launcher.get();
    HelpWindow *help = m_helpWindow.get();
    // Help uses its own showInFront; the exit slide has no finished connection back to the
    // launcher.
    QObject::connect(launcher, &LauncherWindow::helpRequested, help, &HelpWindow::showInFront);
    QObject::connect(launcher, &LauncherWindow::exitRequested, m_exitSlide.get(), &QWidget::show);
}
