/*
 * Gives each test process its own shared-memory name and test-wire settings before main, and
 * provides helpers that decode frame payloads, wait on conditions and collect register writes.
 * MotionTest::SetUp skips when the rig or emulator is missing, otherwise resets the emulator and
 * points the library at the rig's host interface. openStations first registers each station's type
 * and version with the emulator, then opens the library on the same numbers, so the emulator knows
 * the stations before the first frame arrives.
 */
#include "motion_fixture.h"

#include "../../support/netns_rig.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <dirent.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace axtest {

namespace {

std::string g_shmName;

void removeShm() {
    shm_unlink(g_shmName.c_str());
}

// Areas of test processes that died without cleaning up (killed, crashed).
void removeStaleShm() {
    DIR* d = opendir("/dev/shm");
    if (!d)
        return;
    const std::string prefix = "axnet_test_";
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name.rfind(prefix, 0) != 0)
            continue;
        const std::string pid = name.substr(prefix.size());
        struct stat st;
        if (pid.find_first_not_of("0123456789") == std::string::npos &&
            stat(("/proc/" + pid).c_str(), &st) != 0)
            shm_unlink(("/" + name).c_str());
    }
    closedir(d);
}

// Before anything of the library runs: names of this process's own, so test processes running side by side
// never meet in a shared area or on a wire.
struct ProcessSetup {
    ProcessSetup() {
        removeStaleShm();
        // The pid suffix is the pattern removeStaleShm looks for, so an area left by a killed run
        // is cleaned by the next one.
        g_shmName = "/axnet_test_" + std::to_string(getpid());
        setenv("AXCTL_NET_SHM", g_shmName.c_str(), 1);
        std::atexit(removeShm);
        vxtest::NetnsRigOptions options;
        options.prefix = "axnet";
        options.deviceMac = "00:0a:35:01:fe:c0";
        vxtest::NetnsRig::configure(options);
    }
};
ProcessSetup g_processSetup;

} // namespace

// Used when a StationSetup gives version 0; types 2 to 5 carry their number in the top byte, any
// other type gets 0x10003000.
uint32_t defaultVersion(int16_t type) {
    switch (type) {
    case 2:
        return 0x02003000;
    case 3:
        return 0x03003000;
    case 4:
        return 0x04003000;
    case 5:
        return 0x05003000;
    default:
        return 0x10003000;
    }
}

// Little-endian words from offset header; 1 to 3 trailing bytes are dropped, e.g. 11 bytes with
// header 2 give two words.
Words payloadOf(const Bytes& frame, size_t header) {
    Words out;
    for (size_t i = header; i + 3 < frame.size(); i += 4)
        out.push_back(uint32_t(frame[i]) | uint32_t(frame[i + 1]) << 8 | uint32_t(frame[i + 2]) << 16 |
                      uint32_t(frame[i + 3]) << 24);
    return out;
}

bool eventually(const std::function<bool()>& pred, int timeoutMs) {
    return ControllerEmulator::waitUntil(pred, timeoutMs);
}

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The raw IEEE bits, e.g. 1.0f gives 0x3F800000.
uint32_t f32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return bits;
}

std::vector<std::pair<uint32_t, uint32_t>> writesOf(ControllerEmulator* ctl, uint16_t station) {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (const RegisterAccess& r : ctl->registerWrites(station))
        out.emplace_back(r.reg, r.value);
    return out;
}

ControllerEmulator* MotionTest::emulator() {
    return vxtest::rigEmulator<ControllerEmulator>();
}

void MotionTest::SetUp() {
    vxtest::NetnsRig* rig = vxtest::NetnsRig::get();
    if (!rig)
        GTEST_SKIP() << "controller emulator unavailable: " << vxtest::NetnsRig::skipReason();
    ctl = emulator();
    if (!ctl || !ctl->ok())
        GTEST_SKIP() << "controller emulator unavailable: " << (ctl ? ctl->error() : std::string("no rig"));
    // Clears knobs, stations and logs a previous test may have left.
    ctl->reset();
    // Only the test wire is ever tried.
    setenv("AXCTL_NET_ADAPTER", rig->hostIf.c_str(), 1);
    AXF_Set_Card_Number_Net(1);
}

void MotionTest::TearDown() {
    if (!ctl)
        return;
    AXF_Close_Net();
    AXF_LookBack_Enable_Net();
    ctl->reset();
}

int16_t MotionTest::openStations(const std::vector<StationSetup>& stations) {
    std::vector<uint16_t> numbers;
    std::vector<int16_t> types;
    for (const StationSetup& s : stations) {
        ctl->setStation(s.number, uint16_t(s.type), s.version ? s.version : defaultVersion(s.type));
        numbers.push_back(s.number);
        types.push_back(s.type);
    }
    return AXF_Open_Net(uint16_t(stations.size()), numbers.data(), types.data());
}

void MotionTest::openReady(const std::vector<StationSetup>& stations) {
    ASSERT_EQ(openStations(stations), 0);
    // ASSERT_EQ returns from this function on failure, and only the first station's link state is
    // checked.
    ASSERT_EQ(AXF_Get_Link_State_Net(stations.front().number), 0);
    // Let the first service passes go by, so that a test starts from settled replies and empty logs.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ctl->clearLogs();
}

} // namespace axtest
