// The emulator's end of the test wire: a raw packet socket made inside the rig's namespace, its receive loop
// and its send, and the wait the tests poll with. Each device emulator speaks its own frames over it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace vxtest {

class NetnsRig;

class RigSocket {
public:
    RigSocket() = default;
    RigSocket(const RigSocket&) = delete;
    RigSocket& operator=(const RigSocket&) = delete;
    ~RigSocket();

    // Binds to the rig's device end for one EtherType (ETH_P_ALL: every frame); the socket's own frames never
    // come back. False with error() set when it cannot.
    bool open(const NetnsRig& rig, uint16_t protocol);
    bool isOpen() const { return m_fd >= 0; }
    std::string error() const { return m_error; }

    // Sends a frame to the address in its first six bytes.
    void send(const uint8_t* frame, size_t length) const;
    // Receives until stop is set: onFrame for every frame from the wire (at most bufferSize bytes of it),
    // onIdle after every pollMs without one.
    void receive(const std::atomic<bool>& stop, int pollMs, size_t bufferSize,
                 const std::function<void(const uint8_t*, size_t)>& onFrame,
                 const std::function<void()>& onIdle = {}) const;

private:
    int m_fd = -1;
    int m_ifindex = 0;
    std::string m_error;
};

// Polls until pred is true or timeoutMs passes; pred's last answer.
bool waitUntil(const std::function<bool()>& pred, int timeoutMs);

} // namespace vxtest
