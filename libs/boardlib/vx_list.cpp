// The marking list: appending, the list-control commands, and the sender thread that streams lists in frames
// of 124 entries, round by round, into the board's two list slots.
#include "board_frame.h"
#include "entry_queue.h"
#include "vx_log.h"
#include "vxsdkhandler.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace vxlib {

namespace {
thread_local bool t_isSender = false;
constexpr int kRoundSlots = 10000; // 9999 entries and the end-of-list entry
constexpr int kMaxSends = 100;

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
} // namespace

// ---- entries

eth_pkgmsg* VXSDKHandler::newEntry(uint8_t opcode) {
    eth_pkgmsg* e = m_entryPool.take();
    std::memset(e->data, 0, sizeof e->data);
    e->data[1] = opcode;
    return e;
}

int32_t VXSDKHandler::append(eth_pkgmsg* entry) {
    std::unique_lock<std::shared_mutex> lock(m_msgListLock);
    if (!m_msgQueue->queue.enqueue(entry)) {
        lock.unlock();
        m_entryPool.give(entry);
        throw std::bad_alloc();
    }
    return ++m_msgListSize;
}

eth_pkgmsg* VXSDKHandler::takeEntry() {
    eth_pkgmsg* e = nullptr;
    if (!m_msgQueue->queue.try_dequeue(e))
        return nullptr;
    --m_msgListSize;
    return e;
}

int16_t VXSDKHandler::appendOpcode3B(uint16_t value) {
    eth_pkgmsg* e = newEntry(0x3B);
    putU16(e->data + 2, value);
    append(e);
    return 0;
}

void VXSDKHandler::markXY2Both(uint16_t value) {
    eth_pkgmsg* e = newEntry(0x02);
    Packer(e->data + 2, 10).u16(10).u16(value).u16(value).u16(0);
    append(e);
}

// Caller holds m_msgListLock for writing.
void VXSDKHandler::dropHostList() {
    for (eth_pkgmsg* e : m_storedList)
        m_entryPool.give(e);
    m_storedList.clear();
    eth_pkgmsg* e = nullptr;
    while (m_msgQueue->queue.try_dequeue(e))
        m_entryPool.give(e);
    m_msgListSize = 0;
}

// ---- list-control commands

bool VXSDKHandler::getBufferListStat() {
    static const uint8_t noParams[10] = {};
    m_heartbeatEnable = false;
    std::lock_guard<std::mutex> commandLock(m_commandMutex[0x04]);
    uint8_t frame[kFrameSize];
    buildCommandFrame(frame, commandField(0x04), noParams, sizeof noParams);

    ListStateQueries& q = m_listState;
    {
        // Replies to earlier queries still on their way would be taken for this query's: let them come
        // or count as lost first. Only a query whose reply went missing waits here.
        std::unique_lock<std::mutex> lock(q.lock);
        for (;;) {
            const int64_t now = monoMs();
            while (!q.unanswered.empty() && now - q.unanswered.front().second > kListStateReplyLostMs)
                q.unanswered.pop_front();
            if (q.unanswered.empty())
                break;
            const int64_t left = kListStateReplyLostMs + 1 - (now - q.unanswered.front().second);
            q.wake.wait_for(lock, std::chrono::milliseconds(left));
        }
    }
    uint64_t firstSend = 0;
    bool answered = false;
    uint16_t state = 0, flags = 0;
    for (int attempt = 1; attempt <= 6 && !answered; ++attempt) {
        if (onSenderThread() && senderMustStop())
            break;
        uint64_t send = 0;
        {
            std::lock_guard<std::mutex> lock(q.lock);
            send = ++q.lastSent;
            q.unanswered.emplace_back(send, monoMs());
            if (firstSend == 0)
                firstSend = send;
        }
        if (!sendPcapMsg(frame)) {
            std::lock_guard<std::mutex> lock(q.lock);
            for (auto it = q.unanswered.begin(); it != q.unanswered.end(); ++it) {
                if (it->first == send) {
                    q.unanswered.erase(it);
                    break;
                }
            }
            continue;
        }
        std::unique_lock<std::mutex> lock(q.lock);
        answered =
            q.wake.wait_for(lock, std::chrono::milliseconds(10), [&] { return q.lastAnswered >= firstSend; });
        if (answered) {
            state = q.state;
            flags = q.flags;
        } else if (attempt >= 2) {
            lock.unlock();
            spdlog::error("getBufferListStat::Timeout while waiting for respond resendTimes:{0:d}", attempt);
        }
    }
    if (!m_bufferSending)
        m_heartbeatEnable = true;
    if (!answered)
        return false;
    m_boardListState = state;
    m_slotFlags = flags;
    m_listStateTime = monoMs();
    return true;
}

