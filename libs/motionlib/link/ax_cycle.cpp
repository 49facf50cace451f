// The 1 ms cycle: the only code that talks to the controllers. Each tick places posted register accesses,
// takes at most two replies, completes what they acknowledge, refreshes the process image, feeds queued
// commands into the segments once per turn of the frames and sends one frame.
#include "ax_adapter.h"
#include "ax_frames.h"
#include "ax_steps.h"

#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <cstring>
#include <thread>

namespace axnet {

namespace {

const uint8_t kReplySource[6] = {0x00, 0x0a, 0x35, 0x01, 0xfe, 0xc0};

// All of this is touched only by the cycle thread, except linkCounter, which linkCounterNow also
// reads from other threads.
struct CycleState {
    int64_t lastRunNs = 0;
    int skipCount = 0;
    int64_t lastSendNs = 0;
    int resendWait = 0;
    uint32_t currentFrame = 0;
    // Per-frame sequence, 0 to 1023. sendNext stores it in the frame's first request word, and
    // receiveAttempt accepts only a reply whose first word echoes it.
    uint32_t frameSequence[kStations + 1] = {};
    // Indexed by sequence, so 1024 entries cover every value. A resend keeps the time of the first
    // sending, so the round trip of a resent frame counts from its first send.
    int64_t sendTimeUs[1024] = {};
    // 0 means no reply has been accepted for the current frame since it was sent, 1 means one has,
    // and higher values count duplicates. Any value above 0 makes sendStep move on to the next
    // frame.
    uint32_t replyCount = 0;
    // Raised when the frame index wraps to 0, and consumed at the next accepted reply, so the
    // command areas are filled once per turn of the frames.
    bool servicePass = false;
    std::atomic<uint32_t> linkCounter{0};
    // Switch-state mode only: ticks since each frame's last accepted reply. Above 100,
    // linkWatchdogStep drops that frame's stationLink.
    uint32_t frameMiss[kStations + 1] = {};
    uint8_t sendBuffer[4096] = {};
    int sendLength = 0;
    uint32_t scratch[1024] = {};
};
CycleState g_cycle;
// Round-trip histogram. Bucket 0 holds trips under 1000 µs, bucket b (1 to 10) holds
// [1000·2^(b-1), 1000·2^b) µs, and bucket 11 holds 1024000 µs and more. For example, 3500 µs
// passes the 1000 and 2000 bounds but not 4000, so it lands in bucket 2.
std::atomic<int32_t> g_connectTimeCount[12];

// A periodic thread on CLOCK_MONOTONIC with absolute deadlines: late wake-ups do not pile up, and a
// stall longer than a few periods restarts the schedule instead of firing a burst.
class PeriodicThread {
public:
    using Body = void (*)(PeriodicThread&);
    // The thread captures this, so the object must outlive the thread; both timers are therefore
    // allocated and never deleted.
    bool start(Body body, bool realtime) {
        if (m_thread.joinable())
            return false;
        m_stop = false;
        m_body = body;
        m_thread = std::thread([this, realtime] { loop(realtime); });
        return true;
    }
    // Called from the body's own thread, join would never return, so the thread is detached
    // instead. The loop then sees m_stop after the body returns and ends.
    bool stop() {
        if (!m_thread.joinable())
            return false;
        m_stop = true;
        if (m_thread.get_id() == std::this_thread::get_id()) {
            m_thread.detach();
            return true;
        }
        m_thread.join();
        return true;
    }
    bool running() const { return m_thread.joinable(); }
    ~PeriodicThread() { stop(); }

private:
    void loop(bool realtime) {
        if (realtime) {
            // Only where the process may: otherwise the thread keeps the normal policy.
            sched_param sp{};
            sp.sched_priority = 40;
            pthread_setschedparam(pthread_self(), SCHED_FIFO, &sp);
        }
        timespec next;
        clock_gettime(CLOCK_MONOTONIC, &next);
        while (!m_stop) {
            // Deadlines advance by exactly 1 ms from the previous deadline, not from the wake-up,
            // so the period does not drift; the carry keeps tv_nsec below one second.
            next.tv_nsec += 1000000;
            if (next.tv_nsec >= 1000000000) {
                next.tv_nsec -= 1000000000;
                ++next.tv_sec;
            }
            timespec now;
            clock_gettime(CLOCK_MONOTONIC, &now);
            // Up to 5 ms late, the sleep returns at once and the missed ticks run back to back,
            // which cycleTick's skip rule absorbs. Past 5 ms, for example after a 20 ms stall,
            // next becomes now, so one tick runs and the schedule restarts from there.
            const int64_t behind =
                (int64_t(now.tv_sec) - next.tv_sec) * 1000000000 + (now.tv_nsec - next.tv_nsec);
            if (behind > 5000000)
                next = now;
            // clock_nanosleep returns an error number instead of 0 when interrupted; the absolute
            // deadline lets the retry sleep only for the remaining time.
            while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr) != 0) {
            }
            // A stop requested during the sleep must not run the body once more.
            if (m_stop)
                break;
            m_body(*this);
        }
    }
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    Body m_body = nullptr;
};

