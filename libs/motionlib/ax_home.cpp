// Home search and hand wheel: two axis functions that run on the host as small state machines, each
// advanced by a thread of its own every 10 ms through the library's ordinary calls.
#include "link/ax_axis_common.h"
#include "link/ax_loop_thread.h"
#include "link/ax_steps.h"

#include <cmath>
#include <initializer_list>
#include <mutex>
#include <thread>

namespace axnet {

namespace {

// Used when no timeout was set with AXF_Search_Home_TimeOut_Net; the value is two minutes.
constexpr uint32_t kDefaultHomeTimeoutMs = 120000;

// Holds the home search state of one axis: the settings from AXF_Search_Home_Set_Net and its
// companions, the axis settings saved for restore(), and the progress the poller advances. The
// Relaxed fields are touched both by API callers and by the poller thread.
struct HomeSearchAxis {
    Relaxed<uint16_t> homeMethod, limitLevel, homeLevel, indexLevel;
    Relaxed<double> highSpeed, lowSpeed;
    Relaxed<int32_t> homeOffset;
    Relaxed<uint16_t> latchSource;
    Relaxed<uint16_t> highAccelTime, lowAccelTime, stopTime;
    Relaxed<double> highAccel, lowAccel, highStopDecel, lowStopDecel;
    Relaxed<uint16_t> leaveEnabled;
    Relaxed<double> leaveSpeed, leaveAccel, leaveStopDecel;
    Relaxed<uint16_t> keepPosition, keepEncoder;
    // settings read from the axis at set-up, put back when the search ends
    Relaxed<uint16_t> saved;
    // Filled from the axis by AXF_Search_Home_Set_Net and written back by restore(), which does
    // nothing until saved is 1.
    int32_t savedHome = 0, savedPositive = 0, savedNegative = 0, savedIndex = 0, savedSoftLimit = 0;
    double savedProfile[5] = {};
    int16_t savedKind = 0;
    double savedStopDecel = 0, savedStopJerk = 0;
    int16_t savedStopKind = 0;
    // Trigger values built by the steps for the current search; they are not among the settings
    // that are put back.
    int32_t homeTrigger = 0, limitTrigger = 0, indexTrigger = 0;
    // homeStep 0 means idle; searchSub, edgeSub and limitSub order the work inside one main step.
    Relaxed<uint16_t> homeStep, searchSub, edgeSub, limitSub;
    // Holds 0 after a found home or before any search, ERR_Home_Excute while one runs, and
    // ERR_Home_Wrong after a failure, time-out or stop.
    Relaxed<int16_t> homeState;
    Relaxed<uint32_t> timeoutMs; // read through searchTimeoutMs()
    Relaxed<uint16_t> timeoutSet;
    // Set to monoNs() at start, and homePass compares it with the timeout on each pass.
    Relaxed<int64_t> startNs;
};
HomeSearchAxis g_home[kStations][kStationAxes];

// A timeout set to 0 turns the check off, since homePass skips a limit of 0.
uint32_t searchTimeoutMs(const HomeSearchAxis& h) {
    return h.timeoutSet ? uint32_t(h.timeoutMs) : kDefaultHomeTimeoutMs;
}

bool inSet(uint16_t method, std::initializer_list<int> set) {
    for (int m : set)
        if (m == method)
            return true;
    return false;
}

// Every method accepted here has a branch in HomeRun::step: 1, 2, 17 and 18 by limit; 3 to 14, 19
// to 30, 60 and 61 by home switch; 33 and 34 by index alone; 35 and 37 at once.
bool supportedMethod(uint16_t m) {
    return (m >= 1 && m <= 14) || (m >= 17 && m <= 30) || m == 33 || m == 34 || m == 35 || m == 37 ||
           m == 60 || m == 61;
}

// The checks of set-up and start: open, link, look-up, axis.
int16_t homeChecks(uint16_t axis, uint16_t station) {
    int index;
    if (const int16_t rc = usualChecks(station, index))
        return rc;
    return axisChecks(stationTable.entry[index], axis);
}

// The setters that do not look the station up still keep to the tables.
int16_t homeTableChecks(uint16_t axis, uint16_t station) {
    // Only the table bounds are checked, with no open, link or station look-up, so these settings
    // can be stored before the station is reached.
    if (station >= kStations)
        return ERR_Beyond_Station_Number;
    return axis < kStationAxes ? int16_t(0) : int16_t(ERR_Axis_Number);
}

// One running search: the actions of the methods, composed from the library's own calls.
struct HomeRun {
    uint16_t station;
    uint16_t axis;
    HomeSearchAxis& h;
    uint16_t method;

