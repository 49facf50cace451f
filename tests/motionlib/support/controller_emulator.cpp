/*
 * Emulates the controller side of the link for the tests. A receive thread takes each frame from
 * the rig's socket, checks its raw or UDP framing and checksums, splits the payload into
 * per-station segments and answers each segment with that station's report. A sender thread
 * delivers replies that are meant to be late. Stations are created when first addressed, with the
 * type given by setStation or guessed from the segment length, and each keeps registers, simulated
 * axes, a motion buffer, a list queue, flash and a capture ring. Every access to stations and logs
 * holds m_lock, and simulate advances all stations in 1 ms steps both when a frame arrives and
 * from the socket's second callback. Tests read back logs of frames, messages, register accesses
 * and executed list words, and shape the replies through public settings such as silent,
 * dropReplies, staleReplies and replyDelayUs.
 */
#include "controller_emulator.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include <linux/if_ether.h>
#include <time.h>

namespace axtest {

namespace {

// Only frames whose destination equals these six bytes are handled. Replies carry them as source
// and go to the broadcast address.
const uint8_t kController[6] = {0x00, 0x0a, 0x35, 0x01, 0xfe, 0xc0};
// UDP replies are rewritten to go from kControllerIp to kHostIp, whatever addresses the request
// carried.
const uint8_t kControllerIp[4] = {192, 168, 0, 201};
const uint8_t kHostIp[4] = {192, 168, 0, 200};

// A monotonic clock, so the 1 ms simulation steps do not jump when the wall clock is changed.
int64_t nowNs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Payload words travel little-endian, while the ether type and the IP and UDP header fields use
// be16 and putBe16 in network order.
uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void putLe32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

uint16_t be16(const uint8_t* p) {
    return uint16_t(p[0] << 8 | p[1]);
}

void putBe16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
}

// The internet checksum, written out here on its own: the library's frames are checked against it.
uint16_t onesComplement(const std::vector<std::pair<const uint8_t*, size_t>>& parts) {
    uint64_t sum = 0;
    for (const auto& part : parts) {
        for (size_t i = 0; i + 1 < part.second; i += 2)
            sum += uint32_t(part.first[i]) << 8 | part.first[i + 1];
        if (part.second % 2)
            sum += uint32_t(part.first[part.second - 1]) << 8;
    }
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return uint16_t(~sum & 0xffff);
}

// Speeds arrive as the bit pattern of a float in a 32-bit word. memcpy reads them without breaking
// aliasing rules.
float asFloat(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// Words of each command (the command word included), by its code.
int commandLength(uint8_t code) {
    // A code missing from the map gives 0, and serveSegment then stops reading that batch. Any
    // message after an unknown code in the same batch is neither logged nor executed.
    static const std::map<uint8_t, int> lengths = {
        {0x02, 2}, {0x07, 3}, {0x09, 2}, {0x0a, 2}, {0x0b, 2}, {0x0c, 2}, {0x0d, 2}, {0x0e, 2},  {0x0f, 3},
        {0x10, 3}, {0x11, 2}, {0x12, 2}, {0x13, 6}, {0x14, 2}, {0x15, 3}, {0x16, 1}, {0x17, 2},  {0x20, 6},
        {0x21, 4}, {0x22, 5}, {0x23, 3}, {0x24, 4}, {0x25, 5}, {0x26, 3}, {0x27, 1}, {0x28, 5},  {0x29, 6},
        {0x30, 2}, {0x31, 2}, {0x38, 2}, {0x40, 6}, {0x41, 1}, {0x42, 2}, {0x43, 3}, {0x44, 1},  {0x45, 5},
        {0x46, 4}, {0x47, 4}, {0x48, 3}, {0x49, 1}, {0x4a, 2}, {0x50, 3}, {0x52, 1}, {0x53, 6},  {0x54, 2},
        {0x55, 3}, {0x56, 4}, {0x57, 5}, {0x58, 4}, {0x59, 5}, {0x60, 2}, {0x61, 2}, {0x62, 3},  {0x64, 2},
        {0x65, 1}, {0x67, 1}, {0x68, 2}, {0x69, 2}, {0x6a, 2}, {0x70, 1}, {0x71, 1}, {0x72, 34}, {0x73, 1},
        {0x78, 2}, {0x79, 3}, {0x7a, 2}, {0x80, 1}, {0x81, 1}, {0x83, 6}, {0x84, 5}, {0x85, 5},  {0x86, 2},
        {0x87, 2}, {0x8b, 3}, {0x8c, 5}, {0x8d, 5}, {0x8e, 2}, {0x8f, 2}, {0x90, 4}, {0x91, 3},  {0x92, 3},
        {0x93, 2}, {0x94, 2}, {0x95, 4}, {0x96, 1}, {0x97, 1}, {0x98, 1}, {0x99, 3}, {0x9a, 4},  {0x9b, 4},
        {0x9c, 3}, {0x9d, 3}, {0x9e, 3}, {0x9f, 5}, {0xa0, 5}, {0xa1, 5}, {0xa2, 5}, {0xa3, 5},  {0xa4, 2},
        {0xa5, 2}, {0xa6, 2}, {0xa7, 2}, {0xa8, 3}, {0xa9, 6}, {0xaa, 3}, {0xab, 4}};
    auto it = lengths.find(code);
    return it == lengths.end() ? 0 : it->second;
}

// Number of axes simulated and reported for each type; any other type gets 0, so its axes never
// step.
int axesOfType(uint16_t type) {
    switch (type) {
    case 2:
    case 5:
        return 4;
    case 3:
        return 8;
    case 4:
        return 16;
    default:
        return 0;
    }
}

// Segment lengths, in words including the length word, that each type accepts.
bool fitsType(uint16_t type, int words) {
    switch (type) {
    case 0:
        return words == 5 || words == 15;
    case 1:
        return words == 6 || words == 16;
    case 2:
        return words == 42 || words == 171 || words == 242;
    case 3:
    case 4:
        return words == 57 || words == 257;
    case 5:
        return words == 298;
    case 6:
        return words == 21;
    case 7:
        return words == 17 || words == 318;
    case 8:
        return words == 8 || words == 18;
    default:
        return false;
    }
}

// Returns the first type whose lengths include words, or 0 when none does. Lengths 57 and 257 fit
// both types 3 and 4 and resolve to 3, so a type-4 station is recognised only through setStation.
uint16_t typeOfLength(int words) {
    for (uint16_t t = 0; t <= 8; ++t)
        if (fitsType(t, words))
            return t;
    return 0;
}

// Odd modes act at once and even modes decelerate; modes 1 and 2 trigger on level 0, and 3 and 4
// on level 1. For example, mode 3 with level 1 returns immediate, and any other mode returns 0,
// meaning no stop.
int triggerCode(int32_t mode, int level, int immediate, int decelerating) {
    if ((mode == 1 && level == 0) || (mode == 3 && level == 1))
        return immediate;
    if ((mode == 2 && level == 0) || (mode == 4 && level == 1))
        return decelerating;
    return 0;
}

} // namespace

struct ControllerEmulator::Axis {
    // Kept in double so that steps smaller than one count still add up. Reports round it with
    // lround.
    double pos = 0;
    // Added to pos wherever the encoder is reported or latched.
    double encoderOffset = 0;
    int mode = 0; // 0 idle, 1 jog, 2 point move
    double speed = 0;
    double target = 0;
    double maxSpeed = 0; // of the last profile
    // setAxisState bumps count with every state written, wrapping at 256. fillReply sends both, so
    // two reports of the same state can still be told apart.
    uint8_t state = 0;
    uint8_t count = 0;
    int32_t trig[5] = {}; // alarm, index, home, positive limit, negative limit
    AxisWorld world;
    bool alarm = false;
    // -1 means no sample yet, so the first simulated step latches nothing.
    int lastHome = -1;
    // Marks a move started by the buffer. runBuffer waits while any axis still has it set.
    bool bufferMove = false;
};

struct ControllerEmulator::Station {
    uint16_t number = 0;
    uint16_t type = 0;
    uint32_t version = 0;
    std::map<uint32_t, uint32_t> regs;
    // Register numbers seen in the previous request. Only a change from these counts as a new
    // access.
    uint32_t lastWriteBits = 0;
    uint32_t lastReadBits = 0;
    // Batch number from the low half of word 5, so that a resent frame does not run its messages
    // twice.
    uint16_t lastBatch = 0;
    uint32_t lastBlock = 0;
    // The whole last segment: requestWord reads it and fillCapture takes the host's read index
    // from its word 0.
    Words lastRequest;
    Axis axes[16];
    uint32_t outputs = 0;
    uint32_t inputs = 0, inputs2 = 0;
    // Reply words written last by fillReply, so they override every simulated value until released
    // or reset.
    std::map<int, uint32_t> forced;
    std::deque<uint32_t> listPending;
    // Words taken into the list and words run from it. Type-5 reports carry both as 64-bit values.
    uint64_t received = 0, executed = 0;
    bool listRunning = false;
    // Fractional words the list may still run, built up at listWordsPerMs per simulated
    // millisecond.
    double listCredit = 0;
    std::vector<Words> buffer;
    bool bufferRunning = false;
    size_t bufferAt = 0;
    double bufferWaitMs = 0;
    double bufferSpeed = 0;
    uint8_t bufferState = 0, bufferStateCount = 0;
    uint16_t bufferPosition = 0, bufferPositionCount = 0;
    std::map<uint32_t, uint32_t> flash;
    uint32_t flashAddress = 0, flashValue = 0;
    double coordinateSpeed[2] = {0, 0};
    // Write position of the capture ring, advanced once per simulated millisecond.
    int captureWrite = 0;
    int captureReadIndex = 0;
};

// If the socket fails to open, no thread starts and the emulator never answers. m_lastSimNs is set
// before the threads start, so the first simulate counts from construction.
ControllerEmulator::ControllerEmulator(const vxtest::NetnsRig& rig) {
    if (!m_socket.open(rig, ETH_P_ALL))
        return;
    m_lastSimNs = nowNs();
    m_rx = std::thread([this] { receiveLoop(); });
    m_tx = std::thread([this] { senderLoop(); });
}

// The notify ends the sender's wait at once instead of after up to 5 ms. Stations are owned
// through raw pointers and deleted only once both threads have stopped.
ControllerEmulator::~ControllerEmulator() {
    m_stop = true;
    m_txWake.notify_all();
    if (m_rx.joinable())
        m_rx.join();
    if (m_tx.joinable())
        m_tx.join();
    for (auto& s : m_stations)
        delete s.second;
}

// The settings return to their defaults, and then, under the lock, all stations and models are
// dropped. Stations addressed afterwards take their types from new setStation calls or from their
// segment lengths.
void ControllerEmulator::reset() {
    silent = false;
    answerRaw = true;
    answerUdp = true;
    replyDelayUs = 0;
    dropReplies = 0;
    dropEvery = 0;
    duplicateReplies = false;
    staleReplies = 0;
    listWordsPerMs = 1000;
    ignoredRegister = 0;
    captureTriggerFrom = -1;
    logList = true;
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto& s : m_stations)
        delete s.second;
    m_stations.clear();
    m_models.clear();
    m_firstFrames.clear();
    m_payloads.clear();
    m_messages.clear();
    m_registers.clear();
    m_executed.clear();
    m_replyCount = 0;
    m_framesSeen = 0;
    m_udpSeen = 0;
    m_badChecksums = 0;
    m_badLengthWords = 0;
}

