/*
 * Emulates a board for tests on the rig's network namespace, using three threads. A receive thread
 * logs every frame and answers heartbeat, kind-0, list and command frames. A run thread executes
 * loaded list entries at a rate set by entriesPerMs, and a third thread sends replies held back by
 * lateReplyUs. Public knobs such as silent, dropReplies, duplicateReplies and wrongLengthReplies
 * inject faults into replies, and the query methods return copies of the logs. m_lock guards
 * slots, the run queue, settings, axis state and logs; m_lateLock guards only the late-reply
 * queue.
 */
#include "board_emulator.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace vxtest {

namespace {

// Every frame the emulator answers has this length: 22 header bytes plus 124 list entries of 12
// bytes each is exactly 1510.
constexpr size_t kFrame = 1510;
// Copied into bytes 6 to 11 of every reply built by replyFrame.
const uint8_t kBoard[6] = {0x08, 0x02, 0x06, 0x03, 0x13, 0x16};

// Big-endian read: bytes 0x12, 0x34 give 0x1234.
uint16_t u16(const uint8_t* p) {
    return uint16_t((p[0] << 8) | p[1]);
}
void put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
}
// Big-endian signed read: bytes FF FF FF FE give -2.
int32_t i32(const uint8_t* p) {
    return int32_t((uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]);
}
void put32(uint8_t* p, uint32_t v) {
    put16(p, uint16_t(v >> 16));
    put16(p + 2, uint16_t(v));
}
// Floats travel as two big-endian 16-bit halves with the low half first; putF writes the same
// order, so f32 reads back what putF wrote.
float f32(const uint8_t* p) {
    const uint32_t bits = uint32_t(u16(p)) | (uint32_t(u16(p + 2)) << 16);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}
void putF(uint8_t* p, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    put16(p, uint16_t(bits));
    put16(p + 2, uint16_t(bits >> 16));
}

// Getters answer with the bytes their setter was given, from byte 24 on.
const std::map<uint8_t, uint8_t> kGetterOf = {{0x1B, 0x1A}, {0x1D, 0x1C}, {0x1F, 0x1E}, {0x21, 0x20},
                                              {0x23, 0x22}, {0x25, 0x24}, {0x35, 0x32}, {0x36, 0x33},
                                              {0x37, 0x34}, {0x3B, 0x39}, {0x3C, 0x3A}, {0x3F, 0x3E},
                                              {0x43, 0x40}, {0x44, 0x41}, {0x45, 0x42}, {0x4B, 0x4A}};
// Settings under these codes are stored and looked up with axis 0, so one value is shared by all
// axes.
bool interpolationCode(uint8_t c) {
    return c >= 0x40 && c <= 0x4B;
}

} // namespace

// If the socket cannot open, no thread starts and the emulator never answers; the destructor's
// joinable checks cover that case.
BoardEmulator::BoardEmulator(const NetnsRig& rig) {
    if (!m_socket.open(rig, 0x88A4))
        return;
    m_rx = std::thread([this] { receiveLoop(); });
    m_runner = std::thread([this] { runLoop(); });
    m_lateSender = std::thread([this] { lateLoop(); });
}

// lateLoop may sleep on m_lateWake, so it is notified under m_lateLock after the other threads are
// joined. Then no frame can be queued after the wake, and the wake cannot fall between its m_stop
// check and its wait.
BoardEmulator::~BoardEmulator() {
    m_stop = true;
    if (m_rx.joinable())
        m_rx.join();
    if (m_runner.joinable())
        m_runner.join();
    {
        std::lock_guard<std::mutex> lock(m_lateLock);
        m_lateWake.notify_all();
    }
    if (m_lateSender.joinable())
        m_lateSender.join();
}

// Knobs are set outside m_lock, and board state is cleared under it. m_lastListIndex is kept, but
// with m_haveListIndex false the next list frame is taken whatever its index.
void BoardEmulator::reset() {
    deviceType = 440;
    executedMoves = 0;
    starvedPolls = 0;
    silent = false;
    answerHeartbeats = true;
    replyDelayUs = 0;
    lateReplyUs = 0;
    {
        std::lock_guard<std::mutex> lock(m_lateLock);
        m_late.clear();
    }
    dropReplies = 0;
    dropAcks = 0;
    dropAckEvery = 0;
    duplicateReplies = false;
    wrongLengthReplies = 0;
    slotsBusy = false;
    entriesPerMs = 5000;
    inputByte = 0x05;
    outputByte = 0;
    alarmByte = 0;
    markCostMs = 12500;
    std::lock_guard<std::mutex> lock(m_lock);
    m_silentCodes.reset();
    for (Slot& s : m_slots)
        s = Slot();
    m_loading = 0;
    m_runQueue.clear();
    m_runPos = 0;
    m_haveListIndex = false;
    m_listArrivals = 0;
    m_settings.clear();
    m_axisPos.clear();
    m_axisSpeed.clear();
    m_axisStopState.clear();
    m_homeState.clear();
    m_frames.clear();
    m_heartbeats = 0;
    m_lastHeartbeat.clear();
    m_executed.clear();
    m_rounds = 0;
    m_slotLog.clear();
}