    // Gives the trigger value for an input level: level 0 gives 1, level 1 gives 3, plus one when
    // a stop time is in use. For example, level 1 with stop time 50 gives 4.
    int32_t trig(uint16_t level) const { return (level ? 3 : 1) + (h.stopTime ? 1 : 0); }
    bool onHome() const {
        int16_t v = 0;
        AXF_Get_Home_Net(axis, &v, station);
        return (v != 0) == (h.homeLevel != 0);
    }
    uint16_t state() const {
        uint16_t s = 0;
        AXF_Get_Axis_State_Net(axis, &s, station);
        return s;
    }
    void jog(double speed, double acceleration) const { AXF_JOG_Net(axis, speed, acceleration, station); }
    void profile(double speed, double acceleration) const {
        AXF_Set_Axis_Profile_Net(axis, 0, speed, acceleration, 0, 0, 0, station);
    }
    void stopProfile(double deceleration) const {
        // Sets the stop profile only with a stop time in use; AXF_Search_Home_Set_Net clears
        // stopTime when it lies outside 1 to 1000.
        if (h.stopTime)
            AXF_Set_Axis_Stop_Profile_Net(axis, deceleration, 0.0, 0, station);
    }
    // Home, index and soft limits off. The limit switches stay armed: a search that misses its switch must
    // stop at a limit, not run on.
    void clearTriggers() const {
        AXF_Set_Home_Trigger_Net(axis, 0, station);
        AXF_Set_ELP_Trigger_Net(axis, trig(h.limitLevel), station);
        AXF_Set_ELN_Trigger_Net(axis, trig(h.limitLevel), station);
        AXF_Set_Index_Trigger_Net(axis, 0, station);
        AXF_Set_Soft_Limit_Enable_Net(axis, 0, station);
        AXF_Clear_Axis_State_Net(axis, station);
    }
    void restore() const {
        if (!h.saved)
            return;
        AXF_Set_Home_Trigger_Net(axis, h.savedHome, station);
        AXF_Set_ELP_Trigger_Net(axis, h.savedPositive, station);
        AXF_Set_ELN_Trigger_Net(axis, h.savedNegative, station);
        AXF_Set_Index_Trigger_Net(axis, h.savedIndex, station);
        AXF_Set_Soft_Limit_Enable_Net(axis, h.savedSoftLimit, station);
        const double* p = h.savedProfile;
        AXF_Set_Axis_Profile_Net(axis, p[0], p[1], p[2], p[3], p[4], h.savedKind, station);
        AXF_Set_Axis_Stop_Profile_Net(axis, h.savedStopDecel, h.savedStopJerk, h.savedStopKind, station);
    }
    // Restores the saved settings and stops the stepping; the ERR_Home_Wrong it returns becomes
    // homeState through homePass.
    int16_t fail() const {
        restore();
        h.homeStep = 0;
        return ERR_Home_Wrong;
    }
    // Position and encoder are zeroed unless the Keep_Position or Keep_Encoder call was made;
    // those flags stay set for later searches.
    int16_t finish() const {
        restore();
        if (!h.keepPosition)
            AXF_Set_Position_Net(axis, 0, station);
        if (!h.keepEncoder)
            AXF_Set_Encoder_Net(axis, 0, station);
        h.homeStep = 0;
        return 0;
    }
    void go(uint16_t step) const { h.homeStep = step; }

    // Wait for a move: 1 = reached an expected state, 0 = still moving, -1 = failed.
    int waitFor(std::initializer_list<int> expected) const {
        // Any state other than the expected ones and ERR_Axis_Busy counts as failure, so expected
        // {12, 13} with state 14 gives -1.
        const uint16_t s = state();
        for (int x : expected)
            if (x == s)
                return 1;
        return s == ERR_Axis_Busy ? 0 : -1;
    }

