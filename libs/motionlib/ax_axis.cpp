// Axis settings and state: messages in the command ring for the settings (a copy is kept for the get
// functions), counters and velocities from the reply, latched home values from registers.
#include "link/ax_axis_common.h"
#include "link/ax_shared.h"
#include "link/ax_steps.h"

#include <cmath>

namespace axnet {

// Fails with the open-station error before any lookup while stations are not open. Otherwise it
// stores the result of findStation in index, which is negative for an unknown station and then
// yields the beyond-number error, so callers must test the result before using index.
int16_t readerStart(uint16_t station, int& index) {
    if (!stationsOpen)
        return ERR_Open_Station_Fail;
    index = findStation(station);
    return index < 0 ? int16_t(ERR_Beyond_Station_Number) : int16_t(0);
}

// Ends a read: the values copied out are still reported with the link-break error when the
// station's link is down at that point, so 0 means the link was up after the read.
int16_t readerEnd(uint16_t station) {
    return stationLinkUp(station) ? int16_t(0) : int16_t(ERR_Link_Break);
}

// Axis targets go to axisChecks. A coordinate needs an axis-type station, and only coordinates 0
// and 1 pass, so which = 2 returns the coordinate-number error.
int16_t axisOrCoordinateChecks(const StationEntry& e, bool coordinate, uint16_t which) {
    if (!coordinate)
        return axisChecks(e, which);
    if (!isAxisType(e.type))
        return ERR_Beyond_Station_Type;
    return which > 1 ? int16_t(ERR_Coordinate_Number) : int16_t(0);
}

// Turns per-second values into per-cycle units, dividing by rate once for velocities, twice for
// acceleration and three times for jerk; signs are dropped by fabs. Example: rate 1000, maximum
// 50000 and acceleration 2000000 give vm = 50 and a = 2. A zero maximum or acceleration fails
// before anything is clamped.
int16_t computeProfile(double rate, double start, double maximum, double acceleration, double jerk,
                       double end, int16_t kind, ProfileValues& out) {
    // A station whose family gave no cycle rate cannot take a profile: every value would be infinite.
    if (!(rate > 0))
        return ERR_Set_Profile_ERR;
    // A kind other than 0 or 1 is quietly treated as 0, not rejected.
    out.kind = (kind == 0 || kind == 1) ? kind : int16_t(0);
    double vm = std::fabs(maximum) / rate;
    double a = std::fabs(acceleration) / rate / rate;
    if (vm == 0 || a == 0)
        return ERR_Set_Profile_ERR;
    // Caps the maximum at 10000000 per second, expressed per cycle: at rate 1000 the cap is 10000.
    vm = std::min(vm, 10000000.0 / rate);
    // Start and end velocities never exceed vm: with vm 50, a start of 80 per cycle becomes 50.
    out.vs = std::min(std::fabs(start) / rate, vm);
    out.ve = std::min(std::fabs(end) / rate, vm);
    // Acceleration is clamped to vm in per-cycle units; with vm 50 and a 2, a stays 2.
    out.a = std::min(a, vm);
    out.vm = vm;
    out.j = std::fabs(jerk) / rate / rate / rate;
    // Kind 1 needs a jerk: a zero jerk drops the profile back to kind 0; otherwise jerk is clamped
    // to the acceleration.
    if (out.kind == 1) {
        if (out.j == 0)
            out.kind = 0;
        else
            out.j = std::min(out.j, out.a);
    }
    return 0;
}

// Keeps the clamped per-cycle values for profileGet and marks the profile as set.
void keepProfile(Profile& p, const ProfileValues& v) {
    p.vs = v.vs;
    p.vm = v.vm;
    p.a = v.a;
    p.j = v.j;
    p.ve = v.ve;
    p.kind = v.kind;
    p.set = 1;
}

// Multiplies back by the cycle rate with the same powers, so the words carry the clamped values in
// per-second units: vm 50 at r 1000 gives 50000. Each value is packed by floatBits into one word,
// so out needs five slots.
void profileWords(const ProfileValues& v, double r, uint32_t* out) {
    out[0] = floatBits(r * v.vs);
    out[1] = floatBits(r * v.vm);
    out[2] = floatBits(r * r * v.a);
    out[3] = floatBits(r * r * r * v.j);
    out[4] = floatBits(r * v.ve);
}

namespace {

// A setting of one axis: checks, the message, and the kept copy once it is queued.
template <class Keep>
int16_t axisSetting(uint16_t axis, uint16_t station, std::initializer_list<uint32_t> words, Keep keep) {
    // The kept copy is written only after postCommand returns 0, so a failed post leaves the
    // record unchanged and the get functions keep returning the previous setting.
    return axisCommand(axis, station, [&](int index, const StationEntry&, AxisRecord& a) -> int16_t {
        if (const int16_t rc = postCommand(index, words.begin(), int(words.size())))
            return rc;
        keep(a);
        return 0;
    });
}

// A mode of one axis the library keeps for reading back: pulse mode, soft limit enable, triggers.
int16_t setKeptMode(uint16_t axis, int32_t mode, uint16_t station, uint32_t code,
                    Relaxed<int32_t> AxisRecord::*field) {
    // The first word has the code in its high 16 bits plus the axis number: code 0x09 on axis 2
    // gives 0x00090002. The second word is the mode, and the member pointer picks the AxisRecord
    // field that keeps it.
    return axisSetting(axis, station, {(code << 16) + axis, uint32_t(mode)},
                       [&](AxisRecord& a) { (a.*field) = mode; });
}

// axisReader gets a lambda that zeroes mode and one that copies the kept field; a null mode
// pointer is skipped.
int16_t getKeptMode(uint16_t axis, int32_t* mode, uint16_t station, Relaxed<int32_t> AxisRecord::*field) {
    return axisReader(
        axis, station, [&] { zeroOut(mode); },
        [&](int, const StationEntry&, AxisRecord& a) {
            if (mode)
                *mode = a.*field;
        });
}

// Position or encoder set on an axis station: one set at a time per axis until it reached the controller.
int16_t counterSet(uint16_t axis, int32_t value, uint16_t station, uint32_t code, PendingCode pending) {
    // Waits for ring space before testing the pending flag. If a set of this axis is still pending
    // it returns 1 and writes nothing. The flag is raised before the message is written, so a
    // reader in waitPending already sees it when the message goes out.
    return axisCommand(axis, station, [&](int index, const StationEntry&, AxisRecord&) -> int16_t {
        if (const int16_t rc = waitRingSpace(index))
            return rc;
        Relaxed<uint16_t>& flag = axisPending[index][pending][axis];
        if (flag != 0)
            return 1;
        flag = 1;
        const uint32_t words[2] = {(code << 16) + axis, uint32_t(value)};
        writeMessage(index, words, 2);
        return 0;
    });
}

// Returns 0 at once when nothing is pending. Otherwise it polls the flag every millisecond and
// gives the command-timeout error after 102 sleeps, so a stuck set delays a read by roughly a
// tenth of a second.
int16_t waitPending(int index, PendingCode pending, uint16_t axis) {
    int sleeps = 0;
    while (axisPending[index][pending][axis] != 0) {
        if (sleeps++ >= 102)
            return ERR_Command_Time_Out;
        sleepMs(1);
    }
    return 0;
}

// Channels 0 to 7 read register low + channel and 8 to 15 read high + channel - 8; for example the
// rise position of channel 10 reads 128 + 2 = 130. A channel above 15 returns 0 without reading.
// The register lock is held during the read.
int16_t homeLatch(uint16_t channel, int32_t* value, uint16_t station, uint32_t low, uint32_t high) {
    int index;
    if (const int16_t rc = usualChecks(station, index, [&] { zeroOut(value); }))
        return rc;
    if (channel > 15)
        return 0;
    Guard lock(stationLocks[index].registerLock);
    uint32_t v = 0;
    readStationRegister(index, channel < 8 ? low + channel : high + (channel - 8u), &v);
    if (value)
        *value = int32_t(v);
    return 0;
}

int16_t profileSet(bool coordinate, uint16_t which, double start, double maximum, double acceleration,
                   double jerk, double end, int16_t kind, uint16_t station) {
    // The cycle rate is looked up by station number, not by the table index. The profile is kept
    // only after the six-word message was posted.
    return axisOrCoordinateCommand(
        coordinate, which, station, [&](int index, const StationEntry& e) -> int16_t {
            const double r = cycleRate[station];
            ProfileValues v;
            if (const int16_t rc = computeProfile(r, start, maximum, acceleration, jerk, end, kind, v))
                return rc;
            uint32_t words[6];
            // An axis header puts kind at bit 28, then 0x130000, then the axis number: axis 3 with
            // kind 1 gives 0x10130003. A coordinate header puts kind at bit 28 and the coordinate
            // at bit 24, plus 0x200000: coordinate 1 with kind 1 gives 0x11200000.
            words[0] = coordinate ? ((uint32_t(v.kind << 4) + which) << 24) + 0x200000u
                                  : (uint32_t(v.kind) << 28) + 0x130000u + which;
            profileWords(v, r, words + 1);
            if (const int16_t rc = postCommand(index, words, 6))
                return rc;
            keepProfile(coordinate ? coordinates[e.coordinateBase + which].profile
                                   : axes[e.axisBase + which].profile,
                        v);
            return 0;
        });
}

int16_t profileGet(bool coordinate, uint16_t which, double* start, double* maximum, double* acceleration,
                   double* jerk, double* end, int16_t* kind, uint16_t station) {
    // Converts the kept per-cycle values back to per-second units with the station's current cycle
    // rate. The result comes from readerEnd, so a link that is down gives an error even though the
    // outputs were written.
    return stationReader(
        station, [&] { zeroOut(start, maximum, acceleration, jerk, end, kind); },
        [&](int, const StationEntry& e) -> int16_t {
            if (const int16_t rc = axisOrCoordinateChecks(e, coordinate, which))
                return rc;
            const Profile& p =
                coordinate ? coordinates[e.coordinateBase + which].profile : axes[e.axisBase + which].profile;
            const double r = cycleRate[station];
            if (start)
                *start = p.vs * r;
            if (maximum)
                *maximum = p.vm * r;
            if (acceleration)
                *acceleration = p.a * r * r;
            if (jerk)
                *jerk = p.j * r * r * r;
            if (end)
                *end = p.ve * r;
            if (kind)
                *kind = p.kind;
            return readerEnd(station);
        });
}

} // namespace

// The servo enable and alarm reset lines of an axis: requests the cycle carries out with its next reply.
int16_t servoRequest(RemoteOp op, ServoLine line, uint16_t axis, uint16_t level, uint16_t station) {
    // The level is stored before the flag is released with release ordering, so a reader that
    // loads the flag with acquire ordering also sees the new level. The station's output lock is
    // passed to axisCall for this write.
    return remoteOrLocal(op, station, {axis, level}, [&] {
        return axisCall(axis, station, &StationLocks::outputLock,
                        [&](int index, const StationEntry&, AxisRecord&) -> int16_t {
                            ServoRequest& r = (stationOutputs[index].*line)[axis];
                            r.level = level;
                            r.flag.v.store(1, std::memory_order_release);
                            return 0;
                        });
    });
}

} // namespace axnet

