// The queued motion buffer of each axis station: segments staged on the host, streamed by the cycle into
// the command area ahead of the ring messages, executed by the controller without the host in between.
#include "link/ax_axis_common.h"
#include "link/ax_steps.h"

#include <algorithm>
#include <cmath>

namespace axnet {

// Holds one queued motion buffer per buffer index and the calls that fill and run it. Segments are
// staged on the host as words in a buffer's staging list, and segmentEnd records where each
// segment ends. Start, the staging calls and End must come in that order, and End arms streaming
// by setting sendState to 1. Execute waits on sendState and then posts a ring message. While a
// buffer runs, Insert_Start and Insert_End reopen it for more segments in the room that executed
// segments have freed. The buffer lock guards staging and state changes, and the command lock
// guards the ring messages.
MotionBuffer motionBuffers[kBuffers];

// Gives the word count of a segment from the code byte in bits 16 to 23 of its first word, or 0
// for an unknown code. The staging calls use the same counts: the header word that Start writes
// (code 0x52) is 1, a profile (0x53) is 6, Line2/3/4 (0x55 to 0x57) are 3 to 5, and the arcs
// (0x58, 0x59) are 4 and 5.
int bufferSegmentLength(uint32_t word) {
    switch ((word >> 16) & 0xff) {
    case 0x52:
        return 1;
    case 0x53:
        return 6;
    case 0x54:
    case 0x60:
    case 0x61:
    case 0x68:
    case 0x69:
    case 0x6a:
        return 2;
    case 0x55:
    case 0x62:
        return 3;
    case 0x56:
    case 0x58:
        return 4;
    case 0x57:
    case 0x59:
        return 5;
    default:
        return 0;
    }
}

namespace {

// Settings move a started buffer to Prepared. Motion segments need that state first. Events are
// accepted in either state and change nothing.
enum class SegmentClass { Setting, Motion, Event };

// Lifecycle of a buffer: Start gives Started, the first setting gives Prepared, End gives Ended,
// and Execute gives Executing. Only Start, when the buffer is not executing, returns a buffer to
// Started.
enum : int32_t {
    BufferNone = 0,
    BufferStarted = 1,
    BufferPrepared = 2,
    BufferEnded = 3,
    BufferExecuting = 4
};

// The staging list holds 8192 words, whatever the controller's capacity: a segment that would not fit in
// it is refused like a full buffer.
uint32_t stagingLimit(uint32_t limit) {
    // With a controller capacity of 10230 words this gives kStagingWords. A capacity of 0 gives 0,
    // and then every staging call fails with ERR_Buffer_Space_Enough.
    return std::min(limit, uint32_t(kStagingWords));
}

// Open, link (the delay tests only linkUp), look-up; the caller then takes the buffer lock.
int16_t bufferLookup(uint16_t station, int& index, bool linkOnly = false) {
    // The checks run in order, so a closed station set is reported before a link fault and a link
    // fault before an unknown station. index is set only when both checks pass.
    if (!stationsOpen)
        return ERR_Open_Station_Fail;
    if (linkOnly ? !linkUp : !stationLinkUp(station))
        return ERR_Link_Break;
    index = findStation(station);
    return index < 0 ? int16_t(ERR_Beyond_Station_Number) : int16_t(0);
}

// Shared by the staging calls, the control calls and the state readers. The bufferIndex test keeps
// motionBuffers from being indexed out of range.
int16_t bufferTypeChecks(const StationEntry& e) {
    if (!isAxisType(e.type))
        return ERR_Beyond_Station_Type;
    if (e.bufferIndex >= kBuffers)
        return ERR_Buffer_Number;
    return 0;
}

// Writes the segment at writeIndex. totalWords keeps counting across inserts even though
// Insert_Start resets writeIndex, so segmentEnd holds running word totals. For example, after
// Start (1) and a profile (6), a Line2 gets segmentEnd 10.
void append(MotionBuffer& mb, const uint32_t* words, int len) {
    uint32_t at = mb.writeIndex;
    for (int k = 0; k < len; ++k)
        mb.staging[at + uint32_t(k)].store(words[k], std::memory_order_relaxed);
    mb.writeIndex = at + uint32_t(len);
    mb.totalWords = mb.totalWords + len;
    mb.segmentEnd[mb.segmentCount] = uint32_t(mb.totalWords);
    mb.segmentCount = uint16_t(mb.segmentCount + 1);
}

// Common path of every staging call. It runs the lookup, takes the buffer lock, and runs the type
// checks and the call's own checks. It then checks the state and the space, and only after all of
// these appends the words, so a refused segment leaves the buffer unchanged.
template <class Extra>
int16_t stage(uint16_t station, SegmentClass cls, bool linkOnly, Extra extraChecks, const uint32_t* words,
              int len) {
    int index;
    if (const int16_t rc = bufferLookup(station, index, linkOnly))
        return rc;
    const StationEntry& e = stationTable.entry[index];
    Guard lock(stationLocks[index].bufferLock);
    if (const int16_t rc = bufferTypeChecks(e))
        return rc;
    if (const int16_t rc = extraChecks())
        return rc;
    MotionBuffer& mb = motionBuffers[e.bufferIndex];
    const int32_t state = mb.state;
    const uint32_t at = mb.writeIndex;
    // Ended buffers are refused like unstarted ones, so adding segments after End needs a new
    // Start or, while the buffer runs, an insert.
    if (state == BufferNone || state == BufferEnded)
        return ERR_Buffer_NO_Start;
    if (state == BufferStarted && cls == SegmentClass::Motion)
        return ERR_Buffer_NO_Profile;
    // While executing, segments are accepted only between Insert_Start and Insert_End, and they
    // are bounded by insertLimit, the freed room, instead of capacity.
    if (state == BufferExecuting) {
        if (!mb.insertMode)
            return ERR_Buffer_Excute;
        // The first test requires writeIndex to be below the limit, not the whole segment to fit.
        // The second keeps the segment inside the staging array.
        if (at >= stagingLimit(mb.insertLimit) || at + uint32_t(len) > uint32_t(kStagingWords))
            return ERR_Buffer_Space_Enough;
    } else if (at >= stagingLimit(mb.capacity) || at + uint32_t(len) > uint32_t(kStagingWords)) {
        return ERR_Buffer_Space_Enough;
    }
    // Only a setting advances Started to Prepared. This is what lets the motion segments after it
    // pass the test above.
    if (state == BufferStarted && cls == SegmentClass::Setting)
        mb.state = BufferPrepared;
    append(mb, words, len);
    return 0;
}

int16_t noChecks() {
    return 0;
}

// Packs the axes four bits each, the first axis in the lowest nibble. For example, axes {1, 2}
// give 0x21.
uint32_t packAxes(const uint16_t* axisList, int n) {
    uint32_t packed = 0;
    for (int k = 0; k < n; ++k)
        packed += uint32_t(axisList[k]) << (4 * k);
    return packed;
}

// The words are built only when both arrays exist. A null array is still refused by checks inside
// stage before anything is appended. The length n+1 matches bufferSegmentLength for the codes used
// (2 axes, code 0x55, 3 words).
int16_t stageLine(int n, uint32_t code, const uint16_t* axisList, const int32_t* targets, int32_t mode,
                  uint16_t station) {
    uint32_t words[5] = {0, 0, 0, 0, 0};
    auto checks = [&]() -> int16_t {
        if (!axisList || !targets)
            return ERR_Axis_Number;
        for (int k = 0; k < n; ++k)
            if (axisList[k] > 1023)
                return ERR_Axis_Number;
        return 0;
    };
    if (axisList && targets) {
        // The mode goes in the top nibble, the code in bits 16 to 23 and the packed axes in the
        // low bits.
        words[0] = (uint32_t(mode) << 28) + (code << 16) + packAxes(axisList, n);
        for (int k = 0; k < n; ++k)
            words[1 + k] = uint32_t(targets[k]);
    }
    return stage(station, SegmentClass::Motion, false, checks, words, n + 1);
}

// A radius arc (0x58) takes 4 words, with the radius in word 3. A centre arc (0x59) takes 5, with
// the centre in words 3 and 4.
int16_t stageArc(uint32_t code, const uint16_t* axisList, const int32_t* end, const int32_t* centre,
                 int32_t radius, uint16_t direction, uint16_t mode, uint16_t station) {
    uint32_t words[5] = {0, 0, 0, 0, 0};
    int len = 4;
    auto checks = [&]() -> int16_t {
        if (!axisList || !end || (code == 0x59 && !centre))
            return ERR_Axis_Number;
        return (axisList[0] > 1023 || axisList[1] > 1023) ? int16_t(ERR_Axis_Number) : int16_t(0);
    };
    if (axisList && end) {
        // The top nibble carries mode plus twice direction. For example, mode 1 and direction 1
        // give 3.
        words[0] = ((uint32_t(mode) + 2u * direction) << 28) + (code << 16) + packAxes(axisList, 2);
        words[1] = uint32_t(end[0]);
        words[2] = uint32_t(end[1]);
        if (code == 0x58) {
            words[3] = uint32_t(radius);
        } else if (centre) {
            words[3] = uint32_t(centre[0]);
            words[4] = uint32_t(centre[1]);
            len = 5;
        }
    }
    // A centre arc is always staged as 5 words, matching its table length. A null centre has
    // already been refused by checks.
    if (code == 0x59)
        len = 5;
    return stage(station, SegmentClass::Motion, false, checks, words, len);
}

// Start, end and inserts: open, link, look-up, buffer lock, type and buffer index.
template <class Body> int16_t bufferControl(uint16_t station, Body body) {
    // stationCall does the lookup and takes the buffer lock. It runs bufferTypeChecks and then
    // hands body the buffer of the station's bufferIndex.
    return stationCall(
        station, &StationLocks::bufferLock, bufferTypeChecks,
        [&](int index, const StationEntry& e) { return body(index, motionBuffers[e.bufferIndex]); });
}

// Execute and the ring messages: open, link, look-up, command lock, type.
template <class Body> int16_t bufferCommand(uint16_t station, int16_t noBufferCode, Body body) {
    // Uses the command lock instead of the buffer lock, because these calls post ring messages.
    // noBufferCode lets each caller choose the error for an out-of-range bufferIndex.
    return stationCall(
        station, &StationLocks::commandLock,
        [&](const StationEntry& e) -> int16_t {
            if (!isAxisType(e.type))
                return ERR_Beyond_Station_Type;
            return e.bufferIndex < kBuffers ? int16_t(0) : noBufferCode;
        },
        [&](int index, const StationEntry& e) { return body(index, e, motionBuffers[e.bufferIndex]); });
}

// Only an Ended buffer may start: unstarted, still-open and running buffers each return their own
// error.
int16_t execute(uint16_t station, const uint32_t* message, int n) {
    return bufferCommand(station, ERR_Buffer_Number,
                         [&](int index, const StationEntry&, MotionBuffer& mb) -> int16_t {
                             const int32_t state = mb.state;
                             if (state == BufferNone)
                                 return ERR_Buffer_NO_Start;
                             if (state == BufferStarted || state == BufferPrepared)
                                 return ERR_Buffer_NO_End_Buffer;
                             if (state == BufferExecuting)
                                 return ERR_Buffer_Excute;
                             // Execution may begin once the words are streamed, or after four passes with the
                             // rest following.
                             while (mb.sendState >= 1 && mb.sendState <= 4) {
                                 if (!waitMayGoOn(index))
                                     return ERR_Link_Break;
                                 sleepMs(1);
                             }
                             // The state is set before the message is posted.
                             mb.state = BufferExecuting;
                             if (const int16_t rc = postCommand(index, message, n))
                                 return rc;
                             // Get_State reports this value as the buffer's status.
                             mb.reportedStatus = ERR_Buffer_Excute;
                             return 0;
                         });
}

// Free room as a percentage of capacity: the words run so far plus capacity, less the words
// staged. For example, capacity 4086, run 1000 and staged 3000 give 2086 * 100 / 4086 = 51.
uint32_t freeShare(const MotionBuffer& mb) {
    const uint32_t capacity = mb.capacity;
    if (capacity == 0)
        return 0;
    // executedSegment indexes segmentEnd, giving the running total of words up to the segment last
    // executed.
    const uint32_t run = mb.segmentEnd[uint16_t(mb.executedSegment.get())];
    const uint32_t staged = mb.segmentEnd[uint16_t(mb.segmentCount - 1)];
    return (run + capacity - staged) * 100u / capacity;
}

} // namespace

} // namespace axnet

