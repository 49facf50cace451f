// A stand-in for the motion and marking controller on the far end of the test wire. It answers raw and UDP
// frames segment by segment, keeps registers, outputs and the state of simulated axes (limit and home
// switches, index pulses, triggers that stop them), runs a marking station (type 5) that executes the list
// blocks it receives, and logs every register access and command message it sees. Faults can be switched
// on: drop, delay, duplicate or stale replies, silence, one transport not answered.
#pragma once

#include "../../support/rig_socket.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <condition_variable>

namespace vxtest {
class NetnsRig;
}

namespace axtest {

using Bytes = std::vector<uint8_t>;
using Words = std::vector<uint32_t>;

// Where the switches of one simulated axis sit (pulses) and at which level they read when active.
struct AxisWorld {
    double negativeLimit = -1e12; // active at or below
    double positiveLimit = 1e12;  // active at or above
    double homeFrom = 1e12;       // active within [homeFrom, homeTo]
    double homeTo = -1e12;
    int indexPeriod = 0; // an index pulse each time the position crosses a multiple of it (0: none)
    bool limitActiveHigh = true;
    bool homeActiveHigh = true;
    double defaultSpeed = 20000; // pulses per second of a point move before any profile
};

struct Message {
    uint16_t station;
    Words words; // the command word and its arguments, as the controller read them
};

struct RegisterAccess {
    uint16_t station;
    uint32_t reg;
    uint32_t value; // the value written, or the value answered to a read
};

class ControllerEmulator {
public:
    explicit ControllerEmulator(const vxtest::NetnsRig& rig);
    ~ControllerEmulator();
    ControllerEmulator(const ControllerEmulator&) = delete;
    ControllerEmulator& operator=(const ControllerEmulator&) = delete;

    bool ok() const { return m_socket.isOpen(); }
    std::string error() const { return m_socket.error(); }

    // Back to a fresh controller: default knobs, no stations, empty logs.
    void reset();
    // The type and firmware version word (register 2) of a station number.
    void setStation(uint16_t number, uint16_t type, uint32_t version);

    // ---- knobs
    std::atomic<bool> silent{false};
    std::atomic<bool> answerRaw{true};
    std::atomic<bool> answerUdp{true};
    std::atomic<int> replyDelayUs{0};
    std::atomic<int> dropReplies{0}; // the next k replies are not sent
    std::atomic<int> dropEvery{0};   // every n-th reply is not sent
    std::atomic<bool> duplicateReplies{false};
    std::atomic<int> staleReplies{0}; // the next k replies carry another sequence number
    std::atomic<int> listWordsPerMs{1000};
    std::atomic<uint32_t> ignoredRegister{0}; // accesses of this register are never acknowledged
    // The capture stream of a station in its capture form: one sample a millisecond into a ring; sample
    // p carries command positions 10p + axis, encoders -(10p + axis), analogue inputs p, p + 1000,
    // p + 2000 and p + 3000, and the trigger bit from ring position captureTriggerFrom on.
    std::atomic<int> captureTriggerFrom{-1};
    std::atomic<bool> logList{true};

    // ---- the world the stations see
    void setAxisWorld(uint16_t number, uint16_t axis, const AxisWorld& world);
    void setInputs(uint16_t number, uint32_t word, uint32_t word2 = 0);
    void setAlarm(uint16_t number, uint16_t axis, bool on);
    void setRegister(uint16_t number, uint32_t reg, uint32_t value);
    // A reply word the station reports whatever else happens (counters, head state, ...).
    void forceReplyWord(uint16_t number, int word, uint32_t value);
    void releaseReplyWord(uint16_t number, int word);

    // ---- what arrived
    std::vector<Bytes> firstFrames() const; // the first 64 frames after the last clearLogs, whole
    std::vector<Words> payloads() const;    // the payload words of the latest 4096 request frames
    std::vector<Message> messages(uint16_t number) const;
    std::vector<Message> messagesWithCode(uint16_t number, uint8_t code) const;
    std::vector<RegisterAccess> registerWrites(uint16_t number) const;
    std::vector<RegisterAccess> registerReads(uint16_t number) const;
    Words executedListWords() const;
    uint64_t listReceived(uint16_t number) const;
    uint32_t requestWord(uint16_t number, int word) const; // of the station's last segment
    double axisPosition(uint16_t number, uint16_t axis) const;
    uint8_t axisState(uint16_t number, uint16_t axis) const;
    uint32_t registerValue(uint16_t number, uint32_t reg) const;
    uint64_t framesSeen() const { return m_framesSeen; }
    uint64_t udpFramesSeen() const { return m_udpSeen; }
    uint64_t badChecksums() const { return m_badChecksums; }
    uint64_t badLengthWords() const { return m_badLengthWords; }
    void clearLogs();

    static bool waitUntil(const std::function<bool()>& pred, int timeoutMs) {
        return vxtest::waitUntil(pred, timeoutMs);
    }

private:
    struct Axis;
    struct Station;
    struct PendingReply {
        int64_t dueNs;
        Bytes frame;
    };

    void receiveLoop();
    void senderLoop();
    void handle(const uint8_t* f, size_t len);
    void serveSegment(Station& s, const uint32_t* req, uint32_t* reply, int words);
    void runCommands(Station& s, const uint32_t* req);
    void execute(Station& s, const Words& m);
    void simulate(int64_t nowNs);
    void stepAxis(Station& s, int a, double dt);
    void stopAxis(Station& s, int a, uint8_t code);
    void setAxisState(Station& s, int a, uint8_t state);
    void runBuffer(Station& s, double dtMs);
    void runList(Station& s, double dtMs);
    void fillReply(Station& s, uint32_t* reply, int words);
    void fillCapture(Station& s, uint32_t* reply, int words);
    Station& station(uint16_t number, int segmentWords);
    void send(Bytes frame);

    vxtest::RigSocket m_socket;
    std::atomic<bool> m_stop{false};
    std::thread m_rx;
    std::thread m_tx;

    mutable std::mutex m_lock; // everything below
    std::map<uint16_t, Station*> m_stations;
    std::map<uint16_t, std::pair<uint16_t, uint32_t>> m_models;
    std::vector<Bytes> m_firstFrames;
    std::deque<Words> m_payloads;
    std::vector<Message> m_messages;
    std::vector<std::pair<bool, RegisterAccess>> m_registers; // (write?, access)
    Words m_executed;
    int64_t m_lastSimNs = 0;
    uint64_t m_replyCount = 0;
    std::atomic<uint64_t> m_framesSeen{0};
    std::atomic<uint64_t> m_udpSeen{0};
    std::atomic<uint64_t> m_badChecksums{0};
    std::atomic<uint64_t> m_badLengthWords{0};

    std::mutex m_txLock;
    std::condition_variable m_txWake;
    std::deque<PendingReply> m_txQueue;
};

} // namespace axtest
