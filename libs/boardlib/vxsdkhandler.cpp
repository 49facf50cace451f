// Engine construction, adapter discovery, the synchronous device probe, connection and the threads' lifetime.
#include "vxsdkhandler.h"

#include "board_frame.h"
#include "entry_queue.h"
#include "pcap_adapters.h"
#include "vx_log.h"

#include <pcap.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace vxlib {

namespace {

// Large enough that no Ethernet frame is cut short.
constexpr int kSnapLen = 65536;
// The read time-out for pcap, which nextFrame also uses as its poll time.
constexpr int kReadTimeoutMs = 1;
// A few MiB hold far more than the replies to one list frame; a larger request is cut by the kernel anyway.
constexpr int kCaptureBufferBytes = 8 * 1024 * 1024;
// Compiled in openAdapter, so the capture only delivers frames from this one source.
constexpr const char* kFilter = "ether src 08:02:06:03:13:16";
// Nice values of the two threads: the receive thread always above the sender, which busy-waits for acks.
constexpr int kReceiveNice = -10;
constexpr int kSenderNice = -5;

// Called from C: nothing may pass back through the capture loop.
void pcapCallback(u_char* user, const pcap_pkthdr* header, const u_char* bytes) {
    // An exception must not unwind through libpcap's C frames, so each one ends here and is
    // recorded in lastError().
    try {
        reinterpret_cast<VXSDKHandler*>(user)->packet_handler(header, bytes);
    } catch (const std::exception& e) {
        VXSDKHandler::reportFailure("packet_handler", e.what());
    } catch (...) {
        VXSDKHandler::reportFailure("packet_handler", "unknown exception");
    }
}

// One read with the adapter's read time-out. Linux's capture waits for a frame however long it takes, so
// the time-out is kept here: poll the descriptor for 1 ms, then read without blocking.
int nextFrame(pcap_t* p, pcap_pkthdr** header, const u_char** data) {
    // A value of -1 means the handle is not selectable; the read then goes straight to
    // pcap_next_ex.
    const int fd = pcap_get_selectable_fd(p);
    if (fd >= 0) {
        pollfd pfd{fd, POLLIN, 0};
        // A poll result of 0 means nothing arrived within 1 ms, reported the same way as
        // pcap_next_ex's 0. A poll error falls through to the read, which then reports it.
        if (poll(&pfd, 1, kReadTimeoutMs) == 0)
            return 0;
    }
    // 1 for a frame, 0 for none, and negative for an error or a break.
    return pcap_next_ex(p, header, data);
}

} // namespace

// A function-local static is created once, even when several threads make the first call.
// reportFailure reaches the engine through it.
VXSDKHandler& VXSDKHandler::instance() {
    static VXSDKHandler engine;
    return engine;
}

