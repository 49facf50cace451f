// Raw Ethernet frames of the laser board: one fixed 1510-byte layout for every use, and the number packing
// shared by requests, replies and list entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vxlib {

constexpr int kFrameSize = 1510;
constexpr int kEntrySize = 12;
constexpr int kEntriesPerFrame = 124;
constexpr int kEntryOffset = 22;
constexpr int kParamOffset = 24;
constexpr uint16_t kEtherType = 0x88A4;
constexpr uint16_t kKindDeviceProbe = 0;
constexpr uint16_t kKindCommand = 2;
constexpr uint16_t kKindList = 3;
constexpr uint16_t kLinkProbeCommand = 0xABCD;
constexpr uint8_t kEndOfListOpcode = 0x17;

extern const uint8_t kBoardMac[6];

inline void putU16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
}
inline void putU32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}
inline void putI16(uint8_t* p, int16_t v) {
    putU16(p, uint16_t(v));
}
inline void putI32(uint8_t* p, int32_t v) {
    putU32(p, uint32_t(v));
}
// Floats travel low 16-bit half first, each half high byte first: bits 15-8, 7-0, 31-24, 23-16.
inline void putFloat(uint8_t* p, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    putU16(p, uint16_t(bits));
    putU16(p + 2, uint16_t(bits >> 16));
}

inline uint16_t getU16(const uint8_t* p) {
    return uint16_t((p[0] << 8) | p[1]);
}
inline int16_t getI16(const uint8_t* p) {
    return int16_t(getU16(p));
}
inline uint32_t getU32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
inline int32_t getI32(const uint8_t* p) {
    return int32_t(getU32(p));
}
inline float getFloat(const uint8_t* p) {
    const uint32_t bits = uint32_t(getU16(p)) | (uint32_t(getU16(p + 2)) << 16);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// Writes values one after the other, each in its packed width, into a fixed area (ten bytes of a list entry
// or of a command's parameters). Writing past the area is a programming error and is cut off.
class Packer {
public:
    Packer(uint8_t* area, size_t capacity) : m_p(area), m_cap(capacity) {}
    Packer& u16(uint16_t v) {
        return put(2, [&](uint8_t* p) { putU16(p, v); });
    }
    Packer& i16(int16_t v) {
        return put(2, [&](uint8_t* p) { putI16(p, v); });
    }
    Packer& u32(uint32_t v) {
        return put(4, [&](uint8_t* p) { putU32(p, v); });
    }
    Packer& i32(int32_t v) {
        return put(4, [&](uint8_t* p) { putI32(p, v); });
    }
    Packer& f32(float v) {
        return put(4, [&](uint8_t* p) { putFloat(p, v); });
    }
    size_t size() const { return m_n; }

private:
    template <class F> Packer& put(size_t w, F&& f) {
        if (m_n + w <= m_cap) {
            f(m_p + m_n);
            m_n += w;
        }
        return *this;
    }
    uint8_t* m_p;
    size_t m_cap;
    size_t m_n = 0;
};

// Bytes 0-13 (board address, broadcast source, EtherType) and zero bytes 14-19.
void writeHeader(uint8_t* frame);
// A zeroed command frame of kind 2 with the 16-bit command field in bytes 22-23 and the parameters from 24.
void buildCommandFrame(uint8_t* frame, uint16_t command, const uint8_t* params, size_t paramLen);
inline uint16_t commandField(uint8_t code) {
    return uint16_t(code) << 8;
}
void buildHeartbeatFrame(uint8_t* frame);
void buildLinkProbeFrame(uint8_t* frame);
void buildDeviceProbeFrame(uint8_t* frame);

} // namespace vxlib
