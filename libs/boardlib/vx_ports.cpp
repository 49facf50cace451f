// Port and alarm reads served from the status cache, the mark time, and the output-bit writes.
#include "board_frame.h"
#include "vx_log.h"
#include "vxsdkhandler.h"

#include <spdlog/spdlog.h>

namespace vxlib {

namespace {
// A cached status younger than this many milliseconds is returned without asking the board.
constexpr int64_t kStatusFreshMs = 50;

uint16_t bitMask(uint16_t bit) {
    // Bits 0 to 7 become a one-bit mask, so 3 gives 0x08; any larger value is taken as a mask
    // already and sent as is.
    return bit <= 7 ? uint16_t(1u << bit) : bit;
}
} // namespace

// A fresh status reply answers at once; otherwise the board is asked. Without an answer the cached value is
// still written, but the result says it is stale.
int16_t VXSDKHandler::statusRead(uint8_t code, std::atomic<uint16_t>& cache, const char* failText,
                                 uint16_t* out) {
    const int64_t st = m_statusTime;
    // An m_statusTime of 0 means no status was ever stored, which is why monoMs never returns 0.
    if (st != 0 && monoMs() - st <= kStatusFreshMs) {
        *out = cache;
        return 0;
    }
    static const uint8_t noParams[10] = {};
    Exchange x;
    x.code = code;
    x.command = commandField(code);
    x.params = noParams;
    ReplyValues r;
    // Reply word 1 becomes both the cached value and the returned value.
    if (runExchange(x, m_commandMutex[code], &r)) {
        cache = r[1];
        *out = r[1];
        return 0;
    }
    spdlog::error(failText);
    *out = cache;
    return -1;
}

int16_t VXSDKHandler::bitRead(uint8_t code, std::atomic<uint16_t>& cache, const char* failText, uint16_t bit,
                              uint16_t* level) {
    // Device type 884 has bits 0 to 7 and other types have bits 0 to 3; a higher bit returns -1
    // without writing level.
    const uint16_t highest = m_deviceType == 884 ? 7 : 3;
    if (bit > highest)
        return -1;
    uint16_t value = 0;
    const int16_t rc = statusRead(code, cache, failText, &value);
    *level = (value >> bit) & 1u;
    return rc;
}

int16_t VXSDKHandler::getAlarm(uint16_t* alarm) {
    return statusRead(0x01, m_alarmValue, "getAlarm::Timeout while waiting for respond use m_alarmValue",
                      alarm);
}

int16_t VXSDKHandler::readInputIOPort(uint16_t* value) {
    return statusRead(0x0A, m_inputIOValue,
                      "readInputIOPortValue::Timeout while waiting for respond use m_inputIOValue", value);
}

int16_t VXSDKHandler::readOutputIOPort(uint16_t* value) {
    return statusRead(0x10, m_outputIOValue,
                      "readOutputIOPortValue::Timeout while waiting for respond use m_outputIOValue", value);
}

int16_t VXSDKHandler::readInputIOBitPort(uint16_t bit, uint16_t* level) {
    return bitRead(0x0A, m_inputIOValue,
                   "readInputIOPortValue::Timeout while waiting for respond use m_inputIOValue", bit, level);
}

int16_t VXSDKHandler::readOutputIOBitPort(uint16_t bit, uint16_t* level) {
    return bitRead(0x10, m_outputIOValue,
                   "readOutputIOPortValue::Timeout while waiting for respond use m_outputIOValue", bit,
                   level);
}

uint16_t VXSDKHandler::readInputIOPortValue() {
    // The status code is dropped, so a timeout still yields the cached value here.
    uint16_t v = 0;
    readInputIOPort(&v);
    return v;
}

uint16_t VXSDKHandler::readOutputIOPortValue() {
    uint16_t v = 0;
    readOutputIOPort(&v);
    return v;
}

int16_t VXSDKHandler::getMarkCostTime(uint64_t* ms) {
    ReplyValues r;
    if (!call("markCostTime", 0x13, nullptr, &r))
        return -1;
    *ms = uint64_t(getU16(&r[8])) * 1000u + getU16(&r[6]);
    return 0;
}

int16_t VXSDKHandler::writeOutputIOBitTime(uint16_t bit, uint16_t level, uint16_t time) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(bitMask(bit)).u16(level).u16(time);
    // Returns 1 when the call succeeds and 0 when it fails, unlike the 0 and -1 results of the
    // reads.
    return call("writeOutputIOBitTime", 0x11, p) ? 1 : 0;
}

int16_t VXSDKHandler::writeOutputIOBitPort(uint16_t bit, uint16_t level) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(bitMask(bit)).u16(level);
    return call("writeOutputIOBitPort", 0x12, p) ? 1 : 0;
}

} // namespace vxlib
