// Electronic gear and position compare: messages in the command ring; the library keeps the gear settings,
// the compare configuration and a mirror of each channel's compare queue, whose progress the controller
// reports in a status word.
#include "link/ax_axis_common.h"

namespace axnet {

namespace {

// kCompareChannels bounds the configuration cache. Only the first kPointChannels channels have a
// point mirror and a status word, and only they accept AXF_Add_Compare_Point_Net.
constexpr int kCompareChannels = 1024;
constexpr int kPointChannels = 48; // channels with a status word

// Holds one point as last sent with AXF_Add_Compare_Point_Net; mode is also set to 2 by
// AXF_Disable_Compare_Any_Points_Net.
struct ComparePoint {
    Relaxed<int32_t> position;
    Relaxed<uint16_t> mode, second, third;
};
// A 256-slot mirror whose writeIndex wraps with & 0xff, the same wrap the readers apply to the
// controller's executed count when they look a point up.
struct CompareRing {
    ComparePoint points[256];
    Relaxed<uint16_t> writeIndex;
};
struct CompareConfig {
    Relaxed<uint16_t> first, second;
};

// Both tables are indexed by the station number e.number, not by the position in the station
// table.
CompareConfig g_compareConfig[kStations][kCompareChannels];
CompareRing g_compareRings[kStations][kPointChannels];

// Channels the configuration messages accept.
int16_t configChannelCheck(const StationEntry& e, uint16_t channel) {
    if (!isAxisType(e.type))
        return ERR_Beyond_Station_Type;
    // Configuration channels number 1024 on type 2, 8 on type 3, 16 on type 4 and 4 on any other
    // axis type.
    const int limit = e.type == 2 ? kCompareChannels : (e.type == 3 ? 8 : (e.type == 4 ? 16 : 4));
    return channel < limit ? int16_t(0) : int16_t(ERR_Axis_Number);
}

// The reply word with a channel's executed (bits 0-15) and received (bits 16-31) points, or -1 for a
// channel without one.
int statusWord(uint16_t type, uint16_t channel) {
    // Type 2 maps channel 5 to word 35, channel 12 to word 26, channel 20 to word 111 and channel
    // 40 to word 147; channels 11 to 15 run downward from word 27 to word 23. Types 3 to 5 have
    // four channels each.
    switch (type) {
    case 2:
        if (channel < 4)
            return 28 + channel;
        if (channel < 11)
            return 34 + (channel - 4);
        if (channel < 16)
            return 27 - (channel - 11);
        if (channel < 32)
            return 107 + (channel - 16);
        if (channel < 48)
            return 139 + (channel - 32);
        return -1;
    case 3:
        return channel < 4 ? 44 + channel : -1;
    case 4:
        return channel < 4 ? 40 + channel : -1;
    case 5:
        return channel < 4 ? 28 + channel : -1;
    default:
        return -1;
    }
}

int16_t pointChannelCheck(const StationEntry& e, uint16_t channel) {
    if (!isAxisType(e.type))
        return ERR_Beyond_Station_Type;
    // Point channels are exactly those with a status word: 48 on type 2, and 4 on types 3, 4 and
    // 5.
    return statusWord(e.type, channel) < 0 ? int16_t(ERR_Axis_Number) : int16_t(0);
}

struct CompareStatus {
    uint16_t executed;
    uint16_t received;
    // The difference wraps at 16 bits, so executed 65535 and received 1 give 2 pending.
    uint16_t pending() const { return uint16_t(received - executed); }
};

CompareStatus compareStatus(const StationEntry& e, uint16_t channel) {
    // statusWord returns -1 for a channel without a status word, so the channel must pass
    // pointChannelCheck before this is called.
    const uint32_t w = replyWord(e, statusWord(e.type, channel));
    return {uint16_t(w & 0xffff), uint16_t(w >> 16)};
}

template <class Body>
int16_t compareCommand(uint16_t channel, uint16_t station, bool pointChannels, Body body) {
    // The check chooses the channel range, configuration channels or point channels, and
    // stationCall is given the command lock together with that check and the body.
    return stationCall(
        station, &StationLocks::commandLock,
        [&](const StationEntry& e) {
            return pointChannels ? pointChannelCheck(e, channel) : configChannelCheck(e, channel);
        },
        body);
}

template <class Zero, class Body>
int16_t compareReading(uint16_t channel, uint16_t station, Zero zero, Body body) {
    // Runs the point-channel check, reads the status word once and hands it with the mirror to
    // body, so a single reading works from one status. The result is readerEnd's code.
    return stationReader(station, zero, [&](int, const StationEntry& e) -> int16_t {
        if (const int16_t rc = pointChannelCheck(e, channel))
            return rc;
        body(e, compareStatus(e, channel), g_compareRings[e.number][channel]);
        return readerEnd(station);
    });
}

} // namespace

} // namespace axnet

