// The capture recorder (samples the first station streams in its replies, kept in two banks), direct
// analogue inputs and outputs, and the controller's analogue capture, compare and limit functions.
#include "link/ax_axis_common.h"
#include "link/ax_steps.h"

namespace axnet {

// Records samples streamed by the first station's replies and serves direct analogue reads, writes
// and controller capture registers. captureStep runs per reply. It takes the new samples from the
// reply ring, fills the bank fillBank selects and, once bankLength samples are in, flips to the
// other bank. Readers copy from the bank not being filled, so Open, Frequency and Time must come
// before the data is read, and State tells once when a bank has completed. In trigger modes a
// rising or falling edge restarts filling at bank 0. The register calls share one lookup and
// zeroing path and take the station's register lock.
Relaxed<uint16_t> captureOn;
int16_t analogInput(const StationEntry& e, uint16_t channel);

namespace {

// captureTime is capped at 1000 and captureRate at 10, so bankLength never exceeds this.
constexpr int kBankSamples = 10000;

// Eight axes of command and encoder positions and eight analogue channels, each indexed by sample.
struct CaptureBank {
    Relaxed<int32_t> command[8][kBankSamples];
    Relaxed<int32_t> encoder[8][kBankSamples];
    Relaxed<int16_t> analog[8][50000];
};

// captureMode 0 records freely, 1 restarts on a rising trigger bit and 2 on a falling one.
// waitTrigger keeps captureDone from being set until that edge arrives. previousTrigger is the
// last trigger bit seen, used to detect edges.
struct CaptureRecorder {
    Relaxed<uint16_t> captureMode;
    Relaxed<uint16_t> waitTrigger;
    Relaxed<uint16_t> fillBank;
    Relaxed<uint16_t> captureDone;
    Relaxed<int32_t> sampleIndex;
    Relaxed<uint16_t> captureTime{{100}};
    Relaxed<uint16_t> captureRate{{1}};
    int32_t previousTrigger = 0;
};
CaptureRecorder g_recorder;
// Apart from the recorder's fields so that they take no room in the library file.
CaptureBank g_banks[2];

// For each station type, the reply word holding the ring indices, the first sample word, the
// samples per reply, the ring length and the words per sample.
struct CaptureLayout {
    int indexWord, firstSample, perReply, ringSize, wordsPerSample;
};

bool captureLayout(uint16_t type, CaptureLayout& out) {
    switch (type) {
    case 2:
        out = {41, 42, 20, 1000, 10};
        return true;
    case 3:
        out = {56, 57, 20, 1000, 10};
        return true;
    case 7:
        out = {17, 18, 75, 4050, 4};
        return true;
    default:
        return false;
    }
}

// The samples in one bank. The defaults of 100 and 1 give 100, and the largest settings give 1000
// * 10 = 10000.
int bankLength() {
    return int(g_recorder.captureTime) * int(g_recorder.captureRate);
}

enum class CaptureKind { Command, Encoder, Analog };

// Copies one axis or channel from the last completed bank. The caller's array must hold count
// values in custom mode, or bankLength values otherwise.
int16_t readCapture(CaptureKind kind, uint16_t which, int32_t count, bool custom, int32_t* values) {
    if (!stationsOpen)
        return ERR_Open_Station_Fail;
    // Eight axes and eight channels are recorded; anything else would read beyond the banks.
    if (which > 7)
        return kind == CaptureKind::Analog ? ERR_Input_Number : ERR_Axis_Number;
    if (!values)
        return ERR_Capture_Empty;
    // fillBank is the bank being written, so 1 - fillBank is the one completed last.
    const CaptureBank& bank = g_banks[1 - g_recorder.fillBank];
    auto sample = [&](int s) -> int32_t {
        switch (kind) {
        case CaptureKind::Command:
            return bank.command[which][s];
        case CaptureKind::Encoder:
            return bank.encoder[which][s];
        default:
            return bank.analog[which][s];
        }
    };
    if (custom) {
        // Resamples the first 1000 samples to count points. For example, count 250 reads samples
        // 0, 4, 8 and so on up to 996. A count of 0 or less copies nothing.
        for (int32_t e = 0; e < count; ++e)
            values[e] = sample(int(double(e) * (1000.0 / double(count))));
    } else {
        const int n = std::min(bankLength(), kBankSamples);
        for (int s = 0; s < n; ++s)
            values[s] = sample(s);
    }
    // The link is tested after the copy, so the values are filled even when ERR_Link_Break is
    // returned.
    return linkUp ? int16_t(0) : int16_t(ERR_Link_Break);
}

// A register setting of the analogue functions: open, link, look-up; nothing on a type-0 station, type 2
// only; ERR_Input_Number when the channel is not valid.
int16_t analogWrite(uint16_t station, bool validChannel, uint32_t reg, uint32_t value) {
    // A type-0 station is accepted and nothing is written to it. The channel is checked only after
    // the type.
    int index;
    if (const int16_t rc = usualChecks(station, index))
        return rc;
    const uint16_t type = stationTable.entry[index].type;
    if (type == 0)
        return 0;
    if (type != 2)
        return ERR_Beyond_Station_Type;
    if (!validChannel)
        return ERR_Input_Number;
    Guard lock(stationLocks[index].registerLock);
    writeStationRegister(index, reg, value);
    return 0;
}

// Only a flag equal to 1 sets its bit, so other nonzero values count as clear. For example, {1, 0,
// 1, 0, 0, 0, 0, 0} gives mask 5.
int16_t analogMaskWrite(const uint16_t (&flags)[8], uint16_t station, uint32_t reg) {
    uint32_t mask = 0;
    for (int k = 0; k < 8; ++k)
        if (flags[k] == 1)
            mask |= 1u << k;
    return analogWrite(station, true, reg, mask);
}

// Channels 0 to 7 go to registers base to base+7.
int16_t analogChannelWrite(uint16_t channel, uint32_t value, uint16_t station, uint32_t base) {
    return analogWrite(station, channel <= 7, base + channel, value);
}

// The reading start of the register readers: outputs zeroed when not open or the link is down.
template <class Zero> int16_t analogReaderStart(uint16_t station, int& index, Zero zeroAll) {
    // Only the first two faults zero the outputs. A station link fault or an unknown station
    // returns with the outputs unchanged.
    if (!stationsOpen) {
        zeroAll();
        return ERR_Open_Station_Fail;
    }
    if (!linkUp) {
        zeroAll();
        return ERR_Link_Break;
    }
    if (!stationLinkUp(station))
        return ERR_Link_Break;
    index = findStation(station);
    return index < 0 ? int16_t(ERR_Beyond_Station_Number) : int16_t(0);
}

// One register of an analogue channel (0 to 7) for a register reader.
template <class Zero, class Store>
int16_t analogRegisterRead(uint16_t channel, uint16_t station, uint32_t base, Zero zero, Store store) {
    // The channel is checked after the station, so the outputs are not zeroed for a bad channel.
    int index;
    if (const int16_t rc = analogReaderStart(station, index, zero))
        return rc;
    if (channel > 7)
        return ERR_Input_Number;
    Guard lock(stationLocks[index].registerLock);
    uint32_t v = 0;
    readStationRegister(index, base + channel, &v);
    store(v);
    return 0;
}

// n runs from 1 to 8. The value comes from registers 160 to 167, the same registers Set_AD_Capture
// writes for channels 0 to 7, and the position from registers 168 to 175.
int16_t captureAd(int n, int16_t* value, int32_t* position, uint16_t station) {
    int index;
    if (const int16_t rc = analogReaderStart(station, index, [&] {
            zeroOut(value);
            zeroOut(position);
        }))
        return rc;
    Guard lock(stationLocks[index].registerLock);
    uint32_t v = 0, p = 0;
    readStationRegister(index, 159u + uint32_t(n), &v);
    readStationRegister(index, 167u + uint32_t(n), &p);
    if (value)
        *value = int16_t(v & 0xffff);
    if (position)
        *position = int32_t(p);
    return 0;
}

} // namespace

// Runs once per reply of station 0 and takes the samples that station has queued in its reply
// ring. Types without a layout are skipped entirely, and no acknowledgement is written for them.
void captureStep() {
    const StationEntry& e = stationTable.entry[0];
    CaptureLayout L;
    if (!captureLayout(e.type, L))
        return;
    // The low half is the host's read position in the ring and the high half the station's write
    // position.
    const uint32_t indexWord = replyWord(e, L.indexWord);
    int r = int(indexWord & 0xffff);
    const int w = int(indexWord >> 16);
    const int n = L.perReply;
    // Samples are taken only when more than one reply's worth lie ahead, including when the write
    // position has wrapped. Equal positions mean nothing is ready. For example, with ring 1000 and
    // 20 samples per reply, r 990 and w 15 pass because 15 > 990 + 20 - 1000.
    const bool available =
        (w > r && w - n > r) || (w < r && (r + n < L.ringSize - 1 || w > r + n - L.ringSize));
    CaptureRecorder& c = g_recorder;
    if (available) {
        // Only versions above this threshold carry the trigger bit tested below.
        const bool triggerBit = (e.version & 0xfffff) > 0x610a9;
        const int length = bankLength();
        for (int s = 0; s < n; ++s) {
            const int first = L.firstSample + s * L.wordsPerSample;
            if (triggerBit) {
                const int32_t bit = int32_t((replyWord(e, first + 9) >> 16) & 1);
                // A matching edge restarts filling at sample 0 of bank 0 and ends the wait, so the
                // bank that completes next is counted as done.
                if ((c.captureMode == 1 && bit == 1 && c.previousTrigger == 0) ||
                    (c.captureMode == 2 && bit == 0 && c.previousTrigger == 1)) {
                    c.waitTrigger = 0;
                    c.fillBank = 0;
                    c.sampleIndex = 0;
                }
                c.previousTrigger = bit;
            }
            CaptureBank& bank = g_banks[c.fillBank];
            const int at = c.sampleIndex;
            // Out-of-range indices skip the store, but the index still advances or wraps below.
            if (at >= 0 && at < kBankSamples) {
                // Analogue channels come two to a word, the even one in the low half.
                const auto analogPairs = [&](int word, int pairs) {
                    for (int k = 0; k < pairs; ++k) {
                        const uint32_t v = replyWord(e, word + k);
                        bank.analog[2 * k][at] = filterAnalogSample(2 * k, int16_t(v & 0xffff));
                        bank.analog[2 * k + 1][at] = filterAnalogSample(2 * k + 1, int16_t(v >> 16));
                    }
                };
                // Type 7 samples are analogue only, 8 channels in four words. Other types carry
                // four command words and four encoder words, followed by four channels in two
                // words.
                if (e.type == 7) {
                    analogPairs(first, 4);
                } else {
                    for (int a = 0; a < 4; ++a) {
                        bank.command[a][at] = int32_t(replyWord(e, first + a));
                        bank.encoder[a][at] = int32_t(replyWord(e, first + 4 + a));
                    }
                    analogPairs(first + 8, 2);
                }
            }
            // A full bank flips the banks so readers see it. Done is not signalled while a trigger
            // is still awaited, so banks filled before the edge are not reported.
            if (at >= length - 1) {
                c.sampleIndex = 0;
                c.fillBank = uint16_t(1 - c.fillBank);
                if (c.waitTrigger != 1)
                    c.captureDone = 1;
            } else {
                c.sampleIndex = at + 1;
            }
            // The read position follows each sample consumed and wraps at the ring length.
            r = r + 1 >= L.ringSize ? 0 : r + 1;
        }
    }
    // Returns the read position to the station in bits 20 and up of request word 0, keeping the
    // low 17 bits. It is rewritten even when no samples were taken.
    setRequestWord(e, 0, (requestWord(e, 0) & 0x1ffffu) | (uint32_t(r) << 20));
}

} // namespace axnet