    // ---- actions of the switch methods
    void searchHome() {
        stopProfile(h.highStopDecel);
        h.homeTrigger = trig(h.homeLevel);
        h.limitTrigger = trig(h.limitLevel);
        AXF_Set_Home_Trigger_Net(axis, h.homeTrigger, station);
        const double v = h.highSpeed;
        if (inSet(method, {7, 8, 9, 10, 23, 24, 25, 26})) {
            AXF_Set_ELP_Trigger_Net(axis, h.limitTrigger, station);
            jog(v, h.highAccel);
        } else if (inSet(method, {11, 12, 13, 14, 27, 28, 29, 30})) {
            AXF_Set_ELN_Trigger_Net(axis, h.limitTrigger, station);
            jog(-v, h.highAccel);
        } else if (inSet(method, {3, 4, 19, 20, 61})) {
            jog(v, h.highAccel);
        } else if (inSet(method, {5, 6, 21, 22, 60})) {
            jog(-v, h.highAccel);
        }
    }
    // Runs after a stop at a limit. If the axis already sits on home it returns true; otherwise it
    // arms the opposite limit with a trigger that has no stop-time addend and jogs back at high
    // speed.
    bool reverseAtLimit() {
        if (onHome())
            return true;
        h.limitTrigger = h.limitLevel ? 3 : 1;
        if (inSet(method, {7, 8, 9, 10, 23, 24, 25, 26})) {
            AXF_Set_ELN_Trigger_Net(axis, h.limitTrigger, station);
            jog(-h.highSpeed, h.highAccel);
        } else if (inSet(method, {11, 12, 13, 14, 27, 28, 29, 30})) {
            AXF_Set_ELP_Trigger_Net(axis, h.limitTrigger, station);
            jog(h.highSpeed, h.highAccel);
        }
        return false;
    }
    // The home trigger uses the opposite level (1 when homeLevel is 1, plus one with a stop time),
    // so the move stops when the switch is left. The speed from AXF_Search_Home_Leave_Vel_Net
    // replaces the low speed when it was set.
    void leaveHome() {
        clearTriggers();
        stopProfile(h.leaveEnabled ? h.leaveStopDecel : h.lowStopDecel);
        AXF_Set_Home_Trigger_Net(axis, (h.homeLevel ? 1 : 3) + (h.stopTime ? 1 : 0), station);
        const double v = h.leaveEnabled ? h.leaveSpeed : h.lowSpeed;
        const double acc = h.leaveEnabled ? h.leaveAccel : h.lowAccel;
        if (inSet(method, {3, 4, 7, 8, 13, 14, 19, 20, 23, 24, 29, 30, 61}))
            jog(-v, acc);
        else
            jog(v, acc);
    }
    // Jogs back onto the switch at low speed with the home trigger at its active level; the listed
    // methods approach in positive direction.
    void approachHome() {
        stopProfile(h.lowStopDecel);
        AXF_Set_Home_Trigger_Net(axis, trig(h.homeLevel), station);
        if (inSet(method, {3, 7, 14, 19, 23, 30, 61}))
            jog(h.lowSpeed, h.lowAccel);
        else
            jog(-h.lowSpeed, h.lowAccel);
    }
    int latchAndMove() {
        profile(h.lowSpeed, h.lowAccel);
        clearTriggers();
        // The latched edge depends on method and level: method 3 with homeLevel 1 reads the rising
        // edge, and with homeLevel 0 the falling one.
        const bool activeEdge = inSet(method, {3, 5, 7, 10, 11, 14, 19, 21, 23, 26, 27, 30, 60, 61});
        const bool rising = activeEdge == (h.homeLevel != 0);
        int32_t latched = 0;
        if (h.latchSource)
            (rising ? AXF_Get_Home_Rise_Encoder_Net : AXF_Get_Home_Fall_Encoder_Net)(axis, &latched, station);
        else
            (rising ? AXF_Get_Home_Rise_Position_Net : AXF_Get_Home_Fall_Position_Net)(axis, &latched,
                                                                                       station);
        sleepMs(100);
        int32_t current = 0;
        AXF_Get_Position_Net(axis, &current, station);
        // Methods 3 to 14 move to the latched value with mode 0 and return 0, which leads on to
        // the index search. The others fold the offset into this move with mode 1 and return 1,
        // which leads straight to the final wait.
        if (method >= 3 && method <= 14) {
            AXF_Uniaxial_Net(axis, latched, 0, station);
            return 0;
        }
        // The offset sign is set by the method and stored back into homeOffset, so offset -500
        // with method 20 becomes 500. The distance is offset + latched - current; for example, 500
        // + 1000 - 1200 = 300.
        const int32_t magnitude = std::abs(int32_t(h.homeOffset));
        if (inSet(method, {19, 22, 23, 25, 28, 30, 61}))
            h.homeOffset = -magnitude;
        else if (inSet(method, {20, 21, 24, 26, 27, 29, 60}))
            h.homeOffset = magnitude;
        profile(h.highSpeed, h.highAccel);
        AXF_Uniaxial_Net(axis, h.homeOffset + latched - current, 1, station);
        return 1;
    }
    int searchIndex() {
        // Methods 1, 4, 5, 8, 10, 11, 13 and 34 search the index in positive direction, and 2, 3,
        // 6, 7, 9, 12, 14 and 33 in negative direction. Any other method returns 0, so the caller
        // skips to the offset move.
        h.indexTrigger = h.indexLevel ? 3 : 1;
        clearTriggers();
        if (inSet(method, {1, 4, 5, 8, 10, 11, 13, 34})) {
            AXF_Set_Index_Trigger_Net(axis, h.indexTrigger, station);
            jog(h.lowSpeed, h.lowAccel);
            return 1;
        }
        if (inSet(method, {2, 3, 6, 7, 9, 12, 14, 33})) {
            AXF_Set_Index_Trigger_Net(axis, h.indexTrigger, station);
            jog(-h.lowSpeed, h.lowAccel);
            return 1;
        }
        return 0;
    }
    void moveByOffset() {
        clearTriggers();
        sleepMs(1);
        // The offset sign is chosen by method and written back to homeOffset; for a method in
        // neither set, the stored sign stays.
        const int32_t magnitude = std::abs(int32_t(h.homeOffset));
        if (inSet(method, {1, 4, 5, 8, 10, 11, 13, 17, 20, 21, 24, 26, 27, 29, 34}))
            h.homeOffset = magnitude;
        else if (inSet(method, {2, 3, 6, 7, 9, 12, 14, 18, 19, 22, 23, 25, 28, 30, 33}))
            h.homeOffset = -magnitude;
        profile(h.highSpeed, h.highAccel);
        AXF_Uniaxial_Net(axis, h.homeOffset, 1, station);
    }
    bool atLimit() const {
        // Methods 1 and 17 use the negative limit, and the other limit methods use the positive
        // one.
        int16_t v = 0;
        if (method == 1 || method == 17)
            AXF_Get_Negative_Limit_Net(axis, &v, station);
        else
            AXF_Get_Positive_Limit_Net(axis, &v, station);
        return (v != 0) == (h.limitLevel != 0);
    }
    void seekLimit() {
        clearTriggers();
        stopProfile(h.highStopDecel);
        h.limitTrigger = trig(h.limitLevel);
        if (method == 1 || method == 17) {
            AXF_Set_ELN_Trigger_Net(axis, h.limitTrigger, station);
            jog(-h.highSpeed, h.highAccel);
        } else {
            AXF_Set_ELP_Trigger_Net(axis, h.limitTrigger, station);
            jog(h.highSpeed, h.highAccel);
        }
    }
    void leaveLimit() {
        clearTriggers();
        // Leaves the limit slowly in the opposite direction, arming the other limit with
        // limitTrigger as it was last set.
        if (method == 1 || method == 17) {
            AXF_Set_ELP_Trigger_Net(axis, h.limitTrigger, station);
            jog(h.lowSpeed, h.lowAccel);
        } else {
            AXF_Set_ELN_Trigger_Net(axis, h.limitTrigger, station);
            jog(-h.lowSpeed, h.lowAccel);
        }
    }