void BoardEmulator::setSilentCode(uint8_t code, bool on) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_silentCodes.set(code, on);
}

void BoardEmulator::clearLogs() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_frames.clear();
    m_heartbeats = 0;
    m_executed.clear();
    m_rounds = 0;
    m_slotLog.clear();
}

std::vector<Bytes> BoardEmulator::frames() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_frames;
}

// Picks command frames (kind 2) with the given code in byte 22 and zero in byte 23.
std::vector<Bytes> BoardEmulator::commands(uint8_t code) const {
    std::vector<Bytes> out;
    std::lock_guard<std::mutex> lock(m_lock);
    for (const Bytes& f : m_frames)
        if (u16(&f[20]) == 2 && f[22] == code && f[23] == 0)
            out.push_back(f);
    return out;
}

// These frames carry 0xABCD in bytes 22 and 23; handleCommand echoes them without touching board
// state.
std::vector<Bytes> BoardEmulator::linkProbes() const {
    std::vector<Bytes> out;
    std::lock_guard<std::mutex> lock(m_lock);
    for (const Bytes& f : m_frames)
        if (u16(&f[20]) == 2 && u16(&f[22]) == 0xABCD)
            out.push_back(f);
    return out;
}

std::vector<Bytes> BoardEmulator::listFrames() const {
    std::vector<Bytes> out;
    std::lock_guard<std::mutex> lock(m_lock);
    for (const Bytes& f : m_frames)
        if (u16(&f[20]) == 3)
            out.push_back(f);
    return out;
}

// With withListState false, frames with code 0x04 are left out.
std::vector<uint8_t> BoardEmulator::commandCodes(bool withListState) const {
    std::vector<uint8_t> out;
    std::lock_guard<std::mutex> lock(m_lock);
    for (const Bytes& f : m_frames)
        if (u16(&f[20]) == 2 && f[23] == 0 && (withListState || f[22] != 0x04))
            out.push_back(f[22]);
    return out;
}

int BoardEmulator::heartbeats() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_heartbeats;
}

Bytes BoardEmulator::lastHeartbeat() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_lastHeartbeat;
}

std::vector<Entry> BoardEmulator::executed() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_executed;
}

int BoardEmulator::roundsRun() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_rounds;
}

std::string BoardEmulator::slotLoadLog() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_slotLog;
}

int32_t BoardEmulator::axisPosition(uint16_t axis) const {
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_axisPos.find(axis);
    return it == m_axisPos.end() ? 0 : it->second;
}

// handle runs on this thread, so replyDelayUs sleeps here and holds up reception of the next
// frame.
void BoardEmulator::receiveLoop() {
    m_socket.receive(m_stop, 5, 2048, [this](const uint8_t* f, size_t n) { handle(f, n); });
}

// Bytes 0 to 5 are 0xFF, 6 to 11 are kBoard, 12 and 13 hold the same type value handle checks, and
// 20 and 21 hold the kind; the rest is zero.
Bytes BoardEmulator::replyFrame(uint16_t kind) const {
    Bytes r(kFrame, 0);
    std::memset(r.data(), 0xFF, 6);
    std::memcpy(r.data() + 6, kBoard, 6);
    put16(&r[12], 0x88A4);
    put16(&r[20], kind);
    return r;
}

void BoardEmulator::statusBytes(Bytes& r) const {
    r[25] = inputByte;
    r[37] = outputByte;
    r[49] = alarmByte;
}

// Delay first, then truncation, then duplication. Duplication applies to late sends too:
// duplicateReplies with lateReplyUs 3000 queues two copies due 3 ms later. Only command replies
// can be truncated or delayed late.
void BoardEmulator::sendFrame(Bytes frame, bool isCommandReply) {
    if (replyDelayUs > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(replyDelayUs.load()));
    if (isCommandReply && wrongLengthReplies > 0) {
        --wrongLengthReplies;
        frame.resize(1000);
    }
    const int copies = duplicateReplies ? 2 : 1;
    const int late = isCommandReply ? lateReplyUs.load() : 0;
    if (late > 0) {
        const auto due = std::chrono::steady_clock::now() + std::chrono::microseconds(late);
        std::lock_guard<std::mutex> lock(m_lateLock);
        for (int i = 0; i < copies; ++i)
            m_late.emplace(due, frame);
        m_lateWake.notify_all();
        return;
    }
    for (int i = 0; i < copies; ++i)
        sendNow(frame);
}