using namespace axnet;

// A nonzero mode makes completion wait for a trigger edge. Filling restarts in bank 0, but
// sampleIndex is left as it was.
int16_t AXF_Capture_Open_Net(uint16_t mode) {
    g_recorder.captureMode = mode;
    g_recorder.waitTrigger = mode != 0 ? 1 : 0;
    g_recorder.fillBank = 0;
    g_recorder.captureDone = 0;
    captureOn = 1;
    return 0;
}

int16_t AXF_Capture_Close_Net(void) {
    captureOn = 0;
    return 0;
}

int16_t AXF_Capture_State_Net(int16_t* done) {
    if (!stationsOpen)
        return ERR_Open_Station_Fail;
    if (!linkUp)
        return ERR_Link_Break;
    uint16_t one = 1;
    // Clears the flag as it reads it, so each completed bank is reported once and later calls
    // return 0 until the next one completes.
    const bool complete = g_recorder.captureDone.v.compare_exchange_strong(one, 0);
    if (done)
        *done = complete ? 1 : 0;
    return 0;
}

int16_t AXF_Capture_Read_Command_Net(uint16_t axis, int32_t* values) {
    return readCapture(CaptureKind::Command, axis, 0, false, values);
}
int16_t AXF_Capture_Read_Encoder_Net(uint16_t axis, int32_t* values) {
    return readCapture(CaptureKind::Encoder, axis, 0, false, values);
}
int16_t AXF_Capture_Read_AD_Net(uint16_t channel, int32_t* values) {
    return readCapture(CaptureKind::Analog, channel, 0, false, values);
}
int16_t AXF_Capture_Read_Command_Custom_Net(uint16_t axis, int32_t count, int32_t* values) {
    return readCapture(CaptureKind::Command, axis, count, true, values);
}
int16_t AXF_Capture_Read_Encoder_Custom_Net(uint16_t axis, int32_t count, int32_t* values) {
    return readCapture(CaptureKind::Encoder, axis, count, true, values);
}
int16_t AXF_Capture_Read_AD_Custom_Net(uint16_t channel, int32_t count, int32_t* values) {
    return readCapture(CaptureKind::Analog, channel, count, true, values);
}

