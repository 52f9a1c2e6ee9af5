#include "app.h"

#include "importcommand.h"
#include "launcherwindow.h"
#include "common/services.h"
#include "common/sound.h"
#include "common/speech.h"
#include "windowset.h"

#include "platform/platform.h"
#include "store/classdb.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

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

} // namespace

int runKetang(int argc, char **argv)
{
    // The technician's import needs no screen.
    if (const std::optional<int> status = runImportCommand(argc, argv))
        return *status;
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

    ClassDb db;
    SpeechService voice;
    WavPlayer sound;
    Services services{Platform::instance(), db, voice, sound};
    WindowSet windows(services);
    windows.launcher()->show();
    return app.exec();
}