// Receive thread: a reply to the list-state query.
void VXSDKHandler::onListStateReply(const uint8_t* bytes) {
    ListStateQueries& q = m_listState;
    {
        std::lock_guard<std::mutex> lock(q.lock);
        const int64_t now = monoMs();
        while (!q.unanswered.empty() && now - q.unanswered.front().second > kListStateReplyLostMs)
            q.unanswered.pop_front();
        if (q.unanswered.empty())
            return; // a duplicate, or later than any query still waits for
        q.lastAnswered = q.unanswered.front().first;
        q.unanswered.pop_front();
        q.state = getU16(bytes + 24);
        q.flags = getU16(bytes + 28);
    }
    q.wake.notify_all();
}

int16_t VXSDKHandler::slotRule() const {
    const uint16_t state = m_boardListState;
    const uint16_t flags = m_slotFlags;
    if (state == 0 || !(flags & 0x1))
        return 1;
    if (!(flags & 0x2))
        return 2;
    return 0;
}

// A slot is taken only on a fresh answer: words left from an earlier answer say nothing about the board now.
int16_t VXSDKHandler::findFreeSlot() {
    const int16_t slot = getBufferListStat() ? slotRule() : 0;
    m_listSlot = slot;
    return slot;
}

bool VXSDKHandler::onSenderThread() const {
    return t_isSender;
}

bool VXSDKHandler::senderMustStop() const {
    return m_exitFlag || m_sendThread.isInterruptionRequested();
}

// Bounded and paced: a board that keeps both slots busy (or is gone) ends the wait after kSlotWaitMs.
bool VXSDKHandler::waitForSlot(const char* who) {
    if (m_listSlot > 0)
        return true;
    const int64_t start = monoMs();
    for (;;) {
        const int16_t slot = getBufferListStat() ? slotRule() : 0;
        m_listSlot = slot;
        if (slot > 0)
            return true;
        if (onSenderThread() && senderMustStop())
            return false;
        if (!isConnected() || monoMs() - start >= kSlotWaitMs) {
            spdlog::error("{}::no free list slot within {} ms", who, kSlotWaitMs);
            return false;
        }
        sleepMs(kSlotWaitPauseMs);
    }
}

bool VXSDKHandler::slotCommand(const char* name, uint8_t code, bool withSlot, bool startsSlot) {
    const int16_t slot = m_listSlot;
    uint8_t p[10] = {};
    if (withSlot)
        putU16(p, uint16_t(slot));
    const std::string text = std::string(name) + "::Timeout while waiting for respond resendTimes:{0:d}";
    Exchange x;
    x.timeoutText = text.c_str();
    x.code = code;
    x.command = commandField(code);
    x.params = p;
    x.startsSlot = startsSlot ? slot : int16_t(0);
    const bool ok = runExchange(x, m_commandMutex[code], nullptr);
    // The board's list state has changed (or may have): the next list-state test asks it again.
    m_listStateTime = 0;
    return ok;
}

// Whether a start command for this slot has reached the board. A slot flag is set from the slot's
// opening until its run ends, and the list state word is 0 only while nothing runs. Runs with the start
// command's mutex held: the list-state mutex is taken inside a start command's, never the other way round.
VXSDKHandler::SlotRun VXSDKHandler::slotRunState(int16_t slot, const std::function<bool()>& answered) {
    const uint16_t mine = slot == 2 ? 0x2 : 0x1;
    const uint16_t other = mine ^ 0x3;
    const bool sender = onSenderThread();
    const int64_t start = monoMs();
    for (;;) {
        if (answered())
            return SlotRun::Started;
        if (sender && senderMustStop())
            return SlotRun::GiveUp;
        if (getBufferListStat()) {
            if (answered())
                return SlotRun::Started;
            const uint16_t state = m_boardListState;
            const uint16_t flags = m_slotFlags;
            if (state == 0)
                return (flags & mine) ? SlotRun::NotStarted : SlotRun::Started; // loaded and idle, or run
            if (!(flags & mine) || !(flags & other))
                return SlotRun::Started; // the list running is this slot's, or it has run already
            // The other slot runs and this one may or may not be queued behind it: that shows once the
            // other one ends. Waiting costs nothing, the next round needs that slot anyway.
        } else if (!getLinkState()) {
            if (sender)
                m_senderBoardLost = true;
            spdlog::error("slot {} start: the board does not answer, no resend", slot);
            return SlotRun::GiveUp;
        }
        if (!sender && monoMs() - start >= kSlotWaitMs)
            return SlotRun::GiveUp;
        sleepMs(kSlotWaitPauseMs);
    }
}

