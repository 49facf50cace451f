// Digital inputs and outputs: output requests the cycle applies at its next accepted reply (or words of the
// segment written directly), inputs and output read-back from the reply, filters, latches and lock records.
#include "link/ax_axis_common.h"
#include "link/ax_shared.h"
#include "link/ax_steps.h"

namespace axnet {

// Set by AXF_Set_EMG_Bit_Net only after its command was posted without error, and indexed by the
// station number given by the caller rather than by the table index.
Relaxed<uint16_t> emgInputBit[kStations];
Relaxed<uint16_t> emgTriggerMode[kStations];

namespace {

// A steady level for one output bit. Waits only while an earlier request of the bit with another level
// has not been taken by the cycle.
int16_t levelRequest(int index, OutputRequest& r, uint16_t level) {
    for (;;) {
        // The link is checked on every pass, so a link that breaks while the loop is waiting ends
        // the wait with ERR_Link_Break.
        if (!waitMayGoOn(index))
            return ERR_Link_Break;
        // The state is read once per pass, and that single value decides the branch. Any state
        // other than 1 is replaced, including a pending timed request in state 2.
        const uint16_t st = r.state;
        if (st != 1) {
            r.steady = level;
            // The release store publishes state 1 only after steady has been written, so the cycle
            // never sees state 1 paired with an older level.
            r.state.v.store(1, std::memory_order_release);
            return 0;
        }
        // A pending request for the same level is left as it is, so repeating a call with the same
        // level never blocks.
        if (r.steady == level)
            return 0;
        sleepMs(1);
    }
}

int16_t timedRequest(int index, OutputRequest& r, uint16_t level, uint16_t timeMs) {
    for (;;) {
        if (!waitMayGoOn(index))
            return ERR_Link_Break;
        // A time of zero returns success without posting anything. The link check above still runs
        // first.
        if (timeMs == 0)
            return 0;
        // A pending steady request for the same level counts as done, and no pulse is posted. A
        // pending steady request for another level is waited out a millisecond at a time.
        if (r.state == 1) {
            if (r.steady == level)
                return 0;
            sleepMs(1);
            continue;
        }
        // The time is converted from milliseconds to microseconds. For example, the largest timeMs
        // of 65535 gives 65,535,000, which fits in uint32_t.
        r.durationUs = uint32_t(timeMs) * 1000u;
        r.timed = level;
        // Duration and level are written before the release store of state 2, so the cycle reads
        // both together with the state. A timed request that is still pending in state 2 is simply
        // overwritten.
        r.state.v.store(2, std::memory_order_release);
        return 0;
    }
}

// A read-modify-write of a request word. It runs inside outputBitRequest's station call, which
// holds the station's outputLock, so two callers cannot lose each other's bits.
void writeDirectBit(const StationEntry& e, int word, int bit, uint16_t level) {
    uint32_t v = requestWord(e, word);
    putBit(v, bit, level);
    setRequestWord(e, word, v);
}

// Where an output of a station lives: a general request, a second-word request or a bit of a word the
// function writes itself.
enum class OutputPlace { General, Second, Word, NoExtension, Beyond };
struct OutputTarget {
    OutputPlace place;
    int bit;  // entry or bit number
    int word; // for Word
};

OutputTarget outputTarget(const StationEntry& e, uint16_t output) {
    // Station types above 8 read extension row 0, which keeps the first index within the table's
    // nine rows.
    const IoExtension& x = ioExtension[e.type <= 8 ? e.type : 0][e.number];
    switch (e.type) {
    case 2:
        if (output < 16)
            return {OutputPlace::General, output, 0};
        if (x.outputWordExtension == 0 && x.outputBitExtension == 0)
            return {OutputPlace::NoExtension, 0, 0};
        // For example, with outputWordExtension 16 and outputBitExtension 0, outputs 16 to 31 are
        // valid and output 32 is Beyond.
        if (output >= 16 + x.outputWordExtension + x.outputBitExtension)
            return {OutputPlace::Beyond, 0, 0};
        // When a word extension is present it takes precedence over a bit extension. Output 20
        // then becomes bit 4 of request word 41. With only a bit extension, the same output
        // becomes second[4].
        if (x.outputWordExtension > 0)
            return {OutputPlace::Word, output - 16, 41};
        return {OutputPlace::Second, output - 16, 0};
    case 3:
    case 4:
        if (output < 16)
            return {OutputPlace::General, output, 0};
        // Types 3 and 4 have no bit extension. Their extension outputs are bits of request word
        // 56, and they report Beyond when no word extension exists.
        if (output < 16 + x.outputWordExtension)
            return {OutputPlace::Word, output - 16, 56};
        return {OutputPlace::Beyond, 0, 0};
    case 8:
        if (output < 32)
            return {OutputPlace::General, output, 0};
        if (output < 40)
            return {OutputPlace::Second, output - 32, 0};
        return {OutputPlace::Beyond, 0, 0};
    default:
        break;
    }
    // Every other type, apart from those handled above, has only general outputs. Types above 8
    // are given 32 of them.
    const int n = e.type > 8 ? 32 : generalOutputCount(e.type);
    return output < n ? OutputTarget{OutputPlace::General, output, 0}
                      : OutputTarget{OutputPlace::Beyond, 0, 0};
}

// One output bit: a request for a general or second-word output (request), or the bit of a word the
// function writes itself; noExtension is the answer for an extension output the station does not have.
template <class Request>
int16_t outputBitRequest(uint16_t output, uint16_t level, uint16_t station, int16_t noExtension,
                         Request request) {
    // The lambda receives the table index and entry and runs with the station's outputLock named
    // here. Only a General or Second place calls request; a Word place writes the level directly.
    return stationCall(station, &StationLocks::outputLock, noCheck,
                       [&](int index, const StationEntry& e) -> int16_t {
                           const OutputTarget t = outputTarget(e, output);
                           switch (t.place) {
                           case OutputPlace::General:
                               return request(index, stationOutputs[index].general[t.bit]);
                           case OutputPlace::Second:
                               return request(index, stationOutputs[index].second[t.bit]);
                           case OutputPlace::Word:
                               writeDirectBit(e, t.word, t.bit, level);
                               return 0;
                           case OutputPlace::NoExtension:
                               return noExtension;
                           default:
                               return ERR_Output_Number;
                           }
                       });
}

uint32_t latchRegister(uint16_t channel) {
    // Channels 0 to 3 map to registers 48 to 51, and higher channels map from 96 onward. For
    // example, channel 6 gives register 98.
    return channel < 4 ? 48u + channel : 96u + (channel - 4u);
}

} // namespace

} // namespace axnet

