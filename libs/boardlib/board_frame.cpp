/*
 * Fills kFrameSize-byte buffers: each builder zeroes the frame, writes the shared header in bytes
 * 0-19, then a big-endian kind at 20-21; commands add a command field at 22-23 and parameters from
 * 24.
 */
#include "board_frame.h"

namespace vxlib {

const uint8_t kBoardMac[6] = {0x08, 0x02, 0x06, 0x03, 0x13, 0x16};

void writeHeader(uint8_t* frame) {
    std::memcpy(frame, kBoardMac, 6);
    std::memset(frame + 6, 0xFF, 6);
    putU16(frame + 12, kEtherType);
    std::memset(frame + 14, 0, 6);
}

void buildCommandFrame(uint8_t* frame, uint16_t command, const uint8_t* params, size_t paramLen) {
    std::memset(frame, 0, kFrameSize);
    writeHeader(frame);
    putU16(frame + 20, kKindCommand);
    putU16(frame + 22, command);
    // Null or empty params leave bytes 24 onward zero.
    if (params && paramLen)
        std::memcpy(frame + kParamOffset, params, paramLen);
}

void buildHeartbeatFrame(uint8_t* frame) {
    std::memset(frame, 0, kFrameSize);
    writeHeader(frame);
    frame[16] = 0x11;
    frame[17] = 0x11;
    putU16(frame + 20, kKindList);
}

void buildLinkProbeFrame(uint8_t* frame) {
    buildCommandFrame(frame, kLinkProbeCommand, nullptr, 0);
}

void buildDeviceProbeFrame(uint8_t* frame) {
    // Bytes 20-21 stay zero, the kKindDeviceProbe value.
    std::memset(frame, 0, kFrameSize);
    writeHeader(frame);
}

} // namespace vxlib
