/*
 * Builds, on the first call only, the drawing-window setup the shell tests share, and returns that
 * same object on every later call. The user settings folders are pointed at a temporary folder
 * through the XDG variables before any settings are read. The machine ini is copied into the
 * program folder before the system is initialised on that folder. The file filter is registered,
 * the user level is raised to 2, and the main window is bound to the canvas manager and shown.
 */
#include "shell_canvasenv.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include "app/shell/canvas/dw_canvasmanager.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "fileio/filter/dv_filtervxq.h"
#include "resources/vx_icons.h"

ShellCanvasEnv& shellCanvasEnv(const char* appName) {
    static ShellCanvasEnv* e = nullptr;
    if (e)
        return *e;
    e = new ShellCanvasEnv;
    vxInitIcons();
    qputenv("XDG_CONFIG_HOME", e->config.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", e->config.path().toLocal8Bit());
    QCoreApplication::setOrganizationName("VX-CAD-test");
    QCoreApplication::setApplicationName(appName);
    DV_SettingsStore::instance()->init("VX-CAD-test", appName);
    QFile::copy(QDir::cleanPath(QString(VX_TEST_DATA) + "/../../resources/dazivezurparam.ini"),
                e->program.path() + "/dazivezurparam.ini");
    DV_System::instance()->init("VX-CAD", "1.5.8.9", "VX-CAD", e->program.path());
    DV_FilterVXQ::registerWithFileIO();
    DV_System::instance()->userLevel = 2;
    e->window = new QMainWindow;
    DW_CanvasManager::instance()->initMainWindow(nullptr, e->window);
    e->window->resize(1000, 700);
    e->window->show();
    return *e;
}
