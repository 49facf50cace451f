/*
 * Turns raw focus-sensor bytes into heights for four frame families, 0 to 3, each with its own
 * length, header or check byte, and scaling. decode checks a single frame, and firstFrame slides
 * over a byte stream to find the first frame that decodes. deliverHeight hands a height to the one
 * sink that setHeightSink installed. CommandSensorFrame decodes its parameters as one frame and
 * delivers positive heights of families 0 and 1 itself.
 */
#include "comm/cmd_sensors.h"

#include <cstring>

namespace {

// A function-local static, built on first use. setHeightSink replaces it, and while it is empty
// deliverHeight drops each height.
std::function<void(double)>& heightSink() {
    static std::function<void(double)> sink;
    return sink;
}

// The high byte counts as signed, so that a sensor can report below its zero.
int sensorRaw(const QByteArray& frame, int high) {
    // A high byte 0xFF and a low byte 0x38 give -256 + 56 = -200, which family 0 turns into -20.0.
    return int(qint8(frame.at(high))) * 256 + int(quint8(frame.at(high + 1)));
}

bool sensorHeader(const QByteArray& bytes, const char* head) {
    return bytes.size() >= 3 && std::memcmp(bytes.constData(), head, 3) == 0;
}

} // namespace

namespace focusSensor {

int frameLength(int family) {
    // The index is the family. Anything outside 0..3 gets length 0, which firstFrame treats as no
    // family.
    static const int lengths[] = {9, 6, 7, 7};
    return family >= 0 && family <= 3 ? lengths[family] : 0;
}

bool resynchronises(int family) {
    // In firstFrame only families 2 and 3 are searched for their header; for families 0 and 1 each
    // window is left to decode.
    return family == 2 || family == 3;
}

const char* code(int family) {
    static const char* const codes[] = {"L200", "CD22", "HG12", "HG14"};
    return family >= 0 && family <= 3 ? codes[family] : "";
}

bool decode(int family, const QByteArray& f, double* height) {
    // Never longer than a frame, and never shorter than the bytes read below.
    static const int shortest[] = {7, 6, 5, 5};
    if (family < 0 || family > 3 || f.size() > frameLength(family) || f.size() < shortest[family])
        return false;
    double h = 0.0;
    switch (family) {
    case 0:
        if (!sensorHeader(f, "\x01\x03\x04"))
            return false;
        h = sensorRaw(f, 5) / 10.0;
        break;
    case 1:
        // The first and fifth bytes must match, a second byte of 0x15 is refused, and the sixth
        // byte must equal the XOR of bytes 1 to 3.
        if (f.at(0) != 0x02 || quint8(f.at(1)) == 0x15 || f.at(4) != 0x03)
            return false;
        if (f.at(5) != char(f.at(1) ^ f.at(2) ^ f.at(3)))
            return false;
        // Raw 0 gives 150.0 and raw 100 gives 160.0.
        h = sensorRaw(f, 2) / 10.0 + 150.0;
        break;
    case 2:
    case 3:
        if (!sensorHeader(f, "\x01\x04\x02"))
            return false;
        // Raw values 0 to 4095 span 120 to 280 for family 2 and 200 to 600 for family 3.
        h = sensorRaw(f, 3) / 4095.0 * (family == 2 ? 160.0 : 400.0) + (family == 2 ? 120.0 : 200.0);
        break;
    default:
        return false;
    }
    // height may be null when the caller only tests a frame. It is left untouched when decoding
    // fails.
    if (height)
        *height = h;
    return true;
}

bool firstFrame(int family, const QByteArray& bytes, double* height) {
    const int len = frameLength(family);
    if (len <= 0)
        return false;
    // Each window is exactly len bytes and moves one byte at a time, and the first window that
    // decodes wins. A stream shorter than len finds nothing.
    for (int start = 0; start + len <= bytes.size(); ++start) {
        const QByteArray frame = bytes.mid(start, len);
        if (resynchronises(family) && !sensorHeader(frame, "\x01\x04\x02"))
            continue;
        if (decode(family, frame, height))
            return true;
    }
    return false;
}

void setHeightSink(std::function<void(double)> sink) {
    heightSink() = std::move(sink);
}

void deliverHeight(double height) {
    if (heightSink())
        heightSink()(height);
}

} // namespace focusSensor

int CommandSensorFrame::parse() {
    height = -1.0;
    QByteArray frame = params();
    if (family == 3) {
        // Family 3 drops any bytes before the first 0x01; without one the frame is malformed.
        const int first = frame.indexOf('\x01');
        if (first < 0)
            return -1;
        frame.remove(0, first);
    }
    double h = -1.0;
    if (!focusSensor::decode(family, frame, &h))
        return -1;
    height = h;
    return 0;
}

int CommandSensorFrame::execute() {
    VX_Device* from = source();
    // Only a source of device type 0, or no source at all, is accepted; any other source gets
    // channelRefused.
    if (from && from->deviceType() != 0)
        return channelRefused;
    // HG12 and HG14 heights are handed on by the sensor framing itself.
    if ((family == 0 || family == 1) && height > 0)
        focusSensor::deliverHeight(height);
    return 0;
}