void BoardEmulator::sendNow(const Bytes& frame) {
    m_socket.send(frame.data(), frame.size());
}

// Waits in 50 ms steps while empty, otherwise until the first entry is due, and rechecks after
// every wake.
void BoardEmulator::lateLoop() {
    std::unique_lock<std::mutex> lock(m_lateLock);
    while (!m_stop) {
        if (m_late.empty()) {
            m_lateWake.wait_for(lock, std::chrono::milliseconds(50));
            continue;
        }
        const auto due = m_late.begin()->first;
        if (std::chrono::steady_clock::now() < due) {
            m_lateWake.wait_until(lock, due);
            continue;
        }
        const Bytes frame = std::move(m_late.begin()->second);
        m_late.erase(m_late.begin());
        // The lock is released while sending, so the receive thread can keep queueing late
        // replies.
        lock.unlock();
        sendNow(frame);
        lock.lock();
    }
}

// Heartbeats are counted and only the latest is kept; all other frames of at least 24 bytes with
// the expected type are logged.
void BoardEmulator::handle(const uint8_t* f, size_t len) {
    if (len < 24 || u16(f + 12) != 0x88A4)
        return;
    const uint16_t kind = u16(f + 20);
    const bool heartbeat = kind == 3 && f[16] == 0x11 && f[17] == 0x11;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (heartbeat) {
            ++m_heartbeats;
            m_lastHeartbeat.assign(f, f + len);
        } else {
            m_frames.emplace_back(f, f + len);
        }
    }
    // Frames of any other length are logged but never answered.
    if (silent || len != kFrame)
        return;
    if (heartbeat) {
        if (!answerHeartbeats)
            return;
        Bytes r = replyFrame(3);
        r[16] = 0x11;
        r[17] = 0x11;
        statusBytes(r);
        sendFrame(std::move(r), false);
        return;
    }
    if (kind == 3) {
        handleList(f);
        return;
    }
    // Kind 0 gets an answer only when every byte from 14 on is zero; deviceType goes into bytes 18
    // and 19.
    if (kind == 0) {
        for (size_t i = 14; i < kFrame; ++i)
            if (f[i])
                return;
        Bytes r = replyFrame(0);
        put16(&r[18], deviceType);
        sendFrame(std::move(r), false);
        return;
    }
    if (kind == 2)
        handleCommand(f);
}

// Stores the frame's entries, then acks it unless a drop knob says otherwise.
void BoardEmulator::handleList(const uint8_t* f) {
    const uint16_t index = u16(f + 14);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // A resent frame (same index) is acknowledged again but its entries are not taken twice.
        if (!(m_haveListIndex && index == m_lastListIndex)) {
            m_haveListIndex = true;
            m_lastListIndex = index;
            // Entries go to the slot being loaded, or to slot 1 when none was opened.
            Slot& s = m_slots[m_loading > 0 ? m_loading : 1];
            // Takes at most 124 entries and stops after the first whose byte 1 is 0x17, which
            // runLoop treats as the end entry.
            for (int k = 0; k < 124; ++k) {
                Entry e;
                std::memcpy(e.data(), f + 22 + 12 * k, 12);
                s.entries.push_back(e);
                if (e[1] == 0x17)
                    break;
            }
        }
    }
    bool drop = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        ++m_listArrivals;
        // dropAckEvery 3 drops the 3rd, 6th and later arrivals, resent frames included.
        drop = dropAckEvery > 0 && m_listArrivals % dropAckEvery == 0;
    }
    // dropAcks drops that many further acks, on top of dropAckEvery.
    if (dropAcks > 0) {
        --dropAcks;
        drop = true;
    }
    if (drop)
        return;
    Bytes r = replyFrame(3);
    // The ack echoes the list index and bytes 22 and 23 of the received frame.
    put16(&r[14], index);
    r[22] = f[22];
    r[23] = f[23];
    statusBytes(r);
    sendFrame(std::move(r), false);
}