// The model is kept for stations not yet seen and also applied to a station that already exists.
void ControllerEmulator::setStation(uint16_t number, uint16_t type, uint32_t version) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_models[number] = {type, version};
    auto it = m_stations.find(number);
    if (it != m_stations.end()) {
        it->second->type = type;
        it->second->version = version;
    }
}

// Callers must hold m_lock. The setters pass segmentWords 0, which without a model gives type 0; a
// later setStation or a fitting segment length then decides the type actually used.
ControllerEmulator::Station& ControllerEmulator::station(uint16_t number, int segmentWords) {
    auto it = m_stations.find(number);
    if (it == m_stations.end()) {
        Station* s = new Station;
        s->number = number;
        auto m = m_models.find(number);
        if (m != m_models.end()) {
            s->type = m->second.first;
            s->version = m->second.second;
        } else {
            s->type = typeOfLength(segmentWords);
        }
        it = m_stations.emplace(number, s).first;
    }
    return *it->second;
}

// axis & 15 keeps the index inside the 16 axes. lastHome is reset so the new world's home level
// does not count as an edge.
void ControllerEmulator::setAxisWorld(uint16_t number, uint16_t axis, const AxisWorld& world) {
    std::lock_guard<std::mutex> lock(m_lock);
    Axis& a = station(number, 0).axes[axis & 15];
    a.world = world;
    a.lastHome = -1;
}

