// Stops of axes and coordinate systems with their stop profiles, and the per-axis status inputs.
#include "link/ax_axis_common.h"
#include "link/ax_shared.h"

#include <algorithm>
#include <cmath>

namespace axnet {

// Turns per-second deceleration and jerk into per-cycle units by dividing by rate squared and rate
// cubed; a rate of 1000 and a deceleration of 1e6 give dm 1. A rate that is not above zero
// (including NaN) and a zero deceleration are rejected. dm is capped at limit / rate, a kind other
// than 0 or 1 becomes 0, and kind 1 falls back to 0 when jerk is zero; otherwise jm is capped at
// dm.
int16_t computeStopProfile(double rate, double deceleration, double jerk, int16_t kind, double limit,
                           StopValues& out) {
    if (!(rate > 0))
        return ERR_Set_Profile_ERR;
    out.kind = (kind == 0 || kind == 1) ? kind : int16_t(0);
    out.dm = std::fabs(deceleration) / rate / rate;
    if (out.dm == 0)
        return ERR_Set_Profile_ERR;
    out.dm = std::min(out.dm, limit / rate);
    out.jm = std::fabs(jerk) / rate / rate / rate;
    if (out.kind == 1) {
        if (out.jm == 0)
            out.kind = 0;
        else
            out.jm = std::min(out.jm, out.dm);
    }
    return 0;
}

namespace {

// The stop profile is computed with a per-cycle deceleration cap of 20000000 / rate. The values
// sent are the capped ones converted back to per-second units. The stored profile changes only
// after postCommand succeeds.
int16_t setStopProfile(bool coordinate, uint16_t which, double deceleration, double jerk, int16_t kind,
                       uint16_t station) {
    return axisOrCoordinateCommand(
        coordinate, which, station, [&](int index, const StationEntry& e) -> int16_t {
            const double r = cycleRate[station];
            StopValues v;
            if (const int16_t rc = computeStopProfile(r, deceleration, jerk, kind, 20000000.0, v))
                return rc;
            // Axis 3 with kind 1 gives 0x10150003; coordinate 2 with kind 1 gives 0x12260000.
            const uint32_t command = coordinate ? ((uint32_t(v.kind * 16 + which)) << 24) + (0x26u << 16)
                                                : (uint32_t(v.kind) << 28) + (0x15u << 16) + which;
            if (const int16_t rc =
                    postCommand(index, {command, floatBits(v.dm * r * r), floatBits(v.jm * r * r * r)}))
                return rc;
            StopProfile& p = coordinate ? coordinates[e.coordinateBase + which].stopProfile
                                        : axes[e.axisBase + which].stopProfile;
            p.dm = v.dm;
            p.jm = v.jm;
            p.kind = v.kind;
            return 0;
        });
}

// Converts the stored per-cycle values back to per-second values with the current cycleRate of the
// station.
int16_t getStopProfile(bool coordinate, uint16_t which, double* deceleration, double* jerk, int16_t* kind,
                       uint16_t station) {
    return stationReader(
        station, [&] { zeroOut(deceleration, jerk, kind); },
        [&](int, const StationEntry& e) -> int16_t {
            if (const int16_t rc = axisOrCoordinateChecks(e, coordinate, which))
                return rc;
            const StopProfile& p = coordinate ? coordinates[e.coordinateBase + which].stopProfile
                                              : axes[e.axisBase + which].stopProfile;
            const double r = cycleRate[station];
            if (deceleration)
                *deceleration = p.dm * r * r;
            if (jerk)
                *jerk = p.jm * r * r * r;
            if (kind)
                *kind = p.kind;
            return readerEnd(station);
        });
}

enum class StatusInput { NegativeLimit, PositiveLimit, Home, Alarm, InPosition, Index };

// Reads one bit of a reply word. A type-4 station's positive limit of axis 2 is word 4, bit 18; on
// other types it is word 5, bit 10. A type-4 station returns 0 for in-position and index without
// writing level.
int16_t statusInput(StatusInput which, const StationEntry& e, uint16_t axis, int16_t* level,
                    uint16_t station) {
    if (const int16_t rc = axisChecks(e, axis))
        return rc;
    const bool four = e.type == 4;
    int word = 0;
    int bit = 0;
    switch (which) {
    case StatusInput::NegativeLimit:
        word = four ? 4 : 5;
        bit = axis;
        break;
    case StatusInput::PositiveLimit:
        word = four ? 4 : 5;
        bit = (four ? 16 : 8) + axis;
        break;
    case StatusInput::Home:
        word = 5;
        bit = four ? axis : 16 + axis;
        break;
    case StatusInput::Alarm:
        word = 5;
        bit = (four ? 16 : 24) + axis;
        break;
    case StatusInput::InPosition:
    case StatusInput::Index:
        if (four)
            return 0; // no such inputs on a type-4 station
        word = 4;
        bit = (which == StatusInput::Index ? 8 : 0) + axis;
        break;
    }
    if (level)
        *level = int16_t((replyWord(e, word) >> bit) & 1);
    return readerEnd(station);
}

int16_t readStatusInput(StatusInput which, uint16_t axis, int16_t* level, uint16_t station) {
    return stationReader(
        station, [&] { zeroOut(level); },
        [&](int, const StationEntry& e) { return statusInput(which, e, axis, level, station); });
}

} // namespace

} // namespace axnet