// Serializes the start, stop and running calls of the cycle timer.
std::mutex g_timerLock;
// Never destroyed: the library's end stops it, whatever the order in which statics go at exit.
PeriodicThread& g_cycleTimer = *new PeriodicThread;
std::atomic<CycleFunction> g_cycleFunction{nullptr};
// Ring of the last 8192 tick times. The release store of g_tickTotal follows the timestamp store,
// so recentTickTimes, which loads the total with acquire, sees the times it counts.
std::atomic<int64_t> g_tickTimes[8192];
std::atomic<uint64_t> g_tickTotal{0};

void cycleTimerProc(PeriodicThread&) {
    const uint64_t n = g_tickTotal.load(std::memory_order_relaxed);
    g_tickTimes[n % 8192].store(monoNs(), std::memory_order_relaxed);
    g_tickTotal.store(n + 1, std::memory_order_release);
    if (CycleFunction fn = g_cycleFunction.load())
        fn();
}

// ---- the user timer
std::mutex g_userTimerLock;
PeriodicThread& g_userTimer = *new PeriodicThread;
std::atomic<int (*)()> g_userCallback{nullptr};
std::atomic<int32_t> g_userPeriod{0};
int32_t g_userTicks = 0;
int64_t g_userReferenceNs = 0;

// Runs every 1 ms; period is in milliseconds. The callback fires once the time since the last
// firing reaches period ms less 0.5 ms, or once period·10 ticks have gone by without it. With
// period 5, the ticks at about 1 to 4 ms see 1000 to 4000 µs, below 4500, and the tick at 5 ms
// fires.
void userTimerProc(PeriodicThread&) {
    const int32_t period = g_userPeriod;
    const int64_t now = monoNs();
    if (g_userTicks >= period * 10 || (now - g_userReferenceNs) / 1000 >= int64_t(period) * 1000 - 500) {
        if (auto cb = g_userCallback.load())
            cb();
        g_userTicks = 0;
        g_userReferenceNs = now;
    } else {
        ++g_userTicks;
    }
}

// ---- tick steps
bool inFrame(const StationEntry& e, const FrameInfo& f) {
    // A station belongs to the frame whose word range holds its segment offset. With first 366 and
    // 300 words, offsets 366 to 665 are in.
    return e.segmentOffset >= f.first && e.segmentOffset < f.first + f.words;
}

// Places posted register accesses into request word 1: the write register's low byte in bits 0 to
// 7 with its value in word 2, and the read register's low byte in bits 8 to 15. A write is placed
// only once the reply's low byte shows no acknowledgement left. The compare-exchange moves a slot
// only while it is still Posted, so a state stored meanwhile by the caller is kept.
void mailboxesIntoFrame() {
    const int n = stationTable.count;
    for (int i = 0; i < n; ++i) {
        const StationEntry& e = stationTable.entry[i];
        if (e.type > 8)
            continue;
        RegisterSlot& w = mailbox[i].write;
        uint16_t posted = SlotPosted;
        if (w.state.load(std::memory_order_acquire) == SlotPosted && (replyWord(e, 1) & 0xff) == 0 &&
            w.state.compare_exchange_strong(posted, SlotInFrame)) {
            // Only the low byte is replaced, so a read placed in bits 8 to 15 survives.
            setRequestWord(e, 1, (requestWord(e, 1) & ~0xffu) | (w.reg & 0xff));
            setRequestWord(e, 2, w.value);
        }
        RegisterSlot& r = mailbox[i].read;
        posted = SlotPosted;
        if (r.state.load(std::memory_order_acquire) == SlotPosted &&
            r.state.compare_exchange_strong(posted, SlotInFrame))
            setRequestWord(e, 1, (requestWord(e, 1) & ~0xff00u) | ((r.reg & 0xff) << 8));
    }
}