void ControllerEmulator::setInputs(uint16_t number, uint32_t word, uint32_t word2) {
    std::lock_guard<std::mutex> lock(m_lock);
    Station& s = station(number, 0);
    s.inputs = word;
    s.inputs2 = word2;
}

void ControllerEmulator::setAlarm(uint16_t number, uint16_t axis, bool on) {
    std::lock_guard<std::mutex> lock(m_lock);
    station(number, 0).axes[axis & 15].alarm = on;
}

void ControllerEmulator::setRegister(uint16_t number, uint32_t reg, uint32_t value) {
    std::lock_guard<std::mutex> lock(m_lock);
    station(number, 0).regs[reg] = value;
}

// The value stays until releaseReplyWord or reset. fillReply skips word numbers beyond the
// segment.
void ControllerEmulator::forceReplyWord(uint16_t number, int word, uint32_t value) {
    std::lock_guard<std::mutex> lock(m_lock);
    station(number, 0).forced[word] = value;
}

void ControllerEmulator::releaseReplyWord(uint16_t number, int word) {
    std::lock_guard<std::mutex> lock(m_lock);
    station(number, 0).forced.erase(word);
}

// Returns a copy taken under the lock; handle keeps only the first 64 frames since the last clear.
std::vector<Bytes> ControllerEmulator::firstFrames() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_firstFrames;
}

// Only the last 4096 payloads are kept.
std::vector<Words> ControllerEmulator::payloads() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return std::vector<Words>(m_payloads.begin(), m_payloads.end());
}

std::vector<Message> ControllerEmulator::messages(uint16_t number) const {
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<Message> out;
    for (const Message& m : m_messages)
        if (m.station == number)
            out.push_back(m);
    return out;
}

// The code is bits 16-23 of a message's first word. The lock is taken inside messages.
std::vector<Message> ControllerEmulator::messagesWithCode(uint16_t number, uint8_t code) const {
    std::vector<Message> out;
    for (const Message& m : messages(number))
        if (((m.words[0] >> 16) & 0xff) == code)
            out.push_back(m);
    return out;
}

// In m_registers the bool is true for a write and false for a read.
std::vector<RegisterAccess> ControllerEmulator::registerWrites(uint16_t number) const {
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<RegisterAccess> out;
    for (const auto& r : m_registers)
        if (r.first && r.second.station == number)
            out.push_back(r.second);
    return out;
}

std::vector<RegisterAccess> ControllerEmulator::registerReads(uint16_t number) const {
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<RegisterAccess> out;
    for (const auto& r : m_registers)
        if (!r.first && r.second.station == number)
            out.push_back(r.second);
    return out;
}

Words ControllerEmulator::executedListWords() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_executed;
}

uint64_t ControllerEmulator::listReceived(uint16_t number) const {
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_stations.find(number);
    return it == m_stations.end() ? 0 : it->second->received;
}

// Returns 0 for an unknown station or a word outside the last segment, so that case looks the same
// as a real 0.
uint32_t ControllerEmulator::requestWord(uint16_t number, int word) const {
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_stations.find(number);
    if (it == m_stations.end() || word < 0 || size_t(word) >= it->second->lastRequest.size())
        return 0;
    return it->second->lastRequest[size_t(word)];
}

double ControllerEmulator::axisPosition(uint16_t number, uint16_t axis) const {
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_stations.find(number);
    return it == m_stations.end() ? 0 : it->second->axes[axis & 15].pos;
}

uint8_t ControllerEmulator::axisState(uint16_t number, uint16_t axis) const {
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_stations.find(number);
    return it == m_stations.end() ? 0 : it->second->axes[axis & 15].state;
}

uint32_t ControllerEmulator::registerValue(uint16_t number, uint32_t reg) const {
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_stations.find(number);
    if (it == m_stations.end())
        return 0;
    auto r = it->second->regs.find(reg);
    return r == it->second->regs.end() ? 0 : r->second;
}

// Only logs are cleared: stations, forced words and counters such as m_framesSeen stay.
void ControllerEmulator::clearLogs() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_firstFrames.clear();
    m_payloads.clear();
    m_messages.clear();
    m_registers.clear();
    m_executed.clear();
}

void ControllerEmulator::receiveLoop() {
    // The simulated axes move on between frames too.
    m_socket.receive(
        m_stop, 1, 4096, [this](const uint8_t* f, size_t n) { handle(f, n); },
        [this] {
            std::lock_guard<std::mutex> lock(m_lock);
            simulate(nowNs());
        });
}

// Only the front entry is checked, so frames leave in queue order; with a constant replyDelayUs
// this is also the order they fall due. The lock is released while sending so handle can queue
// meanwhile.
void ControllerEmulator::senderLoop() {
    std::unique_lock<std::mutex> lock(m_txLock);
    while (!m_stop) {
        if (m_txQueue.empty()) {
            m_txWake.wait_for(lock, std::chrono::milliseconds(5));
            continue;
        }
        const int64_t wait = m_txQueue.front().dueNs - nowNs();
        if (wait > 0) {
            m_txWake.wait_for(lock, std::chrono::nanoseconds(wait));
            continue;
        }
        Bytes f = std::move(m_txQueue.front().frame);
        m_txQueue.pop_front();
        lock.unlock();
        send(std::move(f));
        lock.lock();
    }
}