using namespace axnet;

int16_t AXF_Set_Output_Net(uint32_t levels, uint16_t station) {
    // The local lambda does the work when remoteOrLocal does not send OpSetOutput with the levels
    // word.
    return remoteOrLocal(OpSetOutput, station, {levels}, [&]() -> int16_t {
        int index;
        if (const int16_t rc = usualChecks(station, index))
            return rc;
        const StationEntry& e = stationTable.entry[index];
        Guard lock(stationLocks[index].outputLock);
        StationOutputs& so = stationOutputs[index];
        const int n = generalOutputCount(e.type);
        // Bit b of levels goes to general output b through levelRequest, which may block. The
        // first error returns at once, so bits already requested stay requested.
        for (int b = 0; b < n; ++b)
            if (const int16_t rc = levelRequest(index, so.general[b], uint16_t((levels >> b) & 1)))
                return rc;
        // Bits 16 to 31 go to the extension. Type 2 writes them as request word 41 when it has a
        // word extension, or as 16 second-word requests when it has a bit extension. Otherwise
        // those bits are dropped.
        if (e.type == 2) {
            const IoExtension& x = ioExtension[2][e.number];
            if (x.outputWordExtension > 0) {
                setRequestWord(e, 41, levels >> 16);
            } else if (x.outputBitExtension > 0) {
                for (int b = 0; b < 16; ++b)
                    if (const int16_t rc =
                            levelRequest(index, so.second[b], uint16_t((levels >> (16 + b)) & 1)))
                        return rc;
            }
        } else if ((e.type == 3 || e.type == 4) && ioExtension[e.type][e.number].outputWordExtension > 0) {
            setRequestWord(e, 56, levels >> 16);
        }
        return 0;
    });
}