// shift is 0 for the write and 8 for the read. The access is done when the reply echoes the
// register's low byte at that shift: for register 0x1234 on a read, a reply word 1 of 0x3400 gives
// 0x34 and matches. Clearing the request byte then ends the access at the controller.
void completeSlot(const StationEntry& e, RegisterSlot& s, int shift, bool isRead) {
    uint16_t st = s.state.load(std::memory_order_acquire);
    // Idle, Filling and Posted are not yet in a frame; Abandoned (6) passes, so its bits are
    // cleared too.
    if (st < SlotInFrame)
        return;
    // Without read-back the frame last sent stands for the reply: the access is complete once a frame
    // carrying it went out.
    const uint32_t mask = 0xffu << shift;
    const bool acked = ((replyWord(e, 1) & mask) >> shift) == (s.reg & 0xff);
    if (st == SlotAbandoned || acked) {
        setRequestWord(e, 1, requestWord(e, 1) & ~mask);
        if (isRead)
            s.value = replyReadBack ? replyWord(e, 2) : 0;
        // If the caller stored Abandoned between the load and the exchange, the exchange fails
        // with st now Abandoned, and the store still frees the slot.
        if (!s.state.compare_exchange_strong(st, SlotIdle) && st == SlotAbandoned)
            s.state.store(SlotIdle, std::memory_order_release);
    }
}

// Register completion, for the stations whose reply just came: a station of another frame still shows
// the acknowledgement of its previous access.
void completeRegisters(const FrameInfo& f) {
    const int n = stationTable.count;
    for (int i = 0; i < n; ++i) {
        const StationEntry& e = stationTable.entry[i];
        if (e.type > 8 || !inFrame(e, f))
            continue;
        completeSlot(e, mailbox[i].write, 0, false);
        completeSlot(e, mailbox[i].read, 8, true);
    }
}

// Once per turn of the frames, fills each axis station's command area, from word 6 to
// commandAreaEnd. That is 34 words for types 2 and 5 (39 − 6 + 1) and 49 for types 3 and 4.
void servicePassStep() {
    const int n = stationTable.count;
    for (int i = 0; i < n; ++i) {
        const StationEntry& e = stationTable.entry[i];
        if (!isAxisType(e.type))
            continue;
        const uint32_t capacity = uint32_t(commandAreaEnd(e.type) - 6 + 1);
        uint32_t used = 0;
        // a. motion buffer words, whole segments only, ahead of the ring
        if (e.bufferIndex < kBuffers) {
            MotionBuffer& mb = motionBuffers[e.bufferIndex];
            if (mb.sendState > 0) {
                uint32_t sent = mb.sentIndex;
                const uint32_t end = mb.writeIndex;
                // bufferSegmentLength reads a segment's length from its first word. Copying stops
                // at a zero length, at a segment that would overflow the area, or at one that
                // would run past the staging words, so segments are never split.
                while (sent < end && sent < uint32_t(kStagingWords)) {
                    const uint32_t word = mb.staging[sent].load(std::memory_order_relaxed);
                    const int len = bufferSegmentLength(word);
                    if (len == 0 || used + uint32_t(len) > capacity ||
                        sent + uint32_t(len) > uint32_t(kStagingWords))
                        break;
                    for (int k = 0; k < len; ++k)
                        setRequestWord(e, 6 + int(used) + k,
                                       mb.staging[sent + uint32_t(k)].load(std::memory_order_relaxed));
                    sent += uint32_t(len);
                    used += uint32_t(len);
                }
                // sendState counts the passes that still left words unsent, and drops to 0 once
                // everything written has gone out.
                mb.sentIndex = sent;
                if (sent >= end)
                    mb.sendState = 0;
                else
                    mb.sendState = mb.sendState + 1;
            }
        }
        // b. position and encoder sets age over three more passes
        const int axesHere = axisCount(e.type);
        // A flag set to 2 in step c goes to 3 and then 4 on the next two passes, and to 0 on the
        // third.
        for (int a = 0; a < axesHere; ++a)
            for (int code : {PendPosition, PendEncoder}) {
                Relaxed<uint16_t>& flag = axisPending[i][code][a];
                const uint16_t v = flag;
                if (v == 2 || v == 3)
                    flag = uint16_t(v + 1);
                else if (v == 4)
                    flag = 0;
            }
        // c. the command ring, in posting order
        CommandRing& r = CommandRings[i];
        // Each slot is 50 words: word 0 holds the count n and words 1 to n the message. The first
        // message that does not fit stops the loop, so order is kept, and the rest waits for the
        // next pass.
        while (r.taken.load(std::memory_order_relaxed) < r.written.load(std::memory_order_acquire)) {
            const uint32_t count = r.words[r.readIndex];
            if (used + count > capacity)
                break;
            for (uint32_t k = 0; k < count; ++k)
                setRequestWord(e, 6 + int(used + k), r.words[r.readIndex + 1 + k]);
            used += count;
            const uint32_t command = r.words[r.readIndex + 1];
            // The code byte is bits 16 to 23 of the command word. Codes 0x30 and 0x31 start aging
            // at 2; every other pending code is released as soon as its message leaves the ring.
            if (Relaxed<uint16_t>* flag = pendingFlag(i, command)) {
                const uint32_t code = (command >> 16) & 0xff;
                *flag = uint16_t(code == 0x30 || code == 0x31 ? 2 : 0);
            }
            r.pendingWords.fetch_sub(count, std::memory_order_relaxed);
            // The index moves a whole slot whatever the message length, and wraps at 2000 words:
            // the slot at 1950 is followed by 0.
            r.readIndex = (r.readIndex + kRingSlotWords) % kRingWords;
            r.taken.fetch_add(1, std::memory_order_release);
        }
        // d. the command header: word count and a batch number the controller tells repeats by
        const uint32_t header = requestWord(e, 5);
        // The high half holds the word count and the low half the batch number, which changes only
        // when new words are placed. For example, 0x00220007 with 10 new words becomes 0x000A0008;
        // with none, it becomes 0x00000007.
        if (used > 0)
            setRequestWord(e, 5, (used << 16) | ((header + 1) & 0xffff));
        else
            setRequestWord(e, 5, header & 0xffff);
    }
}

