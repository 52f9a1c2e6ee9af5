// The launcher's help, demonstration and exit commands.
#include "datafolder.h"
#include "helpwindow.h"
#include "launcherwindow.h"
#include "exitslide.h"
#include "services.h"
#include "windowset.h"

#include "platform/platform.h"

#include <QFileInfo>

void LauncherWindow::showHelp()
{
    help_frm->show();
    help_frm->raise();
}

void LauncherWindow::showDemonstration()
{
    const QString movie = DataFolder::demoMovie();
    const QString player = DataFolder::moviePlayer();
    const bool haveMovie = QFileInfo(movie).isFile();
    if (haveMovie && QFileInfo(player).isExecutable())
        m_services.platform.startProgram(player, {movie});
    else if (haveMovie)
        m_services.platform.openWithDesktop(movie);
    // Without the movie there is nothing to show, and nothing to say.
}

void LauncherWindow::exitProgram()
{
    quit_Frm->show();
    hide();
}