using namespace axnet;

// Opens a buffer after the usual lookup. It chooses the capacity from the station type and, for
// types 2 and 3, from the version family in the top byte.
int16_t AXF_Buffer_Start_Net(uint16_t buffer, uint16_t station) {
    int index;
    if (const int16_t rc = bufferLookup(station, index))
        return rc;
    const StationEntry& e = stationTable.entry[index];
    Guard lock(stationLocks[index].bufferLock);
    uint32_t version = 0;
    // The return code is ignored. If the read fails, version stays 0, so family 0 matches neither
    // list and types 2 and 3 get capacity 0.
    AXF_Get_Version_Net(&version, station);
    const uint8_t family = uint8_t(version >> 24);
    uint32_t capacity;
    auto oneOf = [family](std::initializer_list<uint8_t> families) {
        return std::find(families.begin(), families.end(), family) != families.end();
    };
    switch (e.type) {
    case 2:
        capacity = oneOf({0x02, 0x22, 0x32, 0x42, 0x52, 0x62, 0x72}) ? 4086 : 0;
        break;
    case 3:
        capacity = oneOf({0x03, 0x13, 0x23, 0x33, 0x43, 0x53}) ? 4086 : 0;
        break;
    case 4:
        capacity = 10230;
        break;
    case 5:
        capacity = 4086;
        break;
    default:
        return ERR_Beyond_Station_Type;
    }
    // The bufferIndex is checked after the type switch, so an unknown type reports
    // ERR_Beyond_Station_Type first.
    if (e.bufferIndex >= kBuffers)
        return ERR_Buffer_Number;
    MotionBuffer& mb = motionBuffers[e.bufferIndex];
    if (mb.state == BufferExecuting)
        return ERR_Buffer_Excute;
    // Restarting is allowed from every state except Executing. This resets the counters and insert
    // mode.
    mb.state = BufferStarted;
    mb.capacity = capacity;
    mb.insertMode = 0;
    mb.executedSegment = 0;
    // Segment 0 is a one-word header, so the staging list, writeIndex, totalWords and segmentEnd
    // all start at 1.
    mb.staging[0].store(0x520000u, std::memory_order_relaxed);
    mb.writeIndex = 1;
    mb.totalWords = 1;
    mb.segmentEnd[0] = 1;
    mb.segmentCount = 1;
    return 0;
}

