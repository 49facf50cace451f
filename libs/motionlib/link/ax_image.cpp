// What the cycle makes of the replies: outputs written into the request words, axis and buffer run
// states, velocities, input-latch flags and the records of input-lock stations.
#include "ax_steps.h"

namespace axnet {

// latchStep sets an entry to 1 when that latch byte changes; nothing in this file clears it.
Relaxed<uint16_t> latchFlag[kStations][4];
// Indexed by station number, not by table position.
LockTables lockTables[kStations];
// Weight of the newest sample in filterAnalogSample. resetImageState sets it to 1.0, which passes
// samples through unchanged.
Relaxed<double> analogFactor[kAxes];

namespace {

// Last filtered value of each channel, used as the base for the next sample.
Relaxed<int16_t> g_analogPrevious[kAxes];
// Latch bytes from the previous reply. g_latchSeen marks that a baseline exists, so the first
// reply after a reset raises no flag.
uint8_t g_lastLatch[kStations][4];
bool g_latchSeen[kStations];
// Time and call count since velocities were last computed.
int64_t g_lastVelocityNs = 0;
int g_velocityTicks = 0;

// One output bit by its request: the steady level, the start of a timed level, or the end of one.
void applyOutputRequest(OutputRequest& r, uint32_t& levels, uint32_t& toggles, int bit, int64_t nowNs) {
    // State 1 writes the steady level and returns to 0. State 2 writes the timed level, starts the
    // timer and moves to 3. State 3 waits for the time to run out. Each level written also flips
    // the bit's toggle. If another thread changed the state after the load, the compare-exchange
    // fails and the bits stay as they are.
    uint16_t st = r.state.v.load(std::memory_order_acquire);
    if (st == 1) {
        if (r.state.v.compare_exchange_strong(st, 0)) {
            putBit(levels, bit, r.steady);
            toggles ^= 1u << bit;
        }
    } else if (st == 2) {
        if (r.state.v.compare_exchange_strong(st, 3)) {
            putBit(levels, bit, r.timed);
            toggles ^= 1u << bit;
            r.startNs = nowNs;
            r.elapsedUs = 0;
        }
    } else if (st == 3) {
        // Each call counts as 1000 µs, and the request ends when either this count or the clock
        // passes durationUs. With 5000, the sixth call in state 3 moves to state 1 and the seventh
        // writes the steady level.
        r.elapsedUs += 1000;
        const int64_t passed = (nowNs - r.startNs) / 1000;
        if (passed > int64_t(r.durationUs.get()) || r.elapsedUs > int64_t(r.durationUs.get()))
            r.state.v.compare_exchange_strong(st, 1); // the steady level goes out with the next reply
    }
}

void applyStationOutputs(int i, int64_t nowNs) {
    const StationEntry& e = stationTable.entry[i];
    if (e.type > 8)
        return;
    StationOutputs& so = stationOutputs[i];
    // Request word 3 holds the output levels and word 4 their toggles. General outputs use bits
    // from 0, servo requests bits from 16, and alarm resets bits from 24.
    uint32_t levels = requestWord(e, 3);
    uint32_t toggles = requestWord(e, 4);
    const int n = generalOutputCount(e.type);
    for (int b = 0; b < n; ++b)
        applyOutputRequest(so.general[b], levels, toggles, b, nowNs);
    const int servoAxes = e.type == 4 ? 16 : ((e.type == 2 || e.type == 3 || e.type == 5) ? 8 : 0);
    for (int a = 0; a < servoAxes; ++a) {
        ServoRequest& s = so.servo[a];
        // exchange reads and clears the flag in one step, so a flag set concurrently is applied
        // exactly once, either now or next cycle.
        if (s.flag.v.exchange(0) != 0) {
            putBit(levels, 16 + a, s.level);
            toggles ^= 1u << (16 + a);
        }
    }
    if (e.type == 2 || e.type == 3 || e.type == 5)
        for (int a = 0; a < 8; ++a) {
            ServoRequest& s = so.alarmReset[a];
            if (s.flag.v.exchange(0) != 0) {
                putBit(levels, 24 + a, s.level);
                toggles ^= 1u << (24 + a);
            }
        }
    setRequestWord(e, 3, levels);
    setRequestWord(e, 4, toggles);

    // The second output word: type 2 with per-bit requests (levels in +41; its toggles are kept here,
    // since the word after the plain segment belongs to the next segment), and type 8 (+5 and +6).
    int secondBits = 0;
    int levelWord = 0;
    int toggleWord = -1;
    if (e.type == 2) {
        secondBits = ioExtension[2][e.number].outputBitExtension;
        levelWord = 41;
    } else if (e.type == 8) {
        secondBits = 8;
        levelWord = 5;
        toggleWord = 6;
    }
    if (secondBits > 0) {
        uint32_t l2 = requestWord(e, levelWord);
        static uint32_t keptToggles[kStations];
        uint32_t t2 = toggleWord >= 0 ? requestWord(e, toggleWord) : keptToggles[i];
        for (int b = 0; b < secondBits && b < 32; ++b)
            applyOutputRequest(so.second[b], l2, t2, b, nowNs);
        setRequestWord(e, levelWord, l2);
        if (toggleWord >= 0)
            setRequestWord(e, toggleWord, t2);
        else
            keptToggles[i] = t2;
    }
}

// Reply offset of the first per-axis state word, by axis type; each word serves two axes.
int stateWordOf(uint16_t type) {
    switch (type) {
    case 2:
    case 5:
        return 19;
    case 3:
        return 31;
    case 4:
        return 23;
    default:
        return 0;
    }
}

// Reply offset of the buffer state word; the position word follows it.
int bufferWordOf(uint16_t type) {
    switch (type) {
    case 2:
    case 5:
        return 21;
    case 3:
        return 35;
    case 4:
        return 31;
    default:
        return 0;
    }
}

// table is 1-based, and only the low 8 bits of slot pick the row, so index 0x105 fills row 5.
void copyTable(LockTables& t, int table, uint32_t slot, const StationEntry& e, int fromWord, int words) {
    for (int k = 0; k < words; ++k)
        t.table[table - 1][slot & 0xff][k] = replyWord(e, fromWord + k);
}

} // namespace

void outputStep(int64_t nowNs) {
    const int n = stationTable.count;
    for (int i = 0; i < n; ++i)
        applyStationOutputs(i, nowNs);
}

void axisStateStep() {
    const int n = stationTable.count;
    for (int i = 0; i < n; ++i) {
        const StationEntry& e = stationTable.entry[i];
        if (!isAxisType(e.type))
            continue;
        // Axis a reads word first + a/2: the low half for even a, the high half for odd a, so axis
        // 3 uses bits 16 to 31 of word first+1. In each half the low byte is the state and the
        // high byte a change count; the state is taken only when the count moved.
        const int first = stateWordOf(e.type);
        const int count = axisCount(e.type);
        for (int a = 0; a < count; ++a) {
            AxisRecord& rec = axes[e.axisBase + a];
            const uint32_t word = replyWord(e, first + a / 2);
            const int shift = (a % 2) * 16;
            const uint8_t state = uint8_t(word >> shift);
            const uint8_t changes = uint8_t(word >> (shift + 8));
            if (changes != rec.lastStateCount) {
                rec.state = state;
                rec.lastStateCount = changes;
            }
        }
        // Stations whose buffer index has no motion buffer update only their axis states.
        if (e.bufferIndex >= kBuffers)
            continue;
        MotionBuffer& mb = motionBuffers[e.bufferIndex];
        const int bw = bufferWordOf(e.type);
        const uint32_t stateWord = replyWord(e, bw);
        const uint32_t positionWord = replyWord(e, bw + 1);
        const uint8_t stateCount = uint8_t(stateWord >> 8);
        const uint16_t positionCount = uint16_t(positionWord >> 16);
        // The counts of the first reply after an open are taken as they are: no change to report yet.
        if (!mb.countsSeen) {
            mb.countsSeen = true;
            mb.lastStateCount = stateCount;
            mb.lastPositionCount = positionCount;
            continue;
        }
        // A new state count stores the status byte and sets the buffer state to 3; a new position
        // count stores the executed segment from the low 16 bits.
        if (stateCount != mb.lastStateCount) {
            mb.reportedStatus = int16_t(uint8_t(stateWord));
            mb.state = 3;
            mb.lastStateCount = stateCount;
        }
        if (positionCount != mb.lastPositionCount) {
            mb.executedSegment = int32_t(positionWord & 0xffff);
            mb.lastPositionCount = positionCount;
        }
    }
}

void velocityStep(int64_t nowNs) {
    const int n = stationTable.count;
    for (int i = 0; i < n; ++i) {
        const StationEntry& e = stationTable.entry[i];
        if (!isAxisType(e.type))
            continue;
        const int count = axisCount(e.type);
        // Encoder positions are read only for types 2, 3 and 5; other axis types keep their
        // previous curEncoder.
        const int encoderFirst = e.type == 3 ? 15 : ((e.type == 2 || e.type == 5) ? 11 : -1);
        for (int a = 0; a < count; ++a) {
            AxisRecord& rec = axes[e.axisBase + a];
            rec.curCommand = int32_t(replyWord(e, 7 + a));
            if (encoderFirst >= 0)
                rec.curEncoder = int32_t(replyWord(e, encoderFirst + a));
        }
    }
    ++g_velocityTicks;
    const int64_t passedUs = (nowNs - g_lastVelocityNs) / 1000;
    double dtUs;
    // Velocities refresh over the real interval once 10 ms have passed, or over an assumed second
    // after 1000 calls. Otherwise only the positions above are updated.
    if (passedUs >= 10000)
        dtUs = double(passedUs);
    else if (g_velocityTicks >= 1000)
        dtUs = 1000000.0;
    else
        return;
    for (int i = 0; i < n; ++i) {
        const StationEntry& e = stationTable.entry[i];
        if (!isAxisType(e.type))
            continue;
        // Type 4 leaves its encoder velocity and lastEncoder unchanged.
        const bool encoders = e.type != 4;
        for (int a = 0; a < axisCount(e.type); ++a) {
            AxisRecord& rec = axes[e.axisBase + a];
            // Subtracting as unsigned and casting back handles wrapped counters: a last value of
            // 0x7fffffff and a current 0x80000001 give 2. Rates are per second, so 500 counts over
            // 10000 µs give 50000.
            const int32_t dc = int32_t(uint32_t(rec.curCommand) - uint32_t(rec.lastCommand));
            rec.commandVelocity = double(dc) / (dtUs / 1000000.0);
            rec.lastCommand = rec.curCommand;
            if (encoders) {
                const int32_t de = int32_t(uint32_t(rec.curEncoder) - uint32_t(rec.lastEncoder));
                rec.encoderVelocity = double(de) / (dtUs / 1000000.0);
                rec.lastEncoder = rec.curEncoder;
            }
        }
    }
    g_velocityTicks = 0;
    g_lastVelocityNs = nowNs;
}

void latchStep() {
    const int n = stationTable.count;
    for (int i = 0; i < n; ++i) {
        const StationEntry& e = stationTable.entry[i];
        int word;
        // Which reply word holds the four latch bytes depends on the type and, for type 2, on the
        // top byte of the version.
        if (e.type == 2)
            word = (e.version >> 24) == 0x32 ? 15 : 34;
        else if (e.type == 3)
            word = 44;
        else
            continue;
        const uint32_t bytes = replyWord(e, word);
        for (int b = 0; b < 4; ++b) {
            const uint8_t v = uint8_t(bytes >> (8 * b));
            if (g_latchSeen[i] && v != g_lastLatch[i][b])
                latchFlag[i][b] = 1;
            g_lastLatch[i][b] = v;
        }
        g_latchSeen[i] = true;
    }
}

void updateInputLockTables() {
    const int n = stationTable.count;
    for (int i = 0; i < n; ++i) {
        const StationEntry& e = stationTable.entry[i];
        if (e.type != 2)
            continue;
        // Outside lock modes 2 and 12, only the four record words are copied.
        LockTables& t = lockTables[e.number];
        const uint16_t mode = lockMode[e.number];
        if (mode != 2 && mode != 12) {
            const int words[4] = {16, 17, 61, 72};
            for (int k = 0; k < 4; ++k)
                t.record[k] = replyWord(e, words[k]);
            continue;
        }
        // Index words and the tables each of them fills when it changes.
        struct Source {
            int indexWord;
            int table;
            int fromWord;
            int words;
        };
        static const Source mode2[] = {{16, 1, 71, 10}, {16, 2, 61, 10}, {16, 3, 41, 10},
                                       {17, 4, 51, 10}, {98, 5, 46, 5},  {99, 6, 56, 5}};
        static const Source mode12[] = {
            {16, 1, 71, 10},    {16, 2, 61, 10},    {16, 3, 41, 10},    {17, 4, 51, 10},   {61, 5, 62, 10},
            {72, 6, 73, 10},    {83, 7, 84, 10},    {94, 8, 95, 10},    {105, 9, 106, 10}, {116, 10, 117, 10},
            {127, 11, 128, 10}, {138, 12, 139, 10}, {149, 13, 150, 10}, {160, 14, 161, 10}};
        static const int mode2Index[] = {16, 17, 98, 99};
        static const int mode12Index[] = {16, 17, 61, 72, 83, 94, 105, 116, 127, 138, 149, 160};
        const Source* src = mode == 2 ? mode2 : mode12;
        const int sources = mode == 2 ? 6 : 14;
        const int* indexWords = mode == 2 ? mode2Index : mode12Index;
        const int records = mode == 2 ? 4 : 12;
        // Each source looks up the record position r of its index word; the search always succeeds
        // because every source's word is in the list. When the index differs from last cycle's,
        // the source words are copied into row index of its table. In mode 2, word 16 changing to
        // 5 fills row 5 of tables 1, 2 and 3.
        for (int s = 0; s < sources; ++s) {
            int r = 0;
            while (indexWords[r] != src[s].indexWord)
                ++r;
            const uint32_t index = replyWord(e, src[s].indexWord);
            if (index != t.lastIndex[r])
                copyTable(t, src[s].table, index, e, src[s].fromWord, src[s].words);
        }
        // lastIndex is updated only after every source is checked, so all sources sharing word 16
        // see its change.
        for (int r = 0; r < records; ++r) {
            const uint32_t index = replyWord(e, indexWords[r]);
            t.record[r] = index;
            t.lastIndex[r] = index;
        }
    }
}

// Axis states and counts return to zero, motion buffers and latches take the next reply as their
// baseline, and the velocity interval restarts now.
void resetImageState() {
    for (int c = 0; c < kAxes; ++c) {
        g_analogPrevious[c] = 0;
        analogFactor[c] = 1.0;
    }
    for (AxisRecord& a : axes) {
        a.state = 0;
        a.lastStateCount = 0;
    }
    for (MotionBuffer& mb : motionBuffers)
        mb.countsSeen = false;
    for (int i = 0; i < kStations; ++i)
        g_latchSeen[i] = false;
    g_lastVelocityNs = monoNs();
    g_velocityTicks = 0;
}

// Exponential smoothing: a previous value of 100, a sample of 200 and a factor of 0.25 give 125,
// and the int16 conversion truncates toward zero. Channels out of range pass through unfiltered.
int16_t filterAnalogSample(int channel, int16_t sample) {
    if (channel < 0 || channel >= kAxes)
        return sample;
    const double previous = g_analogPrevious[channel];
    const int16_t v = int16_t(previous + (double(sample) - previous) * analogFactor[channel].get());
    g_analogPrevious[channel] = v;
    return v;
}

} // namespace axnet
