// Jog, point moves, their on-the-fly changes and the interpolated paths. Every move is one message in the
// station's command ring after the move admission check; nothing waits for the move itself.
#include "link/ax_axis_common.h"
#include "link/ax_shared.h"
#include "link/ax_steps.h"

namespace axnet {

namespace {

// Per station index and axis.
struct ChangeWindow {
    // Set by dDist_Change and cleared by changeWindowStep once the hold has run out; while it is
    // set, further distance changes on this axis return 1.
    Relaxed<uint16_t> distancePending;
    // Steps counted since the distance change; reset to 0 in every step with no change pending.
    Relaxed<int16_t> holdCount; // cycle only
    // Hold length set by Cycle_Change; resetChangeWindows leaves it untouched.
    Relaxed<int16_t> holdTime;
    // Set by dMaxV_Change and cleared in every changeWindowStep, so at most one speed change per
    // axis goes out between steps.
    Relaxed<uint16_t> speedPending;
};
ChangeWindow g_changeWindows[kStations][kStationAxes];

// Maps a trigger mode and an input level to a stop code. Modes 1 and 2 fire on input 0, modes 3
// and 4 on input 1; modes 1 and 3 give the immediate code, 2 and 4 the decelerating one, and any
// other mode gives 0. Mode 3 with input 1 returns the immediate code.
int triggerCode(int32_t mode, int input, int immediate, int decelerating) {
    if ((mode == 1 && input == 0) || (mode == 3 && input == 1))
        return immediate;
    if ((mode == 2 && input == 0) || (mode == 4 && input == 1))
        return decelerating;
    return 0;
}

// Reply word 7 + axis, read as a signed command position.
int32_t commandPosition(const StationEntry& e, uint16_t axis) {
    return int32_t(replyWord(e, 7 + axis));
}

// Puts the mode in the top four bits: mode 1 gives 0x10000000.
uint32_t modeBits(int16_t mode) {
    return uint32_t(uint16_t(mode)) << 28;
}

// Common path for lines, arcs and helices, run under commandLock. It validates station,
// coordinate, axes and profile, refuses any busy axis and admits the first admitted axes. It then
// posts one header word plus wordCount payload words and marks every listed axis busy.
int16_t pathMove(uint16_t coordinate, const uint16_t* axisList, int n, const int32_t* targets, int admitted,
                 uint32_t code, uint32_t topBits, const uint32_t* words, int wordCount, int16_t mode,
                 uint16_t station) {
    int index;
    if (const int16_t rc = usualChecks(station, index))
        return rc;
    const StationEntry& e = stationTable.entry[index];
    Guard lock(stationLocks[index].commandLock);
    if (!isAxisType(e.type))
        return ERR_Beyond_Station_Type;
    if (coordinate > 1)
        return ERR_Coordinate_Number;
    if (!axisList || !targets)
        return ERR_Axis_Number;
    const int last = axisCount(e.type) - 1;
    for (int k = 0; k < n; ++k)
        if (axisList[k] > last)
            return ERR_Axis_Number;
    if (!coordinates[e.coordinateBase + coordinate].profile.set)
        return ERR_NOT_Set_Profile;
    for (int k = 0; k < n; ++k)
        if (axes[e.axisBase + axisList[k]].state == 1)
            return ERR_Axis_Busy;
    for (int k = 0; k < admitted; ++k) {
        // With mode 0 the target is absolute, so the direction comes from its difference to the
        // command position; any other mode treats the target as the distance. A zero distance sets
        // both flags, so both limits are tested.
        const int64_t d =
            mode != 0 ? int64_t(targets[k]) : int64_t(targets[k]) - commandPosition(e, axisList[k]);
        // The first refusal aborts the whole move; admitMove has already stored its stop code as
        // that axis's state.
        if (const int16_t rc = admitMove(index, axisList[k], d >= 0, d <= 0))
            return rc;
    }
    uint32_t packed = 0;
    // Axis numbers sit four bits apart in the low bits: axes 0, 2 and 3 pack to 0x320.
    for (int k = 0; k < n; ++k)
        packed += uint32_t(axisList[k]) << (4 * k);
    uint32_t message[8];
    // topBits go in bits 28-31, the coordinate in 24-27 and the code in 16-23; message holds the
    // header and at most seven payload words.
    message[0] = (topBits << 28) + (uint32_t(coordinate) << 24) + (code << 16) + packed;
    for (int k = 0; k < wordCount; ++k)
        message[1 + k] = words[k];
    if (const int16_t rc = postCommand(index, message, 1 + wordCount))
        return rc;
    // Axes are marked busy only after postCommand succeeds.
    for (int k = 0; k < n; ++k)
        axes[e.axisBase + axisList[k]].state = 1;
    return 0;
}

int16_t lineMove(int n, uint32_t code, uint16_t coordinate, const uint16_t* axisList, const int32_t* targets,
                 int16_t mode, uint16_t station) {
    // The targets are also the payload, and the top bits carry the mode. Null targets leave the
    // words zero, but pathMove rejects them before anything is sent.
    uint32_t words[4] = {0, 0, 0, 0};
    if (targets)
        for (int k = 0; k < n; ++k)
            words[k] = uint32_t(targets[k]);
    return pathMove(coordinate, axisList, n, targets, n, code, uint32_t(uint16_t(mode)), words, n, mode,
                    station);
}

} // namespace

// Tests, in this order, the emergency input, servo alarm, positive limit when moving positive,
// negative limit when moving negative, and soft limits. The first non-zero stop code wins, is
// stored as the axis state and is returned; 0 lets the move go. A move flagged in neither
// direction, such as a zero-speed jog, is tested only for emergency and alarm.
int16_t admitMove(int index, uint16_t axis, bool goesPositive, bool goesNegative) {
    const StationEntry& e = stationTable.entry[index];
    AxisRecord& rec = axes[e.axisBase + axis];
    int16_t alarm = 0, negative = 0, positive = 0;
    uint16_t emergency = 0;
    AXF_Get_Servo_Alarm_Net(axis, &alarm, e.number);
    AXF_Get_Negative_Limit_Net(axis, &negative, e.number);
    AXF_Get_Positive_Limit_Net(axis, &positive, e.number);
    // The emergency input bit and its trigger mode are per station, not per axis.
    AXF_Get_Input_Bit_Net(emgInputBit[e.number], &emergency, e.number);
    int code = triggerCode(emgTriggerMode[e.number], emergency, IMD_STOP_AT_EMG, DEC_STOP_AT_EMG);
    if (!code)
        code = triggerCode(rec.alarmTrigger, alarm, IMD_STOP_AT_ALM, DEC_STOP_AT_ALM);
    if (!code && goesPositive)
        code = triggerCode(rec.elpTrigger, positive, IMD_STOP_AT_ELP, DEC_STOP_AT_ELP);
    if (!code && goesNegative)
        code = triggerCode(rec.elnTrigger, negative, IMD_STOP_AT_ELN, DEC_STOP_AT_ELN);
    if (!code) {
        // The current command position is tested, not the target.
        const int32_t softMode = rec.softLimitMode;
        // Soft-limit modes follow the same split: 1 and 3 immediate, 2 and 4 decelerating, and any
        // other value disables the test.
        const bool immediate = softMode == 1 || softMode == 3;
        const bool decelerating = softMode == 2 || softMode == 4;
        const double position = commandPosition(e, axis);
        if (immediate || decelerating) {
            // softLimit1 bounds positive moves and softLimit2 negative ones; standing at or beyond
            // the bound already refuses further travel that way.
            if (goesPositive && position >= rec.softLimit1)
                code = immediate ? IMD_STOP_AT_SOFT_ELP : DEC_STOP_AT_SOFT_ELP;
            else if (goesNegative && position <= rec.softLimit2)
                code = immediate ? IMD_STOP_AT_SOFT_ELN : DEC_STOP_AT_SOFT_ELN;
        }
    }
    if (code)
        rec.state = uint16_t(code);
    return int16_t(code);
}

// Per step, for every axis-type station. Speed-change flags clear in every step. A distance change
// stays locked for holdTime + 2 steps: with holdTime 2, holdCount goes 0 to 1, 1 to 2 and 2 to 3,
// and the fourth step finds 3 > 2 and clears it.
void changeWindowStep() {
    const int n = stationTable.count;
    for (int i = 0; i < n; ++i) {
        const StationEntry& e = stationTable.entry[i];
        if (!isAxisType(e.type))
            continue;
        for (int a = 0; a < axisCount(e.type); ++a) {
            ChangeWindow& w = g_changeWindows[i][a];
            w.speedPending = 0;
            if (w.distancePending) {
                if (w.holdCount > w.holdTime)
                    w.distancePending = 0;
                else
                    w.holdCount = int16_t(w.holdCount + 1);
            } else {
                w.holdCount = 0;
            }
        }
    }
}

// Clears every pending change and hold count but keeps holdTime, so Cycle_Change settings survive.
void resetChangeWindows() {
    for (auto& station : g_changeWindows)
        for (ChangeWindow& w : station) {
            w.distancePending = 0;
            w.holdCount = 0;
            w.speedPending = 0;
        }
}

} // namespace axnet