using namespace axnet;

// remoteOrLocal gets the operation, its arguments and the local path as a lambda; the local path
// sends code 0x02 and keeps the mode in pulseMode.
int16_t AXF_Set_Pulse_Mode_Net(uint16_t axis, int32_t mode, uint16_t station) {
    return remoteOrLocal(OpSetPulseMode, station, {axis, mode},
                         [&] { return setKeptMode(axis, mode, station, 0x02, &AxisRecord::pulseMode); });
}

// When remoteAxisCache returns a cache for this station and axis, the answer comes from it and the
// kept record is not read.
int16_t AXF_Get_Pulse_Mode_Net(uint16_t axis, int32_t* mode, uint16_t station) {
    if (const AxisCache* c = remoteAxisCache(station, axis))
        return cachedAnswer(c->pulseMode, mode);
    return getKeptMode(axis, mode, station, &AxisRecord::pulseMode);
}

// The limits travel as two raw words after the header 0x070000 + axis. They are kept as doubles
// and read back truncated to int32.
int16_t AXF_Set_Soft_Limit_Net(uint16_t axis, int32_t limit1, int32_t limit2, uint16_t station) {
    return axisSetting(axis, station, {0x070000u + axis, uint32_t(limit1), uint32_t(limit2)},
                       [&](AxisRecord& a) {
                           a.softLimit1 = double(limit1);
                           a.softLimit2 = double(limit2);
                       });
}