// With duplicateReplies the same frame goes out twice back to back.
void ControllerEmulator::send(Bytes frame) {
    const int copies = duplicateReplies ? 2 : 1;
    for (int i = 0; i < copies; ++i)
        m_socket.send(frame.data(), frame.size());
}

// Handles one frame on the receive thread: it checks the framing, serves every segment under
// m_lock and then sends, delays or drops the reply.
void ControllerEmulator::handle(const uint8_t* f, size_t len) {
    if (len < 14 || std::memcmp(f, kController, 6) != 0)
        return;
    const uint16_t etherType = be16(f + 12);
    size_t header = 0;
    bool udp = false;
    // Raw frames carry the payload right after the 14-byte ethernet header.
    if (etherType == 0x88a4) {
        header = 14;
    } else if (etherType == 0x0800 && len >= 42 && f[14] == 0x45 && f[23] == 17 && be16(f + 36) == 8080) {
        header = 42;
        udp = true;
        const uint16_t udpLength = be16(f + 38);
        // Pseudo header: both IP addresses (frame bytes 26-33), a zero, protocol 17 and the UDP
        // length, as the UDP checksum requires.
        uint8_t pseudo[12];
        std::memcpy(pseudo, f + 26, 8);
        pseudo[8] = 0;
        pseudo[9] = 17;
        putBe16(pseudo + 10, udpLength);
        uint8_t udpHead[8];
        std::memcpy(udpHead, f + 34, 8);
        // The stored checksum is zeroed in the copy, so the sum computed here can be compared with
        // it.
        udpHead[6] = udpHead[7] = 0;
        uint16_t udpSum = onesComplement({{pseudo, 12}, {udpHead, 8}, {f + 42, size_t(udpLength) - 8}});
        // A computed 0 is sent as 0xffff in UDP, so the expected value is mapped the same way.
        if (udpSum == 0)
            udpSum = 0xffff;
        // Every UDP check must hold: a valid IP header sum, the same UDP checksum, and IP and UDP
        // lengths that match the frame exactly, so trailing padding fails too.
        if (onesComplement({{f + 14, 20}}) != 0 || be16(f + 40) != udpSum || be16(f + 16) != len - 14 ||
            udpLength != len - 34) {
            ++m_badChecksums;
            return;
        }
        ++m_udpSeen;
    } else {
        return;
    }
    ++m_framesSeen;
    // Bytes beyond a whole number of words are ignored.
    const int n = int((len - header) / 4);
    Words req(static_cast<size_t>(n), 0u);
    for (int k = 0; k < n; ++k)
        req[size_t(k)] = le32(f + header + 4 * size_t(k));
    // Frames this short are counted in m_framesSeen but neither served nor answered.
    if (n < 3)
        return;
    // Word 1 should equal 8n - 9; for n = 45 that is 351. A mismatch is only counted, and the
    // frame is still served.
    if (req[1] != uint32_t(8 * n - 9))
        ++m_badLengthWords;
    // The reply starts as a copy, so word 0 and each segment's length and station words are echoed
    // unless serveSegment overwrites them.
    Words reply = req;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        simulate(nowNs());
        if (m_firstFrames.size() < 64)
            m_firstFrames.emplace_back(f, f + len);
        m_payloads.push_back(req);
        if (m_payloads.size() > 4096)
            m_payloads.pop_front();
        // Segments start at word 2, and the last word is never part of one. For n = 45 a segment
        // with length word 41 covers words 2-43, and i = 44 ends the loop.
        int i = 2;
        while (i < n - 1) {
            // The low half of a segment's first word is its length minus one; the station number
            // is the high half of its second word.
            const int words = int(req[size_t(i)] & 0xffff) + 1;
            // A segment that would run into the last word, or is shorter than 3 words, ends the
            // walk, and the words after it are echoed unchanged.
            if (i + words > n - 1 || words < 3)
                break;
            Station& s = station(uint16_t(req[size_t(i) + 1] >> 16), words);
            serveSegment(s, &req[size_t(i)], &reply[size_t(i)], words);
            i += words;
        }
        // Counts every served frame, answered or not. With dropEvery 3, the replies to frames 3,
        // 6, 9 and so on are dropped.
        ++m_replyCount;
    }
    if (silent || (udp ? !answerUdp : !answerRaw))
        return;
    if (dropReplies > 0) {
        --dropReplies;
        return;
    }
    const int every = dropEvery;
    if (every > 0 && m_replyCount % uint64_t(every) == 0)
        return;
    if (staleReplies > 0) {
        --staleReplies;
        // Word 0 moves by half of its 10-bit range, so it no longer matches the request; for
        // example 3 becomes 515.
        reply[0] = (reply[0] + 512) & 1023;
    }
    Bytes out(header + 4 * size_t(n));
    std::memset(out.data(), 0xff, 6);
    std::memcpy(out.data() + 6, kController, 6);
    if (udp) {
        // Copies the ether type and the IP and UDP headers from the request (bytes 12-41), then
        // replaces the addresses and the IP checksum.
        std::memcpy(out.data() + 12, f + 12, 30);
        uint8_t* ip = out.data() + 14;
        std::memcpy(ip + 12, kControllerIp, 4);
        std::memcpy(ip + 16, kHostIp, 4);
        ip[10] = ip[11] = 0;
        putBe16(ip + 10, onesComplement({{ip, 20}}));
        uint8_t* u = ip + 20;
        // The UDP checksum is cleared here and computed after the payload is written, since it
        // covers the payload.
        u[6] = u[7] = 0;
    } else {
        putBe16(out.data() + 12, 0x88a4);
    }
    for (int k = 0; k < n; ++k)
        putLe32(out.data() + header + 4 * size_t(k), reply[size_t(k)]);
    if (udp) {
        uint8_t* ip = out.data() + 14;
        uint8_t* u = ip + 20;
        uint8_t pseudo[12];
        std::memcpy(pseudo, ip + 12, 8);
        pseudo[8] = 0;
        pseudo[9] = 17;
        putBe16(pseudo + 10, be16(u + 4));
        uint16_t sum = onesComplement({{pseudo, 12}, {u, size_t(be16(u + 4))}});
        putBe16(u + 6, sum == 0 ? 0xffff : sum);
    }
    // The delay is read once, so a concurrent change cannot split this decision.
    const int delay = replyDelayUs;
    if (delay > 0) {
        std::lock_guard<std::mutex> lock(m_txLock);
        m_txQueue.push_back({nowNs() + int64_t(delay) * 1000, std::move(out)});
        m_txWake.notify_all();
    } else {
        send(std::move(out));
    }
}

