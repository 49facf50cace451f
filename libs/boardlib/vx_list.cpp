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
    Exchange x;
    x.timeoutText = "getBufferListStat::Timeout while waiting for respond resendTimes:{0:d}";
    x.code = 0x04;
    x.command = commandField(0x04);
    x.params = noParams;
    x.tries = 6;
    x.waitMs = 10;
    x.firstLoggedTry = 2;
    ReplyValues r;
    if (!runExchange(x, m_commandMutex[0x04], &r))
        return false;
    m_boardListState = getU16(&r[0]);
    m_slotFlags = getU16(&r[4]);
    m_listStateTime = monoMs();
    return true;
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

bool VXSDKHandler::slotCommand(const char* name, uint8_t code, bool withSlot) {
    uint8_t p[10] = {};
    if (withSlot)
        putU16(p, uint16_t(m_listSlot.load()));
    return call(name, code, p);
}

bool VXSDKHandler::startBuffer(bool repeat) {
    if (!waitForSlot("startBuffer"))
        return false;
    if (!slotCommand("startBuffer", 0x05, true))
        return false;
    m_repeatMode = repeat;
    return true;
}

bool VXSDKHandler::execBuffer() {
    if (!waitForSlot("execBuffer"))
        return false;
    const bool ok = slotCommand("execBuffer", 0x07, true);
    if (ok && m_msgListSize == 0) {
        m_readIndex = 0;
        m_repeatMode = false;
    }
    return ok;
}

bool VXSDKHandler::execBufferLoop() {
    if (!waitForSlot("execBufferLoop"))
        return false;
    const bool ok = slotCommand("execBufferLoop", 0x0E, true);
    if (ok && m_msgListSize == 0) {
        m_readIndex = 0;
        m_repeatMode = false;
    }
    return ok;
}

bool VXSDKHandler::autoChanged() {
    const bool ok = slotCommand("autoChanged", 0x06, false);
    if (m_msgListSize == 0) {
        m_readIndex = 0;
        m_repeatMode = false;
    }
    return ok;
}

bool VXSDKHandler::autoChangedLoop() {
    const bool ok = slotCommand("autoChangedLoop", 0x0F, false);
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
    m_sentCount = 0;
    m_firstRound = true;
    m_readIndex = 0;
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

bool VXSDKHandler::stopBuffer() {
    m_exitFlag = true;
    m_listSlot = 0;
    m_readIndex = 0;
    // The sender leaves its round at its next check; waiting for that keeps a resent start command from
    // reaching the board after the stop.
    waitSenderIdle(1000);

    std::unique_lock<std::shared_mutex> lock(m_msgListLock);
    dropHostList();
    spdlog::info("msgList_1 clear");

    const bool answered = call("stopBuffer", 0x08, nullptr);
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
    if ((last == 0 || monoMs() - last > 10) && !getBufferListStat())
        return false;
    if (m_boardListState != 0 || m_slotFlags != 0)
        return false;
    if (!m_bufferSending)
        spdlog::info("isBufferFree: now buffer is free");
    return !m_bufferSending;
}

// ---- sender thread

void VXSDKHandler::senderIdle() {
    m_bufferSending = false;
    m_heartbeatEnable = true;
}

void VXSDKHandler::failSender(const std::string& why) {
    m_senderFailed = true;
    setLastError("send ERRoR, slotHandleMsg exit: " + why);
    vxDebug() << "send ERRoR, slotHandleMsg exit";
    spdlog::error("send ERRoR, slotHandleMsg exit!");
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
                    if (m_exitFlag)
                        senderIdle();
                    else
                        sleepMs(2);
                    continue;
                }
                if (m_exitFlag || m_msgListSize == 0) {
                    senderIdle();
                    continue;
                }
                startBuffer(m_repeatMode);
            }
            if (!handleMsgs(m_slotFlags)) {
                failSender("a list frame was not acknowledged");
                return;
            }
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
        for (int w = 0; m_ackIndex != index && w < pauses; ++w) {
            if (senderMustStop())
                return Delivery::Abandoned;
            preciseDelayUs(pauseUs);
        }
        delivered = m_ackIndex == index;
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
                return false;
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
            return false;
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
            return false;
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

    if (m_msgListSize > 0) {
        if (m_sentCount > kRoundSlots) {
            if (slotFlags != 0)
                autoChanged();
            else
                execBuffer();
        } else if (m_firstRound) {
            execBuffer();
        } else {
            autoChanged();
        }
        m_listSlot = 0;
    } else if (m_sentCount > kRoundSlots) {
        if (m_repeatMode)
            autoChangedLoop();
        else
            autoChanged();
    } else if (m_repeatMode) {
        execBufferLoop();
    } else {
        execBuffer();
    }
    m_roundCount = 0;
    return true;
}

} // namespace vxlib