int16_t AXF_Get_Output_Net(uint32_t* levels, uint16_t station) {
    // A station served from a remote cache answers from that cache and never reads the reply.
    if (const StationCache* c = remoteStationCache(station))
        return cachedAnswer(c->outputs, levels);
    return stationReader(
        station, [&] { zeroOut(levels); },
        [&](int, const StationEntry& e) -> int16_t {
            // Reply word 3 holds the read-back of the general outputs. Types 2 to 6 keep only its
            // low 16 bits.
            const uint32_t w3 = replyWord(e, 3);
            uint32_t v = 0;
            bool known = true;
            switch (e.type) {
            case 0:
            case 1:
            case 7:
            case 8:
                v = w3;
                break;
            case 5:
            case 6:
                v = w3 & 0xffff;
                break;
            case 2: {
                const IoExtension& x = ioExtension[2][e.number];
                v = w3 & 0xffff;
                // A word extension reports request word 41 as written, not a read-back. A bit
                // extension reports reply word 4.
                if (x.outputWordExtension > 0)
                    v |= requestWord(e, 41) << 16;
                else if (x.outputBitExtension > 0)
                    v |= replyWord(e, 4) << 16;
                break;
            }
            case 3:
            case 4:
                v = w3 & 0xffff;
                if (ioExtension[e.type][e.number].outputWordExtension > 0)
                    v |= requestWord(e, 56) << 16;
                break;
            default:
                // For any other type, *levels is left as it is, but readerEnd still decides the
                // return code.
                known = false;
                break;
            }
            if (known && levels)
                *levels = v;
            return readerEnd(station);
        });
}

int16_t AXF_Set_Output_Bit_Net(uint16_t output, uint16_t level, uint16_t station) {
    return remoteOrLocal(OpSetOutputBit, station, {output, level}, [&] {
        // A station without the addressed extension answers ERR_Not_Possible here, unlike the
        // timed setter.
        return outputBitRequest(output, level, station, ERR_Not_Possible,
                                [&](int index, OutputRequest& r) { return levelRequest(index, r, level); });
    });
}

int16_t AXF_Get_Output_Bit_Net(uint16_t output, uint16_t* level, uint16_t station) {
    if (const StationCache* c = remoteStationCache(station)) {
        if (level)
            *level = uint16_t((c->outputs.value >> (output % 32)) & 1);
        return c->outputs.result;
    }
    return stationReader(
        station, [&] { zeroOut(level); },
        [&](int, const StationEntry& e) -> int16_t {
            // This rejection comes before outputTarget, which would otherwise treat types above 8
            // as having 32 general outputs.
            if (e.type > 8)
                return ERR_Beyond_Station_Type; // no output word is defined for such a station
            const OutputTarget t = outputTarget(e, output);
            uint32_t bit = 0;
            switch (t.place) {
            case OutputPlace::General:
                bit = (replyWord(e, 3) >> t.bit) & 1;
                break;
            case OutputPlace::Word:
                bit = (requestWord(e, t.word) >> t.bit) & 1;
                break;
            case OutputPlace::Second:
                bit = (replyWord(e, 4) >> t.bit) & 1;
                break;
            default:
                return ERR_Output_Number;
            }
            if (level)
                *level = uint16_t(bit);
            return readerEnd(station);
        });
}

int16_t AXF_Set_Output_Time_Bit_Net(uint16_t output, uint16_t level, uint16_t timeMs, uint16_t station) {
    // A word the function writes itself takes the level at once and keeps it.
    return outputBitRequest(output, level, station, ERR_Output_Number, [&](int index, OutputRequest& r) {
        return timedRequest(index, r, level, timeMs);
    });
}

int16_t AXF_Get_Input_Net(uint32_t* inputs, uint32_t* inputs2, uint16_t station) {
    if (const StationCache* c = remoteStationCache(station)) {
        if (inputs)
            *inputs = c->input1;
        if (inputs2)
            *inputs2 = c->input2;
        return c->inputResult;
    }
    return stationReader(
        station, [&] { zeroOut(inputs, inputs2); },
        [&](int, const StationEntry& e) -> int16_t {
            uint32_t a = 0, b = 0;
            switch (e.type) {
            // Only types 0, 1 and 7 fill inputs2, from reply word 5. Every other handled type sets
            // it to 0.
            case 0:
            case 1:
            case 7:
                a = replyWord(e, 4);
                b = replyWord(e, 5);
                break;
            case 2:
                a = replyWord(e, 6);
                // Without an input extension, type 2 keeps 16 bits of reply word 6 and type 3
                // keeps 20 bits.
                if (ioExtension[2][e.number].inputExtension == 0)
                    a &= 0xffff;
                break;
            case 3:
                a = replyWord(e, 6);
                if (ioExtension[3][e.number].inputExtension == 0)
                    a &= 0xfffff;
                break;
            case 4:
            case 5:
                a = replyWord(e, 6) & 0xffff;
                break;
            case 6:
                // Type 6 reads its 24 inputs from reply word 4, not from word 6.
                a = replyWord(e, 4) & 0xffffff;
                break;
            // Type 8 has no inputs, so both outputs are written as 0.
            case 8:
                break;
            default:
                return readerEnd(station); // no input word: the values stay as they were
            }
            if (inputs)
                *inputs = a;
            if (inputs2)
                *inputs2 = b;
            return readerEnd(station);
        });
}