void acceptedReplySteps(const FrameInfo& f, int64_t nowNs) {
    if (!stationsOpen)
        return;
    outputStep(nowNs);
    const int n = stationTable.count;
    for (int i = 0; i < n; ++i) {
        const StationEntry& e = stationTable.entry[i];
        // One block per sending of the segment: a station of another frame still holds its last block.
        if (e.type == 5 && inFrame(e, f))
            listBlockStep(e);
    }
    axisStateStep();
    // Capture runs only on the reply of the frame that holds the first station.
    if (captureOn && n > 0 && inFrame(stationTable.entry[0], f))
        captureStep();
}

// Accepts a reply only with the exact length (header plus 4 bytes a word: 14 + 4·300 = 1214), a
// broadcast destination, the expected six source bytes, and a first word echoing the current
// sequence. Words are decoded little-endian.
void receiveAttempt(int64_t nowNs) {
    const FrameInfo& f = frames[g_cycle.currentFrame];
    const uint8_t* buf;
    int len;
    if (replyReadBack) {
        if (!receiveFrame())
            return;
        buf = receiveBuffer;
        len = receiveLength;
    } else {
        // No replies expected: the frame last sent stands for its own reply.
        buf = g_cycle.sendBuffer;
        len = g_cycle.sendLength;
    }
    // A reply of another frame or a truncated one has another length and is dropped here.
    if (len != int(f.headerLength + 4 * f.words))
        return;
    if (replyReadBack) {
        static const uint8_t broadcast[6] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
        if (std::memcmp(buf, broadcast, 6) != 0 || std::memcmp(buf + 6, kReplySource, 6) != 0)
            return;
    }
    const uint8_t* payload = buf + f.headerLength;
    for (uint32_t k = 0; k < f.words; ++k)
        g_cycle.scratch[k] = uint32_t(payload[4 * k]) | uint32_t(payload[4 * k + 1]) << 8 |
                             uint32_t(payload[4 * k + 2]) << 16 | uint32_t(payload[4 * k + 3]) << 24;
    const uint32_t sequence = g_cycle.frameSequence[g_cycle.currentFrame];
    // Without read-back the sent frame stands for the reply; its first word is forced to the
    // sequence so the check below passes.
    if (!replyReadBack)
        g_cycle.scratch[0] = sequence;
    if (g_cycle.scratch[0] != sequence)
        return; // stale
    // Only the first matching reply updates the process image, and later copies are just counted.
    if (g_cycle.replyCount > 0) {
        ++g_cycle.replyCount; // duplicate
        return;
    }
    g_cycle.replyCount = 1;
    for (uint32_t k = 0; k < f.words; ++k)
        ProcessImage[f.first + k].store(g_cycle.scratch[k], std::memory_order_relaxed);
    const int64_t roundTrip = microsecondsNow() - g_cycle.sendTimeUs[sequence & 1023];
    int bucket = 0;
    for (int64_t bound = 1000; bucket < 11 && roundTrip >= bound; bound *= 2)
        ++bucket;
    g_connectTimeCount[bucket].fetch_add(1, std::memory_order_relaxed);
    completeRegisters(f);
    // The ring and buffer words are placed after the reply of frame 0 in a new turn, and go out
    // with each frame's next sending.
    if (g_cycle.servicePass) {
        g_cycle.servicePass = false;
        servicePassStep();
    }
    acceptedReplySteps(f, nowNs);
}

