// The marking list: words appended on the host, padded to 256-word blocks by close, handed to a send ring
// and streamed by the cycle to the marking station (type 5), one block per accepted reply, paced by the
// station's received and executed counters. One list per library.
#include "link/ax_steps.h"

#include <cstring>

namespace axnet {

namespace {

// Exactly 100000 blocks of 256 words, so a list filled to its last word is still a whole number of
// blocks and matches the ring's capacity; close's padding can never run past the array.
constexpr uint32_t kListWords = 25600000;
constexpr uint32_t kRingBlocks = 100000;
// Filler word: close writes it into the unused tail of the last block, and appendMove puts it into
// a block's last slot when a two-word move would not fit there.
constexpr uint32_t kEndOfBlock = 0xff000000u;

// Host-side list built by the add functions and cut into blocks by close. listState goes from 0 to
// 1 in Open or Insert, to 2 while close hands blocks to the ring, and back to 0 when close
// finishes or the link breaks.
struct MarkingList {
    uint32_t words[kListWords];
    // Index of the next free word; appendWord and appendMove never let it pass kListWords, and
    // close rounds it up to a multiple of 256.
    Relaxed<uint32_t> listWriteIndex;
    Relaxed<int32_t> listState; // 0 closed, 1 open, 2 sending
};

// Single-producer, single-consumer ring between the host and the cycle. The two 64-bit counters
// only grow and their difference is the number of filled blocks, from 0 to kRingBlocks; the slot
// indices wrap modulo kRingBlocks.
struct ListSendRing {
    uint32_t blocks[kRingBlocks][256];
    uint32_t ringWriteSlot = 0; // the producer (close, adder)
    uint32_t ringReadSlot = 0;  // the cycle
    // Released by handOverBlock after the block is copied and acquired by listBlockStep, so the
    // cycle never reads a slot before its words are in place.
    std::atomic<int64_t> blocksQueued{0};
    // Released by the cycle after a slot is read and acquired by the producer, so a slot is not
    // overwritten until its block has gone out.
    std::atomic<int64_t> blocksSent{0};
};

// Static storage for the life of the library; untouched pages cost nothing.
MarkingList g_list;
ListSendRing g_ring;
Relaxed<int32_t> g_listRunState; // 0 not running, 1 running, 2 stop requested
// 1 while the station still holds unexecuted words or the ring holds unsent blocks; recomputed in
// each listBlockStep and forced to 1 by close so that Get_State reports busy before the cycle
// catches up.
Relaxed<int16_t> g_listBusy;
Relaxed<uint16_t> g_listStation;

// Clamps a value to the 24 bits below the opcode byte: 0x1234567 becomes 0xffffff, while 5000
// stays 5000.
uint32_t value24(uint32_t v) {
    return v >= 0x1000000u ? 0xffffffu : v;
}

// Free room in words. The counters are cut to 32 bits, which keeps their difference right because
// it never exceeds kRingBlocks: queued 10 and sent 4 give (4 - 10 + 100000) * 256 = 25598464.
uint32_t ringFreeWords() {
    const uint32_t sent = uint32_t(g_ring.blocksSent.load(std::memory_order_acquire));
    const uint32_t queued = uint32_t(g_ring.blocksQueued.load(std::memory_order_relaxed));
    return (sent - queued + kRingBlocks) * 256u;
}

// The caller holds the station's listLock (one producer).
int16_t handOverBlock(const uint32_t* words) {
    if (g_ring.blocksQueued.load(std::memory_order_relaxed) -
            g_ring.blocksSent.load(std::memory_order_acquire) >=
        int64_t(kRingBlocks))
        return 1;
    std::memcpy(g_ring.blocks[g_ring.ringWriteSlot], words, 256 * 4);
    g_ring.ringWriteSlot = (g_ring.ringWriteSlot + 1) % kRingBlocks;
    g_ring.blocksQueued.fetch_add(1, std::memory_order_release);
    return 0;
}

// Runs the common station checks, which also yield the table index; the flag further limits the
// call to marking stations (type 5). Open, Insert, Close and the append helpers pass false, so
// Close tests the type itself only once the list is known to be open.
int16_t listChecks(uint16_t station, int& index, bool markingStationOnly) {
    if (const int16_t rc = usualChecks(station, index))
        return rc;
    if (markingStationOnly && stationTable.entry[index].type != 5)
        return ERR_Beyond_Station_Type;
    return 0;
}

// Appends one word under listLock; a full list returns ERR_Buffer_Space_Enough and leaves the list
// unchanged.
int16_t appendWord(uint16_t station, uint32_t word) {
    int index;
    if (const int16_t rc = listChecks(station, index, false))
        return rc;
    Guard lock(stationLocks[index].listLock);
    // A word for a list that is not open would be lost without a trace: say so.
    if (g_list.listState != 1)
        return ERR_Buffer_NO_Start;
    const uint32_t at = g_list.listWriteIndex;
    if (at >= kListWords)
        return ERR_Buffer_Space_Enough;
    g_list.words[at] = word;
    g_list.listWriteIndex = at + 1;
    return 0;
}

// Appends a two-word move. The first word holds the opcode in the top byte, steps (clamped to 255)
// in the next byte and z in the low 16 bits; the second holds x high and y low.
int16_t appendMove(uint16_t station, uint32_t opcode, uint16_t steps, uint16_t x, uint16_t y, uint16_t z) {
    int index;
    if (const int16_t rc = listChecks(station, index, false))
        return rc;
    Guard lock(stationLocks[index].listLock);
    if (g_list.listState != 1)
        return ERR_Buffer_NO_Start;
    uint32_t at = g_list.listWriteIndex;
    // Both words must fit, so two free slots are needed.
    if (at + 1 >= kListWords)
        return ERR_Buffer_Space_Enough;
    // A move never spans two blocks.
    if (at % 256 == 255)
        g_list.words[at++] = kEndOfBlock;
    // Example: at 255 puts the filler at 255 and the move at 256 and 257, leaving the index at
    // 258. The earlier space check still holds, because kListWords is a multiple of 256, so a slot
    // 255 lies at least 257 words below the end.
    const uint32_t s = steps > 255 ? 255u : steps;
    g_list.words[at] = (opcode << 24) | (s << 16) | z;
    g_list.words[at + 1] = (uint32_t(x) << 16) | y;
    g_list.listWriteIndex = at + 2;
    return 0;
}

} // namespace

// Cycle step for the marking station. Reply words 32-33 and 34-35 form the station's 64-bit
// received and executed word counters, high word first. A stop request empties the ring;
// otherwise, while running, at most one block goes out per step.
void listBlockStep(const StationEntry& e) {
    const uint64_t received = uint64_t(replyWord(e, 32)) << 32 | replyWord(e, 33);
    const uint64_t executed = uint64_t(replyWord(e, 34)) << 32 | replyWord(e, 35);
    const int64_t queued = g_ring.blocksQueued.load(std::memory_order_acquire);
    const int64_t sent = g_ring.blocksSent.load(std::memory_order_relaxed);
    // Busy while the controller holds unexecuted words or blocks still wait here: a list whose last
    // blocks have not gone out yet has not ended.
    g_listBusy = int16_t(executed < received || queued > sent ? 1 : 0);
    int32_t run = g_listRunState;
    if (run == 2) {
        // Stop: every queued block is dropped by moving the read slot past it and setting the sent
        // count to the queued count, which also frees those slots for the producer.
        g_ring.ringReadSlot = uint32_t((g_ring.ringReadSlot + uint64_t(queued - sent)) % kRingBlocks);
        g_ring.blocksSent.store(queued, std::memory_order_release);
        // Clears the stop only if it is still pending, so a Start that set 1 since the load is not
        // overwritten.
        g_listRunState.v.compare_exchange_strong(run, 0);
        return;
    }
    // executed - received is the negative backlog, so a block is sent while the station holds
    // fewer than 7168 unexecuted words: received 10000 and executed 4000 give -6000 + 8192 = 2192
    // > 1024, so it goes; received 12000 gives 192, so it waits.
    if (run == 1 && queued > sent && int64_t(executed - received) + 8192 > 1024) {
        const uint32_t* block = g_ring.blocks[g_ring.ringReadSlot];
        // The block fills request words 42 to 297; word 41 is incremented only after all of them
        // are set.
        for (int k = 0; k < 256; ++k)
            setRequestWord(e, 42 + k, block[k]);
        setRequestWord(e, 41, requestWord(e, 41) + 1);
        g_ring.ringReadSlot = (g_ring.ringReadSlot + 1) % kRingBlocks;
        g_ring.blocksSent.fetch_add(1, std::memory_order_release);
    }
}

} // namespace axnet

