// The one engine of the board library: adapter, receive and sender threads, command exchange, status cache
// and marking list. VX_SDK is only a handle onto it.
#pragma once

#include "entry_pool.h"
#include "vx_thread.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>

struct pcap;
struct pcap_if;
struct pcap_pkthdr;

namespace vxlib {

struct PendingRequest;
struct EntryQueue;

// Reply bytes 24 to 33, where every reply value of a command sits.
using ReplyValues = std::array<uint8_t, 10>;

class VXSDKHandler {
public:
    static VXSDKHandler& instance();
    ~VXSDKHandler();
    VXSDKHandler(const VXSDKHandler&) = delete;
    VXSDKHandler& operator=(const VXSDKHandler&) = delete;

    // ---- connection
    int16_t connectCard();
    void disconnectCard();
    bool openAdapter(const pcap_if* adapter);
    bool sendPcapMsg(const uint8_t* frame);
    int send_recv(uint8_t* request, uint8_t* reply, uint16_t& index, bool useIndex);
    int recvMsg(uint8_t* reply, uint16_t index, int count);
    int isTargetDevice();
    void startMonitor();
    static void preciseDelayUs(int us);

    // Adapters to probe, by Linux interface name (comma-separated). Empty: the VXLIB_ADAPTER environment
    // variable, and when that is unset too, every adapter except "any" and loopback.
    void setAdapterName(const std::string& names);
    std::string adapterName() const;
    // The last failure the library could not report through a result: no capture permission, a sender
    // thread that gave up, ... Empty when nothing failed.
    std::string lastError() const;
    // A failure that ended a public call: "who: what" becomes lastError and one error line. Never throws.
    static void reportFailure(const char* who, const char* what) noexcept;
    bool isConnected() const;

    // ---- request, reply and receive path
    bool checkLinkStat();
    bool getLinkState();
    bool heardbeatMonitorEnable(uint16_t value);
    void packet_handler(const pcap_pkthdr* header, const uint8_t* bytes);

    // ---- marking list and sender
    bool startBuffer(bool repeat);
    void closeBuffer(bool repeat);
    bool execBuffer();
    bool execBufferLoop();
    bool autoChanged();
    bool autoChangedLoop();
    bool stopBuffer();
    int32_t getListSize() const { return m_msgListSize; }
    bool isBufferFree();
    bool getBufferListStat();
    int16_t findFreeSlot();
    void slotHandleMsg();
    bool handleMsgs(uint16_t slotFlags);
    eth_pkgmsg* takeEntry();
    void setRepeatMode(bool repeat) { m_repeatMode = repeat; }
    bool isListEmpty() const { return m_msgListSize == 0; }
    EntryPool& entryPool() { return m_entryPool; }