VXSDKHandler::VXSDKHandler() : m_msgQueue(std::make_unique<EntryQueue>()) {
    // The logger registry must outlive the engine, which is destroyed at process end.
    spdlog::default_logger();
    // The end entry is all zero except for the opcode at byte 1.
    std::memset(m_endEntry, 0, sizeof m_endEntry);
    m_endEntry[1] = kEndOfListOpcode;
    buildHeartbeatFrame(heartbeat_msg_data);
    std::memset(m_listFrame, 0, sizeof m_listFrame);
    // Only the receive thread gets its engine here; connectCard sets the sender's engine before
    // starting it.
    m_recvThread.engine = this;
    // Non-blocking, so the drain in connectCard returns at once on an empty counter. On failure
    // this is -1, and startMonitor then falls back to pcap_loop.
    m_recvStopFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

// The sender is stopped first, because it sends through the adapter. The receive loop is then told
// to stop both ways: pcap_breakloop for the pcap_loop path and the eventfd for the poll path. The
// adapter is closed only after both threads have been joined.
VXSDKHandler::~VXSDKHandler() {
    m_exitFlag = true;
    m_sendThread.requestInterruption();
    wakeSender();
    m_sendThread.wait();
    if (m_adapter) {
        pcap_breakloop(m_adapter);
        stopReceiveLoop();
        m_recvThread.wait();
        closeAdapter();
    } else {
        // With no adapter, startMonitor returns at once, so the join is immediate.
        m_recvThread.requestInterruption();
        m_recvThread.wait();
    }
    std::unique_lock<std::shared_mutex> lock(m_msgListLock);
    dropHostList();
    lock.unlock();
    if (m_recvStopFd >= 0)
        close(m_recvStopFd);
}

// Writing to the eventfd makes it readable, which ends startMonitor's poll loop. The count stays
// set until connectCard reads it.
void VXSDKHandler::stopReceiveLoop() {
    if (m_recvStopFd >= 0) {
        const uint64_t one = 1;
        (void)!write(m_recvStopFd, &one, sizeof one);
    }
}

void VXSDKHandler::setAdapterName(const std::string& names) {
    std::lock_guard<std::mutex> lock(m_textLock);
    m_adapterNames = names;
}

// A name set through setAdapterName wins; otherwise VXLIB_ADAPTER is used; otherwise the result is
// empty.
std::string VXSDKHandler::adapterName() const {
    std::lock_guard<std::mutex> lock(m_textLock);
    if (!m_adapterNames.empty())
        return m_adapterNames;
    const char* env = std::getenv("VXLIB_ADAPTER");
    return env ? std::string(env) : std::string();
}

std::string VXSDKHandler::lastError() const {
    std::lock_guard<std::mutex> lock(m_textLock);
    return m_lastError;
}

void VXSDKHandler::setLastError(const std::string& text) {
    std::lock_guard<std::mutex> lock(m_textLock);
    m_lastError = text;
}

// Called from the capture callback and from run(), so it must not throw. The string building can
// throw bad_alloc, which is caught here.
void VXSDKHandler::reportFailure(const char* who, const char* what) noexcept {
    try {
        const std::string text = std::string(who) + ": " + what;
        instance().setLastError(text);
        spdlog::error(text);
    } catch (...) {
        // Not even the text fits: the failure status alone tells the caller.
    }
}

bool VXSDKHandler::isConnected() const {
    return m_adapter != nullptr;
}

// Returns the probed device type of the first adapter that answers and whose threads start, or -1
// with lastError() set.
int16_t VXSDKHandler::connectCard() {
    // A second connect would leave the running threads on a handle nothing closes: disconnect first.
    if (m_adapter)
        disconnectCard();

    char err[PCAP_ERRBUF_SIZE] = {};
    pcap_if_t* all = nullptr;
    if (pcap_findalldevs(&all, err) == -1) {
        vxDebug() << "Error in pcap_findalldevs: " << err;
        setLastError(std::string("Error in pcap_findalldevs: ") + err);
        return -1;
    }
    // Freed on every way out, a failed allocation below included.
    const std::unique_ptr<pcap_if_t, void (*)(pcap_if_t*)> allDevices(all, pcap_freealldevs);

    // The adapters to probe: the chosen ones in their order, else every listed one but "any" and loopback.
    std::vector<pcap_if_t> chosen;
    const std::vector<std::string> names = vxpcap::splitAdapterNames(adapterName());
    vxpcap::chooseAdapters(all, names, [&](const char* name, const pcap_if_t* found) {
        // Each entry is a standalone copy with next cleared. A name that was not listed still gets
        // an entry holding only that name.
        pcap_if_t entry{};
        if (found)
            entry = *found;
        else
            entry.name = const_cast<char*>(name); // names outlives chosen
        entry.next = nullptr;
        chosen.push_back(entry);
    });

    // Cleared so that the CAP_NET_RAW search below sees only failures from this call.
    setLastError(std::string());
    bool permissionDenied = false;
    int16_t result = -1;
    for (const pcap_if_t& d : chosen) {
        spdlog::info("try connect Network Device:: {}", d.name);
        if (!openAdapter(&d)) {
            // openAdapter puts this text into lastError() only when it is refused permission.
            if (lastError().find("CAP_NET_RAW") != std::string::npos)
                permissionDenied = true;
            continue;
        }
        // The probe runs non-blocking, so pcap_next_ex in nextFrame returns 0 instead of waiting.
        // Blocking mode is restored afterwards for the receive loop, whose pcap_loop fallback
        // needs it.
        pcap_setnonblock(m_adapter, 1, err);
        const int type = isTargetDevice();
        pcap_setnonblock(m_adapter, 0, err);
        // The type read from the reply is 16 bits wide; values of 0x8000 and above become negative
        // here and are skipped like a failed probe.
        if (int16_t(type) < 0) {
            closeAdapter();
            continue;
        }
        m_senderFailed = false;
        m_senderBoardLost = false;
        // A stop written by the last disconnect would otherwise end the new receive loop at once.
        // Reading the eventfd resets its count to zero.
        if (m_recvStopFd >= 0) {
            uint64_t pending = 0;
            (void)!read(m_recvStopFd, &pending, sizeof pending); // a stop left from the last connection
        }
        m_sendThread.engine = this;
        // If the receive thread fails to start, the sender is never started. The cleanup still
        // works, because wait() on a thread that was never started returns true at once.
        if (!m_recvThread.start(kReceiveNice) || !m_sendThread.start(kSenderNice)) {
            // Without both threads nothing can be sent or heard: give the adapter back, keep the list.
            m_sendThread.requestInterruption();
            wakeSender();
            m_sendThread.wait();
            pcap_breakloop(m_adapter);
            stopReceiveLoop();
            m_recvThread.wait();
            closeAdapter();
            reportFailure("connectCard", "the receive or sender thread could not be started");
            return -1;
        }
        // The first adapter that passes ends the search; later ones are not probed.
        result = int16_t(type);
        m_adapterText = d.name;
        if (d.description && *d.description)
            m_adapterText += std::string(" ") + d.description;
        vxDebug() << "target Net Device: " << m_adapterText;
        spdlog::info("connect success, target Net Device:: {}", m_adapterText);
        break;
    }

    // The permission message takes precedence over the others, since a refused open says nothing
    // about whether a board is present.
    if (result < 0) {
        if (permissionDenied) {
            const std::string text =
                "connectCard: no permission to capture (CAP_NET_RAW is needed); no adapter could be probed";
            spdlog::error(text);
            setLastError(text);
        } else if (chosen.empty()) {
            setLastError("connectCard: no network adapter to probe");
        } else {
            setLastError("connectCard: no board answered the device probe");
        }
    }
    return result;
}

bool VXSDKHandler::openAdapter(const pcap_if* adapter) {
    const pcap_if_t* d = reinterpret_cast<const pcap_if_t*>(adapter);
    char err[PCAP_ERRBUF_SIZE] = {};

    auto create = [&](bool bigBuffer) -> pcap_t* {
        pcap_t* p = pcap_create(d->name, err);
        if (!p)
            return nullptr;
        pcap_set_snaplen(p, kSnapLen);
        pcap_set_promisc(p, 0);
        pcap_set_timeout(p, kReadTimeoutMs);
        // Each frame is handed over as soon as it arrives instead of being held back to fill the
        // buffer.
        pcap_set_immediate_mode(p, 1);
        if (bigBuffer)
            pcap_set_buffer_size(p, kCaptureBufferBytes);
        return p;
    };

    pcap_t* p = create(true);
    int rc = p ? pcap_activate(p) : PCAP_ERROR;
    // A smaller buffer cannot help with a permission refusal, so no retry is made. The text
    // contains CAP_NET_RAW, which connectCard searches for.
    if (p && (rc == PCAP_ERROR_PERM_DENIED || rc == PCAP_ERROR_PROMISC_PERM_DENIED)) {
        const std::string text = std::string("Error openning adapter: no permission to capture on ") +
                                 d->name + " (CAP_NET_RAW is needed): " + pcap_geterr(p);
        vxDebug() << text;
        spdlog::error("Error openning adapter!");
        setLastError(text);
        pcap_close(p);
        return false;
    }
    // A missing device or an interface that is down fails the same way with any buffer size, so
    // neither is retried.
    if (p && rc < 0 && rc != PCAP_ERROR_NO_SUCH_DEVICE && rc != PCAP_ERROR_IFACE_NOT_UP) {
        // Some drivers refuse the buffer size: try once more with the default one.
        pcap_close(p);
        p = create(false);
        rc = p ? pcap_activate(p) : PCAP_ERROR;
    }
    if (!p || rc < 0) {
        vxDebug() << "Error openning adapter: " << (p ? pcap_geterr(p) : err);
        spdlog::error("Error openning adapter!");
        if (p)
            pcap_close(p);
        return false;
    }

    // 0xFFFFFFFF is libpcap's unknown-netmask value. It matters only to filter expressions that
    // need the netmask.
    bpf_u_int32 netmask = 0xFFFFFFFF;
    if (d->addresses && d->addresses->netmask && d->addresses->netmask->sa_family == AF_INET)
        netmask = reinterpret_cast<const sockaddr_in*>(d->addresses->netmask)->sin_addr.s_addr;

    bpf_program code{};
    if (pcap_compile(p, &code, kFilter, 1, netmask) < 0) {
        vxDebug() << "Unable to compile the packet filter.Check the Syntax!";
        pcap_close(p);
        return false;
    }
    const int setRc = pcap_setfilter(p, &code);
    // pcap_setfilter keeps its own copy, so the compiled program can be freed whatever the result.
    pcap_freecode(&code);
    if (setRc < 0) {
        vxDebug() << "Error setting the filter!";
        pcap_close(p);
        return false;
    }
    if (pcap_datalink(p) != DLT_EN10MB) {
        vxDebug() << "This program only run on Ethernet networks";
        pcap_close(p);
        return false;
    }
    // Our own frames never come back through the capture.
    pcap_setdirection(p, PCAP_D_IN);
    {
        // Set under m_sendLock, the same lock that sendPcapMsg and closeAdapter hold when they
        // read or clear it.
        std::lock_guard<std::mutex> lock(m_sendLock);
        m_adapter = p;
    }
    return true;
}

void VXSDKHandler::closeAdapter() {
    std::lock_guard<std::mutex> lock(m_sendLock);
    if (m_adapter) {
        pcap_close(m_adapter);
        m_adapter = nullptr;
    }
}

bool VXSDKHandler::sendPcapMsg(const uint8_t* frame) {
    std::lock_guard<std::mutex> lock(m_sendLock);
    if (!m_adapter)
        return false;
    // Always sends kFrameSize bytes, so every frame buffer must hold at least that many.
    if (pcap_sendpacket(m_adapter, frame, kFrameSize) != 0) {
        // An adapter that went away refuses every heartbeat, a thousand a second: one line per second is
        // enough to see it.
        static std::atomic<int64_t> lastLog{0};
        static std::atomic<int> quiet{0};
        const int64_t now = monoMs();
        // For example, after a failure logged at time t, failures at t+300 and t+600 are only
        // counted. One at t+1000 logs again and reports 2 skipped.
        if (now - lastLog >= 1000) {
            lastLog = now;
            const int skipped = quiet.exchange(0);
            vxDebug() << "Error sending the packet: " << pcap_geterr(m_adapter) << timeOfDay();
            if (skipped > 0)
                vxDebug() << "sendPcapMsg: further failures not logged:" << skipped;
            spdlog::error("sendPcapMsg::Error sending the packet:{} ms", timeOfDay());
        } else {
            ++quiet;
        }
        return false;
    }
    return true;
}

int VXSDKHandler::send_recv(uint8_t* request, uint8_t* reply, uint16_t& index, bool useIndex) {
    const int64_t spinStart = monoMs();
    int expected = 0;
    // A spin lock taking m_sendRecvSpin from 0 to 1, so each request is paired with its own reply.
    // A failed compare_exchange writes the current value into expected, which is why expected is
    // reset. Every return below stores 0 to release the lock.
    while (!m_sendRecvSpin.compare_exchange_weak(expected, 1)) {
        expected = 0;
        std::this_thread::yield();
    }
    const int64_t spinCost = monoMs() - spinStart;
    if (spinCost > 10)
        vxDebug() << "seng_recv: splck.lock costtime > 10ms:" << spinCost;

    // With useIndex, the caller's index is written into bytes 14 and 15; otherwise the index
    // already in the frame is reported back.
    if (useIndex)
        putU16(request + 14, index);
    else
        index = getU16(request + 14);

    if (!sendPcapMsg(request)) {
        if (request[22] || request[23])
            vxDebug() << "sendPcapMsg fail:"
                      << "command:" << int(request[22]) << int(request[23]) << timeOfDay();
        // The short pause keeps a caller that retries at once from resending within the same
        // moment.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        m_sendRecvSpin = 0;
        return -1;
    }

    const int ret = recvMsg(reply, index, 1);
    if (ret > 0 && getU16(reply + 14) != index) {
        vxDebug() << "error::pkgIndex != curMsgIndex -----> pkgIndex " << getU16(reply + 14)
                  << " curMsgIndex " << index << ",command:" << int(request[22]) << int(request[23]);
        const size_t n = size_t(std::min(ret, kFrameSize));
        vxDebug() << "send_recv sendData:" << hexBytes(request, n);
        vxDebug() << "send_recv respondMsg:" << hexBytes(reply, n);
        m_sendRecvSpin = 0;
        return -1;
    }
    if (ret < 0)
        vxDebug() << "send_recv: ret < 0 link disconnect!!!";
    m_sendRecvSpin = 0;
    return ret;
}

// Returns the captured length of the first frame that carries index, 0 when none arrives, or a
// negative pcap error. With count 1 the limit is 2 empty reads, about 2 ms at a 1 ms poll.
int VXSDKHandler::recvMsg(uint8_t* reply, uint16_t index, int count) {
    if (!m_adapter)
        return -1;
    const int64_t start = monoMs();
    const int emptyLimit = count == 1 ? 2 : count;
    int empty = 0;
    for (;;) {
        pcap_pkthdr* header = nullptr;
        const u_char* data = nullptr;
        const int res = nextFrame(m_adapter, &header, &data);
        if (res < 0) {
            if (res == -1)
                vxDebug() << "recvMsg::res == -1:" << pcap_geterr(m_adapter);
            return res;
        }
        const int64_t cost = monoMs() - start;
        if (cost > 10)
            vxDebug() << "~~~~~~pcap_next_ex cost time: " << cost;
        // Frames shorter than 24 bytes count as empty reads, because bytes up to 23 are read from
        // every frame.
        if (res == 0 || !header || header->caplen < 24) {
            if (++empty >= emptyLimit)
                return 0;
            continue;
        }
        const uint16_t frameIndex = getU16(data + 14);
        if (frameIndex == index) {
            // At most kFrameSize bytes are copied, but the full captured length is returned.
            const int n = int(std::min<bpf_u_int32>(header->caplen, kFrameSize));
            std::memcpy(reply, data, size_t(n));
            return int(header->caplen);
        }
        vxDebug() << "recv pkt_data msgIndex error: pkgIndex:" << frameIndex << " curMsgIndex:" << index
                  << ",command:" << int(data[22]) << int(data[23]);
        // A frame with another index ends the wait at once with 0, the same as no reply.
        return 0;
    }
}

// Sends the probe once, then up to 21 more times, until a reply arrives. The device type is read
// from bytes 18 and 19 of that reply.
int VXSDKHandler::isTargetDevice() {
    uint8_t request[kFrameSize];
    buildDeviceProbeFrame(request);
    uint8_t reply[kFrameSize] = {};
    uint16_t index = 0;
    int ret = send_recv(request, reply, index, false);
    int repeats = 0;
    while (ret <= 0 && repeats < 21) {
        ++repeats;
        ret = send_recv(request, reply, index, false);
    }
    if (repeats > 0)
        vxDebug() << "isTargetDevice::send_recv error, resend2..." << repeats << "m_pkg_index"
                  << m_pkg_index.load();
    if (ret <= 0)
        return -1;
    const uint16_t type = getU16(reply + 18);
    m_deviceType = int16_t(type);
    spdlog::info("isTargetDevice::deviceType:{0:d}", type);
    return type;
}

// The capture loop blocks in poll until the board sends a frame or the loop is told to stop, so an idle
// connection wakes this thread only for the board's own frames.
void VXSDKHandler::startMonitor() {
    // A local copy is taken, which stays valid because the adapter is closed only after this
    // thread has been joined.
    pcap_t* p = m_adapter;
    if (!p)
        return;
    char err[PCAP_ERRBUF_SIZE] = {};
    int ret = 0;
    const int fd = pcap_get_selectable_fd(p);
    // Without a selectable descriptor or an eventfd, the loop can only be ended by pcap_breakloop
    // or by an error.
    if (fd < 0 || m_recvStopFd < 0) {
        ret = pcap_loop(p, -1, pcapCallback, reinterpret_cast<u_char*>(this));
    } else {
        // Non-blocking, so pcap_dispatch handles only the frames already waiting and control
        // returns to poll.
        pcap_setnonblock(p, 1, err);
        for (;;) {
            pollfd fds[2] = {{fd, POLLIN, 0}, {m_recvStopFd, POLLIN, 0}};
            if (poll(fds, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                ret = PCAP_ERROR;
                break;
            }
            // The stop is checked before dispatch, so frames still waiting when it arrives are not
            // handled.
            if (fds[1].revents) {
                ret = PCAP_ERROR_BREAK;
                break;
            }
            ret = pcap_dispatch(p, -1, pcapCallback, reinterpret_cast<u_char*>(this));
            if (ret < 0)
                break;
            // An adapter that went away reports an error without a frame; polling again would spin.
            if (ret == 0 && (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL))) {
                ret = PCAP_ERROR;
                break;
            }
        }
    }
    spdlog::error("startMonitor::pcap_loop exit ret:{0:d}", ret);
}

void VXSDKHandler::disconnectCard() {
    if (!m_adapter)
        return;
    // Abandon a round first, so that the sender leaves at its next check and the wait below stays short.
    m_exitFlag = true;
    m_listOpen = false;
    m_sendThread.requestInterruption();
    wakeSender();
    // The bounded wait only reports a slow sender. The full wait that follows makes sure the
    // sender has ended before the adapter is closed.
    if (!m_sendThread.wait(2000)) {
        spdlog::error("disconnectCard: sender thread did not stop within 2000 ms");
        m_sendThread.wait();
    }
    pcap_breakloop(m_adapter);
    stopReceiveLoop();
    m_recvThread.wait();
    closeAdapter();

    m_exitFlag = true;
    m_listSlot = 0;
    m_readIndex = 0;

    // Held until the end of the function, so list readers never see a half-dropped list.
    std::unique_lock<std::shared_mutex> lock(m_msgListLock);
    dropHostList();
    spdlog::info("disconnectCard msgList_1 clear");
}

// Sleeps whole milliseconds with nanosleep and then spins until a deadline taken before the sleep.
// For example, us=2500 sleeps 2 ms and then spins about 0.5 ms; under 1000 it only spins.
void VXSDKHandler::preciseDelayUs(int us) {
    if (us <= 0)
        return;
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::microseconds(us);
    if (us >= 1000) {
        // For us=1500000 this gives 1 s and 500000000 ns. An interrupted nanosleep writes the time
        // left into ts, so the loop resumes with only that time.
        timespec ts{us / 1000000, long(us / 1000 % 1000) * 1000000L};
        while (nanosleep(&ts, &ts) != 0) {
        }
    }
    while (clock::now() < deadline) {
    }
}

} // namespace vxlib