// Changes board state or fills the reply from it according to the code in byte 22; the axis comes
// from bytes 24 and 25.
void BoardEmulator::handleCommand(const uint8_t* f) {
    const uint16_t command = u16(f + 22);
    Bytes r = replyFrame(2);
    r[22] = f[22];
    r[23] = f[23];
    // Probes skip silent codes and state entirely, and only dropReplies can stop their reply.
    if (command == 0xABCD) {
        if (dropReplies > 0) {
            --dropReplies;
            return;
        }
        sendFrame(std::move(r), true);
        return;
    }
    const uint8_t code = f[22];
    const uint8_t* p = f + 24;
    const uint16_t axis = u16(p);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // A silenced code is logged but changes nothing, gets no reply and leaves dropReplies
        // unspent.
        if (m_silentCodes.test(code))
            return;
        switch (code) {
        case 0x01:
            r[25] = alarmByte;
            break;
        case 0x02:
            r[25] = 1;
            break;
        case 0x03:
            put16(&r[24], uint16_t(m_xy2[0]));
            put16(&r[26], uint16_t(m_xy2[1]));
            put16(&r[28], uint16_t(m_xy2[2]));
            break;
        case 0x04: {
            const bool running = !m_runQueue.empty();
            uint16_t flags = 0;
            for (int s = 1; s <= 2; ++s)
                if (m_slots[s].inUse)
                    flags |= uint16_t(1u << (s - 1));
            // Reports 1 when slotsBusy is set or a slot is queued. Flag bit 0 is slot 1 and bit 1
            // is slot 2, so both in use gives 3; slotsBusy forces 3.
            put16(&r[24], slotsBusy || running ? 1 : 0);
            put16(&r[28], slotsBusy ? 3 : flags);
            break;
        }
        case 0x05: {
            // Axis value 2 selects slot 2; any other value selects slot 1.
            const int s = axis == 2 ? 2 : 1;
            // Reopening a slot removes it from the run queue and empties it before new entries
            // arrive.
            dropFromRunQueue(s);
            m_slots[s] = Slot();
            m_slots[s].inUse = true;
            m_loading = s;
            m_slotLog += "open" + std::to_string(s) + " ";
            break;
        }
        case 0x07:
        case 0x0E: {
            // Runs the slot now from its first entry, also when it runs or has run already.
            const int s = axis == 2 ? 2 : 1;
            // Iterates over a copy because dropFromRunQueue erases from m_runQueue.
            for (int q : std::deque<int>(m_runQueue))
                dropFromRunQueue(q);
            m_slots[s].loop = code == 0x0E;
            m_slots[s].inUse = true;
            m_runQueue.push_back(s);
            m_runPos = 0;
            m_slotLog += std::string("run") + (m_slots[s].loop ? "loop" : "") + std::to_string(s) + " ";
            break;
        }
        case 0x06:
        case 0x0F: {
            // Queues the slot being loaded behind the running one (or runs it when none runs), once more
            // each time it is asked.
            const int s = m_loading;
            // With no slot opened since the last 0x08 or reset, nothing is queued, but the reply
            // is still sent.
            if (s > 0) {
                m_slots[s].loop = code == 0x0F;
                m_slots[s].inUse = true;
                if (m_runQueue.empty())
                    m_runPos = 0;
                m_runQueue.push_back(s);
                m_slotLog += std::string("chain") + (m_slots[s].loop ? "loop" : "") + std::to_string(s) + " ";
            }
            break;
        }
        case 0x08:
            for (Slot& s : m_slots)
                s = Slot();
            m_runQueue.clear();
            m_runPos = 0;
            m_loading = 0;
            m_slotLog += "stop ";
            break;
        case 0x09:
            // Only the low byte of bytes 24 and 25 is kept.
            outputByte = uint8_t(u16(p));
            break;
        case 0x0A:
            r[25] = inputByte;
            break;
        case 0x10:
            r[25] = outputByte;
            break;
        case 0x11:
        case 0x12: {
            const uint16_t mask = u16(p);
            // A nonzero value in bytes 26 and 27 sets the mask bits and zero clears them: mask
            // 0x04 on 0x01 gives 0x05, or 0x01 when clearing.
            outputByte = uint8_t(u16(p + 2) ? (outputByte | mask) : (outputByte & ~mask));
            break;
        }
        case 0x13:
            // Default markCostMs 12500 puts 500 at byte 30 and 12 at byte 32.
            put16(&r[30], uint16_t(markCostMs % 1000));
            put16(&r[32], uint16_t(markCostMs / 1000));
            break;
        case 0x14:
        case 0x15:
        case 0x16:
            put16(&r[26], 0);
            break;
        case 0x17:
            // The position is the signed value in bytes 26 to 29.
            m_axisPos[axis] = i32(p + 2);
            break;
        case 0x18:
            put32(&r[26], uint32_t(m_axisPos[axis]));
            break;
        case 0x19:
            putF(&r[26], m_axisSpeed[axis]);
            break;
        case 0x26:
            m_axisStopState[axis] = 0;
            break;
        case 0x27:
            put16(&r[26], m_axisStopState[axis]);
            break;
        case 0x2C:
            m_homeState[axis] = 1;
            // Also sets the axis position to zero.
            m_axisPos[axis] = 0;
            break;
        case 0x2D:
            m_homeState[axis] = 0;
            break;
        case 0x30:
            put16(&r[26], m_homeState[axis]);
            break;
        case 0x31:
            m_axisSpeed[axis] = f32(p + 2);
            break;
        // Mode 0 moves by the distance, any other mode to it: a resent relative move runs twice.
        case 0x38:
            if (u16(p + 6) == 0)
                m_axisPos[axis] += i32(p + 2);
            else
                m_axisPos[axis] = i32(p + 2);
            break;
        case 0x3D:
            m_axisSpeed[axis] = 0.0f;
            m_axisStopState[axis] = 1;
            break;
        case 0x58:
            put32(&r[24], 0x00010203);
            put32(&r[28], 7);
            break;
        default: {
            // Getter codes copy 10 stored bytes of their setter into the reply, or leave zeros
            // when nothing was stored. Other codes store bytes 24 to 33 under code and axis.
            auto g = kGetterOf.find(code);
            if (g != kGetterOf.end()) {
                auto it = m_settings.find({g->second, interpolationCode(code) ? uint16_t(0) : axis});
                if (it != m_settings.end())
                    std::memcpy(&r[24], it->second.data(), 10);
            } else {
                std::array<uint8_t, 10> v;
                std::memcpy(v.data(), p, 10);
                m_settings[{code, interpolationCode(code) ? uint16_t(0) : axis}] = v;
            }
        }
        }
    }
    // State has already changed when a reply is dropped, so a resent command is applied again.
    if (dropReplies > 0) {
        --dropReplies;
        return;
    }
    sendFrame(std::move(r), true);
}