using namespace axnet;

// Opens the list from the closed state only. If the station is idle, the run state is reset,
// register 80 is written 0 as Stop does, and the list starts with the same word Delay(3000) would
// append. If it is busy, the list starts empty and nothing else changes, as in Insert.
int16_t AXF_Marking_Buffer_Open_Net(uint16_t station) {
    int index;
    if (const int16_t rc = listChecks(station, index, false))
        return rc;
    Guard list(stationLocks[index].listLock);
    Guard reg(stationLocks[index].registerLock);
    if (g_list.listState != 0)
        return ERR_Buffer_NO_Start;
    // Read under both locks, so Start and Stop, which take registerLock, cannot run between this
    // test and the state change.
    const bool busy = g_listBusy != 0;
    g_list.listState = 1;
    g_list.listWriteIndex = 0;
    if (!busy) {
        g_listRunState = 0;
        writeStationRegister(index, 80, 0);
        g_list.words[0] = 0x10000000u | 3000;
        g_list.listWriteIndex = 1;
    }
    return 0;
}

// Opens an empty list that is appended to a list still running. It is refused unless the station
// is busy and leaves the run state and register 80 as they are; the busy test is made before the
// locks are taken.
int16_t AXF_Marking_Buffer_Insert_Net(uint16_t station) {
    int index;
    if (const int16_t rc = listChecks(station, index, false))
        return rc;
    if (g_listBusy == 0)
        return ERR_Buffer_NO_Start;
    Guard list(stationLocks[index].listLock);
    Guard reg(stationLocks[index].registerLock);
    if (g_list.listState != 0)
        return ERR_Buffer_NO_Start;
    g_list.listState = 1;
    g_list.listWriteIndex = 0;
    return 0;
}