// Stores the factor only for channels below kAxes.
int16_t AXF_Capture_Filter_AD_Net(uint16_t channel, double factor) {
    if (channel >= kAxes)
        return ERR_Input_Number;
    analogFactor[channel] = factor;
    return 0;
}

int16_t AXF_Capture_Frequency_Net(uint16_t rate, uint16_t station) {
    int index;
    if (const int16_t rc = usualChecks(station, index))
        return rc;
    Guard lock(stationLocks[index].registerLock);
    // Only 10, 5 and 2 are kept, and any other rate becomes 1. The rate is stored for bankLength
    // and also written to register 8.
    const uint16_t r = (rate == 10 || rate == 5 || rate == 2) ? rate : 1;
    g_recorder.captureRate = r;
    return writeStationRegister(index, 8, r);
}

int16_t AXF_Capture_Time_Net(uint16_t time, uint16_t station) {
    int index;
    if (const int16_t rc = usualChecks(station, index))
        return rc;
    Guard lock(stationLocks[index].registerLock);
    // The time is made even and held between 2 and 1000. For example, 7 gives 6, 1 gives 2 and
    // 1500 gives 1000. Only the recorder is changed, and no register is written.
    uint16_t t = uint16_t(time & ~1u);
    t = t < 2 ? 2 : (t > 1000 ? 1000 : t);
    g_recorder.captureTime = t;
    return 0;
}

