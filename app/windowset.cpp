#include "windowset.h"

#include "app/launcherwindow.h"
#include "drawing/drawingoverlay.h"
#include "pointer/pointerwindow.h"
#include "app/exitslide.h"
#include "rollcall/phrasesettingswindow.h"
#include "classroom/countdownpresetswindow.h"
#include "classroom/countdownwindow.h"
#include "rollcall/namelisteditor.h"
#include "classroom/emoticonchooser.h"
#include "classroom/emoticonwindow.h"
#include "drawing/drawingtoolbar.h"
#include "pointer/pointersettingsdialog.h"
#include "drawing/magnifier.h"
#include "app/helpwindow.h"
#include "classroom/searchlightwindow.h"

WindowSet::WindowSet(Services &services)
{
    Main_Frm = new LauncherWindow(services);
    Draw_Frm = new DrawingOverlay(services);
    JB_Frm = new PointerWindow(services);
    quit_Frm = new ExitSlide(services);
    glset_Frm = new PhraseSettingsWindow(services);
    djset_Frm = new CountdownPresetsWindow(services);
    dj_Frm = new CountdownWindow(services);
    name_Frm = new NameListEditor(services);
    bq_frm = new EmoticonChooser(services);
    bqshow_Frm = new EmoticonWindow(services);
    ht_frm = new DrawingToolbar(services);
    jbset_frm = new PointerSettingsDialog(services);
    fd_frm = new Magnifier(services);
    help_frm = new HelpWindow(services);
    tzd_frm = new SearchlightWindow(services);
}

WindowSet::~WindowSet()
{
    delete tzd_frm;
    tzd_frm = nullptr;
    delete help_frm;
    help_frm = nullptr;
    delete fd_frm;
    fd_frm = nullptr;
    delete jbset_frm;
    jbset_frm = nullptr;
    delete ht_frm;
    ht_frm = nullptr;
    delete bqshow_Frm;
    bqshow_Frm = nullptr;
    delete bq_frm;
    bq_frm = nullptr;
    delete name_Frm;
    name_Frm = nullptr;
    delete dj_Frm;
    dj_Frm = nullptr;
    delete djset_Frm;
    djset_Frm = nullptr;
    delete glset_Frm;
    glset_Frm = nullptr;
    delete quit_Frm;
    quit_Frm = nullptr;
    delete JB_Frm;
    JB_Frm = nullptr;
    delete Draw_Frm;
    Draw_Frm = nullptr;
    delete Main_Frm;
    Main_Frm = nullptr;
}