void sendCurrent() {
    const FrameInfo& f = frames[g_cycle.currentFrame];
    g_cycle.sendLength = composeFrame(g_cycle.sendBuffer, f);
    sendFrame(g_cycle.sendBuffer, g_cycle.sendLength); // a failed send is not repeated within the tick
}

// frameCount 0 is treated as one frame. With 3 frames the order is 0, 1, 2, 0…, and each wrap
// raises servicePass. The sequence wraps from 1023 to 0.
void sendNext(int64_t nowNs) {
    const uint32_t count = frameCount > 0 ? uint32_t(frameCount) : 1;
    g_cycle.replyCount = 0;
    g_cycle.resendWait = 0;
    g_cycle.lastSendNs = nowNs;
    if (++g_cycle.currentFrame >= count) {
        g_cycle.currentFrame = 0;
        g_cycle.servicePass = true;
    }
    const uint32_t f = g_cycle.currentFrame;
    g_cycle.frameSequence[f] = (g_cycle.frameSequence[f] + 1) & 1023;
    // The watchdog counts ticks from here, so every new frame restarts it.
    g_cycle.linkCounter.store(0, std::memory_order_relaxed);
    PayloadTemplate[frames[f].first].store(g_cycle.frameSequence[f], std::memory_order_relaxed);
    g_cycle.sendTimeUs[g_cycle.frameSequence[f]] = microsecondsNow();
    sendCurrent();
}

// On an accepted reply, the next frame is sent. While the frame's link flag is down it also moves
// on without waiting. Otherwise it waits up to 10 ticks and under 2 ms, then resends the same
// frame with the same sequence. With 1 ms ticks the 2000 µs bound usually ends the wait at about
// the second tick.
void sendStep(int64_t nowNs) {
    const uint32_t f = g_cycle.currentFrame;
    const int64_t sinceSendUs = (nowNs - g_cycle.lastSendNs) / 1000;
    if (g_cycle.replyCount > 0) {
        g_cycle.frameMiss[f] = 0;
        stationLink[f] = 1;
        sendNext(nowNs);
    } else if (stationLink[f] == 0) {
        sendNext(nowNs);
    } else if (g_cycle.resendWait < 10 && sinceSendUs < 2000) {
        ++g_cycle.resendWait;
    } else {
        g_cycle.resendWait = 0;
        g_cycle.lastSendNs = nowNs;
        sendCurrent();
    }
}

// Outside switch-state mode, more than 250 ticks without a new frame sent lowers linkUp when
// replies are read back; without read-back the count just restarts. In switch-state mode the same
// rule applies per frame with frameMiss and a bound of 100.
void linkWatchdogStep() {
    if (!switchStateMode) {
        const uint32_t c = g_cycle.linkCounter.load(std::memory_order_relaxed);
        if (c > 250) {
            if (replyReadBack)
                linkUp = 0;
            else
                g_cycle.linkCounter.store(0, std::memory_order_relaxed);
        } else {
            if (!linkClosing)
                linkUp = 1;
            g_cycle.linkCounter.store(c + 1, std::memory_order_relaxed);
        }
        return;
    }
    const uint32_t f = g_cycle.currentFrame;
    if (g_cycle.frameMiss[f] > 100) {
        if (replyReadBack)
            stationLink[f] = 0;
        else
            g_cycle.frameMiss[f] = 0;
    } else {
        stationLink[f] = 1;
        ++g_cycle.frameMiss[f];
    }
}

} // namespace