// Records the segment, applies register writes and reads, runs new messages and list blocks, and
// finally lets fillReply write the station's report.
void ControllerEmulator::serveSegment(Station& s, const uint32_t* req, uint32_t* reply, int words) {
    s.lastRequest.assign(req, req + words);
    // A station's type is used only for lengths it accepts; otherwise this segment alone is
    // treated as the type its length suggests.
    const uint16_t type = fitsType(s.type, words) ? s.type : typeOfLength(words);
    // Registers: a request stays in the frame until the host saw its acknowledgement, so only a change of
    // the request bits is a new access.
    const uint32_t ignored = ignoredRegister;
    // The low byte of word 1 is the register to write and the next byte the register to read. An
    // ignored register is cleared from both, so the host never sees it acknowledged and the access
    // is never logged.
    uint32_t ack = req[1];
    if (ignored && (ack & 0xff) == ignored)
        ack &= ~0xffu;
    if (ignored && ((ack >> 8) & 0xff) == ignored)
        ack &= ~0xff00u;
    const uint32_t writeReg = ack & 0xff;
    const uint32_t readReg = (ack >> 8) & 0xff;
    // Writing the same register twice in a row takes a request without it in between, because only
    // a change counts.
    if (writeReg && writeReg != s.lastWriteBits) {
        const uint32_t value = req[2];
        s.regs[writeReg] = value;
        m_registers.push_back({true, {s.number, writeReg, value}});
        // Register 80 starts the list with 1. Writing 0 stops it, drops the queued words and
        // counts everything received as executed.
        if (writeReg == 80) {
            s.listRunning = value == 1;
            if (value == 0) {
                s.listPending.clear();
                s.executed = s.received;
            }
        }
    }
    s.lastWriteBits = writeReg;
    uint32_t readValue = 0;
    // Registers 1 and 2 read the station number and version, register 6 always reads 0, and the
    // others read what was last written, or 0.
    if (readReg) {
        if (readReg == 1)
            readValue = s.number;
        else if (readReg == 2)
            readValue = s.version;
        else if (readReg == 6)
            readValue = 0;
        else
            readValue = s.regs.count(readReg) ? s.regs[readReg] : 0;
        if (readReg != s.lastReadBits)
            m_registers.push_back({false, {s.number, readReg, readValue}});
    }
    s.lastReadBits = readReg;
    // The reply has the request's length word and station; everything after the register words is the
    // station's own report.
    std::fill(reply + 3, reply + words, 0u);
    reply[1] = ack;
    reply[2] = readReg ? readValue : 0;
    // The outputs are taken from every request and echoed by fillReply in word 3.
    s.outputs = req[3];

    if (type >= 2 && type <= 5 && words > 6) {
        // Word 5's high half is the number of message words and its low half the batch number. For
        // example, 0x00050003 is batch 3 with 5 words, starting at word 6.
        const uint32_t header = req[5];
        if (header == 0xffff0000u) {
            // A fresh layout: batch and block counting start again.
            s.lastBatch = 0;
            if (type == 5 && words >= 298)
                s.lastBlock = req[41];
        } else if (uint16_t(header) != s.lastBatch) {
            s.lastBatch = uint16_t(header);
            const int count = int(header >> 16);
            const int area = std::min(count, words - 6);
            int k = 0;
            while (k < area) {
                const uint8_t code = uint8_t(req[6 + k] >> 16);
                const int length = commandLength(code);
                // An unknown code, or a message that would run past the area, ends the batch here.
                if (length == 0 || k + length > area)
                    break;
                Words m(req + 6 + k, req + 6 + k + length);
                m_messages.push_back({s.number, m});
                execute(s, m);
                k += length;
            }
        }
        // A change of word 41 brings a block of 256 list words in words 42-297, which is why 298
        // words are required.
        if (type == 5 && words >= 298 && req[41] != s.lastBlock) {
            s.lastBlock = req[41];
            for (int k = 0; k < 256; ++k)
                s.listPending.push_back(req[42 + k]);
            s.received += 256;
        }
    }
    fillReply(s, reply, words);
}

// Every state change also bumps the axis's count, which the reports carry.
void ControllerEmulator::setAxisState(Station& s, int a, uint8_t state) {
    s.axes[a].state = state;
    ++s.axes[a].count;
}

// The stop code becomes the reported state, and a buffer move ends with it.
void ControllerEmulator::stopAxis(Station& s, int a, uint8_t code) {
    s.axes[a].mode = 0;
    s.axes[a].bufferMove = false;
    setAxisState(s, a, code);
}

