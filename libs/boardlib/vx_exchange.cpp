// The immediate-command exchange, the receive callback with its status cache, and the link test.
#include "board_frame.h"
#include "vx_log.h"
#include "vxsdkhandler.h"

#include <pcap.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <condition_variable>
#include <string>

namespace vxlib {

// One request's result. The receive thread may hold a reference after the requester gave up, so the
// result is shared and fulfilled at most once.
struct PendingRequest {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    ReplyValues values{};

    void fulfil(const ReplyValues& v) {
        {
            std::lock_guard<std::mutex> lock(m);
            if (done)
                return;
            values = v;
            done = true;
        }
        cv.notify_all();
    }
    bool ready() {
        std::lock_guard<std::mutex> lock(m);
        return done;
    }
    bool waitFor(int ms) {
        std::unique_lock<std::mutex> lock(m);
        return cv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return done; });
    }
};

bool VXSDKHandler::runExchange(const Exchange& x, std::mutex& commandMutex, ReplyValues* reply) {
    m_heartbeatEnable = false;
    std::lock_guard<std::mutex> commandLock(commandMutex);

    uint8_t frame[kFrameSize];
    buildCommandFrame(frame, x.command, x.params, x.params ? 10 : 0);

    auto request = std::make_shared<PendingRequest>();
    const bool linkProbe = x.command == kLinkProbeCommand;
    {
        std::lock_guard<std::mutex> lock(m_pendingLock);
        (linkProbe ? m_pendingLinkProbe : m_pending[x.code]) = request;
    }

    bool answered = false;
    bool sent = false;
    for (int attempt = 1; attempt <= x.tries; ++attempt) {
        // A reply that came after the last wait is taken before sending again.
        if (request->ready()) {
            answered = true;
            break;
        }
        // A stop must not be undone by the sender resending its start command.
        if (onSenderThread() && senderMustStop())
            break;
        // The board cannot tell a resent start command from a new one and would run the slot again: a
        // late answer is told from a lost command by the list state.
        if (sent && x.startsSlot > 0) {
            const SlotRun run = slotRunState(x.startsSlot, [&] { return request->ready(); });
            if (run == SlotRun::Started) {
                answered = true;
                break;
            }
            if (run == SlotRun::GiveUp)
                break;
        }
        if (!sendPcapMsg(frame))
            continue;
        sent = true;
        if (request->waitFor(x.waitMs)) {
            answered = true;
            break;
        }
        if (x.timeoutText && attempt >= x.firstLoggedTry)
            spdlog::error(fmt::runtime(x.timeoutText), attempt);
    }

    {
        std::lock_guard<std::mutex> lock(m_pendingLock);
        auto& slot = linkProbe ? m_pendingLinkProbe : m_pending[x.code];
        if (slot == request)
            slot.reset();
    }
    if (!m_bufferSending)
        m_heartbeatEnable = true;
    if (answered && reply)
        *reply = request->values;
    return answered;
}

bool VXSDKHandler::call(const char* logName, uint8_t code, const uint8_t* params, ReplyValues* reply) {
    const std::string text = std::string(logName) + "::Timeout while waiting for respond resendTimes:{0:d}";
    return callWithText(text.c_str(), code, params, reply);
}

bool VXSDKHandler::callWithText(const char* timeoutText, uint8_t code, const uint8_t* params,
                                ReplyValues* reply) {
    static const uint8_t noParams[10] = {};
    Exchange x;
    x.timeoutText = timeoutText;
    x.code = code;
    x.command = commandField(code);
    x.params = params ? params : noParams;
    return runExchange(x, m_commandMutex[code], reply);
}

bool VXSDKHandler::checkLinkStat() {
    Exchange x;
    x.timeoutText = "checkLinkStat::Timeout while waiting for respond resendTimes:{0:d}";
    x.command = kLinkProbeCommand;
    return runExchange(x, m_linkProbeMutex, nullptr);
}

bool VXSDKHandler::getLinkState() {
    const int64_t last = m_lastRecvTime;
    if (last != 0 && monoMs() - last <= 2999)
        return true;
    return checkLinkStat();
}

bool VXSDKHandler::heardbeatMonitorEnable(uint16_t value) {
    uint8_t p[10] = {};
    putU16(p, value);
    return call("heardbeatMonitorEnable", 0x50, p);
}

void VXSDKHandler::packet_handler(const pcap_pkthdr* header, const uint8_t* bytes) {
    const uint32_t len = header->caplen;
    if (len != uint32_t(kFrameSize) || header->len != uint32_t(kFrameSize)) {
        spdlog::error("packet_handler error command: {0:d}", len >= 24 ? getU16(bytes + 22) : 0);
        return;
    }
    const int64_t now = monoMs();
    m_lastRecvTime = now;
    const uint16_t command = getU16(bytes + 22);
    const uint16_t kind = getU16(bytes + 20);

    if (kind == kKindList) {
        m_inputIOValue = bytes[25];
        m_outputIOValue = bytes[37];
        m_alarmValue = bytes[49];
        m_statusTime = now;
        if (bytes[16] || bytes[17])
            return; // answers a heartbeat, never a list frame
        const uint16_t index = getU16(bytes + 14);
        if (index != m_pkg_index && command != 0) {
            spdlog::info("packet_handler:index!=m_pkg_index: index:{0:d} command:{1:d}", index, command);
            return;
        }
        m_ackIndex = index;
        // Taking the lock orders the store before the sender's check, so the wake cannot fall between
        // its check and its wait.
        { std::lock_guard<std::mutex> lock(m_ackLock); }
        m_ackWake.notify_one();
        return;
    }
    if (command == commandField(0x04)) {
        onListStateReply(bytes);
        return;
    }

    std::shared_ptr<PendingRequest> request;
    {
        std::lock_guard<std::mutex> lock(m_pendingLock);
        if (command == kLinkProbeCommand) {
            request.swap(m_pendingLinkProbe);
        } else {
            const uint8_t code = uint8_t(command >> 8);
            if ((command & 0xFF) == 0 && code >= 0x01 && code < m_pending.size())
                request.swap(m_pending[code]);
        }
    }
    if (!request)
        return;
    ReplyValues values;
    std::memcpy(values.data(), bytes + kParamOffset, values.size());
    request->fulfil(values);
}

} // namespace vxlib