    // ---- the machines; each returns 32 while the search goes on
    int16_t switchMethod() {
        // Methods 60 and 61 go straight to the latch on reaching home, and a stop at a limit fails
        // their search instead of turning it round.
        const bool own = method == 60 || method == 61;
        int r;
        switch (int(h.homeStep)) {
        case 1:
            clearTriggers();
            // Already on the switch, so the search is skipped and the edge work begins.
            if (onHome()) {
                go(3);
                h.edgeSub = 1;
            } else {
                go(2);
                h.searchSub = 1;
            }
            return ERR_Home_Excute;
        case 2:
            switch (int(h.searchSub)) {
            case 1:
                searchHome();
                h.searchSub = 2;
                return ERR_Home_Excute;
            case 2: {
                const uint16_t s = state();
                // A stop at home leads to the edge work, or to the latch for methods 60 and 61. A
                // stop at a limit turns the search round through sub-step 3, and anything else
                // while not busy fails.
                if (s == IMD_STOP_AT_Home || s == DEC_STOP_AT_Home) {
                    clearTriggers();
                    if (own) {
                        go(5);
                        return ERR_Home_Excute;
                    }
                    go(3);
                    h.edgeSub = 1;
                    sleepMs(100);
                    return ERR_Home_Excute;
                }
                if (!own && s >= IMD_STOP_AT_ELP && s <= DEC_STOP_AT_ELN) {
                    h.searchSub = 3;
                    return ERR_Home_Excute;
                }
                return s == ERR_Axis_Busy ? int16_t(ERR_Home_Excute) : fail();
            }
            case 3:
                if (reverseAtLimit()) {
                    go(3);
                    h.edgeSub = 1;
                    sleepMs(100);
                } else {
                    h.searchSub = 4;
                }
                return ERR_Home_Excute;
            default:
                // After turning round at a limit, this waits for state 12 or 13 and then moves on
                // to the edge work.
                r = waitFor({12, 13});
                if (r < 0)
                    return fail();
                if (r == 1) {
                    clearTriggers();
                    go(3);
                    h.edgeSub = 1;
                    sleepMs(100);
                }
                return ERR_Home_Excute;
            }
        case 3:
            // Edge work: leave the switch (1) and wait (2), repeating the leave while still on
            // home, then approach it again slowly (3) and wait (4) until home is seen.
            switch (int(h.edgeSub)) {
            case 1:
                clearTriggers();
                if (!onHome())
                    return fail();
                leaveHome();
                h.edgeSub = 2;
                return ERR_Home_Excute;
            case 2:
                r = waitFor({12, 13});
                if (r < 0)
                    return fail();
                if (r == 1) {
                    h.edgeSub = onHome() ? 1 : 3;
                    sleepMs(10);
                }
                return ERR_Home_Excute;
            case 3:
                // These methods latch on the edge just left and skip the approach.
                if (!own && inSet(method, {4, 6, 8, 9, 12, 13, 20, 22, 24, 25, 28, 29})) {
                    go(5);
                } else {
                    approachHome();
                    h.edgeSub = 4;
                }
                return ERR_Home_Excute;
            default:
                r = waitFor({12, 13});
                if (r < 0)
                    return fail();
                if (r == 1) {
                    if (onHome()) {
                        go(5);
                        sleepMs(20);
                    } else {
                        h.edgeSub = 3;
                        sleepMs(10);
                    }
                }
                return ERR_Home_Excute;
            }
        case 5:
            // A 1 from latchAndMove skips to step 10, the final wait of indexThenOffset(7). A 0
            // goes to step 6, which waits for the move before the index search at step 7.
            go(latchAndMove() == 1 ? 10 : 6);
            return ERR_Home_Excute;
        case 6:
            return waitThen({0}, 7, 10);
        default:
            return indexThenOffset(7);
        }
    }

    // Limit methods: step 1 goes to 3 when already at the limit, and step 2 seeks the limit and
    // waits for states 14 to 17. Step 3 leaves it, step 4 stops as soon as the input goes off, and
    // the shared end starts at step 5.
    int16_t limitMethod() {
        switch (int(h.homeStep)) {
        case 1:
            if (atLimit()) {
                go(3);
            } else {
                go(2);
                h.limitSub = 1;
            }
            return ERR_Home_Excute;
        case 2:
            if (h.limitSub == 1) {
                seekLimit();
                h.limitSub = 2;
                return ERR_Home_Excute;
            }
            return waitThen({14, 15, 16, 17}, 3, 100);
        case 3:
            leaveLimit();
            go(4);
            return ERR_Home_Excute;
        case 4: {
            const uint16_t s = state();
            // Leaving is not a triggered stop: the axis is stopped here once the input no longer
            // reads active, and a stop while still on the limit fails.
            if (!atLimit()) {
                AXF_Axis_Stop_Net(axis, 0, station);
                go(5);
                return ERR_Home_Excute;
            }
            return s == ERR_Axis_Busy ? int16_t(ERR_Home_Excute) : fail();
        }
        default:
            return indexThenOffset(5);
        }
    }

