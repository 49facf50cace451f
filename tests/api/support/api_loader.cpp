/*
 * Loads the library once per process with dlopen and fills one shared Api table by resolving each
 * name from VXLM_EXPORTS with dlsym, keeping the first failure as the reason. api() and handle()
 * share that cached state, so later calls never retry a failed load. The other helpers prepare an
 * application folder with the default ini, point the device libraries at one adapter and a
 * per-process shared memory name, and poll a condition while keeping the Qt event loop running.
 */
#include "api_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cstdlib>
#include <dlfcn.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace vxapi {

namespace {

void* g_handle = nullptr;
Api g_api;
QString g_error;
// Set before loading, so a failed load is never retried and g_error keeps the same reason for
// every later call.
bool g_tried = false;
std::string g_shm;

void removeShm() {
    if (!g_shm.empty())
        shm_unlink(g_shm.c_str());
}

} // namespace

QString libraryPath() {
    return QStringLiteral(VXCAD_LIBRARY_PATH);
}

QStringList exportNames() {
    QStringList names;
#define VXAPI_NAME(name) names << QStringLiteral(#name);
    VXLM_EXPORTS(VXAPI_NAME)
#undef VXAPI_NAME
    return names;
}

const Api* api(QString* why) {
    if (!g_tried) {
        g_tried = true;
        // RTLD_NOW binds every symbol at load time, so a library with unresolved dependencies
        // fails here rather than at a later call.
        g_handle = dlopen(VXCAD_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!g_handle) {
            g_error = QString::fromLocal8Bit(dlerror());
        } else {
// Only the first missing export is recorded, but resolution goes on, so every other member is
// still filled or left null.
#define VXAPI_RESOLVE(name)                                                                                  \
    g_api.name = reinterpret_cast<decltype(g_api.name)>(dlsym(g_handle, #name));                             \
    if (!g_api.name && g_error.isEmpty())                                                                    \
        g_error = QStringLiteral("missing export " #name);
            VXLM_EXPORTS(VXAPI_RESOLVE)
#undef VXAPI_RESOLVE
        }
    }
    if (why)
        *why = g_error;
    // Any recorded error makes this null, even when dlopen succeeded and most exports resolved.
    return g_error.isEmpty() ? &g_api : nullptr;
}

void* handle() {
    api(nullptr);
    return g_handle;
}

QString makeAppDir(const QString& parent) {
    const QString dir = parent + "/app";
    QDir().mkpath(dir);
    QFile::copy(QStringLiteral(VX_DEFAULT_INI), dir + "/dazivezurparam.ini");
    QFile::setPermissions(dir + "/dazivezurparam.ini", QFile::ReadOwner | QFile::WriteOwner);
    return dir;
}

void isolateDevices(const char* adapter) {
    setenv("VXLIB_ADAPTER", adapter, 1);
    setenv("AXCTL_NET_ADAPTER", adapter, 1);
    // The shared memory name is chosen once per process from its pid, so parallel test processes
    // get separate areas, and the removal runs only once at exit.
    if (g_shm.empty()) {
        g_shm = "/axnet_api_" + std::to_string(getpid());
        setenv("AXCTL_NET_SHM", g_shm.c_str(), 1);
        std::atexit(removeShm);
    }
}

bool waitFor(const std::function<bool()>& pred, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > timeoutMs)
            return false;
        // Posted and queued events are handled for up to 5 ms per round, with a 2 ms sleep between
        // checks of pred.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return true;
}

} // namespace vxapi