void cycleTick() {
    const int64_t now = monoNs();
    // A burst of late timer calls must not send frames back to back.
    if (g_cycle.skipCount < 10 && now - g_cycle.lastRunNs < 500000) {
        ++g_cycle.skipCount;
        return;
    }
    g_cycle.skipCount = 0;
    g_cycle.lastRunNs = now;
    changeWindowStep();
    mailboxesIntoFrame();
    // Two reads let a stale or duplicate reply waiting in front not hide the fresh one in the same
    // tick.
    const int attempts = replyReadBack ? 2 : 1;
    for (int a = 0; a < attempts; ++a)
        receiveAttempt(now);
    sendStep(now);
    linkWatchdogStep();
    if (stationsOpen) {
        velocityStep(now);
        latchStep();
        trackSortingPieces();
        updateInputLockTables();
    }
}

// currentFrame starts at the last frame and every sequence at 1023, so the first sendNext wraps to
// frame 0 with sequence 0 and raises servicePass.
void resetFrameState() {
    const uint32_t count = frameCount > 0 ? uint32_t(frameCount) : 1;
    g_cycle.currentFrame = count - 1;
    for (uint32_t& s : g_cycle.frameSequence)
        s = 1023;
    for (uint32_t& m : g_cycle.frameMiss)
        m = 0;
    for (auto& l : stationLink)
        l = 0;
    g_cycle.replyCount = 1; // the first tick sends frame 0
    g_cycle.servicePass = false;
    g_cycle.resendWait = 0;
    g_cycle.sendLength = 0;
    g_cycle.linkCounter.store(0);
}

int startCycleTimer(CycleFunction fn) {
    std::lock_guard<std::mutex> lock(g_timerLock);
    if (!fn || g_cycleTimer.running())
        return 0;
    g_cycleFunction = fn;
    return g_cycleTimer.start(&cycleTimerProc, true) ? 1 : 0;
}

int stopCycleTimer() {
    std::lock_guard<std::mutex> lock(g_timerLock);
    return g_cycleTimer.stop() ? 1 : 0;
}

bool cycleTimerRunning() {
    std::lock_guard<std::mutex> lock(g_timerLock);
    return g_cycleTimer.running();
}

// lastRunNs is set 1 ms back so the first tick is not skipped.
void startCycle() {
    const int64_t now = monoNs();
    g_cycle.lastRunNs = now - 1000000;
    g_cycle.lastSendNs = now;
    g_cycle.skipCount = 0;
    startCycleTimer(&cycleTick);
}

uint32_t linkCounterNow() {
    return g_cycle.linkCounter.load(std::memory_order_relaxed);
}

// Returns the last n tick times, oldest first. With 10000 ticks and max 5, it reads entries 9995
// to 9999, which are slots 1803 to 1807.
int recentTickTimes(int64_t* out, int max) {
    const uint64_t total = g_tickTotal.load(std::memory_order_acquire);
    const uint64_t have = total < 8192 ? total : 8192;
    const int n = int(have < uint64_t(max) ? have : uint64_t(max));
    for (int k = 0; k < n; ++k)
        out[k] = g_tickTimes[(total - uint64_t(n) + uint64_t(k)) % 8192].load(std::memory_order_relaxed);
    return n;
}

void stopUserTimer() {
    std::lock_guard<std::mutex> lock(g_userTimerLock);
    g_userTimer.stop();
}

} // namespace axnet

using namespace axnet;

// A period of 0 stops the timer. To change the callback or period, it must be stopped first: while
// running, the call returns 0. It returns 1 only when a thread starts, and runs at the normal
// policy.
int16_t AXF_Set_CallBack_Net(int (*callback)(void), int32_t period) {
    std::lock_guard<std::mutex> lock(g_userTimerLock);
    if (period == 0) {
        g_userTimer.stop();
        return 0;
    }
    if (!callback || g_userTimer.running())
        return 0;
    g_userCallback = callback;
    g_userPeriod = period;
    g_userTicks = 0;
    g_userReferenceNs = monoNs();
    return g_userTimer.start(&userTimerProc, false) ? 1 : 0;
}

// A null array is skipped; the status is 0 in every case.
int16_t AXF_Get_Connect_Time_Count_Net(int32_t counts[12]) {
    if (counts)
        for (int i = 0; i < 12; ++i)
            counts[i] = g_connectTimeCount[i].load(std::memory_order_relaxed);
    return 0;
}
