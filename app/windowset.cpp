#include "windowset.h"

#include "app/main_frm.h"
#include "drawing/draw_frm.h"
#include "pointer/jb_frm.h"
#include "app/quit_frm.h"
#include "rollcall/glset_frm.h"
#include "classroom/djset_frm.h"
#include "classroom/dj_frm.h"
#include "rollcall/name_frm.h"
#include "classroom/bq_frm.h"
#include "classroom/bqshow_frm.h"
#include "drawing/ht_frm.h"
#include "pointer/jbset_frm.h"
#include "drawing/fd_frm.h"
#include "app/help_frm.h"
#include "classroom/tzd_frm.h"

WindowSet::WindowSet(Services &services)
{
    Main_Frm = new TMain_Frm(services);
    Draw_Frm = new TDraw_Frm(services);
    JB_Frm = new TJB_Frm(services);
    quit_Frm = new Tquit_Frm(services);
    glset_Frm = new Tglset_Frm(services);
    djset_Frm = new Tdjset_Frm(services);
    dj_Frm = new Tdj_Frm(services);
    name_Frm = new Tname_Frm(services);
    bq_frm = new Tbq_frm(services);
    bqshow_Frm = new Tbqshow_Frm(services);
    ht_frm = new Tht_frm(services);
    jbset_frm = new Tjbset_frm(services);
    fd_frm = new Tfd_frm(services);
    help_frm = new Thelp_frm(services);
    tzd_frm = new Ttzd_frm(services);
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