int16_t AXF_Get_Input_Bit_Net(uint16_t input, uint16_t* level, uint16_t station) {
    if (const StationCache* c = remoteStationCache(station)) {
        if (level)
            *level = uint16_t((c->input1.get() >> (input % 32)) & 1);
        return c->inputResult;
    }
    return stationReader(
        station, [&] { zeroOut(level); },
        [&](int, const StationEntry& e) -> int16_t {
            // For example, type 1 with input 40 passes the limit of 48. It reads reply word 4 + 1
            // = 5 and takes bit 40 % 32 = 8 of it.
            int limit = 0; // inputs 0 .. limit - 1
            int word = 0;
            switch (e.type) {
            case 0:
            case 6:
                limit = 24;
                word = 4;
                break;
            case 1:
                limit = 48;
                word = 4;
                break;
            case 2:
                limit = 16 + ioExtension[2][e.number].inputExtension;
                word = 6;
                break;
            case 3:
                // The input extension adds to a base count for each type. Type 3 with an extension
                // of 8 accepts inputs 0 to 25, all within reply word 6.
                limit = 18 + ioExtension[3][e.number].inputExtension;
                word = 6;
                break;
            case 4:
                limit = 14 + ioExtension[4][e.number].inputExtension;
                word = 6;
                break;
            case 5:
                limit = 16;
                word = 6;
                break;
            case 7:
                limit = 12;
                word = 4;
                break;
            case 8:
                // Type 8 reports level 0 for any input number, without a range check.
                if (level)
                    *level = 0;
                return readerEnd(station);
            default:
                return ERR_Beyond_Station_Type; // no input word is defined for such a station
            }
            if (input >= limit)
                return ERR_Input_Number;
            const uint32_t w = replyWord(e, word + (input >= 32 ? 1 : 0));
            if (level)
                *level = uint16_t((w >> (input % 32)) & 1);
            return readerEnd(station);
        });
}

int16_t AXF_Set_Input_Filter_Time_Bit_Net(uint16_t channel, uint16_t time, uint16_t station) {
    return remoteOrLocal(OpSetInputFilterTime, station, {channel, time}, [&]() -> int16_t {
        int index;
        if (const int16_t rc = usualChecks(station, index))
            return rc;
        const StationEntry& e = stationTable.entry[index];
        // Type 0 is accepted as a no-op, and only type 2 programs filter registers, namely 72 to
        // 75 for channels 0 to 3.
        if (e.type == 0)
            return 0;
        if (e.type != 2)
            return ERR_Beyond_Station_Type;
        if (channel > 3)
            return ERR_Input_Number;
        // The time is capped at 100 and scaled by 25, minus one. For example, a time of 10 gives
        // 249. A time of 0 gives 0u - 1u, the largest uint32_t.
        const uint32_t value = uint32_t(time > 100 ? 100 : time) * 25u - 1u;
        // Mailbox users of a station take turns.
        Guard lock(stationLocks[index].registerLock);
        writeStationRegister(index, 72u + channel, value);
        return 0;
    });
}

int16_t AXF_Set_EMG_Bit_Net(uint16_t inputBit, uint16_t mode, uint16_t station) {
    return remoteOrLocal(OpSetEmgBit, station, {inputBit, mode}, [&]() -> int16_t {
        int index;
        if (const int16_t rc = usualChecks(station, index))
            return rc;
        const StationEntry& e = stationTable.entry[index];
        // The commandLock keeps this command and the stored values together against other command
        // users of the station.
        Guard lock(stationLocks[index].commandLock);
        int limit;
        switch (e.type) {
        case 2:
        case 5:
            limit = 16;
            break;
        case 3:
            limit = 18;
            break;
        case 4:
            limit = 14;
            break;
        default:
            return ERR_Beyond_Station_Type;
        }
        // The limits match the base input counts that AXF_Get_Input_Bit_Net uses for these types.
        // Extension inputs are not accepted here.
        if (inputBit >= limit)
            return ERR_Input_Number;
        if (const int16_t rc = postCommand(index, {0x000f0000u, inputBit, mode}))
            return rc;
        emgInputBit[station] = inputBit;
        emgTriggerMode[station] = mode;
        return 0;
    });
}