// Closes and ships the list; a list that is not open is a no-op returning 0. The tail is padded to
// a block boundary, so 300 words become 512 and two blocks, and an empty list sends nothing. The
// call returns once every block is queued, not when it is sent.
int16_t AXF_Marking_Buffer_Close_Net(uint16_t station) {
    int index;
    if (const int16_t rc = listChecks(station, index, false))
        return rc;
    Guard list(stationLocks[index].listLock);
    if (g_list.listState != 1)
        return 0;
    if (stationTable.entry[index].type != 5)
        return ERR_Beyond_Station_Type;
    g_list.listState = 2;
    g_listStation = station;
    g_listBusy = 1;
    uint32_t end = g_list.listWriteIndex;
    while (end % 256 != 0)
        g_list.words[end++] = kEndOfBlock;
    g_list.listWriteIndex = end;
    // Every block goes to the ring as soon as there is room for it.
    for (uint32_t offset = 0; offset < g_list.listWriteIndex;) {
        // On a broken link the list closes at once; blocks already handed over stay in the ring.
        if (!waitMayGoOn(index)) {
            g_list.listState = 0;
            return ERR_Link_Break;
        }
        if (ringFreeWords() < 256) {
            sleepMs(1);
            continue;
        }
        handOverBlock(&g_list.words[offset]);
        offset += 256;
    }
    g_list.listState = 0;
    return 0;
}