using namespace axnet;

int16_t AXF_Set_Axis_Stop_Profile_Net(uint16_t axis, double deceleration, double jerk, int16_t kind,
                                      uint16_t station) {
    return remoteOrLocal(OpSetAxisStopProfile, station, {axis, kind}, {deceleration, jerk},
                         [&] { return setStopProfile(false, axis, deceleration, jerk, kind, station); });
}

int16_t AXF_Set_Coordinate_Stop_Profile_Net(uint16_t coordinate, double deceleration, double jerk,
                                            int16_t kind, uint16_t station) {
    return setStopProfile(true, coordinate, deceleration, jerk, kind, station);
}

// A remote axis cache answers with its stored values and result instead of reading the station.
int16_t AXF_Get_Axis_Stop_Profile_Net(uint16_t axis, double* deceleration, double* jerk, int16_t* kind,
                                      uint16_t station) {
    if (const AxisCache* c = remoteAxisCache(station, axis)) {
        if (deceleration)
            *deceleration = c->stopDeceleration;
        if (jerk)
            *jerk = c->stopJerk;
        if (kind)
            *kind = c->stopKind;
        return c->stopResult;
    }
    return getStopProfile(false, axis, deceleration, jerk, kind, station);
}

int16_t AXF_Get_Coordinate_Stop_Profile_Net(uint16_t coordinate, double* deceleration, double* jerk,
                                            int16_t* kind, uint16_t station) {
    return getStopProfile(true, coordinate, deceleration, jerk, kind, station);
}

int16_t AXF_Axis_Stop_Net(uint16_t axis, uint16_t mode, uint16_t station) {
    return remoteOrLocal(OpAxisStop, station, {axis, mode}, [&] {
        return axisOrCoordinateCommand(false, axis, station, [&](int index, const StationEntry&) -> int16_t {
            // The mode goes in the top four bits, code 0x16 in bits 16 to 23 and the axis in the
            // low bits.
            return postCommand(index, {(uint32_t(mode) << 28) + (0x16u << 16) + axis});
        });
    });
}

int16_t AXF_Axis_Stop_Pluse_Net(uint16_t axis, uint16_t pulses, uint16_t station) {
    return axisOrCoordinateCommand(false, axis, station, [&](int index, const StationEntry&) -> int16_t {
        // The pulse count goes in a second command word.
        return postCommand(index, {(0x17u << 16) + axis, uint32_t(pulses)});
    });
}

int16_t AXF_Coordinate_Stop_Net(uint16_t coordinate, uint16_t mode, uint16_t station) {
    return axisOrCoordinateCommand(true, coordinate, station, [&](int index, const StationEntry&) -> int16_t {
        // The top byte holds mode * 16 + coordinate.
        return postCommand(index, {(uint32_t(mode * 16 + coordinate) << 24) + (0x27u << 16)});
    });
}

int16_t AXF_Get_Negative_Limit_Net(uint16_t axis, int16_t* level, uint16_t station) {
    return readStatusInput(StatusInput::NegativeLimit, axis, level, station);
}
int16_t AXF_Get_Positive_Limit_Net(uint16_t axis, int16_t* level, uint16_t station) {
    return readStatusInput(StatusInput::PositiveLimit, axis, level, station);
}
int16_t AXF_Get_Home_Net(uint16_t axis, int16_t* level, uint16_t station) {
    return readStatusInput(StatusInput::Home, axis, level, station);
}
int16_t AXF_Get_Servo_Alarm_Net(uint16_t axis, int16_t* level, uint16_t station) {
    if (const AxisCache* c = remoteAxisCache(station, axis))
        return cachedAnswer(c->alarm, level);
    return readStatusInput(StatusInput::Alarm, axis, level, station);
}
int16_t AXF_Get_Servo_INP_Net(uint16_t axis, int16_t* level, uint16_t station) {
    return readStatusInput(StatusInput::InPosition, axis, level, station);
}
int16_t AXF_Get_Z_Net(uint16_t axis, int16_t* level, uint16_t station) {
    return readStatusInput(StatusInput::Index, axis, level, station);
}

int16_t AXF_Set_Servo_Alarm_Reset_Net(uint16_t axis, uint16_t level, uint16_t station) {
    return servoRequest(OpSetServoAlarmReset, &StationOutputs::alarmReset, axis, level, station);
}

// Type-4 stations always report 0; other types read bit 24 + axis of request word 3.
int16_t AXF_Get_Servo_Alarm_Reset_Net(uint16_t axis, int16_t* level, uint16_t station) {
    if (const AxisCache* c = remoteAxisCache(station, axis))
        return cachedAnswer(c->alarmReset, level);
    return axisReader(
        axis, station, [&] { zeroOut(level); },
        [&](int, const StationEntry& e, AxisRecord&) {
            if (level)
                *level = e.type == 4 ? int16_t(0) : int16_t((requestWord(e, 3) >> (24 + axis)) & 1);
        });
}