using namespace axnet;

int16_t AXF_Set_Gear_Net(uint16_t axis, uint16_t master, int32_t numerator, int32_t denominator,
                         uint16_t fourth, uint16_t fifth, uint16_t station) {
    return axisCommand(axis, station, [&](int index, const StationEntry&, AxisRecord& a) -> int16_t {
        // The gear settings are stored only after the message was posted. AXF_Get_Gear_Net answers
        // from this memory, not from the controller, so it reports the last accepted settings.
        if (const int16_t rc = postCommand(
                index, {0x400000u + axis, master, uint32_t(numerator), uint32_t(denominator), fourth, fifth}))
            return rc;
        a.gearMaster = master;
        a.gearNumerator = numerator;
        a.gearDenominator = denominator;
        a.gearFourth = fourth;
        a.gearFifth = fifth;
        return 0;
    });
}

int16_t AXF_Get_Gear_Net(uint16_t axis, uint16_t* master, int32_t* numerator, int32_t* denominator,
                         uint16_t* fourth, uint16_t* fifth, uint16_t station) {
    return axisReader(
        axis, station, [&] { zeroOut(master, numerator, denominator, fourth, fifth); },
        [&](int, const StationEntry&, const AxisRecord& a) {
            if (master)
                *master = a.gearMaster;
            if (numerator)
                *numerator = a.gearNumerator;
            if (denominator)
                *denominator = a.gearDenominator;
            if (fourth)
                *fourth = a.gearFourth;
            if (fifth)
                *fifth = a.gearFifth;
        });
}

int16_t AXF_Set_Gear_Enable_Net(uint16_t axis, uint16_t enable, uint16_t station) {
    return axisCommand(axis, station, [&](int index, const StationEntry&, AxisRecord& a) -> int16_t {
        // enable is shifted into bit 28 and up of the command word, so enable 1 on axis 2 gives
        // 0x10410002. Disabling also clears the axis state to 0.
        if (const int16_t rc = postCommand(index, {(uint32_t(enable) << 28) + 0x410000u + axis}))
            return rc;
        a.gearEnable = enable;
        if (enable == 0)
            a.state = 0;
        return 0;
    });
}

int16_t AXF_Get_Gear_Enable_Net(uint16_t axis, uint16_t* enable, uint16_t station) {
    return axisReader(
        axis, station, [&] { zeroOut(enable); },
        [&](int, const StationEntry&, const AxisRecord& a) {
            if (enable)
                *enable = a.gearEnable;
        });
}

int16_t AXF_Set_Gear_Auto_Disable_Net(uint16_t axis, int32_t value, uint16_t station) {
    return axisCommand(axis, station, [&](int index, const StationEntry&, AxisRecord& a) -> int16_t {
        if (const int16_t rc = postCommand(index, {0x420000u + axis, uint32_t(value)}))
            return rc;
        // The state becomes 1 for any nonzero value and 0 for 0.
        a.state = value != 0 ? 1 : 0;
        return 0;
    });
}

int16_t AXF_Set_Compare_Config_Net(uint16_t channel, uint16_t first, uint16_t second, uint16_t station) {
    return compareCommand(channel, station, false, [&](int index, const StationEntry& e) -> int16_t {
        // The cache is written only after a successful post, and AXF_Get_Compare_Config_Net
        // answers from it.
        if (const int16_t rc = postCommand(index, {0x430000u + channel, first, second}))
            return rc;
        g_compareConfig[e.number][channel].first = first;
        g_compareConfig[e.number][channel].second = second;
        return 0;
    });
}

int16_t AXF_Get_Compare_Config_Net(uint16_t channel, uint16_t* first, uint16_t* second, uint16_t station) {
    return stationReader(
        station, [&] { zeroOut(first, second); },
        [&](int, const StationEntry& e) -> int16_t {
            if (const int16_t rc = configChannelCheck(e, channel))
                return rc;
            if (first)
                *first = g_compareConfig[e.number][channel].first;
            if (second)
                *second = g_compareConfig[e.number][channel].second;
            return readerEnd(station);
        });
}

