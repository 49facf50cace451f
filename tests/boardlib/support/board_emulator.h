// A stand-in for the laser control board on the far end of the test wire: it answers the device and link
// probes, every immediate command (keeping what setters set, so getters read it back), heartbeats and list
// frames, runs its two list slots at a simulated speed and logs every entry it executes. Faults can be
// switched on to test the library's retries and time-outs.
//
// List commands are taken literally, as a board that cannot tell a resend from a new command must:
// opening a slot that is queued or running drops it; running a slot (0x07, 0x0E) runs it now from its
// first entry, abandoning whatever runs; chaining (0x06, 0x0F) queues the slot being loaded once more,
// also when it is already queued or has run. A slot flag is set from the slot's opening until its run ends.
#pragma once

#include "../../support/rig_socket.h"

#include <array>
#include <atomic>
#include <bitset>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vxtest {

class NetnsRig;

using Bytes = std::vector<uint8_t>;
using Entry = std::array<uint8_t, 12>;

class BoardEmulator {
public:
    explicit BoardEmulator(const NetnsRig& rig);
    ~BoardEmulator();
    BoardEmulator(const BoardEmulator&) = delete;
    BoardEmulator& operator=(const BoardEmulator&) = delete;

    bool ok() const { return m_socket.isOpen(); }
    std::string error() const { return m_socket.error(); }

    // Back to a fresh board: default knobs, empty logs, no list, no stored settings.
    void reset();

    // ---- knobs
    std::atomic<uint16_t> deviceType{440};
    std::atomic<bool> silent{false}; // answers nothing at all
    std::atomic<bool> answerHeartbeats{true};
    std::atomic<int> replyDelayUs{0};          // before every reply; the board reads nothing meanwhile
    std::atomic<int> lateReplyUs{0};           // command replies leave this late; the board acts at once
                                               // and keeps reading frames meanwhile
    std::atomic<int> dropReplies{0};           // the next k command replies are not sent
    std::atomic<int> dropAcks{0};              // the next k list-frame acknowledgements are not sent
    std::atomic<int> dropAckEvery{0};          // every n-th list frame that arrives goes unacknowledged
    std::atomic<bool> duplicateReplies{false}; // every reply and acknowledgement goes out twice
    std::atomic<int> wrongLengthReplies{0};    // the next k command replies go out 1000 bytes long instead
    std::atomic<bool> slotsBusy{false};  // the list-state query reports a running list and both slots in use
    std::atomic<int> entriesPerMs{5000}; // simulated execution speed of the list slots
    std::atomic<uint8_t> inputByte{0x05};
    std::atomic<uint8_t> outputByte{0x00};
    std::atomic<uint8_t> alarmByte{0x00};
    std::atomic<uint32_t> markCostMs{12500};
    void setSilentCode(uint8_t code, bool silentOn);
    // Running counts without copying the log: moves executed, and polls in which a running slot
    // had time for an entry but was still waiting for it (the list ran dry).
    std::atomic<uint64_t> executedMoves{0};
    std::atomic<uint64_t> starvedPolls{0};

    // ---- what arrived (heartbeats only counted)
    std::vector<Bytes> frames() const;               // every frame but heartbeats, in arrival order
    std::vector<Bytes> commands(uint8_t code) const; // kind-2 requests of one command code
    std::vector<Bytes> linkProbes() const;
    std::vector<Bytes> listFrames() const; // kind-3 frames that are not heartbeats
    // Command codes of the kind-2 requests, in order, without the list-state query (0x04).
    std::vector<uint8_t> commandCodes(bool withListState = false) const;
    int heartbeats() const;
    Bytes lastHeartbeat() const;
    std::vector<Entry> executed() const; // entries the list slots ran, in order, end-of-list entries left out
    int roundsRun() const;               // slots run to their end-of-list entry
    std::string slotLoadLog() const;     // e.g. "open1 run1 open2 chain2 open1 chain1", "drop1" when a
                                         // queued or running slot is dropped
    void clearLogs();

    // The board's own axis position, as moves change it.
    int32_t axisPosition(uint16_t axis) const;

    // Polls until pred is true or timeoutMs passes.
    static bool waitUntil(const std::function<bool()>& pred, int timeoutMs) {
        return vxtest::waitUntil(pred, timeoutMs);
    }

private:
    void receiveLoop();
    void runLoop();
    void handle(const uint8_t* f, size_t len);
    void handleCommand(const uint8_t* f);
    void handleList(const uint8_t* f);
    void sendFrame(Bytes frame, bool isCommandReply);
    void sendNow(const Bytes& frame);
    void lateLoop();
    void dropFromRunQueue(int slot);
    Bytes replyFrame(uint16_t kind) const;
    void statusBytes(Bytes& r) const;

    RigSocket m_socket;
    std::atomic<bool> m_stop{false};
    std::thread m_rx;
    std::thread m_runner;
    std::thread m_lateSender;

    std::mutex m_lateLock; // replies waiting for their time
    std::condition_variable m_lateWake;
    std::multimap<std::chrono::steady_clock::time_point, Bytes> m_late;

    mutable std::mutex m_lock; // everything below
    std::vector<Bytes> m_frames;
    int m_heartbeats = 0;
    Bytes m_lastHeartbeat;
    std::bitset<256> m_silentCodes;

    // list slots 1 and 2
    struct Slot {
        std::vector<Entry> entries;
        bool inUse = false;
        bool loop = false;
    };
    Slot m_slots[3];
    int m_loading = 0;          // slot that list frames fill
    std::deque<int> m_runQueue; // front: the running slot
    size_t m_runPos = 0;
    bool m_haveListIndex = false;
    uint16_t m_lastListIndex = 0;
    int m_listArrivals = 0;
    std::vector<Entry> m_executed;
    int m_rounds = 0;
    std::string m_slotLog;
    int16_t m_xy2[3] = {0, 0, 0};

    std::map<std::pair<uint8_t, uint16_t>, std::array<uint8_t, 10>> m_settings;
    std::map<uint16_t, int32_t> m_axisPos;
    std::map<uint16_t, float> m_axisSpeed;
    std::map<uint16_t, uint16_t> m_axisStopState;
    std::map<uint16_t, uint16_t> m_homeState;
};

} // namespace vxtest