    // ---- status readers, port bits, mark time, output bits and the two unexported list builders
    int16_t getAlarm(uint16_t* alarm);
    int16_t readInputIOPort(uint16_t* value);
    int16_t readInputIOBitPort(uint16_t bit, uint16_t* level);
    int16_t readOutputIOPort(uint16_t* value);
    int16_t readOutputIOBitPort(uint16_t bit, uint16_t* level);
    uint16_t readInputIOPortValue();
    uint16_t readOutputIOPortValue();
    int16_t getMarkCostTime(uint64_t* ms);
    int16_t writeOutputIOBitTime(uint16_t bit, uint16_t level, uint16_t time);
    int16_t writeOutputIOBitPort(uint16_t bit, uint16_t level);
    int16_t appendOpcode3B(uint16_t value);
    void markXY2Both(uint16_t value);
    // list entries
    void blockDelay(uint32_t time);
    int32_t markXY2(uint16_t time, int16_t x, int16_t y, int16_t z);
    void redlightHigh();
    void redlightLow();
    void laserEnable();
    void laserDisenable();
    void moHigh();
    void moLow();
    void setFPKHigh(uint32_t value);
    void setFPKLow(uint32_t value);
    void setLaserPower(uint16_t power);
    void powerLockHigh();
    void powerLockLow();
    void paHigh(uint32_t value);
    void paLow(uint32_t value);
    void setPulsewidth(uint16_t width);
    void setPWMStartTime(uint32_t value);
    void setPWMAddTime(uint32_t value);
    void setPWMAddNumber(uint32_t value);
    void setPWMCycleTime(uint32_t value);
    void pwmOpen(uint32_t value);
    void pwmClose(uint32_t value);
    int16_t setAxisPosition4Buffer(uint16_t axis, int32_t position);
    int16_t setInputTriggleAxisStop4Buffer(uint16_t a, uint16_t b, uint16_t c, uint16_t d);
    int16_t setAxisSoftlimit4Buffer(uint16_t axis, int32_t first, int32_t second);
    int16_t setAxisSoftlimitEnable4Buffer(uint16_t axis, uint16_t enable);
    int16_t setAxisHometriggleStop4Buffer(uint16_t axis, uint16_t value);
    int16_t setAxisElptriggleStop4Buffer(uint16_t axis, uint16_t value);
    int16_t setAxisElntriggleStop4Buffer(uint16_t axis, uint16_t value);
    int16_t clearAxisStopState4Buffer(uint16_t axis);
    int16_t setSearchAxisHome14Buffer(uint16_t axis, uint16_t a, uint16_t b, uint16_t c, uint16_t d);
    int16_t setSearchAxisHome24Buffer(uint16_t axis, float a, float b);
    int16_t setSearchAxisHome34Buffer(uint16_t axis, int32_t value);
    int16_t setSearchAxisHomeDmaxATime4Buffer(uint16_t axis, uint16_t a, uint16_t b);
    int16_t searchAxisHomeStart4Buffer(uint16_t axis);
    int16_t setSearchAxisHomeStopTime4Buffer(uint16_t axis, uint16_t time);
    int16_t setSearchAxisHomeKeepPositon4Buffer(uint16_t value);
    int16_t axisJog4Buffer(uint16_t axis, float speed, float b);
    int16_t setAxisProfile14Buffer(uint16_t axis, float a, float b);
    int16_t setAxisProfile24Buffer(uint16_t axis, float a, float b);
    int16_t setAxisProfile34Buffer(uint16_t axis, float a, uint16_t b);
    int16_t axisUniaxialMove4Buffer(uint16_t axis, int32_t distance, uint16_t c, uint16_t d);
    int16_t setAxisStopProfile14Buffer(uint16_t axis, float a, float b);
    int16_t setAxisStopProfile24Buffer(uint16_t axis, uint16_t value);
    int16_t axisStop4Buffer(uint16_t axis, uint16_t b, uint16_t c);
    int16_t setInterpolationProfile14Buffer(float a, float b);
    int16_t setInterpolationProfile24Buffer(float a, float b);
    int16_t setInterpolationProfile34Buffer(float a, uint16_t b);
    int16_t setInterpolationAxisNum4Buffer(uint16_t a, uint16_t b);
    int16_t startInterpolationLine24Buffer(int32_t x, int32_t y, uint16_t mode);
    int16_t startInterpolationArc2Radius14Buffer(int32_t a, int32_t b, uint16_t c);
    int16_t startInterpolationArc2Radius24Buffer(int32_t a, uint16_t b, uint16_t c);
    int16_t setInterpolationStopProfile4Buffer(float a, float b, uint16_t c);
    int16_t interpolationStopEnable4Buffer(uint16_t value);
    int16_t startInterpolationArc2Center14Buffer(int32_t a, int32_t b, uint16_t c);
    int16_t startInterpolationArc2Center24Buffer(int32_t a, int32_t b, uint16_t c);
    int16_t startInterpolationArc2Center34Buffer(uint16_t a, uint16_t b);
    int16_t aloneDACOutputEnable4Buffer(uint16_t channel, uint16_t value);
    int16_t aloneSetPWMStartTime4Buffer(uint32_t value);
    int16_t aloneSetPWMAdderTime4Buffer(uint32_t value);
    int16_t aloneSetPWMAdderNumber4Buffer(uint32_t value);
    int16_t aloneSetPWMCycleTime4Buffer(uint32_t value);
    int16_t alonePWMOpen4Buffer(uint32_t value);
    int16_t alonePWMClose4Buffer(uint32_t value);
    int16_t aloneENHigh4Buffer();
    int16_t aloneENLow4Buffer();
    int16_t aloneREDHigh4Buffer();
    int16_t aloneREDLow4Buffer();
    // immediate queries
    int16_t getXY2State(uint16_t* state);
    int16_t getXY2Position(int16_t* x, int16_t* y, int16_t* z);
    int16_t getHomeport(uint16_t axis, uint16_t* level);
    int16_t getPositiveLimitport(uint16_t axis, uint16_t* level);
    int16_t getNegativeLimitport(uint16_t axis, uint16_t* level);
    int16_t getAxisPosition(uint16_t axis, int32_t* position);
    int16_t getAxisVelocity(uint16_t axis, float* speed);
    int16_t getInputTriggleAxisStop(uint16_t axis, uint16_t* a, uint16_t* b, uint16_t* c);
    int16_t getAxisSoftlimit(uint16_t axis, int32_t* first, int32_t* second);
    int16_t getAxisSoftlimitEnable(uint16_t axis, uint16_t* enable);
    int16_t getAxisHometriggleStop(uint16_t axis, uint16_t* value);
    int16_t getAxisElptriggleStop(uint16_t axis, uint16_t* value);
    int16_t getAxisElntriggleStop(uint16_t axis, uint16_t* value);
    int16_t getAxisStopState(uint16_t axis, uint16_t* state);
    int16_t getSearchAxisHomeState(uint16_t axis, uint16_t* state);
    int16_t getAxisProfile1(uint16_t axis, float* a, float* b);
    int16_t getAxisProfile2(uint16_t axis, float* a, float* b);
    int16_t getAxisProfile3(uint16_t axis, float* a, uint16_t* b);
    int16_t getAxisStopProfile1(uint16_t axis, float* a, float* b);
    int16_t getAxisStopProfile2(uint16_t axis, uint16_t* value);
    int16_t getAxisPulseMode(uint16_t axis, uint16_t* mode);
    int16_t getInterpolationProfile1(float* a, float* b);
    int16_t getInterpolationProfile2(float* a, float* b);
    int16_t getInterpolationProfile3(float* a, uint16_t* b);
    int16_t getInterpolationStopProfile(float* a, float* b, uint16_t* c);
    int16_t getfwversion(uint32_t* first, uint32_t* second);
    // immediate settings, motion and outputs
    int16_t writeOutputIOPort(uint16_t value);
    int16_t setAxisPosition(uint16_t axis, int32_t position);
    int16_t setInputTriggleAxisStop(uint16_t a, uint16_t b, uint16_t c, uint16_t d);
    int16_t setAxisSoftlimit(uint16_t axis, int32_t first, int32_t second);
    int16_t setAxisSoftlimitEnable(uint16_t axis, uint16_t enable);
    int16_t setAxisHometriggleStop(uint16_t axis, uint16_t value);
    int16_t setAxisElptriggleStop(uint16_t axis, uint16_t value);
    int16_t setAxisElntriggleStop(uint16_t axis, uint16_t value);
    int16_t clearAxisStopState(uint16_t axis);
    int16_t setSearchAxisHome1(uint16_t axis, uint16_t a, uint16_t b, uint16_t c, uint16_t d);
    int16_t setSearchAxisHome2(uint16_t axis, float a, float b);
    int16_t setSearchAxisHome3(uint16_t axis, int32_t value);
    int16_t setSearchAxisHomeDmaxATime(uint16_t axis, uint16_t a, uint16_t b);
    int16_t searchAxisHomeStart(uint16_t axis);
    int16_t searchAxisHomeStop(uint16_t axis);
    int16_t setSearchAxisHomeStopTime(uint16_t axis, uint16_t time);
    int16_t setSearchAxisHomeKeepPositon(uint16_t value);
    int16_t axisJog(uint16_t axis, float speed, float b);
    int16_t setAxisProfile1(uint16_t axis, float a, float b);
    int16_t setAxisProfile2(uint16_t axis, float a, float b);
    int16_t setAxisProfile3(uint16_t axis, float a, uint16_t b);
    int16_t axisUniaxialMove(uint16_t axis, int32_t distance, uint16_t mode);
    int16_t setAxisStopProfile1(uint16_t axis, float a, float b);
    int16_t setAxisStopProfile2(uint16_t axis, uint16_t value);
    int16_t axisStop(uint16_t axis, uint16_t mode);
    int16_t setAxisPulseMode(uint16_t axis, uint16_t mode);
    int16_t setInterpolationProfile1(float a, float b);
    int16_t setInterpolationProfile2(float a, float b);
    int16_t setInterpolationProfile3(float a, uint16_t b);
    int16_t setInterpolationAxisNum(uint16_t a, uint16_t b);
    int16_t startInterpolationLine2(int32_t x, int32_t y, uint16_t mode);
    int16_t startInterpolationArc2Radius1(int32_t a, int32_t b, uint16_t c);
    int16_t startInterpolationArc2Radius2(int32_t a, uint16_t b);
    int16_t setInterpolationStopProfile(float a, float b, uint16_t c);
    int16_t interpolationStopEnable(uint16_t value);
    int16_t startInterpolationArc2Center1(int32_t a, int32_t b, uint16_t c);
    int16_t startInterpolationArc2Center2(int32_t a, int32_t b, uint16_t c);
    int16_t startInterpolationArc2Center3(uint16_t value);