// Hands a caller's 256-word block straight to the ring, bypassing the list and its state; returns
// 1 at once when the ring is full instead of waiting.
int16_t AXF_Marking_Buffer_Adder_Data_Net(const uint32_t words[256], uint16_t station) {
    int index;
    if (const int16_t rc = listChecks(station, index, true))
        return rc;
    if (!words)
        return ERR_Buffer_Space_Enough;
    Guard list(stationLocks[index].listLock);
    return handOverBlock(words);
}

// Writes 1 to register 80 and sets the run state so listBlockStep begins sending; the state is set
// even when the register write fails, and that write's code is returned.
int16_t AXF_Marking_Buffer_Start_Net(uint16_t station) {
    int index;
    if (const int16_t rc = listChecks(station, index, true))
        return rc;
    Guard reg(stationLocks[index].registerLock);
    const int16_t rc = writeStationRegister(index, 80, 1);
    g_listRunState = 1;
    return rc;
}

// Requests the stop first, so the next listBlockStep drops any unsent blocks, and only then writes
// 0 to register 80.
int16_t AXF_Marking_Buffer_Stop_Net(uint16_t station) {
    int index;
    if (const int16_t rc = listChecks(station, index, true))
        return rc;
    Guard reg(stationLocks[index].registerLock);
    g_listRunState = 2;
    return writeStationRegister(index, 80, 0);
}

// Reports free room in the send ring, in words, not room left in the list.
int16_t AXF_Marking_Buffer_Get_Remained_Net(uint32_t* freeWords, uint16_t station) {
    int index;
    if (const int16_t rc = listChecks(station, index, true))
        return rc;
    if (freeWords)
        *freeWords = ringFreeWords();
    return 0;
}

int16_t AXF_Marking_Buffer_Get_State_Net(int16_t* busy, uint16_t station) {
    int index;
    if (const int16_t rc = listChecks(station, index, true))
        return rc;
    if (busy)
        *busy = g_listBusy;
    return 0;
}

