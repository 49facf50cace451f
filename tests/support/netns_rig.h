// A veth pair whose far end sits in a network namespace of its own: the wire between a device library and
// its emulator. One per test process, removed at exit (also after a failed test). Names carry the process
// id, so test processes running side by side never share a wire.
#pragma once

#include <memory>
#include <mutex>
#include <string>

namespace vxtest {

struct NetnsRigOptions {
    std::string prefix = "vxlib"; // namespace "<prefix><pid>", interfaces "<2 letters>h/d<pid>"
    std::string deviceMac = "08:02:06:03:13:16"; // address of the emulator's end
};

class NetnsRig {
public:
    // Chooses the names and the emulator's address; only before the first get().
    static void configure(const NetnsRigOptions& options);
    // The process's rig, created on first use; null when this process cannot create one (see skipReason).
    static NetnsRig* get();
    static std::string skipReason();
    // Removes the namespace and the pair; safe to call more than once.
    static void cleanup();

    std::string nsName;
    std::string hostIf; // in the test's own namespace: the library's adapter
    std::string devIf;  // inside nsName: the emulator's end, with the configured address
};

// The process's one emulator of a kind on its rig, made on first use; null when there is no rig.
template <class Emulator> Emulator* rigEmulator() {
    static std::unique_ptr<Emulator> emulator;
    static std::once_flag once;
    std::call_once(once, [] {
        if (NetnsRig* rig = NetnsRig::get())
            emulator = std::make_unique<Emulator>(*rig);
    });
    return emulator.get();
}

} // namespace vxtest