// Caller holds m_lock.
void BoardEmulator::dropFromRunQueue(int slot) {
    // Removes every occurrence of the slot. Removing the head restarts m_runPos for the new head.
    // The slot is marked unused and logged only if it was found.
    bool dropped = false;
    for (size_t i = 0; i < m_runQueue.size();) {
        if (m_runQueue[i] != slot) {
            ++i;
            continue;
        }
        if (i == 0)
            m_runPos = 0;
        m_runQueue.erase(m_runQueue.begin() + long(i));
        dropped = true;
    }
    if (dropped) {
        m_slots[slot].inUse = false;
        m_slotLog += "drop" + std::to_string(slot) + " ";
    }
}

// About every 200 µs, the elapsed milliseconds times entriesPerMs are added to the budget; at the
// default 5000, a 0.2 ms tick allows 1000 entries. The budget is zeroed while nothing runs and
// capped at 1000, so a stall cannot release a large burst.
void BoardEmulator::runLoop() {
    auto last = std::chrono::steady_clock::now();
    double budget = 0;
    while (!m_stop) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        const auto now = std::chrono::steady_clock::now();
        budget += std::chrono::duration<double, std::milli>(now - last).count() * entriesPerMs;
        last = now;
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_runQueue.empty()) {
            budget = 0;
            continue;
        }
        while (budget >= 1 && !m_runQueue.empty()) {
            Slot& s = m_slots[m_runQueue.front()];
            if (m_runPos >= s.entries.size()) {
                ++starvedPolls;
                break; // a slot run before its end entry arrived waits for it
            }
            const Entry e = s.entries[m_runPos++];
            budget -= 1;
            // Ordinary entries are logged. Byte 1 equal to 0x02 also sets m_xy2 from bytes 4 to 9,
            // which code 0x03 reports.
            if (e[1] != 0x17) {
                m_executed.push_back(e);
                if (e[1] == 0x02) {
                    ++executedMoves;
                    m_xy2[0] = int16_t(u16(&e[4]));
                    m_xy2[1] = int16_t(u16(&e[6]));
                    m_xy2[2] = int16_t(u16(&e[8]));
                }
                continue;
            }
            // An end entry completes a round. A loop slot starts over; otherwise it leaves the
            // queue.
            ++m_rounds;
            m_runPos = 0;
            if (s.loop)
                continue;
            m_runQueue.pop_front();
            // The slot stays in use only if it is still queued further back, for example when it
            // was chained again.
            s.inUse = std::find(m_runQueue.begin(), m_runQueue.end(), int(&s - m_slots)) != m_runQueue.end();
        }
        if (budget > 1000)
            budget = 1000;
    }
}

} // namespace vxtest