int16_t AXF_Get_Soft_Limit_Net(uint16_t axis, int32_t* limit1, int32_t* limit2, uint16_t station) {
    return axisReader(
        axis, station, [&] { zeroOut(limit1, limit2); },
        [&](int, const StationEntry&, AxisRecord& a) {
            if (limit1)
                *limit1 = int32_t(a.softLimit1.get());
            if (limit2)
                *limit2 = int32_t(a.softLimit2.get());
        });
}

// Unlike the pulse mode, the soft limit enable and the triggers below go straight to setKeptMode,
// without remoteOrLocal.
int16_t AXF_Set_Soft_Limit_Enable_Net(uint16_t axis, int32_t mode, uint16_t station) {
    return setKeptMode(axis, mode, station, 0x09, &AxisRecord::softLimitMode);
}

int16_t AXF_Get_Soft_Limit_Enable_Net(uint16_t axis, int32_t* mode, uint16_t station) {
    return getKeptMode(axis, mode, station, &AxisRecord::softLimitMode);
}

int16_t AXF_Set_Alarm_Trigger_Net(uint16_t axis, int32_t mode, uint16_t station) {
    return setKeptMode(axis, mode, station, 0x0a, &AxisRecord::alarmTrigger);
}
int16_t AXF_Get_Alarm_Trigger_Net(uint16_t axis, int32_t* mode, uint16_t station) {
    return getKeptMode(axis, mode, station, &AxisRecord::alarmTrigger);
}
int16_t AXF_Set_Index_Trigger_Net(uint16_t axis, int32_t mode, uint16_t station) {
    return setKeptMode(axis, mode, station, 0x0b, &AxisRecord::indexTrigger);
}
int16_t AXF_Get_Index_Trigger_Net(uint16_t axis, int32_t* mode, uint16_t station) {
    return getKeptMode(axis, mode, station, &AxisRecord::indexTrigger);
}
int16_t AXF_Set_Home_Trigger_Net(uint16_t axis, int32_t mode, uint16_t station) {
    return setKeptMode(axis, mode, station, 0x0c, &AxisRecord::homeTrigger);
}
int16_t AXF_Get_Home_Trigger_Net(uint16_t axis, int32_t* mode, uint16_t station) {
    return getKeptMode(axis, mode, station, &AxisRecord::homeTrigger);
}
int16_t AXF_Set_ELP_Trigger_Net(uint16_t axis, int32_t mode, uint16_t station) {
    return setKeptMode(axis, mode, station, 0x0d, &AxisRecord::elpTrigger);
}
int16_t AXF_Get_ELP_Trigger_Net(uint16_t axis, int32_t* mode, uint16_t station) {
    return getKeptMode(axis, mode, station, &AxisRecord::elpTrigger);
}
int16_t AXF_Set_ELN_Trigger_Net(uint16_t axis, int32_t mode, uint16_t station) {
    return setKeptMode(axis, mode, station, 0x0e, &AxisRecord::elnTrigger);
}
int16_t AXF_Get_ELN_Trigger_Net(uint16_t axis, int32_t* mode, uint16_t station) {
    return getKeptMode(axis, mode, station, &AxisRecord::elnTrigger);
}

