/*
 * Builds the payload template and the outgoing packets for the station cycle. layoutHandshake or
 * layoutStations first clears PayloadTemplate and ProcessImage, then writes one segment per
 * station into PayloadTemplate, fills stationTable, and records in frames each frame's first word,
 * word count and header length. composeFrame later copies one such frame's words behind either a
 * raw Ethernet header or an Ethernet/IPv4/UDP header. Word 1 of each frame holds a length derived
 * from its word count, and every frame ends with a zero word. The checksum helpers add big-endian
 * 16-bit words in ones' complement, as IPv4 and UDP define.
 */
#include "ax_frames.h"

#include <cstring>

namespace axnet {

namespace {

const uint8_t kControllerMac[6] = {0x00, 0x0a, 0x35, 0x01, 0xfe, 0xc0};
const uint8_t kHostIp[4] = {192, 168, 0, 200};
const uint8_t kControllerIp[4] = {192, 168, 0, 201};
// Used as both the source and the destination port.
constexpr uint16_t kUdpPort = 8080;

// Writes the low 16 bits of v big-endian; any higher bits are dropped.
void putBig16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
}

// Adds n bytes to sum as big-endian 16-bit words. An odd last byte is the high byte of a word
// whose low byte is zero, so bytes 0x12 0x34 0x56 add 0x1234 + 0x5600. The 32-bit sum keeps the
// carries for foldSum.
uint32_t sumWords16(const uint8_t* p, int n, uint32_t sum) {
    for (int i = 0; i + 1 < n; i += 2)
        sum += uint32_t(p[i] << 8 | p[i + 1]);
    if (n & 1)
        sum += uint32_t(p[n - 1] << 8);
    return sum;
}

// Folds carries back into the low 16 bits until none remain, then complements. For 0x2fffe, the
// first fold gives 0xfffe + 2 = 0x10000, the second gives 0x0001, and the result is 0xfffe.
uint16_t foldSum(uint32_t sum) {
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return uint16_t(~sum);
}

// Zeroing both arrays is what leaves padding words and the unwritten tail of each segment at zero.
void clearTemplate() {
    for (auto& w : PayloadTemplate)
        w.store(0, std::memory_order_relaxed);
    for (auto& w : ProcessImage)
        w.store(0, std::memory_order_relaxed);
}

// Returns both slots to SlotIdle with no register or value, so nothing posted under an earlier
// layout is still pending.
void clearMailbox(int i) {
    for (RegisterSlot* s : {&mailbox[i].write, &mailbox[i].read}) {
        s->state.store(SlotIdle, std::memory_order_relaxed);
        s->reg = 0;
        s->value = 0;
    }
}

// Callers rely on pos ending one past the last word written.
void put(uint32_t& pos, uint32_t value) {
    PayloadTemplate[pos++].store(value, std::memory_order_relaxed);
}

// Appends the zero terminator, then stores 8*n - 9 in the frame's second word, where n counts from
// first through the terminator. One handshake station with its 10 pad words ends at word 17, so n
// = 18 and word 1 gets 135.
void closeFrame(int f, uint32_t first, uint32_t& pos, uint16_t headerLength) {
    put(pos, 0); // terminator
    const uint32_t n = pos - first;
    PayloadTemplate[first + 1].store(8 * n - 9, std::memory_order_relaxed);
    frames[f].first = first;
    frames[f].words = n;
    frames[f].headerLength = headerLength;
}

} // namespace

// Works on a copy with bytes 10 and 11 zeroed, so whatever the checksum field holds does not
// affect the result.
uint16_t ipv4HeaderChecksum(const uint8_t* header20) {
    uint8_t h[20];
    std::memcpy(h, header20, 20);
    h[10] = h[11] = 0;
    return foldSum(sumWords16(h, 20, 0));
}

// Sums the pseudo-header (both addresses from IP bytes 12 to 19, a zero byte, protocol 17 and the
// UDP length), then the 8-byte UDP header with its checksum zeroed, then udpLength - 8 payload
// bytes. A result of 0 is sent as 0xffff, because a zero checksum field means no checksum in UDP.
uint16_t udpChecksum(const uint8_t* ipHeader, const uint8_t* udp, int udpLength) {
    uint8_t pseudo[12];
    std::memcpy(pseudo, ipHeader + 12, 8);
    pseudo[8] = 0;
    pseudo[9] = 17;
    putBig16(pseudo + 10, uint32_t(udpLength));
    uint32_t sum = sumWords16(pseudo, 12, 0);
    uint8_t head[8];
    std::memcpy(head, udp, 8);
    head[6] = head[7] = 0;
    sum = sumWords16(head, 8, sum);
    sum = sumWords16(udp + 8, udpLength - 8, sum);
    const uint16_t c = foldSum(sum);
    return c == 0 ? 0xffff : c;
}

