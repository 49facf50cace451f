// The exported marking interface as a host program reaches it: libvxcad loaded with dlopen and
// its 85 functions resolved by name.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "app/sdk/vxlm_api.h"

// Every export, in the order of their ordinals (alphabetical).
// clang-format off
#define VXLM_EXPORTS(X) \
    X(vxlm_addbarcodetolib) X(vxlm_addcircletexttolib) X(vxlm_addcurvetolib) X(vxlm_addcurvetolib2) \
    X(vxlm_adddelaytolib) X(vxlm_adddwriteporttolib) X(vxlm_addfiletolib) X(vxlm_addtexttolib) \
    X(vxlm_axiscorrectorigin) X(vxlm_axismoveto) X(vxlm_axissetzeropos) X(vxlm_changeentname) \
    X(vxlm_changetextbyname) X(vxlm_clearentlib) X(vxlm_close) X(vxlm_copyent) \
    X(vxlm_deleteent) X(vxlm_getallfontrecord) X(vxlm_getaxiscoor) X(vxlm_getbarcodeparam) \
    X(vxlm_getbitmapentparam) X(vxlm_getcircletextparam) X(vxlm_getentitycount) X(vxlm_getentityname) \
    X(vxlm_getentsize) X(vxlm_getfontparam3) X(vxlm_getfontrecordcount) X(vxlm_gethatchentparam2) \
    X(vxlm_gethatchparam3) X(vxlm_getoutport) X(vxlm_getpenparam) X(vxlm_getpenparam2) \
    X(vxlm_getpenparam4) X(vxlm_getprevbitmap) X(vxlm_getprevbitmapbyname) X(vxlm_gettextbyname) \
    X(vxlm_gettextentparam) X(vxlm_groupent) X(vxlm_groupent2) X(vxlm_hatchent) \
    X(vxlm_initial) X(vxlm_isaxisrunning) X(vxlm_ismarking) X(vxlm_loadvxqfile) \
    X(vxlm_mark) X(vxlm_markentity) X(vxlm_markline) X(vxlm_markpoint) \
    X(vxlm_markpointbuf2) X(vxlm_mirrorent) X(vxlm_moveent) X(vxlm_moveentityafter) \
    X(vxlm_moveentitybefore) X(vxlm_ormmmark) X(vxlm_prmmmark) X(vxlm_readport) \
    X(vxlm_redlightmark) X(vxlm_redlightmarkbyent) X(vxlm_redlightmarkcontour) X(vxlm_reverseallentorder) \
    X(vxlm_rotateent) X(vxlm_saveentlibtofile) X(vxlm_scaleent) X(vxlm_setbarcodeparam) \
    X(vxlm_setbitmapentparam) X(vxlm_setcircletextparam) X(vxlm_setdevcfg) X(vxlm_setdevcfg2) \
    X(vxlm_setdevcfg3) X(vxlm_setdevcfg4) X(vxlm_setentityname) X(vxlm_setfontparam3) \
    X(vxlm_sethatchentparam2) X(vxlm_sethatchparam3) X(vxlm_setpenparam) X(vxlm_setpenparam2) \
    X(vxlm_setpenparam4) X(vxlm_settextentparam) X(vxlm_setvisible) X(vxlm_stopmark) \
    X(vxlm_textresetsn) X(vxlm_ungroupent) X(vxlm_unhatchent) X(vxlm_visionpointsinput) \
    X(vxlm_writeport)
// clang-format on

namespace vxapi {

struct Api {
#define VXAPI_MEMBER(name) decltype(&::name) name = nullptr;
    VXLM_EXPORTS(VXAPI_MEMBER)
#undef VXAPI_MEMBER
};

// The library's path as built.
QString libraryPath();
// The 85 names of the list above.
QStringList exportNames();
// The process's library, loaded on first use with every export resolved; null with the reason
// when loading or a lookup failed.
const Api* api(QString* why = nullptr);
// The library's handle (for lookups of names that must not resolve).
void* handle();

// An application folder holding the program's default machine ini, for vxlm_initial.
QString makeAppDir(const QString& parent);
// Keeps the device libraries off every real adapter (and each process on its own station area).
void isolateDevices(const char* adapter);
// Processes events until pred holds or timeoutMs passes.
bool waitFor(const std::function<bool()>& pred, int timeoutMs);

} // namespace vxapi