bool VXSDKHandler::startBuffer(bool repeat) {
    // A caller opening a slot begins a new list: what it appends now waits for its own closeBuffer.
    if (!onSenderThread())
        m_listOpen = false;
    if (!waitForSlot("startBuffer"))
        return false;
    if (!slotCommand("startBuffer", 0x05, true, false))
        return false;
    m_repeatMode = repeat;
    return true;
}

bool VXSDKHandler::execBuffer() {
    if (!waitForSlot("execBuffer"))
        return false;
    const bool ok = slotCommand("execBuffer", 0x07, true, true);
    if (ok && m_msgListSize == 0) {
        m_readIndex = 0;
        m_repeatMode = false;
    }
    return ok;
}

bool VXSDKHandler::execBufferLoop() {
    if (!waitForSlot("execBufferLoop"))
        return false;
    const bool ok = slotCommand("execBufferLoop", 0x0E, true, true);
    if (ok && m_msgListSize == 0) {
        m_readIndex = 0;
        m_repeatMode = false;
    }
    return ok;
}

// The chaining commands carry no slot: they continue with the slot being loaded, the one held.
bool VXSDKHandler::autoChanged() {
    const bool ok = slotCommand("autoChanged", 0x06, false, true);
    if (m_msgListSize == 0) {
        m_readIndex = 0;
        m_repeatMode = false;
    }
    return ok;
}

bool VXSDKHandler::autoChangedLoop() {
    const bool ok = slotCommand("autoChangedLoop", 0x0F, false, true);
    if (m_msgListSize == 0) {
        m_readIndex = 0;
        m_repeatMode = false;
    }
    return ok;
}

void VXSDKHandler::closeBuffer(bool repeat) {
    m_repeatMode = repeat;
    if (m_bufferSending)
        vxDebug() << "closeBuffer::realPkg is sending:" << m_msgListSize.load() << timeOfDay();
    m_exitFlag = false;
    // A list already closed and still taking entries goes on: its rounds keep their order and the next
    // one is chained behind the one running, not started over it as a first round.
    if (!m_listOpen.exchange(true)) {
        m_sentCount = 0;
        m_firstRound = true;
        m_readIndex = 0;
    }
    m_heartbeatEnable = false;
    m_bufferSending = true;
    vxDebug() << "closeBuffer:: bufferListSize:" << m_msgListSize.load() << timeOfDay();
    spdlog::info("closeBuffer::bufferListSize:  {0:d}", m_msgListSize.load());
    if (isConnected() && !m_sendThread.isRunning()) {
        const std::string text =
            "closeBuffer: the sender thread has ended, the list is not sent: " + lastError();
        spdlog::error(text);
    }
}