    // ---- state, read by the exported class and by tests
    std::atomic<bool> m_repeatMode{false};
    std::atomic<int32_t> m_readIndex{0};
    std::atomic<int32_t> m_roundCount{0};
    std::atomic<int32_t> m_sentCount{0};
    std::atomic<bool> m_firstRound{true};
    std::atomic<int16_t> m_deviceType{-1};

    std::atomic<bool> m_exitFlag{true};
    std::atomic<int32_t> m_msgListSize{0};
    std::atomic<bool> m_heartbeatEnable{true};
    std::atomic<bool> m_bufferSending{false};
    std::atomic<int16_t> m_listSlot{0};
    std::atomic<uint16_t> m_pkg_index{0};
    std::atomic<int64_t> m_lastRecvTime{0};
    std::atomic<int64_t> m_statusTime{0};
    std::atomic<uint16_t> m_ackIndex{0};
    std::atomic<uint16_t> m_boardListState{0xFFFF};
    std::atomic<uint16_t> m_slotFlags{0xFFFF};
    std::atomic<uint16_t> m_inputIOValue{0xFFFF};
    std::atomic<uint16_t> m_outputIOValue{0xFFFF};
    std::atomic<uint16_t> m_alarmValue{0xFFFF};
    std::atomic<int64_t> m_listStateTime{0};
    // The sender thread ended on a failure; lists stay unsent until stopBuffer and a new connection.
    std::atomic<bool> m_senderFailed{false};
    // The sender is past its idle check (streaming, finding a slot, starting a round).
    std::atomic<bool> m_senderBusy{false};
    // A closed list still takes entries: from closeBuffer until the list is reported done
    // (getBufferListStat true), stopBuffer, a caller's startBuffer or disconnectCard. Entries appended
    // meanwhile are streamed as further rounds, also after the sender has gone back to heartbeats.
    std::atomic<bool> m_listOpen{false};