    // The end every method shares, from step first on: the index search where the method has one, its
    // wait, the move by the offset, the wait for the end.
    int16_t indexThenOffset(uint16_t first) {
        // With first 7, step 7 starts the index search or jumps to step 9, step 8 waits for state
        // 10, and step 9 moves by the offset. From step 10 on, it waits for state 0 and finishes.
        const uint16_t step = h.homeStep;
        if (step == first) {
            go(searchIndex() == 1 ? first + 1 : first + 2);
            return ERR_Home_Excute;
        }
        if (step == first + 1)
            return waitThen({10}, first + 2, 10);
        if (step == first + 2) {
            moveByOffset();
            go(first + 3);
            return ERR_Home_Excute;
        }
        return waitFinish();
    }

    int16_t waitThen(std::initializer_list<int> expected, uint16_t next, int sleepAfter) {
        const int r = waitFor(expected);
        if (r < 0)
            return fail();
        if (r == 1) {
            go(next);
            sleepMs(sleepAfter);
        }
        return ERR_Home_Excute;
    }
    int16_t waitFinish() {
        const int r = waitFor({0});
        if (r < 0)
            return fail();
        return r == 1 ? finish() : int16_t(ERR_Home_Excute);
    }

    int16_t step() {
        if (inSet(method, {1, 2, 17, 18}))
            return limitMethod();
        if ((method >= 3 && method <= 14) || (method >= 19 && method <= 30) || method == 60 || method == 61)
            return switchMethod();
        if (method == 33 || method == 34)
            return indexThenOffset(1);
        // Methods 35 and 37 move nothing: they only zero position and encoder as the keep flags
        // allow and end at once.
        if (method == 35 || method == 37) {
            if (!h.keepPosition)
                AXF_Set_Position_Net(axis, 0, station);
            if (!h.keepEncoder)
                AXF_Set_Encoder_Net(axis, 0, station);
            h.homeStep = 0;
            return 0;
        }
        // A method the library does not know must not be reported as found.
        return fail();
    }
};

// Every 10 ms one step of each running search.
void homePass(LoopThread& self) {
    // Walks the station table by entry and g_home by station number; a stop request ends the pass
    // early.
    const int n = stationTable.count;
    for (int i = 0; i < n && !self.stopping(); ++i) {
        const StationEntry& e = stationTable.entry[i];
        for (int a = 0; a < axisCount(e.type) && !self.stopping(); ++a) {
            HomeSearchAxis& h = g_home[e.number][a];
            if (h.homeStep == 0)
                continue;
            HomeRun run{e.number, uint16_t(a), h, h.homeMethod};
            const uint32_t limit = searchTimeoutMs(h);
            // Elapsed time is compared in nanoseconds, so the default 120000 ms allows 1.2e11 ns.
            // On time-out the axis is stopped and the search fails, which puts the saved settings
            // back.
            if (limit != 0 && monoNs() - h.startNs > int64_t(limit) * 1000000) {
                AXF_Axis_Stop_Net(uint16_t(a), 0, e.number);
                h.homeState = run.fail();
                continue;
            }
            h.homeState = run.step();
        }
    }
    self.nap(10);
}
// Created with new and never deleted, so the poller object is not destroyed during static
// destruction.
LoopThread& g_homePoller = *new LoopThread;

// ---- hand wheel
struct HandWheelStation {
    // Per-station hand-wheel settings; the Relaxed fields are written by the setters and read by
    // the wheel thread.
    Relaxed<uint16_t> wheelOpen, gearsSet, wheelMode, wheelEncoder;
    Relaxed<uint16_t> selectInputX1, selectInputX10, selectInputX100;
    Relaxed<uint16_t> ratioX1, ratioX10, ratioX100;
    // Input levels from the previous pass, used to detect changes of level.
    uint16_t previousSelect[3] = {0, 0, 0};
    Relaxed<uint16_t> axisSelectInput[kStationAxes];
    uint16_t previousAxisSelect[kStationAxes] = {};
};
HandWheelStation g_wheels[kStations];

// g_wheelLock guards g_wheelRunning and the thread object, while g_wheelStop is read without it.
std::mutex g_wheelLock;
// Allocated with new and never deleted, since a joinable std::thread destroyed at exit would call
// std::terminate.
std::thread& g_wheelThread = *new std::thread;
bool g_wheelRunning = false; // under g_wheelLock
std::atomic<bool> g_wheelStop{false};

uint16_t inputLevel(uint16_t input, uint16_t station) {
    uint16_t v = 0;
    AXF_Get_Input_Bit_Net(input, &v, station);
    return v;
}

void wheelPass(bool& anyOpen) {
    for (uint16_t number = 0; number < kStations; ++number) {
        HandWheelStation& w = g_wheels[number];
        if (!w.wheelOpen)
            continue;
        anyOpen = true;
        // A station that is open but not found in the table is skipped, yet it still keeps the
        // thread running.
        const int index = findStation(number);
        if (index < 0)
            continue;
        const int n = axisCount(stationTable.entry[index].type);
        const uint16_t inputs[3] = {w.selectInputX1, w.selectInputX10, w.selectInputX100};
        const uint16_t ratios[3] = {w.ratioX1, w.ratioX10, w.ratioX100};
        uint16_t levels[3];
        for (int s = 0; s < 3; ++s)
            levels[s] = inputLevel(inputs[s], number);
        // A selector is active at level 0: the first active one (X1, X10, X100) before the gears are set,
        // afterwards the first one that just went to 0.
        int chosen = -1;
        // Before the gears are set, the first selector at 0 wins, in the order X1, X10, X100.
        // Afterwards a selector must have read 1 last pass and 0 now; for example, X10 going from
        // 1 to 0 picks ratio 10 with the default ratios.
        for (int s = 0; s < 3 && chosen < 0; ++s)
            if (levels[s] == 0 && (w.gearsSet == 0 || w.previousSelect[s] == 1))
                chosen = s;
        if (chosen >= 0)
            for (int k = 0; k < n; ++k) {
                w.gearsSet = 1;
                // Every axis of the station gets the same gear: master wheelEncoder, numerator the
                // chosen ratio, denominator 4, then 1 and wheelMode.
                AXF_Set_Gear_Net(uint16_t(k), w.wheelEncoder, ratios[chosen], 4, 1, w.wheelMode, number);
            }
        for (int s = 0; s < 3; ++s)
            w.previousSelect[s] = levels[s];
        // A select input falling to 0 enables the gear of its axis and one rising to 1 disables
        // it; an unchanged level sends nothing.
        for (int k = 0; k < n && k < kStationAxes; ++k) {
            const uint16_t level = inputLevel(w.axisSelectInput[k], number);
            if (w.previousAxisSelect[k] == 1 && level == 0)
                AXF_Set_Gear_Enable_Net(uint16_t(k), 1, number);
            else if (w.previousAxisSelect[k] == 0 && level == 1)
                AXF_Set_Gear_Enable_Net(uint16_t(k), 0, number);
            w.previousAxisSelect[k] = level;
        }
    }
}

void wheelLoop() {
    // The thread ends when g_wheelStop is set or when a pass finds no station open.
    while (!g_wheelStop) {
        bool anyOpen = false;
        wheelPass(anyOpen);
        if (!anyOpen) {
            std::lock_guard<std::mutex> lock(g_wheelLock);
            // Checked again under the lock: an open in between keeps this thread going.
            bool reopened = false;
            for (const HandWheelStation& w : g_wheels)
                reopened = reopened || w.wheelOpen;
            if (!reopened) {
                g_wheelRunning = false;
                return;
            }
        }
        // The 10 ms pause is slept in 1 ms steps, so a stop request is seen within about a
        // millisecond.
        for (int k = 0; k < 10 && !g_wheelStop; ++k)
            sleepMs(1);
    }
    std::lock_guard<std::mutex> lock(g_wheelLock);
    g_wheelRunning = false;
}

// Only one hand-wheel thread at a time: one still running keeps serving, one that ended is joined first.
void ensureWheelThread() {
    std::lock_guard<std::mutex> lock(g_wheelLock);
    if (g_wheelRunning)
        return;
    // Assigning to a joinable std::thread calls std::terminate, so a thread that has ended is
    // joined before the new one is stored.
    if (g_wheelThread.joinable())
        g_wheelThread.join();
    g_wheelStop = false;
    // g_wheelRunning is set under the lock before the thread starts, so a second open sees it and
    // returns.
    g_wheelRunning = true;
    g_wheelThread = std::thread(wheelLoop);
}

// Runs only the open and link checks and the station bound; the station is not looked up.
template <class Set> int16_t wheelSetting(uint16_t station, Set set) {
    if (const int16_t rc = openLinkChecks(station))
        return rc;
    if (station >= kStations)
        return ERR_Beyond_Station_Number;
    set(g_wheels[station]);
    return 0;
}

} // namespace

void startHomePoller() {
    g_homePoller.start(homePass);
}

void stopHomePoller() {
    g_homePoller.stop();
}

void stopHandWheelThread() {
    // The thread object is moved out under the lock and joined outside it, since wheelLoop takes
    // g_wheelLock on its way out and a join under the lock would never return.
    g_wheelStop = true;
    std::thread t;
    {
        std::lock_guard<std::mutex> lock(g_wheelLock);
        t = std::move(g_wheelThread);
    }
    if (t.joinable())
        t.join();
}

} // namespace axnet