int16_t AXF_Single_Read_AD_Net(uint16_t channel, int16_t* value, uint16_t station) {
    return stationReader(
        station, [&] { zeroOut(value); },
        [&](int, const StationEntry& e) {
            if (value)
                *value = analogInput(e, channel);
            return readerEnd(station);
        });
}

int16_t AXF_Single_Write_DA_Net(uint16_t channel, uint16_t value, uint16_t station) {
    return stationReader(
        station, [] {},
        [&](int, const StationEntry& e) {
            // Only type 7 stations with channels 0 to 3 are written, and other cases still return
            // readerEnd. Channel / 2 chooses the word, and odd channels take the high half, so
            // channel 3 writes the top half of word 6.
            if (e.type == 7 && channel < 4) {
                // One read-modify-write: a caller writing the other half of the word at the same time keeps
                // it.
                std::atomic<uint32_t>& word = PayloadTemplate[e.segmentOffset + 5 + channel / 2];
                const int shift = (channel % 2) * 16;
                uint32_t old = word.load(std::memory_order_relaxed);
                while (!word.compare_exchange_weak(old, (old & ~(0xffffu << shift)) |
                                                            (uint32_t(value) << shift))) {
                }
            }
            return readerEnd(station);
        });
}

int16_t AXF_Set_AD_Capture_Net(uint16_t channel, int16_t value, uint16_t station) {
    // The value is sign-extended into the 32-bit register, so -1 is written as all ones.
    return analogChannelWrite(channel, uint32_t(int32_t(value)), station, 160);
}