    // Slot-wait bound of startBuffer, execBuffer and execBufferLoop.
    static constexpr int kSlotWaitMs = 2000;
    static constexpr int kSlotWaitPauseMs = 2;
    // The board counts as lost when nothing came from it for this long and the link probe is unanswered.
    static constexpr int kLinkLossMs = 3000;
    // A list-state reply later than this is taken as lost. A query waits for the replies still due to
    // earlier ones (at most this long) before it asks, so that no late reply passes for its own.
    static constexpr int kListStateReplyLostMs = 100;

private:
    VXSDKHandler();

    struct Exchange {
        const char* timeoutText = nullptr; // per-try time-out line; null: none
        uint8_t code = 0;                  // pending-reply slot and command mutex
        uint16_t command = 0;              // bytes 22-23 of the request
        const uint8_t* params = nullptr;   // ten bytes from byte 24
        int tries = 11;
        int waitMs = 5;
        int firstLoggedTry = 1;
        // A command that runs this list slot (1 or 2): resent only when the board shows it has not run.
        int16_t startsSlot = 0;
    };
    enum class SlotRun { NotStarted, Started, GiveUp };
    bool runExchange(const Exchange& x, std::mutex& commandMutex, ReplyValues* reply);
    bool call(const char* logName, uint8_t code, const uint8_t* params, ReplyValues* reply = nullptr);
    bool callWithText(const char* timeoutText, uint8_t code, const uint8_t* params, ReplyValues* reply);
    int16_t statusRead(uint8_t code, std::atomic<uint16_t>& cache, const char* failText, uint16_t* out);
    int16_t bitRead(uint8_t code, std::atomic<uint16_t>& cache, const char* failText, uint16_t bit,
                    uint16_t* level);
    int32_t append(eth_pkgmsg* entry);
    eth_pkgmsg* newEntry(uint8_t opcode);