using namespace axnet;

int16_t AXF_Search_Home_Set_Net(uint16_t axis, uint16_t method, uint16_t limitLevel, uint16_t homeLevel,
                                uint16_t indexLevel, double highSpeed, double lowSpeed, int32_t offset,
                                uint16_t latchSource, uint16_t station) {
    if (const int16_t rc = homeChecks(axis, station))
        return rc;
    HomeSearchAxis& h = g_home[station][axis];
    // A search in progress blocks a new set-up, which is allowed again after success (0) or
    // failure (ERR_Home_Wrong).
    if (h.homeState != 0 && h.homeState != ERR_Home_Wrong)
        return ERR_Home_Excute;
    if (!supportedMethod(method))
        return ERR_Home_Wrong;
    h.homeMethod = method;
    h.limitLevel = limitLevel;
    h.homeLevel = homeLevel;
    h.indexLevel = indexLevel;
    h.highSpeed = highSpeed;
    h.lowSpeed = lowSpeed;
    h.homeOffset = offset;
    h.latchSource = latchSource;
    // Accelerations and stop decelerations are derived here from times set earlier, so the
    // dMaxA_Time and Stop_Time calls must come first. For example, speed 10000 with time 200 gives
    // 50000, and a time of 0 or 65535 gives speed * 100.
    const uint16_t ht = h.highAccelTime, lt = h.lowAccelTime, st = h.stopTime;
    h.highAccel = (ht >= 1 && ht <= 65534) ? highSpeed / ht * 1000 : highSpeed * 100;
    h.lowAccel = (lt >= 1 && lt <= 65534) ? lowSpeed / lt * 1000 : lowSpeed * 100;
    if (st >= 1 && st <= 1000) {
        h.highStopDecel = highSpeed / st * 1000;
        h.lowStopDecel = lowSpeed / st * 1000;
    } else {
        // A stop time outside 1 to 1000 is cleared, which turns off the stop profiles and the
        // trigger addend for the search.
        h.stopTime = 0;
    }
    // The current trigger, soft-limit and profile settings are saved so that restore() can put
    // them back when the search ends, fails or is stopped.
    AXF_Get_ELP_Trigger_Net(axis, &h.savedPositive, station);
    AXF_Get_ELN_Trigger_Net(axis, &h.savedNegative, station);
    AXF_Get_Home_Trigger_Net(axis, &h.savedHome, station);
    AXF_Get_Index_Trigger_Net(axis, &h.savedIndex, station);
    AXF_Get_Soft_Limit_Enable_Net(axis, &h.savedSoftLimit, station);
    double* p = h.savedProfile;
    AXF_Get_Axis_Profile_Net(axis, &p[0], &p[1], &p[2], &p[3], &p[4], &h.savedKind, station);
    AXF_Get_Axis_Stop_Profile_Net(axis, &h.savedStopDecel, &h.savedStopJerk, &h.savedStopKind, station);
    h.saved = 1;
    return 0;
}

