/*
 * Keeps the installed laser device in an atomic pointer; install stores the pointer only and
 * deletes nothing.
 */
#include "marking/lasercore/dw_laserdevice.h"

#include <atomic>

namespace {
std::atomic<DW_LaserDeviceInterface*> installedLaserDevice{nullptr};
}

DW_LaserDeviceInterface* DW_LaserDeviceInterface::installed() {
    return installedLaserDevice.load();
}

void DW_LaserDeviceInterface::install(DW_LaserDeviceInterface* device) {
    installedLaserDevice.store(device);
}