// Closes staging. It arms streaming by clearing sentIndex and setting sendState to 1, which
// Execute and Insert_Start then wait on.
int16_t AXF_Buffer_End_Net(uint16_t buffer, uint16_t station) {
    return bufferControl(station, [](int, MotionBuffer& mb) -> int16_t {
        switch (mb.state) {
        case BufferNone:
            return ERR_Buffer_NO_Start;
        case BufferPrepared:
            // A prepared buffer needs writeIndex below its staging limit to close. A started
            // buffer, with only the header staged, skips this test.
            if (mb.writeIndex >= stagingLimit(mb.capacity))
                return ERR_Buffer_Space_Enough;
            [[fallthrough]];
        case BufferStarted:
            // Only a buffer closed without any setting has executedSegment reset here.
            if (mb.state == BufferStarted)
                mb.executedSegment = 0;
            mb.state = BufferEnded;
            // Ending a buffer that is already Ended takes the default branch, returns 0 and does
            // not re-arm streaming.
            mb.sentIndex = 0;
            mb.sendState = 1;
            return 0;
        case BufferExecuting:
            return ERR_Buffer_Excute;
        default:
            return 0;
        }
    });
}

int16_t AXF_Buffer_Execute_Net(uint16_t buffer, uint16_t option, uint16_t station) {
    const uint32_t message[2] = {0x640000u, option};
    // Word 0 carries the execute code and word 1 the caller's option.
    return execute(station, message, 2);
}