// Sends code 0x30 under the position pending flag; a second set of the same axis while the first
// is still pending returns 1.
int16_t AXF_Set_Position_Net(uint16_t axis, int32_t position, uint16_t station) {
    return remoteOrLocal(OpSetPosition, station, {axis, position},
                         [&] { return counterSet(axis, position, station, 0x30, PendPosition); });
}

// The local read first waits for any pending position set of this axis, so it reads reply word 7 +
// axis only after that set has cleared; axis 2 reads word 9.
int16_t AXF_Get_Position_Net(uint16_t axis, int32_t* position, uint16_t station) {
    if (const AxisCache* c = remoteAxisCache(station, axis))
        return cachedAnswer(c->position, position);
    return axisReader(
        axis, station, [&] { zeroOut(position); },
        [&](int index, const StationEntry& e, AxisRecord&) -> int16_t {
            if (const int16_t rc = waitPending(index, PendPosition, axis))
                return rc;
            if (position)
                *position = int32_t(replyWord(e, 7 + axis));
            return 0;
        });
}

// Type 6 stations take the encoder value in register 64 + axis, with no message and no pending
// flag. Other types send code 0x31 through counterSet.
int16_t AXF_Set_Encoder_Net(uint16_t axis, int32_t value, uint16_t station) {
    return remoteOrLocal(OpSetEncoder, station, {axis, value}, [&]() -> int16_t {
        int index;
        if (const int16_t rc = usualChecks(station, index))
            return rc;
        if (stationTable.entry[index].type == 6) {
            if (axis > 7)
                return ERR_Axis_Number;
            // A register, not a message: the mailbox's own lock (the register lock comes before the
            // command lock everywhere, so it is not taken inside it).
            Guard lock(stationLocks[index].registerLock);
            return writeStationRegister(index, 64u + axis, uint32_t(value));
        }
        return counterSet(axis, value, station, 0x31, PendEncoder);
    });
}