using namespace axnet;

// Jog: admission takes the direction from the sign of speed. Once there is ring room, a jog still
// pending returns 1; otherwise the header (0x10 with the axis) and speed and acceleration as float
// bits are written and the axis is marked busy.
int16_t AXF_JOG_Net(uint16_t axis, double speed, double acceleration, uint16_t station) {
    return remoteOrLocal(OpJog, station, {axis}, {speed, acceleration}, [&] {
        return axisCommand(axis, station, [&](int index, const StationEntry&, AxisRecord& rec) -> int16_t {
            if (const int16_t rc = admitMove(index, axis, speed > 0, speed < 0))
                return rc;
            if (const int16_t rc = waitRingSpace(index))
                return rc;
            Relaxed<uint16_t>& pending = axisPending[index][PendJog][axis];
            if (pending)
                return 1;
            pending = 1;
            const uint32_t words[3] = {(0x10u << 16) | axis, floatBits(speed), floatBits(acceleration)};
            writeMessage(index, words, 3);
            rec.state = 1;
            return 0;
        });
    });
}

// Point move, refused on a busy axis. Mode 0 is absolute: at command position 1000 a target of 400
// gives d = -600, so only the negative limits are tested. The header carries modeBits, 0x14 and
// the axis, and the position follows.
int16_t AXF_Uniaxial_Net(uint16_t axis, int32_t position, int16_t mode, uint16_t station) {
    return remoteOrLocal(OpUniaxial, station, {axis, mode}, {double(position)}, [&] {
        return axisCommand(axis, station, [&](int index, const StationEntry& e, AxisRecord& rec) -> int16_t {
            if (rec.state == 1)
                return ERR_Axis_Busy;
            const int64_t d = mode == 0 ? int64_t(position) - commandPosition(e, axis) : int64_t(position);
            if (const int16_t rc = admitMove(index, axis, d >= 0, d <= 0))
                return rc;
            if (const int16_t rc =
                    postCommand(index, {modeBits(mode) | (0x14u << 16) | axis, uint32_t(position)}))
                return rc;
            rec.state = 1;
            return 0;
        });
    });
}