int composeFrame(uint8_t* out, const FrameInfo& f) {
    std::memcpy(out, kControllerMac, 6);
    std::memset(out + 6, 0xff, 6);
    // The payload is written before any header, so the UDP checksum below covers it.
    uint8_t* payload = out + f.headerLength;
    for (uint32_t i = 0; i < f.words; ++i) {
        const uint32_t w = PayloadTemplate[f.first + i].load(std::memory_order_relaxed);
        payload[4 * i] = uint8_t(w);
        payload[4 * i + 1] = uint8_t(w >> 8);
        payload[4 * i + 2] = uint8_t(w >> 16);
        payload[4 * i + 3] = uint8_t(w >> 24);
    }
    const int payloadBytes = int(4 * f.words);
    // Only kRawHeader gives a raw frame; any other header length gets the IPv4 and UDP headers.
    if (f.headerLength == kRawHeader) {
        out[12] = 0x88;
        out[13] = 0xa4;
        return kRawHeader + payloadBytes;
    }
    out[12] = 0x08;
    out[13] = 0x00;
    uint8_t* ip = out + 14;
    ip[0] = 0x45;
    ip[1] = 0;
    // Total length is 20 IP bytes plus 8 UDP bytes plus the payload: 10 words give 40 + 28 = 68.
    putBig16(ip + 2, uint32_t(payloadBytes + 28));
    ip[4] = 0x3a;
    ip[5] = 0x18;
    ip[6] = ip[7] = 0;
    // Time to live is 128 and the protocol is 17 (UDP); the fragment fields stay zero.
    ip[8] = 0x80;
    ip[9] = 0x11;
    std::memcpy(ip + 12, kHostIp, 4);
    std::memcpy(ip + 16, kControllerIp, 4);
    // Computed only after both addresses are in place, because the sum covers them.
    putBig16(ip + 10, ipv4HeaderChecksum(ip));
    uint8_t* udp = ip + 20;
    putBig16(udp, kUdpPort);
    putBig16(udp + 2, kUdpPort);
    // The UDP length includes its 8-byte header: 48 for the 40-byte example.
    putBig16(udp + 4, uint32_t(payloadBytes + 8));
    putBig16(udp + 6, udpChecksum(ip, udp, payloadBytes + 8));
    return kUdpHeader + payloadBytes;
}

// Only one station of type 2, 3, 4 or 7 can use the capture chance, which enlarges its segment. A
// type-2 station in lock mode 2 or 12 always gets 170. With the chance set, types {3, 2} give 256
// then 41, and two unlocked type-2 stations give 241 then 41. Unknown types give 0.
uint16_t plainSegmentLength(uint16_t type, uint16_t number, bool& captureChance) {
    const bool captureType = type == 2 || type == 3 || type == 4 || type == 7;
    bool capture = false;
    bool locked = false;
    if (captureType && captureChance) {
        // The first capturing type uses the chance up, also when its lock mode wins.
        captureChance = false;
        locked = type == 2 && number < kStations && (lockMode[number] == 2 || lockMode[number] == 12);
        capture = !locked;
    } else if (type == 2 && number < kStations) {
        locked = lockMode[number] == 2 || lockMode[number] == 12;
    }
    switch (type) {
    case 0:
        return 4;
    case 1:
        return 5;
    case 2:
        return locked ? 170 : (capture ? 241 : 41);
    case 3:
    case 4:
        return capture ? 256 : 56;
    case 5:
        return 297;
    case 6:
        return 20;
    case 7:
        return capture ? 317 : 16;
    case 8:
        return 7;
    default:
        return 0;
    }
}

// Every number is checked before anything is cleared, so an error leaves the tables as they were.
// Each station gets a 5-word segment with length word 4. When it is the last station and the frame
// is still under 16 words, or always in switch-state mode, 10 zero pad words follow; a single
// station then spans words 2 to 16.
int16_t layoutHandshake(uint16_t count, const uint16_t* numbers, uint16_t headerLength) {
    for (uint16_t i = 0; i < count; ++i)
        if (numbers[i] >= kStations)
            return ERR_Beyond_Station_Number;
    clearTemplate();
    stationTable.count = count;
    // Words 0 and 1 are the frame head, so the first segment starts at word 2.
    uint32_t pos = 2;
    for (uint16_t i = 0; i < count; ++i) {
        StationEntry& e = stationTable.entry[i];
        e.number = numbers[i];
        e.type = 0;
        e.segmentOffset = uint16_t(pos);
        e.axisBase = e.coordinateBase = e.bufferIndex = 0;
        clearMailbox(i);
        const bool last = i + 1 == count;
        const uint32_t pad = ((last && pos < 16) || switchStateMode) ? 10 : 0;
        put(pos, 4 + pad);
        put(pos, uint32_t(numbers[i]) << 16);
        put(pos, 0);
        put(pos, kAllOnes);
        put(pos, kAllOnes);
        pos += pad;
    }
    closeFrame(0, 0, pos, headerLength);
    frameCount = 1;
    return 0;
}