// Selects the reply word by station type: types 2 and 5 allow axes 0 to 3 from word 11, type 3
// axes 0 to 7 from word 15, and type 6 axes 0 to 7 from word 5; type 3 axis 2 reads word 17. Type
// 4 returns 0 for axes up to 15 without writing value.
int16_t AXF_Get_Encoder_Net(uint16_t axis, int32_t* value, uint16_t station) {
    if (const AxisCache* c = remoteAxisCache(station, axis))
        return cachedAnswer(c->encoder, value);
    return stationReader(
        station, [&] { zeroOut(value); },
        [&](int index, const StationEntry& e) -> int16_t {
            int word;
            switch (e.type) {
            case 2:
            case 5:
                if (axis > 3)
                    return ERR_Axis_Number;
                word = 11 + axis;
                break;
            case 3:
                if (axis > 7)
                    return ERR_Axis_Number;
                word = 15 + axis;
                break;
            case 4:
                return axis > 15 ? int16_t(ERR_Axis_Number) : int16_t(0); // no encoder words
            case 6:
                if (axis > 7)
                    return ERR_Axis_Number;
                word = 5 + axis;
                break;
            default:
                return ERR_Beyond_Station_Type;
            }
            // Type 6 sets go through a register and raise no pending flag, so there is nothing to
            // wait for.
            if (e.type != 6)
                if (const int16_t rc = waitPending(index, PendEncoder, axis))
                    return rc;
            if (value)
                *value = int32_t(replyWord(e, word));
            return readerEnd(station);
        });
}

int16_t AXF_Set_Axis_Profile_Net(uint16_t axis, double start, double maximum, double acceleration,
                                 double jerk, double end, int16_t kind, uint16_t station) {
    return remoteOrLocal(
        OpSetAxisProfile, station, {axis, kind}, {start, maximum, acceleration, jerk, end},
        [&] { return profileSet(false, axis, start, maximum, acceleration, jerk, end, kind, station); });
}

int16_t AXF_Get_Axis_Profile_Net(uint16_t axis, double* start, double* maximum, double* acceleration,
                                 double* jerk, double* end, int16_t* kind, uint16_t station) {
    // The cache's profile array is in the order start, maximum, acceleration, jerk, end, and
    // profileResult is returned as the call's result.
    if (const AxisCache* c = remoteAxisCache(station, axis)) {
        double* outs[5] = {start, maximum, acceleration, jerk, end};
        for (int j = 0; j < 5; ++j)
            if (outs[j])
                *outs[j] = c->profile[j];
        if (kind)
            *kind = c->profileKind;
        return c->profileResult;
    }
    return profileGet(false, axis, start, maximum, acceleration, jerk, end, kind, station);
}

int16_t AXF_Set_Coordinate_Profile_Net(uint16_t coordinate, double start, double maximum, double acceleration,
                                       double jerk, double end, int16_t kind, uint16_t station) {
    return profileSet(true, coordinate, start, maximum, acceleration, jerk, end, kind, station);
}