// Word 0 holds the code in bits 16-23, the axis in the low 4 bits and the relative flag in bit 28.
void ControllerEmulator::execute(Station& s, const Words& m) {
    const uint32_t w = m[0];
    const uint8_t code = uint8_t(w >> 16);
    const int axis = int(w & 0xf);
    const bool relative = ((w >> 28) & 1) != 0;
    Axis& x = s.axes[axis];
    auto pointMove = [&](int a, double target, double speed) {
        Axis& y = s.axes[a];
        y.target = target;
        y.mode = 2;
        if (speed > 0)
            y.maxSpeed = speed;
        setAxisState(s, a, 1);
    };
    switch (code) {
    case 0x0a:
    case 0x0b:
    case 0x0c:
    case 0x0d:
    case 0x0e:
        // Codes 0x0a-0x0e fill trig in order: code - 0x0a is the index.
        x.trig[code - 0x0a] = int32_t(m[1]);
        break;
    case 0x10:
        x.mode = 1;
        x.speed = asFloat(m[1]);
        setAxisState(s, axis, 1);
        break;
    case 0x11:
        // Point moves pass speed 0, so the axis keeps the maxSpeed of its last profile.
        pointMove(axis, relative ? x.pos + int32_t(m[1]) : double(int32_t(m[1])), 0);
        break;
    case 0x12:
        x.maxSpeed = asFloat(m[1]);
        break;
    case 0x13:
        x.maxSpeed = asFloat(m[2]);
        break;
    case 0x14:
        pointMove(axis, relative ? x.pos + int32_t(m[1]) : double(int32_t(m[1])), 0);
        break;
    case 0x16:
    case 0x17:
        // Only a moving axis stops: with the high nibble set the state is 23, otherwise 22.
        if (x.mode != 0)
            stopAxis(s, axis, (w >> 28) ? 23 : 22);
        break;
    case 0x20:
        // Bit 24 selects one of two coordinate speeds, which the coordinated moves below use.
        s.coordinateSpeed[(w >> 24) & 1] = asFloat(m[2]);
        break;
    case 0x21:
    case 0x22:
    case 0x23:
    case 0x24:
    case 0x25:
    case 0x28:
    case 0x29: {
        // The axes sit in successive nibbles of word 0: 0x21-0x23 move two, 0x25 four and the rest
        // three. For example, low bits 0x031 move axes 1 and 3 for a two-axis code.
        const int n = code == 0x23 || code == 0x21 || code == 0x22 ? 2 : (code == 0x25 ? 4 : 3);
        const double speed = s.coordinateSpeed[(w >> 24) & 1];
        for (int k = 0; k < n; ++k) {
            const int a = int((w >> (4 * k)) & 0xf);
            pointMove(a, relative ? s.axes[a].pos + int32_t(m[1 + k]) : double(int32_t(m[1 + k])), speed);
        }
        break;
    }
    case 0x27:
        for (int a = 0; a < 16; ++a)
            if (s.axes[a].mode != 0)
                stopAxis(s, a, 22);
        break;
    case 0x30:
        // Setting the command position moves the difference into the offset, so the reported
        // encoder value does not change. For example, pos 100 set to 40 adds 60 to the offset.
        x.encoderOffset += x.pos - int32_t(m[1]);
        x.pos = int32_t(m[1]);
        break;
    case 0x31:
        // Sets the encoder value to m[1] without moving the command position.
        x.encoderOffset = int32_t(m[1]) - x.pos;
        break;
    case 0x52:
        // A 0x52 while the buffer is idle starts a new buffer; while it runs, it is appended.
        if (!s.bufferRunning)
            s.buffer.clear();
        s.buffer.push_back(m);
        break;
    case 0x53:
    case 0x54:
    case 0x55:
    case 0x56:
    case 0x57:
    case 0x58:
    case 0x59:
    case 0x60:
    case 0x61:
    case 0x62:
    case 0x68:
    case 0x69:
    case 0x6a:
        s.buffer.push_back(m);
        break;
    case 0x64:
    case 0x65:
        // The buffer reports when it ends (or is stopped), not when it starts.
        s.bufferRunning = true;
        s.bufferAt = 0;
        s.bufferWaitMs = 0;
        break;
    case 0x67:
        s.bufferRunning = false;
        s.bufferState = 30;
        ++s.bufferStateCount;
        break;
    case 0x79:
        s.flash[m[1]] = m[2];
        break;
    case 0x7a:
        s.flashAddress = m[1];
        // An address never written reads as 0xffffffff. fillReply reports the address and value
        // once a read has set a nonzero address.
        s.flashValue = s.flash.count(m[1]) ? s.flash[m[1]] : 0xffffffffu;
        break;
    default:
        break;
    }
}

// Advances one axis by dt seconds, latches home edges, and stops a moving axis on the first
// trigger that matches.
void ControllerEmulator::stepAxis(Station& s, int a, double dt) {
    Axis& x = s.axes[a];
    const AxisWorld& W = x.world;
    const double before = x.pos;
    const bool wasMoving = x.mode != 0;
    if (x.mode == 1) {
        x.pos += x.speed * dt;
    } else if (x.mode == 2) {
        // Without a profile speed the world's default speed is used. The final step lands exactly
        // on target and sets state 0.
        const double v = x.maxSpeed > 0 ? x.maxSpeed : W.defaultSpeed;
        const double step = v * dt;
        const double d = x.target - x.pos;
        if (std::fabs(d) <= step) {
            x.pos = x.target;
            x.mode = 0;
            x.bufferMove = false;
            setAxisState(s, a, 0);
        } else {
            x.pos += d > 0 ? step : -step;
        }
    }
    const bool inHome = x.pos >= W.homeFrom && x.pos <= W.homeTo;
    const int home = inHome == W.homeActiveHigh ? 1 : 0;
    // Axes 0-7 latch at registers 16/24 (command position) and 32/40 (encoder) plus the axis, on
    // rise and fall; axes 8-15 use the same layout from 112. For example, a rise on axis 9 writes
    // register 129.
    if (x.lastHome >= 0 && home != x.lastHome) {
        // The controller latches command position and encoder on both edges of the home input.
        const bool rise = home == 1;
        const uint32_t base = a < 8 ? 0 : 112;
        const uint32_t ch = uint32_t(a < 8 ? a : a - 8);
        s.regs[base + (rise ? 16 : 24) + ch] = uint32_t(int32_t(std::lround(x.pos)));
        s.regs[base + (rise ? 32 : 40) + ch] = uint32_t(int32_t(std::lround(x.pos + x.encoderOffset)));
    }
    x.lastHome = home;
    // Triggers are checked only for an axis that moved in this step and is still moving.
    if (!wasMoving || x.mode == 0)
        return;
    const int positive = (x.pos >= W.positiveLimit) == W.limitActiveHigh ? 1 : 0;
    const int negative = (x.pos <= W.negativeLimit) == W.limitActiveHigh ? 1 : 0;
    const double dir = x.pos - before;
    // Priority is alarm, then the positive limit when moving up, the negative limit when moving
    // down, home, and finally index.
    int code = triggerCode(x.trig[0], x.alarm ? 1 : 0, 4, 5);
    if (!code && dir > 0)
        code = triggerCode(x.trig[3], positive, 14, 15);
    if (!code && dir < 0)
        code = triggerCode(x.trig[4], negative, 16, 17);
    if (!code)
        code = triggerCode(x.trig[2], home, 12, 13);
    // Any nonzero index mode stops the axis when it crosses a multiple of indexPeriod; modes 2 and
    // 4 give 11 and the others 10.
    if (!code && x.trig[1] != 0 && W.indexPeriod > 0 &&
        std::floor(before / W.indexPeriod) != std::floor(x.pos / W.indexPeriod))
        code = (x.trig[1] == 2 || x.trig[1] == 4) ? 11 : 10;
    if (code)
        stopAxis(s, a, uint8_t(code));
}

