// The launcher's pointer commands.
#include "app/launcherwindow.h"
#include "app/shared.h"
#include "app/windowset.h"
#include "drawing/drawingoverlay.h"
#include "pointerwindow.h"
#include "pointersettingsdialog.h"
#include "pointersettings.h"

#include <QAction>

namespace {

void startDoodle()
{
    isjb = true;
    jbgb = false;
    Draw_Frm->show();
    Draw_Frm->raise();
}

} // namespace

void LauncherWindow::startDefaultPointer()
{
    const PointerSettings settings = PointerSettings::read();
    if (settings.isDoodleType()) {
        jb = settings.doodlePicture();
        startDoodle();
        return;
    }
    // In cursor type the hot spot switches the pointer on and off.
    if (jbgb) {
        jbgb = false;
        JB_Frm->close();
        return;
    }
    jb = settings.cursorPicture();
    isjb = false;
    jbgb = true;
    JB_Frm->show();
}

void LauncherWindow::choosePointerPicture(QAction *sender)
{
    jb = sender->objectName();
    const PointerSettings settings = PointerSettings::read();
    // Hiding first makes a pointer that is already up take the new picture.
    if (JB_Frm->isVisible())
        JB_Frm->hide();
    JB_Frm->show();
    if (settings.isDoodleType()) {
        startDoodle();
        return;
    }
    isjb = false;
    jbgb = true;
}

void LauncherWindow::openPointerSettings()
{
    hide();
    jbset_frm->show();
}
