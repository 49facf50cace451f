#include "engine/base/dv_system.h"

#include <QCoreApplication>

DV_System::DV_System() = default;

DV_System* DV_System::instance() {
    // Never freed: lives for the whole process.
    static DV_System* sys = new DV_System();
    return sys;
}

QString DV_System::getAppDir() const {
    if (!m_appDir.isEmpty()) return m_appDir;
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString(".");
}