// Each one-word command puts its opcode in the top byte; values that may exceed 24 bits go through
// value24.
int16_t AXF_Marking_Buffer_1DW_Delay_Net(uint32_t delay, uint16_t station) {
    return appendWord(station, 0x10000000u | value24(delay));
}
int16_t AXF_Marking_Buffer_1DW_Set_Output_Net(uint16_t levels, uint16_t station) {
    return appendWord(station, 0x20000000u | levels);
}
int16_t AXF_Marking_Buffer_1DW_Set_Output_Bit_Net(uint16_t bit, uint16_t level, uint16_t station) {
    // The bit number is added into the second byte and the level fills the low 16 bits: bit 3 and
    // level 1 give 0x21030001.
    return appendWord(station, ((0x2100u + bit) << 16) + level);
}
int16_t AXF_Marking_Buffer_1DW_Light_High_Net(uint16_t station) {
    return appendWord(station, 0x22000000u);
}
int16_t AXF_Marking_Buffer_1DW_Light_Low_Net(uint16_t station) {
    return appendWord(station, 0x23000000u);
}
int16_t AXF_Marking_Buffer_1DW_Laser_Enable_Net(uint16_t station) {
    return appendWord(station, 0x24000000u);
}
int16_t AXF_Marking_Buffer_1DW_Laser_Disable_Net(uint16_t station) {
    return appendWord(station, 0x25000000u);
}
int16_t AXF_Marking_Buffer_1DW_Laser_MO_High_Net(uint16_t station) {
    return appendWord(station, 0x30000000u);
}
int16_t AXF_Marking_Buffer_1DW_Laser_MO_Low_Net(uint16_t station) {
    return appendWord(station, 0x31000000u);
}
int16_t AXF_Marking_Buffer_1DW_Laser_FPK_High_Pluse_Net(uint32_t time, uint16_t station) {
    return appendWord(station, 0x32000000u | value24(time));
}
int16_t AXF_Marking_Buffer_1DW_Laser_FPK_Low_Pluse_Net(uint32_t time, uint16_t station) {
    return appendWord(station, 0x33000000u | value24(time));
}
int16_t AXF_Marking_Buffer_1DW_Laser_Power_Bus_Net(uint16_t power, uint16_t station) {
    return appendWord(station, 0x34000000u | power);
}
int16_t AXF_Marking_Buffer_1DW_Laser_PA_High_Net(uint32_t value, uint16_t station) {
    return appendWord(station, 0x35000000u | value24(value));
}
int16_t AXF_Marking_Buffer_1DW_Laser_PA_Low_Net(uint32_t value, uint16_t station) {
    return appendWord(station, 0x36000000u | value24(value));
}
int16_t AXF_Marking_Buffer_1DW_Laser_Power_SPI_Net(uint16_t power, uint16_t station) {
    return appendWord(station, 0x37000000u | power);
}
int16_t AXF_Marking_Buffer_1DW_Laser_Lock_High_Net(uint16_t station) {
    // The lock-high and lock-low commands share one opcode and differ only in bit 0.
    return appendWord(station, 0x38000001u);
}
int16_t AXF_Marking_Buffer_1DW_Laser_Lock_Low_Net(uint16_t station) {
    return appendWord(station, 0x38000000u);
}
int16_t AXF_Marking_Buffer_1DW_Laser_PWM_Strart_Time_Net(uint32_t time, uint16_t station) {
    return appendWord(station, 0x40000000u | value24(time));
}
int16_t AXF_Marking_Buffer_1DW_Laser_PWM_Adder_Time_Net(uint32_t time, uint16_t station) {
    return appendWord(station, 0x41000000u | value24(time));
}
int16_t AXF_Marking_Buffer_1DW_Laser_PWM_Adder_Number_Net(uint32_t count, uint16_t station) {
    return appendWord(station, 0x42000000u | value24(count));
}
int16_t AXF_Marking_Buffer_1DW_Laser_PWM_Cycle_Net(uint32_t cycle, uint16_t station) {
    return appendWord(station, 0x43000000u | value24(cycle));
}
int16_t AXF_Marking_Buffer_1DW_Laser_PWM_Open_Net(uint32_t value, uint16_t station) {
    return appendWord(station, 0x44000000u | value24(value));
}
int16_t AXF_Marking_Buffer_1DW_Laser_PWM_Close_Net(uint32_t value, uint16_t station) {
    return appendWord(station, 0x45000000u | value24(value));
}
int16_t AXF_Marking_Buffer_1DW_Laser_DAC0_Net(uint16_t a, uint16_t b, uint16_t station) {
    // a is clamped to 255 to fit bits 16-23; b fills the low 16 bits.
    return appendWord(station, 0x50000000u | (uint32_t(a > 255 ? 255 : a) << 16) | b);
}
int16_t AXF_Marking_Buffer_1DW_Laser_DAC1_Net(uint16_t a, uint16_t b, uint16_t station) {
    return appendWord(station, 0x51000000u | (uint32_t(a > 255 ? 255 : a) << 16) | b);
}
int16_t AXF_Marking_Buffer_1DW_Laser_PA_High_Net_2(uint32_t value, uint16_t station) {
    return appendWord(station, 0x65000000u | value24(value));
}
int16_t AXF_Marking_Buffer_1DW_Laser_PA_Low_Net_2(uint32_t value, uint16_t station) {
    return appendWord(station, 0x66000000u | value24(value));
}
// Two-word move with opcode 0x11; the variant below uses 0x13 and is otherwise the same.
int16_t AXF_Marking_Buffer_2DW_XYZ_Net(uint16_t steps, uint16_t x, uint16_t y, uint16_t z, uint16_t station) {
    return appendMove(station, 0x11, steps, x, y, z);
}
int16_t AXF_Marking_Buffer_2DW_XYZ_Net_2(uint16_t steps, uint16_t x, uint16_t y, uint16_t z,
                                         uint16_t station) {
    return appendMove(station, 0x13, steps, x, y, z);
}