int16_t AXF_Search_Home_Start_Net(uint16_t axis, uint16_t station) {
    if (const int16_t rc = homeChecks(axis, station))
        return rc;
    HomeSearchAxis& h = g_home[station][axis];
    if (h.homeState != 0 && h.homeState != ERR_Home_Wrong)
        return ERR_Home_Excute;
    if (!supportedMethod(h.homeMethod))
        return ERR_Home_Wrong; // never set up with a method it knows
    // The timeout counts from here, and the poller takes over once homeStep is 1.
    h.startNs = monoNs();
    h.homeState = ERR_Home_Excute;
    h.homeStep = 1;
    return 0;
}

int16_t AXF_Search_Home_Stop_Net(uint16_t axis, uint16_t station) {
    if (const int16_t rc = homeChecks(axis, station))
        return rc;
    HomeSearchAxis& h = g_home[station][axis];
    // The axis is stopped and stepping ends before the saved settings go back; a search that
    // already finished (state 0) keeps its state.
    AXF_Axis_Stop_Net(axis, 0, station);
    h.homeStep = 0;
    if (h.homeState != 0)
        h.homeState = ERR_Home_Wrong;
    HomeRun{station, axis, h, h.homeMethod}.restore();
    return 0;
}

int16_t AXF_Search_Home_Get_State_Net(uint16_t axis, int16_t* state, uint16_t station) {
    if (const int16_t rc = homeChecks(axis, station))
        return rc;
    if (state)
        *state = g_home[station][axis].homeState;
    return 0;
}

int16_t AXF_Search_Home_Keep_Position_Net(uint16_t axis, uint16_t station) {
    if (const int16_t rc = homeChecks(axis, station))
        return rc;
    g_home[station][axis].keepPosition = 1;
    return 0;
}

int16_t AXF_Search_Home_Keep_Encoder_Net(uint16_t axis, uint16_t station) {
    if (const int16_t rc = homeChecks(axis, station))
        return rc;
    g_home[station][axis].keepEncoder = 1;
    return 0;
}

int16_t AXF_Search_Home_Stop_Time_Net(uint16_t axis, uint16_t time, uint16_t station) {
    if (const int16_t rc = openLinkChecks(station))
        return rc;
    if (const int16_t rc = homeTableChecks(axis, station))
        return rc;
    // The new time takes effect at the next AXF_Search_Home_Set_Net, which derives the
    // decelerations from it.
    g_home[station][axis].stopTime = time;
    return 0;
}

int16_t AXF_Search_Home_dMaxA_Time_Net(uint16_t axis, uint16_t highTime, uint16_t lowTime, uint16_t station) {
    if (const int16_t rc = openLinkChecks(station))
        return rc;
    if (const int16_t rc = homeTableChecks(axis, station))
        return rc;
    g_home[station][axis].highAccelTime = highTime;
    g_home[station][axis].lowAccelTime = lowTime;
    return 0;
}

