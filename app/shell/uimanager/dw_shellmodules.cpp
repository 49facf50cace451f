#include "app/shell/uimanager/dw_shellmodules.h"

#include "datalinks/dblink/webserverconfig.h"

namespace {
const int webServerModule = 10;
}

void DW_ShellModules::install() {
    static DW_ShellModules modules;
    NQ_ShellHooks::setModuleProvider(&modules);
}

QDialog* DW_ShellModules::createModuleDialog(int moduleId, QWidget* parent) {
    if (moduleId == webServerModule)
        return new WebServerConfig(parent);
    return nullptr;
}

void DW_ShellModules::scheduleFitView(QDialog*) {
    // None of the windows built here has a drawing view to fit.
}