int16_t AXF_Open_Input_Lock_Bit_Net(uint16_t mode, uint16_t station) {
    // Only the station number is range checked, with no table lookup. Any mode other than 12 is
    // stored as 2.
    if (station >= kStations)
        return ERR_Beyond_Station_Number;
    lockMode[station] = uint16_t(mode == 12 ? 12 : 2);
    return 0;
}

int16_t AXF_Clear_Input_Fall_Bit_Net(uint16_t channel, uint16_t station) {
    int index;
    if (const int16_t rc = usualChecks(station, index))
        return rc;
    const StationEntry& e = stationTable.entry[index];
    // The registerLock is taken before the type check and held through the register write and the
    // 10 ms wait.
    Guard lock(stationLocks[index].registerLock);
    int channels;
    switch (e.type) {
    case 0:
    case 1:
        channels = 8;
        break;
    case 2:
        channels = 12;
        break;
    case 3:
        channels = 4;
        break;
    default:
        return ERR_Beyond_Station_Type;
    }
    if (channel >= channels)
        return ERR_Input_Number;
    // The latch register is cleared first. Then, after the wait, the cached flag is cleared. Only
    // channels 0 to 3 have a latchFlag entry.
    writeStationRegister(index, latchRegister(channel), 0);
    sleepMs(10);
    if (channel < 4)
        latchFlag[index][channel] = 0;
    return 0;
}

int16_t AXF_Get_Input_Fall_Bit_Net(uint16_t channel, uint16_t* flag, uint16_t station) {
    int index;
    if (const int16_t rc = usualChecks(station, index))
        return rc;
    const StationEntry& e = stationTable.entry[index];
    // Only types 2 and 3 report flags, and only channels 0 to 3. The flag comes from latchFlag
    // without touching the station.
    if (e.type != 2 && e.type != 3)
        return ERR_Beyond_Station_Type;
    if (channel > 3)
        return ERR_Input_Number;
    if (flag)
        *flag = latchFlag[index][channel];
    return 0;
}

int16_t AXF_Get_Input_Fall_Count_Bit_Net(uint16_t channel, int32_t* count, int32_t record[10],
                                         uint16_t station) {
    int index;
    if (const int16_t rc = usualChecks(station, index))
        return rc;
    const StationEntry& e = stationTable.entry[index];
    Guard lock(stationLocks[index].registerLock);
    switch (e.type) {
    case 0:
    case 1: {
        if (channel > 7)
            return ERR_Input_Number;
        uint32_t v = 0;
        // For types 0 and 1, the count is the raw latch register value. This reuses the register
        // mapping that AXF_Clear_Input_Fall_Bit_Net clears.
        readStationRegister(index, latchRegister(channel), &v);
        if (count)
            *count = int32_t(v);
        return 0;
    }
    case 2: {
        if (channel > 11)
            return ERR_Input_Number;
        const LockTables& t = lockTables[e.number];
        // The station's record entry for the channel gives the lock index. That index is reported
        // as the count, and its low byte selects the record row.
        const uint32_t lockIndex = t.record[channel];
        static const int channelTable[4] = {3, 4, 5, 6};
        // Channels 0 to 3 use tables 3 to 6, and channels 4 to 11 use tables 7 to 14. The row used
        // is table - 1, so channel 5 reads row 7.
        const int table = channel < 4 ? channelTable[channel] : channel + 3;
        int words = 10;
        if (channel < 4) {
            // Even channels check enable input 2 and odd channels check input 3. When that input
            // returns 1, only 5 of the 10 words are copied. The record array must still hold 10
            // words for the other cases.
            const int enableInput = (channel % 2 == 0) ? 2 : 3;
            words = sortingInputEnable(e.number, enableInput) == 1 ? 5 : 10;
        }
        if (count)
            *count = int32_t(lockIndex);
        if (record)
            for (int w = 0; w < words; ++w)
                record[w] = int32_t(t.table[table - 1][lockIndex & 0xff][w].get());
        return 0;
    }
    case 3:
        if (channel > 1)
            return ERR_Input_Number;
        // Type 3 has two counters, in reply words 45 and 46, read without a register access.
        if (count)
            *count = int32_t(replyWord(e, 45 + channel));
        return 0;
    default:
        return ERR_Beyond_Station_Type;
    }
}