int16_t layoutStations(uint16_t count, const uint16_t* numbers, const int16_t* types, uint16_t headerLength,
                       bool captureRequested) {
    // count and every number are checked before any table changes.
    if (count > kStations)
        return ERR_Beyond_Station_Number;
    for (uint16_t i = 0; i < count; ++i)
        if (numbers[i] >= kStations)
            return ERR_Beyond_Station_Number;
    // Length words first: the split rule looks one station ahead.
    uint16_t lengthWord[kStations];
    bool chance = captureRequested;
    for (uint16_t i = 0; i < count; ++i)
        lengthWord[i] = plainSegmentLength(uint16_t(types[i]), numbers[i], chance);

    clearTemplate();
    stationTable.count = count;
    uint32_t first = 0;
    uint32_t pos = 2;
    int frame = 0;
    uint32_t axisSum = 0;
    uint16_t axisStations = 0;
    for (uint16_t i = 0; i < count; ++i) {
        StationEntry& e = stationTable.entry[i];
        const uint16_t type = uint16_t(types[i]);
        e.number = numbers[i];
        e.type = type;
        e.segmentOffset = uint16_t(pos);
        e.axisBase = e.coordinateBase = e.bufferIndex = 0;
        clearMailbox(i);
        if (isAxisType(type)) {
            // Axis stations get consecutive buffer indexes, a coordinate base of twice that index,
            // and the running axis total as their axis base.
            e.bufferIndex = axisStations;
            e.coordinateBase = uint16_t(2 * axisStations);
            e.axisBase = uint16_t(axisSum);
            ++axisStations;
            axisSum += uint32_t(axisCount(type));
            // This check runs inside the loop, so when it fails the stations before this one are
            // already written.
            if (axisSum > kAxes)
                return ERR_Axis_Number;
        }
        const bool last = i + 1 == count;
        const bool shortType = type == 0 || type == 1 || type == 8;
        // As in layoutHandshake, only types 0, 1 and 8 take the 10 pad words, measured from the
        // current frame's first word.
        const uint32_t pad = (shortType && ((last && pos - first < 16) || switchStateMode)) ? 10 : 0;
        const uint32_t len = lengthWord[i];
        const uint32_t start = pos;
        // Types above 8 write nothing and leave pos unchanged, so the next station gets the same
        // offset.
        if (type <= 8) {
            put(pos, len + pad);
            put(pos, uint32_t(numbers[i]) << 16);
            put(pos, 0);
            put(pos, kAllOnes);
            put(pos, kAllOnes);
            if (isAxisType(type))
                put(pos, 0xffff0000u);
            else if (type == 8) {
                put(pos, kAllOnes);
                put(pos, kAllOnes);
            }
            // The rest of the segment is zero; the plain type-2, 3 and 4 forms end with an all-ones word.
            pos = start + 1 + len + pad;
            // A plain type-2 segment starting at word 2 spans words 2 to 43, and word 43 gets all
            // ones.
            if ((type == 2 && len == 41) || ((type == 3 || type == 4) && len == 56))
                PayloadTemplate[pos - 1].store(kAllOnes, std::memory_order_relaxed);
        }
        if (!last) {
            const uint32_t next = lengthWord[i + 1];
            // A frame closes when its words so far plus the next station's length word exceed
            // kFrameFill; 300 words so far plus a next length of 256 give 556. The next frame
            // starts at pos, or at word 16 if pos is lower, and its two head words are zero.
            if ((pos - first) + next > uint32_t(kFrameFill) || switchStateMode) {
                closeFrame(frame++, first, pos, headerLength);
                first = pos < 16 ? 16 : pos;
                pos = first;
                put(pos, 0);
                put(pos, 0);
            }
        }
    }
    // The last frame always closes here, so frameCount is one more than the number of splits.
    closeFrame(frame++, first, pos, headerLength);
    frameCount = uint32_t(frame);
    return 0;
}

} // namespace axnet