int16_t AXF_Buffer_Execute_BreakPoint_Net(uint16_t buffer, uint16_t station) {
    const uint32_t message[1] = {0x650000u};
    return execute(station, message, 1);
}

// Opens an insert into a running buffer. It first waits, polling every millisecond, until
// streaming has finished (sendState 0) and returns ERR_Link_Break if waitMayGoOn fails.
int16_t AXF_Buffer_Insert_Start_Net(uint16_t buffer, uint16_t station) {
    return bufferControl(station, [](int index, MotionBuffer& mb) -> int16_t {
        if (mb.state != BufferExecuting)
            return ERR_Buffer_NO_End_Buffer;
        while (mb.sendState != 0) {
            if (!waitMayGoOn(index))
                return ERR_Link_Break;
            sleepMs(1);
        }
        // Staged total minus run total is the part still waiting on the controller, and the rest
        // of capacity is free for the insert.
        const uint32_t run = mb.segmentEnd[uint16_t(mb.executedSegment.get())];
        const uint32_t staged = mb.segmentEnd[uint16_t(mb.segmentCount - 1)];
        // For example, capacity 4086, run 1000 and staged 3000 give insertLimit 2086, capped by
        // the staging size.
        mb.insertLimit = stagingLimit(mb.capacity + run - staged);
        // Inserted segments are written from the start of the staging list, while totalWords and
        // segmentEnd keep counting on.
        mb.writeIndex = 0;
        mb.insertMode = 1;
        return 0;
    });
}

