// What the 1 ms cycle does besides moving frames: the steps of each function family that run on every
// accepted reply or at the end of every tick, and the state those steps share with the functions.
#pragma once

#include "ax_core.h"

namespace axnet {

// ---- the cycle and its timer
using CycleFunction = void (*)();
void cycleTick();
int startCycleTimer(CycleFunction fn); // 1 when started; 0 when fn is null or the timer runs
int stopCycleTimer();                  // 1 when a timer was stopped
void startCycle();
bool cycleTimerRunning();
// A fresh frame state for a new layout: frame 0 with sequence 0 goes out first.
void resetFrameState();
uint32_t linkCounterNow();
// Start times of the last ticks (nanoseconds, oldest first) for measuring the period; returns how many.
int recentTickTimes(int64_t* out, int max);

// ---- process image (on every accepted reply, and at the end of every tick)
void outputStep(int64_t nowNs);
void axisStateStep();
void velocityStep(int64_t nowNs);
void latchStep();
void updateInputLockTables();
void resetImageState(); // at open: run states, change counts, latch flags, analogue filter
int16_t filterAnalogSample(int channel, int16_t sample);
extern Relaxed<double> analogFactor[kAxes];

// Input latches (per station index) and input-lock tables (per station number).
extern Relaxed<uint16_t> latchFlag[kStations][4];
struct LockTables {
    Relaxed<uint32_t> record[12];
    uint32_t lastIndex[12];
    Relaxed<uint32_t> table[14][256][10];
};
extern LockTables lockTables[kStations];

// ---- queued motion buffer (per bufferIndex)
struct MotionBuffer {
    Relaxed<int32_t> state; // 0 none, 1 started, 2 prepared, 3 ended, 4 executing
    Relaxed<uint32_t> capacity;
    std::atomic<uint32_t> staging[kStagingWords];
    Relaxed<uint32_t> writeIndex;
    Relaxed<int32_t> totalWords;
    Relaxed<uint32_t> segmentEnd[65536];
    Relaxed<uint16_t> segmentCount;
    Relaxed<int32_t> sendState;
    Relaxed<uint32_t> sentIndex;
    Relaxed<int32_t> insertMode;
    Relaxed<uint32_t> insertLimit;
    Relaxed<int32_t> executedSegment;
    Relaxed<int16_t> reportedStatus;
    // cycle only
    uint8_t lastStateCount = 0;
    uint16_t lastPositionCount = 0;
    bool countsSeen = false;
};
extern MotionBuffer motionBuffers[kBuffers];
int bufferSegmentLength(uint32_t word); // by the code in bits 16-23; 0 for a code not in the table

// ---- moves: the on-the-fly change windows, once per tick
void changeWindowStep();
void resetChangeWindows();

// ---- marking list: one block per type-5 station and accepted reply
void listBlockStep(const StationEntry& e);

// ---- capture recorder, on the accepted reply that carries the first station
void captureStep();
extern Relaxed<uint16_t> captureOn;

// ---- sorting machine piece tracking, at the end of every tick
void trackSortingPieces();

// ---- settings other families read
extern Relaxed<uint16_t> emgInputBit[kStations]; // per station number (AXF_Set_EMG_Bit_Net)
extern Relaxed<uint16_t> emgTriggerMode[kStations];
int32_t sortingInputEnable(uint16_t station, int input); // 0 until the sorting configuration sets it

// ---- worker threads and the shared station area
void startWorkers();
void stopWorkers();
void stopWatchdog();
void startHomePoller();
void stopHomePoller();
void stopHandWheelThread();

} // namespace axnet