int16_t AXF_Set_Position_Capture_AD_Net(uint16_t channel, int32_t value, uint16_t station) {
    return analogChannelWrite(channel, uint32_t(value), station, 176);
}

int16_t AXF_Clear_AD_Capture_Net(uint16_t f0, uint16_t f1, uint16_t f2, uint16_t f3, uint16_t f4, uint16_t f5,
                                 uint16_t f6, uint16_t f7, uint16_t station) {
    // The eight flags become a bit mask, with channel 0 in bit 0.
    return analogMaskWrite({f0, f1, f2, f3, f4, f5, f6, f7}, station, 168);
}

int16_t AXF_Clear_Position_Capture_AD_Net(uint16_t f0, uint16_t f1, uint16_t f2, uint16_t f3, uint16_t f4,
                                          uint16_t f5, uint16_t f6, uint16_t f7, uint16_t station) {
    return analogMaskWrite({f0, f1, f2, f3, f4, f5, f6, f7}, station, 169);
}

int16_t AXF_Clear_Limit_AD_Net(uint16_t f0, uint16_t f1, uint16_t f2, uint16_t f3, uint16_t f4, uint16_t f5,
                               uint16_t f6, uint16_t f7, uint16_t station) {
    return analogMaskWrite({f0, f1, f2, f3, f4, f5, f6, f7}, station, 170);
}

int16_t AXF_Get_Capture_AD_1_Net(int16_t* value, int32_t* position, uint16_t station) {
    return captureAd(1, value, position, station);
}
int16_t AXF_Get_Capture_AD_2_Net(int16_t* value, int32_t* position, uint16_t station) {
    return captureAd(2, value, position, station);
}
int16_t AXF_Get_Capture_AD_3_Net(int16_t* value, int32_t* position, uint16_t station) {
    return captureAd(3, value, position, station);
}
int16_t AXF_Get_Capture_AD_4_Net(int16_t* value, int32_t* position, uint16_t station) {
    return captureAd(4, value, position, station);
}
int16_t AXF_Get_Capture_AD_5_Net(int16_t* value, int32_t* position, uint16_t station) {
    return captureAd(5, value, position, station);
}
int16_t AXF_Get_Capture_AD_6_Net(int16_t* value, int32_t* position, uint16_t station) {
    return captureAd(6, value, position, station);
}
int16_t AXF_Get_Capture_AD_7_Net(int16_t* value, int32_t* position, uint16_t station) {
    return captureAd(7, value, position, station);
}
int16_t AXF_Get_Capture_AD_8_Net(int16_t* value, int32_t* position, uint16_t station) {
    return captureAd(8, value, position, station);
}

int16_t AXF_Get_Position_Capture_AD_Net(uint16_t channel, int16_t* value, uint16_t station) {
    return analogRegisterRead(
        channel, station, 176, [&] { zeroOut(value); },
        [&](uint32_t v) {
            if (value)
                *value = int16_t(v & 0xffff);
        });
}

int16_t AXF_Get_Limit_AD_Net(uint16_t channel, int16_t* high, int16_t* low, uint16_t station) {
    return analogRegisterRead(
        channel, station, 184, [&] { zeroOut(high, low); },
        [&](uint32_t v) {
            // The high limit is in the upper half of the register and the low limit in the lower
            // half, both taken as signed.
            if (high)
                *high = int16_t(v >> 16);
            if (low)
                *low = int16_t(v & 0xffff);
        });
}

int16_t AXF_Set_AD_Compare_Net(uint16_t channel, int16_t value, uint16_t value2, uint16_t station) {
    // The compare code goes in bits 16 and up, with the channel in the low half of word 0,
    // followed by the signed value and value2.
    const uint32_t words[3] = {(0x48u << 16) | channel, uint32_t(int32_t(value)), value2};
    return commandAreaMessage(channel, 7, station, words, 3);
}