// Closes an insert and streams the inserted words by re-arming sendState. It needs insert mode to
// be open and writeIndex to be below insertLimit.
int16_t AXF_Buffer_Insert_End_Net(uint16_t buffer, uint16_t station) {
    return bufferControl(station, [](int, MotionBuffer& mb) -> int16_t {
        if (mb.state != BufferExecuting)
            return ERR_Buffer_NO_Start;
        if (!mb.insertMode)
            return ERR_Buffer_Excute;
        if (mb.writeIndex >= mb.insertLimit)
            return ERR_Buffer_Space_Enough;
        mb.sentIndex = 0;
        mb.sendState = 1;
        mb.insertMode = 0;
        return 0;
    });
}

int16_t AXF_Buffer_Get_State_Net(uint16_t buffer, int16_t* status, int16_t* segment, uint16_t station) {
    return stationReader(
        station, [&] { zeroOut(status, segment); },
        [&](int, const StationEntry& e) -> int16_t {
            if (const int16_t rc = bufferTypeChecks(e))
                return rc;
            const MotionBuffer& mb = motionBuffers[e.bufferIndex];
            if (status)
                *status = mb.reportedStatus;
            if (segment)
                *segment = int16_t(mb.executedSegment.get() & 0xffff);
            return readerEnd(station);
        });
}

// The output is zeroed before the lookup, so every failure reports 0.
int16_t AXF_Buffer_Get_Remainder_Space_Net(uint16_t buffer, int16_t* percent, uint16_t station) {
    zeroOut(percent);
    return stationReader(
        station, [] {},
        [&](int, const StationEntry& e) -> int16_t {
            if (const int16_t rc = bufferTypeChecks(e))
                return rc;
            if (percent)
                *percent = int16_t(freeShare(motionBuffers[e.bufferIndex]));
            return readerEnd(station);
        });
}

// The share of capacity that the staged words take up. For example, writeIndex 2043 of 4086 gives
// 50. With capacity 0 the output keeps the 0 from zeroOut.
int16_t AXF_Buffer_Count_Occupy_Space_Net(uint16_t buffer, int16_t* percent, uint16_t station) {
    zeroOut(percent);
    return bufferControl(station, [&](int, MotionBuffer& mb) -> int16_t {
        if (percent && mb.capacity > 0)
            *percent = int16_t(mb.writeIndex * 100u / mb.capacity);
        return 0;
    });
}

int16_t AXF_Buffer_Change_Velocity_Ratio_Net(uint16_t buffer, uint16_t ratio, uint16_t station) {
    return bufferControl(station, [](int, MotionBuffer& mb) -> int16_t {
        return mb.writeIndex < stagingLimit(mb.capacity) ? int16_t(0) : int16_t(ERR_Buffer_Space_Enough);
    });
}

// Converts the stop values for the station's cycle rate r: deceleration is scaled by r squared and
// jerk by r cubed, both sent as float bits. A computeStopProfile error returns before anything is
// posted.
int16_t AXF_Buffer_Set_Stop_Profile_Net(uint16_t buffer, double deceleration, double jerk, int16_t kind,
                                        uint16_t station) {
    return bufferCommand(
        station, ERR_Buffer_Number, [&](int index, const StationEntry&, MotionBuffer&) -> int16_t {
            const double r = cycleRate[station];
            StopValues v;
            if (const int16_t rc = computeStopProfile(r, deceleration, jerk, kind, 10000000.0, v))
                return rc;
            // The profile kind goes in the top nibble, above the stop-profile code.
            return postCommand(index, {(uint32_t(v.kind) << 28) + 0x500000u, floatBits(v.dm * r * r),
                                       floatBits(v.jm * r * r * r)});
        });
}

// A station whose bufferIndex is out of range reports ERR_Coordinate_Number here instead of
// ERR_Buffer_Number.
int16_t AXF_Buffer_Stop_Net(uint16_t buffer, uint16_t mode, uint16_t station) {
    return bufferCommand(station, ERR_Coordinate_Number,
                         [&](int index, const StationEntry&, MotionBuffer&) -> int16_t {
                             return postCommand(index, {(uint32_t(mode) << 28) + 0x670000u});
                         });
}

