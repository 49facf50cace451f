// A veth pair whose far end sits in a network namespace of its own: the wire between the library and the
// board emulator. One per test process, removed at exit (also after a failed test).
#pragma once

#include <string>

namespace vxtest {

class NetnsRig {
public:
    // The process's rig, created on first use; null when this process cannot create one (see skipReason).
    static NetnsRig* get();
    static std::string skipReason();
    // Removes the namespace and the pair; safe to call more than once.
    static void cleanup();

    std::string nsName;
    std::string hostIf; // in the test's own namespace: the library's adapter
    std::string devIf;  // inside nsName: the board emulator's end, MAC 08:02:06:03:13:16
};

} // namespace vxtest