int16_t AXF_Clear_Compare_Points_Net(uint16_t channel, uint16_t station) {
    return compareCommand(channel, station, false, [&](int index, const StationEntry& e) -> int16_t {
        // Clearing uses the configuration channel range, so on type 2 channels 48 to 1023 are
        // accepted but have no mirror to reset. The message goes out through writeMessage only
        // after waitRingSpace succeeds.
        if (const int16_t rc = waitRingSpace(index))
            return rc;
        if (channel < kPointChannels) {
            CompareRing& ring = g_compareRings[e.number][channel];
            ring.writeIndex = 0;
            // Positions are zeroed and the write index is reset; mode and the other fields keep
            // their values.
            for (ComparePoint& p : ring.points)
                p.position = 0;
        }
        const uint32_t words[1] = {0x440000u + channel};
        writeMessage(index, words, 1);
        return 0;
    });
}

int16_t AXF_Clear_Compare_Current_Points_Net(uint16_t channel, uint16_t station) {
    return compareCommand(channel, station, false, [&](int index, const StationEntry&) -> int16_t {
        // Only sends a message; the mirror is left as it is.
        return postCommand(index, {0x490000u + channel});
    });
}

int16_t AXF_Disable_Compare_Any_Points_Net(uint16_t channel, int32_t point, uint16_t station) {
    return compareCommand(channel, station, false, [&](int index, const StationEntry& e) -> int16_t {
        if (const int16_t rc = postCommand(index, {0x4a0000u + channel, uint32_t(point)}))
            return rc;
        if (channel < kPointChannels)
            g_compareRings[e.number][channel].points[uint32_t(point) % 256].mode = 2;
        return 0;
    });
}

int16_t AXF_Add_Compare_Point_Net(uint16_t channel, int32_t position, uint16_t mode, uint16_t second,
                                  uint16_t third, uint16_t station) {
    return compareCommand(channel, station, true, [&](int index, const StationEntry& e) -> int16_t {
        // The controller's queue bound is checked before any wait.
        if (compareStatus(e, channel).pending() >= 256)
            return ERR_Compare_Full;
        if (const int16_t rc = waitRingSpace(index))
            return rc;
        CompareRing& ring = g_compareRings[e.number][channel];
        // The point goes into the mirror at writeIndex before the message is written, and
        // writeIndex then advances with the wrap from 255 to 0.
        ComparePoint& p = ring.points[ring.writeIndex];
        p.position = position;
        p.mode = mode;
        p.second = second;
        p.third = third;
        ring.writeIndex = uint16_t((ring.writeIndex + 1) & 0xff);
        const uint32_t words[5] = {0x450000u + channel, uint32_t(position), mode, second, third};
        writeMessage(index, words, 5);
        return 0;
    });
}

int16_t AXF_Get_Compare_Current_Point_Net(uint16_t channel, int32_t* position, uint16_t station) {
    return compareReading(
        channel, station, [&] { zeroOut(position); },
        [&](const StationEntry&, CompareStatus s, const CompareRing& ring) {
            // With nothing pending, the point reported is the last one executed, at slot executed
            // - 1; otherwise it is the next one to run, at slot executed. For example, executed 0
            // with nothing pending gives slot 255.
            const uint16_t slot =
                s.pending() == 0 ? uint16_t((s.executed - 1) & 0xff) : uint16_t(s.executed & 0xff);
            if (position)
                *position = ring.points[slot].position;
        });
}

int16_t AXF_Get_Compare_Points_Runned_Net(uint16_t channel, uint16_t* count, uint16_t station) {
    return compareReading(
        channel, station, [] {},
        [&](const StationEntry&, CompareStatus s, const CompareRing&) {
            if (count)
                *count = s.executed;
        });
}

int16_t AXF_Get_Compare_Points_Remained_Net(uint16_t channel, uint16_t* count, uint16_t station) {
    return compareReading(
        channel, station, [] {},
        [&](const StationEntry&, CompareStatus s, const CompareRing&) {
            if (count)
                *count = uint16_t(s.pending() >= 256 ? 0 : 256 - s.pending());
        });
}

int16_t AXF_Get_Compare_Points_Incomplete_Net(uint16_t channel, uint16_t* count, int32_t positions[256],
                                              uint16_t station) {
    return compareReading(
        channel, station, [] {},
        [&](const StationEntry&, CompareStatus s, const CompareRing& ring) {
            // The copy is limited to 256 entries, while count reports the unclipped pending
            // figure, and entries past pending are 0. For example, executed 300 and received 303
            // copy slots 44, 45 and 46.
            const uint16_t pending = s.pending() > 256 ? uint16_t(256) : s.pending();
            if (count)
                *count = s.pending();
            if (positions)
                for (int j = 0; j < 256; ++j)
                    positions[j] = j < pending ? ring.points[(s.executed + j) & 0xff].position.get() : 0;
        });
}
