/*
 * Maps each module id to a fixed row of static text and turns that row into an AppModuleInfo whose
 * title is translated on each call. The ids run from 0 to moduleCount minus one.
 */
#include "engine/base/app_moduleinfo.h"

#include <QCoreApplication>

namespace {

// The title is a translation key in the "AppModuleInfo" context. The other fields are copied as
// they are.
struct ModuleRow {
    const char* title;
    const char* appName;
    const char* extension;
    const char* icon;
};

// The row index is the module id. For example, id 4 is "AxisBzbdMark" with ".vxbz". An empty
// extension marks a module without templates, and several modules share one icon file.
const ModuleRow kModules[AppModuleInfo::moduleCount] = {
    {QT_TRANSLATE_NOOP("AppModuleInfo", "BartendPrint"), "bartendprint", "", "bartendprint.svg"},
    {QT_TRANSLATE_NOOP("AppModuleInfo", "CommandParse"), "commandparse", "", "commandparse.svg"},
    {QT_TRANSLATE_NOOP("AppModuleInfo", "AutoFocus"), "autofocus", "", "autofocus.svg"},
    {QT_TRANSLATE_NOOP("AppModuleInfo", "LargeFormatMark"), "BigareaMark", "", "bigareastitch.svg"},
    {QT_TRANSLATE_NOOP("AppModuleInfo", "runmarking"), "AxisBzbdMark", ".vxbz", "axisbzbd.svg"},
    {QT_TRANSLATE_NOOP("AppModuleInfo", "DiamondCut"), "DiamondCut", ".vxdm", "diamondcut.svg"},
    {QT_TRANSLATE_NOOP("AppModuleInfo", "Embossment"), "Embossment", ".vxfd", "embossment.svg"},
    {QT_TRANSLATE_NOOP("AppModuleInfo", "Glassdrilling"), "Glassdrilling", ".vxgd", "Glassdrilling.svg"},
    {QT_TRANSLATE_NOOP("AppModuleInfo", "VadodIzuzido"), "RevedudApp", ".vxnd", "revedud.svg"},
    {QT_TRANSLATE_NOOP("AppModuleInfo", "ProjectCoding"), "ProjectCoding", ".vxpc", "projectCoding.svg"},
    {QT_TRANSLATE_NOOP("AppModuleInfo", "WebServer"), "WebServer", ".vxws", "webserver.svg"},
    {QT_TRANSLATE_NOOP("AppModuleInfo", "FullColorProjection"), "FullColorProjection", ".vxfc",
     "fullcolorprojection.svg"},
    {QT_TRANSLATE_NOOP("AppModuleInfo", "AI drawing"), "AI drawing", "", "aidrawing.svg"},
    {QT_TRANSLATE_NOOP("AppModuleInfo", "TransferPrinting"), "TransferPrinting", ".vxtp",
     "fullcolorprojection.svg"},
    {QT_TRANSLATE_NOOP("AppModuleInfo", "MetalColoring"), "MetalColoring", ".vxmc",
     "fullcolorprojection.svg"},
    {QT_TRANSLATE_NOOP("AppModuleInfo", "Montage"), "MontageApp", ".vxmd", "fullcolorprojection.svg"},
};

}  // namespace

AppModuleInfo AppModuleInfo::fromId(int id) {
    AppModuleInfo info;
    // An id out of range returns a record whose four strings are all empty.
    if (id < 0 || id >= moduleCount) return info;
    const ModuleRow& row = kModules[id];
    // Translated on each call so a translator installed after start-up still applies.
    info.displayName = QCoreApplication::translate("AppModuleInfo", row.title);
    info.appName = QString::fromUtf8(row.appName);
    info.templateExtension = QString::fromUtf8(row.extension);
    info.iconFile = QString::fromUtf8(row.icon);
    return info;
}
