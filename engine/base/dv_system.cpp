#include "engine/base/dv_system.h"

DV_System::DV_System() = default;

DV_System* DV_System::instance() {
    // Never freed: lives for the whole process.
    static DV_System* sys = new DV_System();
    return sys;
}
