// Helpers the function families share: the starts of the readers and of the axis and coordinate calls,
// the profile clamps, the servo and command-area requests.
#pragma once

#include "ax_shared.h"

#include <type_traits>

namespace axnet {

// Readers: -18 when not open, -19 for a number not in the table; they store their values before the
// final link test (readerEnd), so a value comes back together with ERR_Link_Break.
int16_t readerStart(uint16_t station, int& index);
int16_t readerEnd(uint16_t station);

template <class... T> inline void zeroOut(T*... p) {
    ((p ? void(*p = T()) : void()), ...);
}

// The start every reader shares: readerStart, the outputs zeroed when the library is not open; then
// body(index, entry), which stores its values and ends with readerEnd.
template <class Zero, class Body> int16_t stationReader(uint16_t station, Zero zero, Body body) {
    int index;
    if (const int16_t rc = readerStart(station, index)) {
        if (rc == ERR_Open_Station_Fail)
            zero();
        return rc;
    }
    return body(index, stationTable.entry[index]);
}

// A reader of one axis: the reader's start, the axis checks, read(index, entry, axis record) (one that
// answers a status stops there), readerEnd.
template <class Zero, class Read> int16_t axisReader(uint16_t axis, uint16_t station, Zero zero, Read read) {
    return stationReader(station, zero, [&](int index, const StationEntry& e) -> int16_t {
        if (const int16_t rc = axisChecks(e, axis))
            return rc;
        AxisRecord& a = axes[e.axisBase + axis];
        if constexpr (std::is_void_v<decltype(read(index, e, a))>)
            read(index, e, a);
        else if (const int16_t rc = read(index, e, a))
            return rc;
        return readerEnd(station);
    });
}

// A call on one axis of an axis station: stationCall with the axis checks; body(index, entry, axis record).
template <class Body> int16_t axisCall(uint16_t axis, uint16_t station, StationLock lock, Body body) {
    return stationCall(
        station, lock, [&](const StationEntry& e) { return axisChecks(e, axis); },
        [&](int index, const StationEntry& e) { return body(index, e, axes[e.axisBase + axis]); });
}

// An axis call that writes into the command ring.
template <class Body> int16_t axisCommand(uint16_t axis, uint16_t station, Body body) {
    return axisCall(axis, station, &StationLocks::commandLock, body);
}

// The checks of a call on an axis (coordinate false) or on one of the two coordinate systems of an axis
// station: -21 for another type, -16 or -22 for a number beyond them.
int16_t axisOrCoordinateChecks(const StationEntry& e, bool coordinate, uint16_t which);

// A command on an axis or a coordinate system: stationCall with the command lock and the checks above.
template <class Body>
int16_t axisOrCoordinateCommand(bool coordinate, uint16_t which, uint16_t station, Body body) {
    return stationCall(
        station, &StationLocks::commandLock,
        [&](const StationEntry& e) { return axisOrCoordinateChecks(e, coordinate, which); }, body);
}

// A velocity profile in per-cycle units, clamped as the controller takes it: speeds at most 10,000,000
// pulses per second, acceleration at most the maximum speed per cycle, jerk (kind 1) at most the
// acceleration. ERR_Set_Profile_ERR for a zero maximum speed or acceleration, or a station without a
// cycle rate.
struct ProfileValues {
    double vs = 0, vm = 0, a = 0, j = 0, ve = 0;
    int16_t kind = 0;
};
int16_t computeProfile(double rate, double start, double maximum, double acceleration, double jerk,
                       double end, int16_t kind, ProfileValues& out);
void keepProfile(Profile& p, const ProfileValues& v);
// A stop profile in per-cycle units: the deceleration at most limit / rate pulses per cycle squared, a
// kind-1 jerk at most the deceleration. ERR_Set_Profile_ERR for a zero deceleration or no cycle rate.
struct StopValues {
    double dm = 0, jm = 0;
    int16_t kind = 0;
};
int16_t computeStopProfile(double rate, double deceleration, double jerk, int16_t kind, double limit,
                           StopValues& out);
// The five floats of a profile message: R x Vs, R x Vm, R^2 x A, R^3 x J, R x Ve.
void profileWords(const ProfileValues& v, double rate, uint32_t* out);

// Servo enable or alarm reset of one axis (remote stations included).
using ServoLine = ServoRequest (StationOutputs::*)[kStationAxes];
int16_t servoRequest(RemoteOp op, ServoLine line, uint16_t axis, uint16_t level, uint16_t station);

// A message of a channel (0 to lastChannel) of a type 2 to 4 station that goes out only while the
// station's command area has room for it: PWM, AD compare.
int16_t commandAreaMessage(uint16_t channel, uint16_t lastChannel, uint16_t station, const uint32_t* words,
                           int n);

// The move admission check of one axis (emergency input, servo alarm, limit switches, soft limits); the
// first test that fires sets the axis state and is returned. 0 when the move may go.
int16_t admitMove(int index, uint16_t axis, bool goesPositive, bool goesNegative);

} // namespace axnet
