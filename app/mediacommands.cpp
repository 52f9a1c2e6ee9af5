/*
 * Runs the launcher's two media commands through the desktop service. A file the teacher picks
 * opens in the bundled movie player or on the desktop. The demonstration movie plays only when its
 * file exists.
 */
#include "mediacommands.h"

#include "common/datafolder.h"
#include "common/filechooser.h"
#include "common/services.h"
#include "platform/platform.h"

#include <QFileInfo>

MediaCommands::MediaCommands(Services &services, QWidget *dialogParent, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_dialogParent(dialogParent)
{
}

void MediaCommands::openMediaFile()
{
    const QString file = chooseFileToOpen(m_dialogParent, QStringLiteral("打开"));
    // An empty result ends the command and opens nothing.
    if (file.isEmpty())
        return;
    const QString player = DataFolder::moviePlayer();
    // Only a suffix of exactly "swf" goes to the player, since the match is case-sensitive and
    // "SWF" goes to the desktop. It also needs the player to be executable. Either way the file is
    // passed by absolute path.
    if (QFileInfo(file).suffix() == QLatin1String("swf") && QFileInfo(player).isExecutable())
        m_services.desktop.startProgram(player, {QFileInfo(file).absoluteFilePath()});
    else
        m_services.desktop.openWithDesktop(QFileInfo(file).absoluteFilePath());
}

void MediaCommands::showDemonstration()
{
    const QString movie = DataFolder::demoMovie();
    const QString player = DataFolder::moviePlayer();
    const bool haveMovie = QFileInfo(movie).isFile();
    if (haveMovie && QFileInfo(player).isExecutable())
        m_services.desktop.startProgram(player, {movie});
    else if (haveMovie)
        m_services.desktop.openWithDesktop(movie);
    // Without the movie there is nothing to show, and nothing to say.
}
