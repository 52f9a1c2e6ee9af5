#include "app.h"

#include "autostart.h"
#include "commandline.h"
#include "importcommand.h"
#include "instanceactions.h"
#include "launcherwindow.h"
#include "singleinstance.h"
#include "startup.h"
#include "common/datafolderchoice.h"
#include "common/messages.h"
#include "common/services.h"
#include "common/sound.h"
#include "common/speech.h"
#include "windowset.h"

#include "platform/windowsystem.h"
#include "store/classdb.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

#include <cstdio>

namespace {

Q_LOGGING_CATEGORY(startLog, "ketang.start")

// The program draws on the whole screen, follows the mouse everywhere and
// stacks over other programs; Wayland allows none of that, XWayland does.
void preferX11()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    const bool wayland = qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (wayland && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

// Qt's own dialogs (colours, files, the buttons of message boxes) speak the
// teacher's language whatever the desktop's locale; without the catalogue
// they stay in English, and without the locale dates read "13 Dec".
void installQtChinese(QApplication &app, QTranslator &translator)
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    if (translator.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&translator);
}

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    if (!text.endsWith(QLatin1Char('\n')))
        std::fputc('\n', stream);
}

// Later boxes wait for the run loop, so that they come up over the apple.
void reportLater(const QString &problem)
{
    qCWarning(startLog).noquote() << problem;
    QMetaObject::invokeMethod(qApp, [problem] { showError(nullptr, problem); }, Qt::QueuedConnection);
}

// A box that someone can see and answer; on Qt's offscreen platform it
// would wait for ever.
bool haveScreen()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    const bool onScreen = platform.isEmpty() || platform.startsWith(QLatin1String("xcb")) || platform.startsWith(QLatin1String("wayland"));
    return onScreen && (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
}

// --help, --version and options that cannot be read: answered at once.
int answerAtOnce(const CommandLine &commandLine)
{
    switch (commandLine.outcome) {
    case CommandLine::Outcome::Help:
        print(stdout, usageText());
        return 0;
    case CommandLine::Outcome::Version:
        print(stdout, versionText());
        return 0;
    case CommandLine::Outcome::Error:
    case CommandLine::Outcome::Run:
        break;
    }
    print(stderr, commandLine.error);
    return kUsageExitStatus;
}

// A program holds the lock but took no request.
int reportUnanswered(int argc, char **argv, const QString &problem)
{
    print(stderr, problem);
    if (haveScreen()) {
        QApplication app(argc, argv);
        showError(nullptr, problem);
    }
    return 1;
}

// A writable "data" beside the program, or the user's own data folder laid
// out from the installed defaults.
void chooseData()
{
    const DataFolderChoice choice = useChosenDataFolder();
    if (!choice.problem.isEmpty())
        reportLater(choice.problem);
}

// Later starts' requests go to the launcher's commands.
void takeRequests(SingleInstance &instance, WindowSet &windows)
{
    QString problem;
    if (!instance.listen(&problem))
        reportLater(problem);
    QObject::connect(&instance, &SingleInstance::requested, windows.launcher(), [&windows](const InstanceRequest &request) {
        windows.complete();
        carryOut(windows, request);
    });
}

// The program itself: the windows and the run loop.
int runProgram(int argc, char **argv, const InstanceRequest &request, SingleInstance &instance, const QString &lockProblem)
{
    preferX11();
    // Of Qt's media backends only GStreamer copes with a machine that has no
    // sound device.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("ketang"));
    // Tools hide and show their windows; none of them ends the program.
    app.setQuitOnLastWindowClosed(false);
    QTranslator qtChinese;
    installQtChinese(app, qtChinese);
    if (!lockProblem.isEmpty())
        reportLater(lockProblem);
    chooseData();

    ClassDb db;
    SpeechService voice;
    WavPlayer sound;
    const std::unique_ptr<WindowSystem> windowSystem = WindowSystem::load();
    Services services{*windowSystem, db, voice, sound};
    const std::unique_ptr<WindowSet> started = startUp(services, WindowSet::Building::AfterLauncherShown);
    WindowSet &windows = *started;
    addAutostartItem(windows.launcher()->submenu(MainMenuItem::Help));
    if (lockProblem.isEmpty())
        takeRequests(instance, windows);
    windows.launcher()->show();
    // After the launcher's own start-up work, which its show has queued.
    if (request.action != InstanceRequest::Action::Show)
        QMetaObject::invokeMethod(windows.launcher(), [&windows, request] {
            windows.complete();
            carryOut(windows, request);
        }, Qt::QueuedConnection);
    return app.exec();
}

} // namespace

int runKetang(int argc, char **argv)
{
    // The technician's import needs no screen.
    if (const std::optional<int> status = runImportCommand(argc, argv))
        return *status;
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Read before anything needs a display, so that --help works anywhere.
    const CommandLine commandLine = parseCommandLine(arguments);
    if (commandLine.outcome != CommandLine::Outcome::Run)
        return answerAtOnce(commandLine);

    // A later start hands its request over before it opens a display.
    SingleInstance instance;
    QString problem;
    switch (instance.claimOrDeliver(commandLine.request, &problem)) {
    case SingleInstance::Role::Delivered:
        return 0;
    case SingleInstance::Role::Failed:
        return reportUnanswered(argc, argv, problem);
    case SingleInstance::Role::First:
    case SingleInstance::Role::Unguarded:
        break;
    }
    // Nothing runs, so there is nothing to end.
    if (commandLine.request.action == InstanceRequest::Action::Quit)
        return 0;
    return runProgram(argc, argv, commandLine.request, instance, problem);
}
