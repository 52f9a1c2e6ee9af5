#pragma once

#include <memory>

struct Services;

class TMain_Frm;
class TDraw_Frm;
class TJB_Frm;
class Tquit_Frm;
class Tglset_Frm;
class Tdjset_Frm;
class Tdj_Frm;
class Tname_Frm;
class Tbq_frm;
class Tbqshow_Frm;
class Tht_frm;
class Tjbset_frm;
class Tfd_frm;
class Thelp_frm;
class Ttzd_frm;

// The fifteen windows of the program. They are created once, in this order,
// and live until the program ends; tools are opened and closed by showing
// and hiding them. Any window reaches another through these pointers.
inline TMain_Frm *Main_Frm = nullptr;
inline TDraw_Frm *Draw_Frm = nullptr;
inline TJB_Frm *JB_Frm = nullptr;
inline Tquit_Frm *quit_Frm = nullptr;
inline Tglset_Frm *glset_Frm = nullptr;
inline Tdjset_Frm *djset_Frm = nullptr;
inline Tdj_Frm *dj_Frm = nullptr;
inline Tname_Frm *name_Frm = nullptr;
inline Tbq_frm *bq_frm = nullptr;
inline Tbqshow_Frm *bqshow_Frm = nullptr;
inline Tht_frm *ht_frm = nullptr;
inline Tjbset_frm *jbset_frm = nullptr;
inline Tfd_frm *fd_frm = nullptr;
inline Thelp_frm *help_frm = nullptr;
inline Ttzd_frm *tzd_frm = nullptr;

// Owns the windows; creating it creates them in their fixed order (the
// launcher first, so it is the main window) and sets the pointers above.
class WindowSet
{
public:
    explicit WindowSet(Services &services);
    ~WindowSet();
    WindowSet(const WindowSet &) = delete;
    WindowSet &operator=(const WindowSet &) = delete;
};
