/*
 * Gives an emulator a raw AF_PACKET socket on the device end of the rig's veth pair. open() must
 * run first. It makes the socket on a short-lived thread that joins the rig's namespace, so the
 * caller's own namespace is unchanged. send() and receive() then use the stored descriptor and
 * interface index from any thread, and receive() blocks its caller until the stop flag is set.
 * waitUntil() is the polling helper tests use to wait for the emulator's effects.
 */
#include "rig_socket.h"

#include "netns_rig.h"

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vxtest {

RigSocket::~RigSocket() {
    // Closes only a descriptor that open() actually stored.
    if (m_fd >= 0)
        close(m_fd);
}

bool RigSocket::open(const NetnsRig& rig, uint16_t protocol) {
    // The socket is made by a thread that entered the namespace; it stays bound there afterwards.
    std::thread maker([&] {
        // The file ip netns add creates for the namespace; O_CLOEXEC keeps it out of child
        // processes.
        const int ns = ::open(("/var/run/netns/" + rig.nsName).c_str(), O_RDONLY | O_CLOEXEC);
        if (ns < 0) {
            m_error = "cannot open the namespace " + rig.nsName;
            return;
        }
        // Only this helper thread switches namespace, and it ends right after, so the test's
        // threads stay in their own namespace.
        if (setns(ns, CLONE_NEWNET) != 0) {
            m_error = "setns failed";
            close(ns);
            return;
        }
        close(ns);
        const int fd = socket(AF_PACKET, SOCK_RAW | SOCK_CLOEXEC, htons(protocol));
        if (fd < 0) {
            m_error = "cannot open a packet socket";
            return;
        }
        // Looked up after setns, so the name resolves inside the rig's namespace where the device
        // end lives; 0 means not found.
        m_ifindex = int(if_nametoindex(rig.devIf.c_str()));
        sockaddr_ll addr{};
        addr.sll_family = AF_PACKET;
        addr.sll_protocol = htons(protocol);
        addr.sll_ifindex = m_ifindex;
        if (m_ifindex == 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            m_error = "cannot bind to " + rig.devIf;
            close(fd);
            return;
        }
        int one = 1;
        // Keeps the socket's own sent frames from coming back. The result is ignored, and
        // receive() also drops outgoing frames for when the option is refused.
        setsockopt(fd, SOL_PACKET, PACKET_IGNORE_OUTGOING, &one, sizeof one);
        int buf = 4 * 1024 * 1024;
        // A large receive buffer so bursts are not lost while the loop is busy; the kernel may cap
        // or adjust the value.
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buf, sizeof buf);
        m_fd = fd;
    });
    maker.join();
    return m_fd >= 0;
}

void RigSocket::send(const uint8_t* frame, size_t length) const {
    sockaddr_ll to{};
    to.sll_family = AF_PACKET;
    to.sll_ifindex = m_ifindex;
    // The destination is the frame's first six bytes, its Ethernet destination address.
    to.sll_halen = 6;
    std::memcpy(to.sll_addr, frame, 6);
    // The result is not checked, so a failed send is not reported to the caller.
    sendto(m_fd, frame, length, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

void RigSocket::receive(const std::atomic<bool>& stop, int pollMs, size_t bufferSize,
                        const std::function<void(const uint8_t*, size_t)>& onFrame,
                        const std::function<void()>& onIdle) const {
    // A real device answers within its own time, whatever the host's load: keep this thread from being
    // starved by parallel test processes (refused without root; then it runs at normal priority).
    sched_param sp{};
    sp.sched_priority = 10;
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &sp);
    // One buffer reused for every frame; recvfrom cuts longer frames to bufferSize.
    std::vector<uint8_t> buf(bufferSize);
    while (!stop) {
        pollfd p{m_fd, POLLIN, 0};
        // A timeout and a poll error both count as idle; the stop flag is rechecked at most pollMs
        // later.
        if (poll(&p, 1, pollMs) <= 0) {
            if (onIdle)
                onIdle();
            continue;
        }
        sockaddr_ll from{};
        socklen_t fl = sizeof from;
        const ssize_t n = recvfrom(m_fd, buf.data(), buf.size(), 0, reinterpret_cast<sockaddr*>(&from), &fl);
        // Skips failed reads and frames the socket itself sent.
        if (n <= 0 || from.sll_pkttype == PACKET_OUTGOING)
            continue;
        onFrame(buf.data(), size_t(n));
    }
}

bool waitUntil(const std::function<bool()>& pred, int timeoutMs) {
    // steady_clock keeps the deadline independent of wall-clock changes.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
        // At the deadline pred is asked once more, so a condition that became true during the last
        // sleep still counts.
        if (std::chrono::steady_clock::now() >= end)
            return pred();
        // One millisecond between checks; with timeoutMs 0, pred is still evaluated twice.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace vxtest