int16_t AXF_Search_Home_Leave_Vel_Net(uint16_t axis, double speed, uint16_t station) {
    // There is no open or link check here. The leave acceleration uses the high acceleration time,
    // so speed 500 with time 100 gives 5000.
    if (const int16_t rc = homeTableChecks(axis, station))
        return rc;
    HomeSearchAxis& h = g_home[station][axis];
    h.leaveEnabled = 1;
    h.leaveSpeed = speed;
    const uint16_t ht = h.highAccelTime;
    h.leaveAccel = (ht == 0 || ht == 65535) ? speed * 100 : speed / ht * 1000;
    const uint16_t st = h.stopTime;
    if (st >= 1 && st <= 1000)
        h.leaveStopDecel = speed / st * 1000;
    else
        h.stopTime = 0;
    return 0;
}

int16_t AXF_Search_Home_TimeOut_Net(uint16_t axis, uint32_t timeoutMs, uint16_t station) {
    if (const int16_t rc = homeTableChecks(axis, station))
        return rc;
    // A value of 0 turns the timeout off. homePass reads the value on every pass, so it also
    // applies to a search already running.
    g_home[station][axis].timeoutMs = timeoutMs;
    g_home[station][axis].timeoutSet = 1;
    return 0;
}

int16_t AXF_Hand_Wheel_Open_Net(uint16_t mode, uint16_t station) {
    int index;
    if (const int16_t rc = usualChecks(station, index))
        return rc;
    const StationEntry& e = stationTable.entry[index];
    if (!isAxisType(e.type))
        return ERR_Beyond_Station_Type;
    HandWheelStation& w = g_wheels[station];
    w.wheelMode = mode;
    // Opening resets gearsSet, so the next pass applies the first active selector at once.
    w.gearsSet = 0;
    // Zero ratios on every station, not only this one, are replaced by 1, 10 and 100, so a ratio
    // set to 0 never reaches the gear.
    for (HandWheelStation& any : g_wheels) {
        if (any.ratioX1 == 0)
            any.ratioX1 = 1;
        if (any.ratioX10 == 0)
            any.ratioX10 = 10;
        if (any.ratioX100 == 0)
            any.ratioX100 = 100;
    }
    // Each axis gear starts enabled when its select input reads 0, and the level is remembered so
    // the wheel thread reacts only to later changes.
    for (int k = 0; k < axisCount(e.type); ++k) {
        const uint16_t level = inputLevel(w.axisSelectInput[k], station);
        AXF_Set_Gear_Enable_Net(uint16_t(k), level == 0 ? 1 : 0, station);
        w.previousAxisSelect[k] = level;
    }
    w.wheelOpen = 1;
    // wheelOpen is set before the thread starts, so the first pass already sees this station.
    ensureWheelThread();
    return 0;
}

int16_t AXF_Hand_Wheel_Close_Net(uint16_t station) {
    int index;
    if (const int16_t rc = usualChecks(station, index))
        return rc;
    HandWheelStation& w = g_wheels[station];
    // wheelOpen is cleared before the type check, so even a refused close stops the wheel thread
    // from serving this station.
    w.wheelOpen = 0;
    const StationEntry& e = stationTable.entry[index];
    if (!isAxisType(e.type))
        return ERR_Beyond_Station_Type;
    w.gearsSet = 0;
    for (int k = 0; k < axisCount(e.type); ++k)
        AXF_Set_Gear_Enable_Net(uint16_t(k), 0, station);
    return 0;
}

int16_t AXF_Hand_Wheel_Config_Encoder_Net(uint16_t encoder, uint16_t station) {
    return wheelSetting(station, [&](HandWheelStation& w) { w.wheelEncoder = encoder; });
}
int16_t AXF_Hand_Wheel_Config_X1_Net(uint16_t input, uint16_t station) {
    return wheelSetting(station, [&](HandWheelStation& w) { w.selectInputX1 = input; });
}
int16_t AXF_Hand_Wheel_Config_X10_Net(uint16_t input, uint16_t station) {
    return wheelSetting(station, [&](HandWheelStation& w) { w.selectInputX10 = input; });
}
int16_t AXF_Hand_Wheel_Config_X100_Net(uint16_t input, uint16_t station) {
    return wheelSetting(station, [&](HandWheelStation& w) { w.selectInputX100 = input; });
}
int16_t AXF_Hand_Wheel_Speed_X1_Net(uint16_t ratio, uint16_t station) {
    return wheelSetting(station, [&](HandWheelStation& w) { w.ratioX1 = ratio; });
}
int16_t AXF_Hand_Wheel_Speed_X10_Net(uint16_t ratio, uint16_t station) {
    return wheelSetting(station, [&](HandWheelStation& w) { w.ratioX10 = ratio; });
}
int16_t AXF_Hand_Wheel_Speed_X100_Net(uint16_t ratio, uint16_t station) {
    return wheelSetting(station, [&](HandWheelStation& w) { w.ratioX100 = ratio; });
}

int16_t AXF_Hand_Wheel_Config_Axis_Net(uint16_t axis, uint16_t input, uint16_t station) {
    // The axis bound is checked before wheelSetting, since the setting indexes axisSelectInput
    // directly.
    if (axis >= kStationAxes)
        return ERR_Axis_Number;
    return wheelSetting(station, [&](HandWheelStation& w) { w.axisSelectInput[axis] = input; });
}

int16_t AXF_Hand_Wheel_Config_Filter_Time_Net(uint16_t channel, uint32_t time, uint16_t station) {
    // Sent through axisCommand, so channel is checked as an axis number.
    return axisCommand(channel, station, [&](int index, const StationEntry&, AxisRecord&) {
        return postCommand(index, {(0x38u << 16) | channel, time});
    });
}
