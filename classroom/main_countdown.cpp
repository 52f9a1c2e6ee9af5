// The launcher's countdown command.
#include "app/launcherwindow.h"

#include "app/menucaption.h"
#include "app/myfunction.h"
#include "app/shared.h"
#include "app/windowset.h"
#include "classroom/countdowntime.h"
#include "classroom/countdownwindow.h"
#include "classroom/countdownpresetswindow.h"
#include "components/pictureshape.h"

#include <QAction>

// Every item of the countdown submenu: a preset starts (or restarts) the
// clock with its time; "自定义" opens the presets window.
void LauncherWindow::chooseCountdown(QAction *sender)
{
    tCount = caption(sender).trimmed();
    if (tCount == QStringLiteral("自定义")) {
        djset_Frm->show();
        return;
    }
    // Checked before anything moves, so that a bad caption leaves a running
    // clock alone.
    if (!countdownSeconds(tCount)) {
        showError(this, QStringLiteral("“%1”不是有效的倒计时时间：分和秒都必须是整数。").arg(tCount));
        return;
    }
    // Hidden first, so that showing it again restarts a running clock.
    if (dj_Frm->isVisible())
        dj_Frm->hide();
    dj_Frm->show();
    dj_Frm->shape->apply();
}