int16_t AXF_Buffer_Set_Profile_Net(uint16_t buffer, double start, double maximum, double acceleration,
                                   double jerk, double end, int16_t kind, uint16_t station) {
    ProfileValues v;
    // The profile is computed before the lookup. An out-of-range station reads the rate of station
    // 0 here, and the lookup inside stage then reports the station error.
    const double r = cycleRate[station < kStations ? station : 0];
    const int16_t profileRc = computeProfile(r, start, maximum, acceleration, jerk, end, kind, v);
    uint32_t words[6] = {(uint32_t(v.kind) << 28) + 0x530000u, 0, 0, 0, 0, 0};
    profileWords(v, r, words + 1);
    // A profile error is passed as the extra check, so it is reported after the station checks and
    // nothing is staged. On success this setting moves a Started buffer to Prepared.
    return stage(
        station, SegmentClass::Setting, false, [&]() { return profileRc; }, words, 6);
}

int16_t AXF_Buffer_Uniaxial_Net(uint16_t buffer, uint16_t axis, int32_t position, uint16_t mode,
                                uint16_t station) {
    // Only the low four bits of axis are kept, in the low nibble of the first word.
    const uint32_t words[2] = {(uint32_t(mode) << 28) + 0x540000u + (axis & 15u), uint32_t(position)};
    return stage(station, SegmentClass::Motion, false, noChecks, words, 2);
}

int16_t AXF_Buffer_Sync_Follow_Net(uint16_t buffer, uint16_t axis, int32_t value, uint16_t station) {
    const uint32_t words[2] = {0x6a0000u + (axis & 15u), uint32_t(value)};
    return stage(station, SegmentClass::Motion, false, noChecks, words, 2);
}

int16_t AXF_Buffer_Line2_Net(uint16_t buffer, const uint16_t axes[2], const int32_t targets[2], int32_t mode,
                             uint16_t station) {
    return stageLine(2, 0x55, axes, targets, mode, station);
}

int16_t AXF_Buffer_Line3_Net(uint16_t buffer, const uint16_t axes[3], const int32_t targets[3], int32_t mode,
                             uint16_t station) {
    return stageLine(3, 0x56, axes, targets, mode, station);
}

int16_t AXF_Buffer_Line4_Net(uint16_t buffer, const uint16_t axes[4], const int32_t targets[4], int32_t mode,
                             uint16_t station) {
    return stageLine(4, 0x57, axes, targets, mode, station);
}

int16_t AXF_Buffer_Arc_Radius_Net(uint16_t buffer, const uint16_t axes[2], const int32_t end[2],
                                  int32_t radius, uint16_t direction, uint16_t mode, uint16_t station) {
    return stageArc(0x58, axes, end, nullptr, radius, direction, mode, station);
}

int16_t AXF_Buffer_Arc_Centre_Net(uint16_t buffer, const uint16_t axes[2], const int32_t end[2],
                                  const int32_t centre[2], uint16_t direction, uint16_t mode,
                                  uint16_t station) {
    return stageArc(0x59, axes, end, centre, 0, direction, mode, station);
}

// Unlike the other calls, the delay tests only the global link and not the station's own link.
int16_t AXF_Buffer_Delay_Net(uint16_t buffer, int32_t value, uint16_t station) {
    const uint32_t words[2] = {0x600000u, uint32_t(value)};
    return stage(station, SegmentClass::Event, true, noChecks, words, 2);
}

int16_t AXF_Buffer_Set_Output_Bit_Net(uint16_t buffer, uint16_t output, uint16_t level, uint16_t station) {
    const uint32_t words[2] = {(uint32_t(level) << 28) + 0x610000u, output};
    return stage(station, SegmentClass::Event, false, noChecks, words, 2);
}

int16_t AXF_Buffer_Wait_Input_Bit_Net(uint16_t buffer, uint16_t input, uint16_t level, uint16_t value,
                                      uint16_t station) {
    // The level goes in the top nibble. The input and the value follow as separate words, making
    // the 3 words that code 0x62 has in the table.
    const uint32_t words[3] = {(uint32_t(level) << 28) + 0x620000u, input, value};
    return stage(station, SegmentClass::Event, false, noChecks, words, 3);
}

// The ratio is staged as its float bits.
int16_t AXF_Buffer_Set_Reduce_Ratio_Net(uint16_t buffer, double ratio, uint16_t station) {
    const uint32_t words[2] = {0x680000u, floatBits(ratio)};
    return stage(station, SegmentClass::Setting, false, noChecks, words, 2);
}

int16_t AXF_Buffer_Set_Velocity_Ratio_Enable_Net(uint16_t buffer, uint16_t enable, uint16_t station) {
    const uint32_t words[2] = {0x690000u, enable};
    return stage(station, SegmentClass::Setting, false, noChecks, words, 2);
}