// Runs whole words from the credit. At 0.5 words per ms one word runs every 2 ms. The credit is
// zeroed when the queue empties, so idle time cannot bank words for later.
void ControllerEmulator::runList(Station& s, double dtMs) {
    if (!s.listRunning) {
        s.listCredit = 0;
        return;
    }
    s.listCredit += listWordsPerMs * dtMs;
    while (s.listCredit >= 1 && !s.listPending.empty()) {
        const uint32_t word = s.listPending.front();
        s.listPending.pop_front();
        ++s.executed;
        s.listCredit -= 1;
        if (logList)
            m_executed.push_back(word);
    }
    if (s.listPending.empty())
        s.listCredit = 0;
}

// Runs at most one buffer step per simulated millisecond, and waits for wait times and for buffer
// moves to finish. Running past the last step reports state 0.
void ControllerEmulator::runBuffer(Station& s, double dtMs) {
    if (!s.bufferRunning)
        return;
    if (s.bufferWaitMs > 0) {
        s.bufferWaitMs -= dtMs;
        return;
    }
    for (const Axis& x : s.axes)
        if (x.bufferMove)
            return;
    if (s.bufferAt >= s.buffer.size()) {
        s.bufferRunning = false;
        s.bufferState = 0;
        ++s.bufferStateCount;
        return;
    }
    const Words& m = s.buffer[s.bufferAt];
    const uint32_t w = m[0];
    const bool relative = ((w >> 28) & 1) != 0;
    auto move = [&](int a, int32_t value) {
        Axis& x = s.axes[a];
        x.target = relative ? x.pos + value : double(value);
        x.mode = 2;
        x.bufferMove = true;
        if (s.bufferSpeed > 0)
            x.maxSpeed = s.bufferSpeed;
        setAxisState(s, a, 1);
    };
    switch (uint8_t(w >> 16)) {
    case 0x53:
        s.bufferSpeed = asFloat(m[2]);
        break;
    case 0x54:
        move(int(w & 0xf), int32_t(m[1]));
        break;
    case 0x55:
    case 0x56:
    case 0x57:
        for (size_t k = 1; k < m.size(); ++k)
            move(int((w >> (4 * (k - 1))) & 0xf), int32_t(m[k]));
        break;
    case 0x58:
    case 0x59:
        move(int(w & 0xf), int32_t(m[1]));
        move(int((w >> 4) & 0xf), int32_t(m[2]));
        break;
    case 0x60:
        // The wait is in milliseconds, counted down 1 per step; for example, 5 holds the buffer
        // for 5 steps.
        s.bufferWaitMs = double(int32_t(m[1]));
        break;
    case 0x61:
        if (w >> 28)
            s.outputs |= 1u << (m[1] & 31);
        else
            s.outputs &= ~(1u << (m[1] & 31));
        break;
    case 0x62:
        if (((s.inputs >> (m[1] & 31)) & 1) != ((w >> 28) & 1))
            return; // waits for the input
        break;
    default:
        break;
    }
    // The reported position is the index of the step just taken, and its count bumps with every
    // step.
    s.bufferPosition = uint16_t(s.bufferAt);
    ++s.bufferPositionCount;
    ++s.bufferAt;
}

// Only whole milliseconds are simulated, and the remainder is carried over. After a gap longer
// than 50 ms the stations advance only 50 steps, though m_lastSimNs still catches up fully.
void ControllerEmulator::simulate(int64_t now) {
    int steps = int((now - m_lastSimNs) / 1000000);
    if (steps <= 0)
        return;
    m_lastSimNs += int64_t(steps) * 1000000;
    steps = std::min(steps, 50);
    for (int k = 0; k < steps; ++k)
        for (auto& entry : m_stations) {
            Station& s = *entry.second;
            const int n = axesOfType(s.type);
            for (int a = 0; a < n; ++a)
                stepAxis(s, a, 0.001);
            runList(s, 1);
            runBuffer(s, 1);
            // The capture ring has 4050 slots for type 7 and 1000 for the rest, matching
            // fillCapture.
            s.captureWrite = (s.captureWrite + 1) % (s.type == 7 ? 4050 : 1000);
        }
}