// On-the-fly distance change, allowed on a moving axis; without a profile a default one is
// installed first, and mode 0 again means absolute. Returns 1 while the previous change's hold is
// open; otherwise the message goes out and a new hold starts.
int16_t AXF_Uniaxial_dDist_Change_Net(uint16_t axis, int32_t distance, int16_t mode, uint16_t station) {
    return axisCommand(axis, station, [&](int index, const StationEntry& e, AxisRecord& rec) -> int16_t {
        if (!rec.profile.set) {
            AXF_Set_Axis_Profile_Net(axis, 0, 1000, 100000, 10000000, 0, 0, station);
            rec.profile.set = 1;
        }
        const int64_t d = mode != 0 ? int64_t(distance) : int64_t(distance) - commandPosition(e, axis);
        if (const int16_t rc = admitMove(index, axis, d >= 0, d <= 0))
            return rc;
        if (const int16_t rc = waitRingSpace(index))
            return rc;
        ChangeWindow& w = g_changeWindows[index][axis];
        if (w.distancePending)
            return 1;
        w.distancePending = 1;
        const uint32_t words[2] = {modeBits(mode) | (0x11u << 16) | axis, uint32_t(distance)};
        writeMessage(index, words, 2);
        rec.state = 1;
        return 0;
    });
}

// Speed change: a stored profile keeps its other values, or a new one is scaled from speed, so
// speed 1000 gives 100000 and 10000000, the values dDist_Change defaults to. An idle axis (state
// 0) only gets the profile; otherwise at most one 0x12 message with the speed as float bits goes
// out per step.
int16_t AXF_Uniaxial_dMaxV_Change_Net(uint16_t axis, double speed, uint16_t station) {
    return axisCommand(axis, station, [&](int index, const StationEntry&, AxisRecord& rec) -> int16_t {
        if (rec.profile.set) {
            double p[5];
            int16_t kind = 0;
            AXF_Get_Axis_Profile_Net(axis, &p[0], &p[1], &p[2], &p[3], &p[4], &kind, station);
            AXF_Set_Axis_Profile_Net(axis, p[0], speed, p[2], p[3], p[4], kind, station);
        } else {
            AXF_Set_Axis_Profile_Net(axis, 0, speed, 100 * speed, 10000 * speed, 0, 0, station);
            rec.profile.set = 1;
        }
        if (rec.state == 0)
            return 0;
        if (const int16_t rc = waitRingSpace(index))
            return rc;
        ChangeWindow& w = g_changeWindows[index][axis];
        if (w.speedPending)
            return 1;
        w.speedPending = 1;
        const uint32_t words[2] = {(0x12u << 16) | axis, floatBits(speed)};
        writeMessage(index, words, 2);
        return 0;
    });
}

