#pragma once
// Log lines of the channels; a program that must not touch the debug log (the protocol test
// tool) switches them off with VX_Device::setDebugLog.

#include "comm/vx_device.h"
#include "engine/base/dv_debug.h"

#define VX_CHANNEL_LOG(...)                                                                                  \
    do {                                                                                                     \
        if (VX_Device::isDebugLogOn())                                                                       \
            DV_DEBUG::instance()->print(__VA_ARGS__);                                                        \
    } while (false)