    int16_t slotRule() const;
    bool waitForSlot(const char* who);
    bool slotCommand(const char* name, uint8_t code, bool withSlot, bool startsSlot);
    SlotRun slotRunState(int16_t slot, const std::function<bool()>& answered);
    void onListStateReply(const uint8_t* bytes);
    void wakeSender();
    bool senderMustStop() const;
    bool onSenderThread() const;
    enum class Delivery { Delivered, Failed, Abandoned };
    Delivery deliver(uint8_t* frame, int pauses, int pauseUs, const char* retryText, const char* overText);
    void senderIdle();
    bool failSender(const std::string& why);
    void dropHostList();
    void waitSenderIdle(int timeoutMs);
    void closeAdapter();
    void stopReceiveLoop();
    void setLastError(const std::string& text);

    std::shared_mutex m_msgListLock;
    std::list<eth_pkgmsg*> m_storedList;
    EntryPool m_entryPool;
    std::unique_ptr<EntryQueue> m_msgQueue;

    uint8_t m_endEntry[12];
    uint8_t heartbeat_msg_data[1510];
    uint8_t m_listFrame[1510];

    std::atomic<int> m_sendRecvSpin{0};
    std::mutex m_sendLock;
    std::array<std::mutex, 0x5B> m_commandMutex;
    std::mutex m_linkProbeMutex;

    // The receive thread wakes the sender when the acknowledgement it waits for is stored.
    std::mutex m_ackLock;
    std::condition_variable m_ackWake;
    // disconnectCard and the destructor end the capture loop's poll through this descriptor.
    int m_recvStopFd = -1;
    // Set by the sender's own start commands when the board was lost while it waited on them.
    std::atomic<bool> m_senderBoardLost{false};

    // List-state replies carry no request number. The board answers in order, so each reply belongs to
    // the oldest send still unanswered; a query takes only a reply to one of its own sends, never a late
    // one to an earlier query that tells the board's state from before.
    struct ListStateQueries {
        std::mutex lock;
        std::condition_variable wake;
        std::deque<std::pair<uint64_t, int64_t>> unanswered; // send number, time sent (ms)
        uint64_t lastSent = 0;
        uint64_t lastAnswered = 0; // send number of the newest reply taken
        uint16_t state = 0xFFFF;
        uint16_t flags = 0xFFFF;
    } m_listState;

    std::mutex m_pendingLock;
    std::array<std::shared_ptr<PendingRequest>, 0x5B> m_pending;
    std::shared_ptr<PendingRequest> m_pendingLinkProbe;

    pcap* m_adapter = nullptr;
    std::string m_adapterText;
    PcapRunThread m_recvThread;
    bufferMsgRunThread m_sendThread;

    mutable std::mutex m_textLock;
    std::string m_adapterNames;
    std::string m_lastError;
};

} // namespace vxlib
