// The launcher's help, demonstration and exit commands.
#include "datafolder.h"
#include "help_frm.h"
#include "main_frm.h"
#include "quit_frm.h"
#include "services.h"
#include "windowset.h"

#include "platform/platform.h"

#include <QFileInfo>

void TMain_Frm::N5Click()
{
    help_frm->show();
    help_frm->raise();
}

void TMain_Frm::N25Click()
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

void TMain_Frm::PM_exitClick()
{
    quit_Frm->show();
    hide();
}