void VXSDKHandler::waitSenderIdle(int timeoutMs) {
    if (onSenderThread() || !m_sendThread.isRunning())
        return;
    const int64_t start = monoMs();
    while (m_senderBusy && m_sendThread.isRunning()) {
        if (monoMs() - start >= timeoutMs) {
            spdlog::error("stopBuffer: sender still busy after {} ms", timeoutMs);
            return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void VXSDKHandler::wakeSender() {
    { std::lock_guard<std::mutex> lock(m_ackLock); }
    m_ackWake.notify_all();
}

bool VXSDKHandler::stopBuffer() {
    m_exitFlag = true;
    m_listOpen = false;
    m_listSlot = 0;
    m_readIndex = 0;
    wakeSender();
    // The sender leaves its round at its next check; waiting for that keeps a resent start command from
    // reaching the board after the stop.
    waitSenderIdle(1000);

    std::unique_lock<std::shared_mutex> lock(m_msgListLock);
    dropHostList();
    spdlog::info("msgList_1 clear");

    const bool answered = call("stopBuffer", 0x08, nullptr);
    m_listStateTime = 0;
    if (answered)
        m_exitFlag = true;
    m_bufferSending = false;
    m_heartbeatEnable = true;
    return answered;
}

bool VXSDKHandler::isBufferFree() {
    // A sender that gave up leaves m_bufferSending set, so this stays false until stopBuffer.
    if (m_bufferSending)
        return false;
    // Entries appended and not yet closed and streamed are still the host's.
    if (m_msgListSize > 0)
        return false;
    const int64_t last = m_listStateTime;
    // Unanswered with the last answer over 10 ms old: the board's state is unknown, not free.
    if ((last == 0 || monoMs() - last > 10) && !getBufferListStat()) {
        const int64_t silentMs = monoMs() - m_lastRecvTime;
        if (isConnected() && m_lastRecvTime != 0 && silentMs > kLinkLossMs)
            setLastError("getBufferListStat: the board has not answered for " + std::to_string(silentMs) +
                         " ms; the list state is unknown");
        return false;
    }
    if (m_boardListState != 0 || m_slotFlags != 0)
        return false;
    // The list is done: what is appended from now on waits for the next closeBuffer. An entry that came
    // in meanwhile still belongs to this list.
    m_listOpen = false;
    if (m_msgListSize > 0) {
        m_listOpen = true;
        return false;
    }
    if (!m_bufferSending)
        spdlog::info("isBufferFree: now buffer is free");
    return !m_bufferSending;
}

// ---- sender thread

void VXSDKHandler::senderIdle() {
    m_bufferSending = false;
    m_heartbeatEnable = true;
}

bool VXSDKHandler::failSender(const std::string& why) {
    m_senderFailed = true;
    setLastError("send ERRoR, slotHandleMsg exit: " + why);
    vxDebug() << "send ERRoR, slotHandleMsg exit";
    spdlog::error("send ERRoR, slotHandleMsg exit!");
    return false;
}

void VXSDKHandler::slotHandleMsg() {
    t_isSender = true;
    struct Idle {
        std::atomic<bool>& busy;
        ~Idle() { busy = false; }
    } idle{m_senderBusy};
    try {
        while (!m_sendThread.isInterruptionRequested()) {
            m_senderBusy = false;
            sleepMs(1);
            m_senderBusy = true;

            // Entries appended to a closed list after its last round was started: they make the next
            // round, in a slot found free and opened for it.
            if (!m_bufferSending && m_listOpen && !m_exitFlag && m_msgListSize > 0) {
                m_heartbeatEnable = false;
                m_bufferSending = true;
            }

            // Heartbeats only while no list is closed: a command ending on another thread may set the
            // heartbeat flag again while a list waits, and must not keep the list from being sent.
            if (m_heartbeatEnable && !m_bufferSending) {
                const int64_t st = m_statusTime;
                if (st == 0 || monoMs() - st >= 1) {
                    putU16(heartbeat_msg_data + 14, 0);
                    if (!sendPcapMsg(heartbeat_msg_data)) {
                        static int64_t lastLog = 0;
                        if (monoMs() - lastLog >= 1000) {
                            lastLog = monoMs();
                            spdlog::info("send heartbeat_msg_data fail!");
                        }
                    }
                }
                continue;
            }
            if (!m_bufferSending)
                continue;
            if (m_exitFlag) {
                spdlog::info("slotHandleMsg m_exitFlag exit!");
                senderIdle();
                continue;
            }
            if (!m_repeatMode && m_msgListSize == 0) {
                spdlog::info("slotHandleMsg getListSize() == 0 exit!");
                senderIdle();
                continue;
            }
            if (m_listSlot <= 0) {
                if (findFreeSlot() <= 0) {
                    if (m_exitFlag) {
                        senderIdle();
                    } else if (!getLinkState()) {
                        failSender("the board stopped answering while the list waited for a free slot");
                        return;
                    } else {
                        sleepMs(2);
                    }
                    continue;
                }
                if (m_exitFlag || m_msgListSize == 0) {
                    senderIdle();
                    continue;
                }
                startBuffer(m_repeatMode);
            }
            if (!handleMsgs(m_slotFlags))
                return;
        }
    } catch (const std::exception& e) {
        failSender(std::string("exception: ") + e.what());
    } catch (...) {
        failSender("unknown exception");
    }
}

VXSDKHandler::Delivery VXSDKHandler::deliver(uint8_t* frame, int pauses, int pauseUs, const char* retryText,
                                             const char* overText) {
    const uint16_t index = getU16(frame + 14);
    int sends = 0;
    bool delivered = false;
    while (!delivered && sends < kMaxSends) {
        if (senderMustStop())
            return Delivery::Abandoned;
        ++sends;
        if (!sendPcapMsg(frame))
            continue;
        // The receive thread wakes this wait when it stores the acknowledgement; the bound stays that of
        // the pauses.
        std::unique_lock<std::mutex> lock(m_ackLock);
        delivered = m_ackWake.wait_for(lock, std::chrono::microseconds(pauses * pauseUs), [&] {
            return m_ackIndex == index || senderMustStop();
        }) && m_ackIndex == index;
        if (!delivered && senderMustStop())
            return Delivery::Abandoned;
    }
    if (sends > 1)
        spdlog::error(fmt::runtime(retryText), sends);
    if (!delivered) {
        spdlog::error("{}{} msgListSize:{}", overText, sends, m_msgListSize.load());
        return Delivery::Failed;
    }
    return Delivery::Delivered;
}

bool VXSDKHandler::handleMsgs(uint16_t slotFlags) {
    if (m_exitFlag || m_msgListSize == 0)
        return true;
    // Lists are streamed once through the queue, in repeat mode too: appends do not keep a replay copy.
    const auto start = std::chrono::steady_clock::now();
    m_roundCount = 0;
    int position = 0;
    bool endPlaced = false;

    while (!endPlaced && m_msgListSize > 0 && m_roundCount < kRoundSlots) {
        if (senderMustStop())
            return true;
        std::memset(m_listFrame, 0, sizeof m_listFrame);
        writeHeader(m_listFrame);
        putU16(m_listFrame + 20, kKindList);
        int used = 0;
        for (int k = 0; k < kEntriesPerFrame; ++k) {
            if (senderMustStop())
                return true;
            uint8_t* slot = m_listFrame + kEntryOffset + kEntrySize * k;
            if (m_msgListSize == 0 || position == kRoundSlots - 1) {
                std::memcpy(slot, m_endEntry, kEntrySize);
                ++position;
                ++used;
                endPlaced = true;
                break;
            }
            eth_pkgmsg* e = nullptr;
            if (!m_msgQueue->queue.try_dequeue(e)) {
                if (senderMustStop())
                    return true; // stopBuffer emptied the queue meanwhile
                spdlog::error("handleMsgs: no entry could be taken although {} are counted",
                              m_msgListSize.load());
                return failSender("no entry could be taken from the queue");
            }
            --m_msgListSize;
            std::memcpy(slot, e->data, kEntrySize);
            m_entryPool.give(e);
            ++m_readIndex;
            ++position;
            ++used;
        }
        m_roundCount += used;
        const uint16_t index = uint16_t(m_pkg_index + 1);
        m_pkg_index = index;
        putU16(m_listFrame + 14, index);
        const Delivery d = deliver(m_listFrame, 11, 500, "send bufflistmsg {0:d} times fail!",
                                   "handleMsgs::send bufflistmsg over:");
        if (d == Delivery::Abandoned)
            return true;
        if (d == Delivery::Failed)
            return failSender("a list frame was not acknowledged");
    }

    if (!endPlaced) {
        if (senderMustStop())
            return true;
        std::memset(m_listFrame, 0, sizeof m_listFrame);
        writeHeader(m_listFrame);
        putU16(m_listFrame + 20, kKindList);
        std::memcpy(m_listFrame + kEntryOffset, m_endEntry, kEntrySize);
        m_roundCount += 1;
        const uint16_t index = uint16_t(m_pkg_index + 1);
        m_pkg_index = index;
        putU16(m_listFrame + 14, index);
        const Delivery d =
            deliver(m_listFrame, 51, 100, "send endmsg {0:d} times fail!", "handleMsgs::send endmsg over:");
        if (d == Delivery::Abandoned)
            return true;
        if (d == Delivery::Failed)
            return failSender("a list frame was not acknowledged");
    }

    if (m_exitFlag)
        return true;
    m_sentCount += m_roundCount;
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    if (ms > 100)
        spdlog::error("handleMsgs::send one pkg process cost:{0:d}ms msgListsize:{1:d}", int(ms),
                      m_msgListSize.load());

    // The first round of a list is run; every later one is chained behind the slot still running, or run
    // when the board had finished before it was opened. Once started, a slot is no longer held: entries
    // appended later go into the next round, in a slot found free and opened for it.
    const bool first = m_firstRound;
    const int16_t slot = m_listSlot;
    bool started = false;
    if (m_msgListSize > 0) {
        if (first || slotFlags == 0)
            started = execBuffer();
        else
            started = autoChanged();
    } else if (!first) {
        if (m_repeatMode)
            started = autoChangedLoop();
        else
            started = autoChanged();
    } else if (m_repeatMode) {
        started = execBufferLoop();
    } else {
        started = execBuffer();
    }
    m_firstRound = false;
    m_listSlot = 0;
    if (m_senderBoardLost.exchange(false))
        return failSender("the board stopped answering while a round's start command waited for its answer");
    // Streaming goes on, but a round the board never started will not run: say so.
    if (!started && !m_exitFlag) {
        const std::string text = "handleMsgs: the board did not start list slot " + std::to_string(slot) +
                                 "; its round does not run";
        spdlog::error(text);
        setLastError(text);
    }
    m_roundCount = 0;
    return true;
}

} // namespace vxlib