// Writes the station's report for its type. The put lambda drops words beyond the segment, and the
// forced words go last, so they win over anything simulated.
void ControllerEmulator::fillReply(Station& s, uint32_t* reply, int words) {
    const uint16_t type = fitsType(s.type, words) ? s.type : typeOfLength(words);
    auto put = [&](int k, uint32_t v) {
        if (k >= 0 && k < words)
            reply[k] = v;
    };
    put(3, s.outputs);
    if (type == 0 || type == 1 || type == 6 || type == 7) {
        put(4, s.inputs);
        if (type != 6)
            put(5, s.inputs2);
    }
    if (type == 8)
        put(4, 0);
    // Types 2-5: positions in words 7 onward, limit, home and alarm bits in words 4 and 5, inputs
    // in word 6, then encoders, state pairs, buffer state and position, flash and, for type 5, the
    // list counters.
    if (type >= 2 && type <= 5) {
        const int n = axesOfType(type);
        uint32_t w4 = 0, w5 = 0;
        for (int a = 0; a < n; ++a) {
            const Axis& x = s.axes[a];
            const AxisWorld& W = x.world;
            const int positive = (x.pos >= W.positiveLimit) == W.limitActiveHigh ? 1 : 0;
            const int negative = (x.pos <= W.negativeLimit) == W.limitActiveHigh ? 1 : 0;
            const int home = (x.pos >= W.homeFrom && x.pos <= W.homeTo) == W.homeActiveHigh ? 1 : 0;
            // Type 4 splits its 16 axes over two words. The other types pack negative limit,
            // positive limit, home and alarm into one byte each of word 5, with idle axes in word
            // 4.
            if (type == 4) {
                w4 |= uint32_t(negative) << a | uint32_t(positive) << (16 + a);
                w5 |= uint32_t(home) << a | uint32_t(x.alarm ? 1 : 0) << (16 + a);
            } else {
                w5 |= uint32_t(negative) << a | uint32_t(positive) << (8 + a) | uint32_t(home) << (16 + a) |
                      uint32_t(x.alarm ? 1 : 0) << (24 + a);
                w4 |= uint32_t(x.mode == 0 ? 1 : 0) << a;
            }
            put(7 + a, uint32_t(int32_t(std::lround(x.pos))));
        }
        put(4, w4);
        put(5, w5);
        put(6, s.inputs);
        const int encoderFirst = type == 3 ? 15 : 11;
        const int stateFirst = type == 3 ? 31 : (type == 4 ? 23 : 19);
        const int bufferWord = type == 3 ? 35 : (type == 4 ? 31 : 21);
        for (int a = 0; a < n; ++a) {
            const Axis& x = s.axes[a];
            if (type != 4)
                put(encoderFirst + a, uint32_t(int32_t(std::lround(x.pos + x.encoderOffset))));
        }
        // Each state word holds two axes: state and count of the even axis in the low half and of
        // the odd axis in the high half.
        for (int a = 0; a < n; a += 2) {
            const Axis& x0 = s.axes[a];
            const Axis& x1 = s.axes[a + 1];
            put(stateFirst + a / 2, uint32_t(x0.state) | uint32_t(x0.count) << 8 | uint32_t(x1.state) << 16 |
                                        uint32_t(x1.count) << 24);
        }
        put(bufferWord, uint32_t(s.bufferState) | uint32_t(s.bufferStateCount) << 8);
        put(bufferWord + 1, uint32_t(s.bufferPosition) | uint32_t(s.bufferPositionCount) << 16);
        const int flashWord = type == 2 ? 32 : (type == 3 ? 42 : (type == 5 ? 37 : -1));
        // Flash words appear only after a read request has set a nonzero address.
        if (flashWord > 0 && s.flashAddress != 0) {
            put(flashWord, s.flashAddress);
            put(flashWord + 1, s.flashValue);
        }
        if (type == 5) {
            put(32, uint32_t(s.received >> 32));
            put(33, uint32_t(s.received));
            put(34, uint32_t(s.executed >> 32));
            put(35, uint32_t(s.executed));
        }
    }
    fillCapture(s, reply, words);
    for (const auto& f : s.forced)
        put(f.first, f.second);
}

// Only segment lengths 242, 257 and 318 carry capture data, and each layout fills its segment
// exactly: 41 + 1 + 20 × 10 = 242, 56 + 1 + 200 = 257 and 17 + 1 + 75 × 4 = 318.
void ControllerEmulator::fillCapture(Station& s, uint32_t* reply, int words) {
    int indexWord, perReply, ring, wordsPerSample;
    if (words == 242) {
        indexWord = 41, perReply = 20, ring = 1000, wordsPerSample = 10;
    } else if (words == 257) {
        indexWord = 56, perReply = 20, ring = 1000, wordsPerSample = 10;
    } else if (words == 318) {
        indexWord = 17, perReply = 75, ring = 4050, wordsPerSample = 4;
    } else {
        return;
    }
    // The host tells where it has read to in bits 20-31 of its word 0.
    const int r = int(s.lastRequest.empty() ? 0 : s.lastRequest[0] >> 20) % ring;
    // The index word holds the write position in the high half and the read position from the host
    // in the low half.
    reply[indexWord] = uint32_t(s.captureWrite) << 16 | uint32_t(r);
    const int trigger = captureTriggerFrom;
    for (int j = 0; j < perReply; ++j) {
        const int p = (r + j) % ring;
        uint32_t* w = reply + indexWord + 1 + j * wordsPerSample;
        // Samples at ring positions from captureTriggerFrom onward carry the trigger bit; -1
        // leaves it clear.
        const uint32_t bit = (trigger >= 0 && p >= trigger) ? 1 : 0;
        if (wordsPerSample == 10) {
            for (int a = 0; a < 4; ++a) {
                // Sample values follow from the position alone: at p = 3 the four axes read 30-33
                // and the next four -30 to -33, so a test can tell which slots it received.
                w[a] = uint32_t(10 * p + a);
                w[4 + a] = uint32_t(-(10 * p + a));
            }
            w[8] = uint32_t(p & 0xffff) | uint32_t((p + 1000) & 0xffff) << 16;
            w[9] = uint32_t((p + 2000) & 0xffff) | bit << 16;
        } else {
            for (int k = 0; k < 4; ++k)
                w[k] = uint32_t((p + 1000 * k) & 0xffff) | uint32_t((p + 1000 * k + 500) & 0xffff) << 16;
        }
    }
}

} // namespace axtest
