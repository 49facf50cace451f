/*
 * Creates, at most once per process, a network namespace named after the prefix and process id,
 * plus a veth pair. The pair's device end is moved into the namespace and given the configured MAC
 * address, and IPv6 is off on both ends. get() runs the creation through std::call_once, so every
 * caller sees the same rig or the same null, and skipReason() calls get() before reporting why it
 * is null. Creation shells out to the ip and sysctl tools and needs root. create() reads the
 * options, so configure() must come before the first get(); once the namespace exists, cleanup()
 * is registered with atexit and for four signals.
 */
#include "netns_rig.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace vxtest {

namespace {

// Reset by cleanup(); because call_once never reruns create(), get() returns null for the rest of
// the process after that.
std::unique_ptr<NetnsRig> g_rig;
// Stays empty when creation succeeds; set on every refusal or failure path in create().
std::string g_reason;
std::once_flag g_once;
// True from a successful namespace add until the first cleanup(), so a repeated cleanup(), such as
// an explicit one followed by the atexit hook, does nothing.
bool g_created = false;
// Behind a function: configure() may run from another file's static initialiser.
NetnsRigOptions& options() {
    static NetnsRigOptions o;
    return o;
}

bool run(const std::string& cmd) {
    // Output and errors are discarded; only the exit status counts, 0 meaning success.
    const std::string quiet = cmd + " >/dev/null 2>&1";
    return std::system(quiet.c_str()) == 0;
}

std::string capture(const std::string& cmd) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return out;
    char buf[256];
    while (fgets(buf, sizeof buf, p))
        out += buf;
    pclose(p);
    return out;
}

// Namespaces of this prefix left by test processes that died without cleaning up (killed, crashed).
void removeStale() {
    const std::string& prefix = options().prefix;
    // Each listed line starts with the namespace name and may carry more fields; only the first
    // word is taken.
    std::istringstream lines(capture("ip netns list 2>/dev/null"));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream ls(line);
        std::string name;
        ls >> name;
        // Skips other prefixes and the bare prefix; with prefix vxlib, vxlib4242 yields pid 4242.
        if (name.rfind(prefix, 0) != 0 || name.size() <= prefix.size())
            continue;
        const std::string pid = name.substr(prefix.size());
        // A suffix with anything but digits is not a pid of this scheme and is left alone.
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        struct stat st;
        // No /proc entry means the owning process is gone, so its namespace is removed; namespaces
        // of live processes stay.
        if (stat(("/proc/" + pid).c_str(), &st) != 0)
            run("ip netns del " + name);
    }
}

void onSignal(int sig) {
    NetnsRig::cleanup();
    // Restores the default action and raises the signal again, so the process still ends by that
    // signal after cleanup.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void create() {
    // Every early return leaves g_rig null with g_reason set, which skipReason() reports.
    if (geteuid() != 0) {
        g_reason = "needs root (network namespace and veth pair for the emulator)";
        return;
    }
    if (!run("ip -V")) {
        g_reason = "the ip tool (iproute2) is not available";
        return;
    }
    // Leftovers are removed before this process adds its own namespace.
    removeStale();
    const std::string pid = std::to_string(getpid());
    auto rig = std::make_unique<NetnsRig>();
    // Interface names take only two letters of the prefix, since Linux allows at most 15
    // characters: prefix vxlib and pid 4242 give vxh4242 and vxd4242 beside namespace vxlib4242.
    const std::string tag = options().prefix.substr(0, 2);
    rig->nsName = options().prefix + pid;
    rig->hostIf = tag + "h" + pid;
    rig->devIf = tag + "d" + pid;
    // On failure the local rig is dropped, so get() returns null.
    if (!run("ip netns add " + rig->nsName)) {
        g_reason = "cannot create a network namespace (ip netns add failed)";
        return;
    }
    g_rig = std::move(rig);
    // Set as soon as the namespace exists, so a failure in the steps below can still remove it
    // through cleanup().
    g_created = true;
    std::atexit(&NetnsRig::cleanup);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGABRT, onSignal);
    std::signal(SIGSEGV, onSignal);

    const NetnsRig& r = *g_rig;
    const std::string inNs = "ip netns exec " + r.nsName + " ";
    // No IPv6 on either end: its neighbour discovery would be the only other traffic on the test wire.
    const bool ok = run("ip link add " + r.hostIf + " type veth peer name " + r.devIf) &&
                    run("ip link set " + r.devIf + " netns " + r.nsName) &&
                    run(inNs + "sysctl -w net.ipv6.conf." + r.devIf + ".disable_ipv6=1") &&
                    run(inNs + "ip link set " + r.devIf + " address " + options().deviceMac) &&
                    run(inNs + "ip link set " + r.devIf + " up") &&
                    run("sysctl -w net.ipv6.conf." + r.hostIf + ".disable_ipv6=1") &&
                    run("ip link set " + r.hostIf + " up");
    // cleanup() removes the namespace and resets g_rig, so get() stays null from here on.
    if (!ok) {
        g_reason = "cannot create the veth pair (ip link add ... type veth failed)";
        NetnsRig::cleanup();
        return;
    }
}

} // namespace

void NetnsRig::configure(const NetnsRigOptions& options) {
    vxtest::options() = options;
}

NetnsRig* NetnsRig::get() {
    std::call_once(g_once, create);
    return g_rig.get();
}

// Triggers creation if needed, so the reason is known even when nothing called get() yet.
std::string NetnsRig::skipReason() {
    get();
    return g_reason;
}

void NetnsRig::cleanup() {
    // Returns at once when nothing was created or it was already removed.
    if (!g_created || !g_rig)
        return;
    // Cleared before the removal commands run, so a signal arriving during them re-enters
    // cleanup() and returns early.
    g_created = false;
    // Removing the namespace removes its end of the pair, and with it the host end.
    run("ip netns del " + g_rig->nsName);
    run("ip link del " + g_rig->hostIf);
    g_rig.reset();
}

} // namespace vxtest