int16_t AXF_Get_Coordinate_Profile_Net(uint16_t coordinate, double* start, double* maximum,
                                       double* acceleration, double* jerk, double* end, int16_t* kind,
                                       uint16_t station) {
    return profileGet(true, coordinate, start, maximum, acceleration, jerk, end, kind, station);
}

// Only station types 2 and 3 are accepted. The two halves are joined as high << 16 + low (high 1
// and low 2 give 65538) and written to register 57 under the register lock.
int16_t AXF_Z_Clear_Encoder_Net(uint16_t valueHigh, uint16_t valueLow, uint16_t station) {
    int index;
    if (const int16_t rc = usualChecks(station, index))
        return rc;
    const uint16_t type = stationTable.entry[index].type;
    if (type != 2 && type != 3)
        return ERR_Beyond_Station_Type;
    Guard lock(stationLocks[index].registerLock);
    writeStationRegister(index, 57, (uint32_t(valueHigh) << 16) + valueLow);
    return 0;
}

int16_t AXF_Set_Servo_Enable_Net(uint16_t axis, uint16_t level, uint16_t station) {
    return servoRequest(OpSetServoEnable, &StationOutputs::servo, axis, level, station);
}

// The local read takes the level from request word 3, at bit 16 + axis: axis 2 reads bit 18.
int16_t AXF_Get_Servo_Enable_Net(uint16_t axis, uint16_t* level, uint16_t station) {
    if (const AxisCache* c = remoteAxisCache(station, axis))
        return cachedAnswer(c->servoEnable, level);
    return axisReader(
        axis, station, [&] { zeroOut(level); },
        [&](int, const StationEntry& e, AxisRecord&) {
            if (level)
                *level = uint16_t((requestWord(e, 3) >> (16 + axis)) & 1);
        });
}

// Only zeroes the kept state of the axis: no lock pointer is passed and no message is sent.
int16_t AXF_Clear_Axis_State_Net(uint16_t axis, uint16_t station) {
    return axisCall(axis, station, nullptr, [](int, const StationEntry&, AxisRecord& a) -> int16_t {
        a.state = 0;
        return 0;
    });
}

int16_t AXF_Get_Axis_State_Net(uint16_t axis, uint16_t* state, uint16_t station) {
    if (const AxisCache* c = remoteAxisCache(station, axis))
        return cachedAnswer(c->state, state);
    return axisReader(
        axis, station, [&] { zeroOut(state); },
        [&](int, const StationEntry&, AxisRecord& a) {
            if (state)
                *state = a.state;
        });
}

// Cached velocities come with the cache's own velocityResult; the local read copies the record's
// values.
int16_t AXF_Get_Vel_Net(uint16_t axis, double* commandVelocity, double* encoderVelocity, uint16_t station) {
    if (const AxisCache* c = remoteAxisCache(station, axis)) {
        if (commandVelocity)
            *commandVelocity = c->commandVelocity;
        if (encoderVelocity)
            *encoderVelocity = c->encoderVelocity;
        return c->velocityResult;
    }
    return axisReader(
        axis, station, [&] { zeroOut(commandVelocity, encoderVelocity); },
        [&](int, const StationEntry&, AxisRecord& a) {
            if (commandVelocity)
                *commandVelocity = a.commandVelocity;
            if (encoderVelocity)
                *encoderVelocity = a.encoderVelocity;
        });
}

// Each pair gives the register base for channels 0 to 7 and then for 8 to 15; homeLatch picks one
// by channel number.
int16_t AXF_Get_Home_Rise_Position_Net(uint16_t channel, int32_t* value, uint16_t station) {
    return homeLatch(channel, value, station, 16, 128);
}
int16_t AXF_Get_Home_Fall_Position_Net(uint16_t channel, int32_t* value, uint16_t station) {
    return homeLatch(channel, value, station, 24, 136);
}
int16_t AXF_Get_Home_Rise_Encoder_Net(uint16_t channel, int32_t* value, uint16_t station) {
    return homeLatch(channel, value, station, 32, 144);
}
int16_t AXF_Get_Home_Fall_Encoder_Net(uint16_t channel, int32_t* value, uint16_t station) {
    return homeLatch(channel, value, station, 40, 152);
}