// Only updates the profile; no message is sent. A new profile is scaled from the acceleration:
// 100000 gives speed 1000 and 10000000, matching dDist_Change's default.
int16_t AXF_Uniaxial_dMaxA_Change_Net(uint16_t axis, double acceleration, uint16_t station) {
    return axisCommand(axis, station, [&](int, const StationEntry&, AxisRecord& rec) -> int16_t {
        if (rec.profile.set) {
            double p[5];
            int16_t kind = 0;
            AXF_Get_Axis_Profile_Net(axis, &p[0], &p[1], &p[2], &p[3], &p[4], &kind, station);
            AXF_Set_Axis_Profile_Net(axis, p[0], p[1], acceleration, p[3], p[4], kind, station);
        } else {
            AXF_Set_Axis_Profile_Net(axis, 0, acceleration / 100, acceleration, 100 * acceleration, 0, 0,
                                     station);
            rec.profile.set = 1;
        }
        return 0;
    });
}

// Sets the hold length that changeWindowStep applies to this axis's distance changes; it takes
// effect from the next step.
int16_t AXF_Uniaxial_Cycle_Change_Net(uint16_t axis, int16_t cycles, uint16_t station) {
    return axisCall(axis, station, nullptr, [&](int index, const StationEntry&, AxisRecord&) -> int16_t {
        g_changeWindows[index][axis].holdTime = cycles;
        return 0;
    });
}

// Straight lines over two, three and four axes use codes 0x23, 0x24 and 0x25.
int16_t AXF_Line2_Net(uint16_t coordinate, const uint16_t axes[2], const int32_t targets[2], int16_t mode,
                      uint16_t station) {
    return lineMove(2, 0x23, coordinate, axes, targets, mode, station);
}

int16_t AXF_Line3_Net(uint16_t coordinate, const uint16_t axes[3], const int32_t targets[3], int16_t mode,
                      uint16_t station) {
    return lineMove(3, 0x24, coordinate, axes, targets, mode, station);
}

int16_t AXF_Line4_Net(uint16_t coordinate, const uint16_t axes[4], const int32_t targets[4], int16_t mode,
                      uint16_t station) {
    return lineMove(4, 0x25, coordinate, axes, targets, mode, station);
}

// The top bits are mode + 2 * direction, so mode 1 and direction 1 give 3. The payload is the end
// point and then the radius; a null end is rejected in pathMove.
int16_t AXF_Arc2_Radius_Net(uint16_t coordinate, const uint16_t axes[2], const int32_t end[2], int32_t radius,
                            uint16_t direction, int16_t mode, uint16_t station) {
    const uint32_t words[3] = {end ? uint32_t(end[0]) : 0, end ? uint32_t(end[1]) : 0, uint32_t(radius)};
    return pathMove(coordinate, axes, 2, end, 2, 0x21, uint32_t(int32_t(mode) + 2 * int32_t(direction)),
                    words, 3, mode, station);
}

// centre is checked here because pathMove only checks end; the payload is the end point and then
// the centre.
int16_t AXF_Arc2_Centre_Net(uint16_t coordinate, const uint16_t axes[2], const int32_t end[2],
                            const int32_t centre[2], uint16_t direction, int16_t mode, uint16_t station) {
    if (!centre)
        return ERR_Axis_Number;
    const uint32_t words[4] = {end ? uint32_t(end[0]) : 0, end ? uint32_t(end[1]) : 0, uint32_t(centre[0]),
                               uint32_t(centre[1])};
    return pathMove(coordinate, axes, 2, end, 2, 0x22, uint32_t(int32_t(mode) + 2 * int32_t(direction)),
                    words, 4, mode, station);
}

// Helix over three axes with code 0x28: the end point plus the radius, and all three end
// coordinates feed admission.
int16_t AXF_Screw3_Radius_Net(uint16_t coordinate, const uint16_t axes[3], const int32_t end[3],
                              int32_t radius, uint16_t direction, int16_t mode, uint16_t station) {
    uint32_t words[4] = {0, 0, 0, uint32_t(radius)};
    if (end)
        for (int k = 0; k < 3; ++k)
            words[k] = uint32_t(end[k]);
    return pathMove(coordinate, axes, 3, end, 3, 0x28, uint32_t(int32_t(mode) + 2 * int32_t(direction)),
                    words, 4, mode, station);
}

// Code 0x29 with the end point and a two-value centre: five payload words, the most any move here
// sends.
int16_t AXF_Screw3_Centre_Net(uint16_t coordinate, const uint16_t axes[3], const int32_t end[3],
                              const int32_t centre[2], uint16_t direction, int16_t mode, uint16_t station) {
    if (!centre)
        return ERR_Axis_Number;
    uint32_t words[5] = {0, 0, 0, uint32_t(centre[0]), uint32_t(centre[1])};
    if (end)
        for (int k = 0; k < 3; ++k)
            words[k] = uint32_t(end[k]);
    return pathMove(coordinate, axes, 3, end, 3, 0x29, uint32_t(int32_t(mode) + 2 * int32_t(direction)),
                    words, 5, mode, station);
}
