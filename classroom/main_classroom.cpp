// The launcher's emoticon and searchlight commands.
#include "app/launcherwindow.h"
#include "app/windowset.h"
#include "classroom/emoticonchooser.h"
#include "classroom/searchlightwindow.h"

// The chooser comes up first; then the launcher hides itself.
void LauncherWindow::showEmoticons()
{
    bq_frm->show();
    hide();
}

void LauncherWindow::startSearchlight()
{
    // Here the launcher hides before tzd_frm shows.
    setVisible(false);
    tzd_frm->show();
}
