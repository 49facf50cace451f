/*
 * Gives every test in the process one shared controller emulator and brings the program's
 * control-card manager up against it. Static initialisation runs first: it picks a per-process
 * shared-memory name and network-namespace prefix before any test starts. SetUp then initialises
 * the program's system, skips the test when the rig or emulator is missing, resets the emulator,
 * points both libraries at the rig's host interface and starts the mark threads and state timers.
 * TearDown closes the card. decodeList turns the emulator's logged words into ListOp records, and
 * waitFor polls a condition while pumping Qt events.
 */
#include "markctl_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QThread>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

#include "../../support/netns_rig.h"
#include "axctl_net.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "marking/control/dw_controlcardmanager.h"
#include "marking/corelib/vxcorelib.h"

namespace mctltest {

namespace {

std::string g_ctlShm;

// Registered with atexit, so the per-pid shared-memory object is unlinked when the process ends.
void removeCtlShm() {
    shm_unlink(g_ctlShm.c_str());
}

// Names of this process's own, so that test processes side by side never meet in the shared
// station area or on a wire.
struct CtlProcessSetup {
    // Runs during static initialisation, before any test. Overwrite flag 1 replaces any inherited
    // AXCTL_NET_SHM, so the name always carries this process's pid.
    CtlProcessSetup() {
        g_ctlShm = "/axnet_test_" + std::to_string(getpid());
        setenv("AXCTL_NET_SHM", g_ctlShm.c_str(), 1);
        std::atexit(removeCtlShm);
        vxtest::NetnsRigOptions options;
        options.prefix = "axmk";
        options.deviceMac = "00:0a:35:01:fe:c0";
        vxtest::NetnsRig::configure(options);
    }
};
// Constructing this global is what triggers the setup above.
CtlProcessSetup g_ctlProcessSetup;

} // namespace

// The top byte of a word is the opcode and the low 24 bits are the value. A move takes two words:
// ticks come from bits 16–23 of the first word, x from the high half and y from the low half of
// the second. Example: 0x11050000, 0x00100020 gives code 0x11, ticks 5, x 16, y 32. A move whose
// second word is missing at the end of the log is dropped.
std::vector<ListOp> decodeList(const axtest::Words& words) {
    std::vector<ListOp> out;
    for (size_t i = 0; i < words.size(); ++i) {
        ListOp op;
        op.code = uint8_t(words[i] >> 24);
        op.value = words[i] & 0xFFFFFFu;
        if (op.isMove()) {
            if (i + 1 >= words.size())
                break;
            op.ticks = int((words[i] >> 16) & 0xFF);
            op.x = uint16_t(words[i + 1] >> 16);
            op.y = uint16_t(words[i + 1] & 0xFFFF);
            ++i;
        }
        out.push_back(op);
    }
    return out;
}

axtest::ControllerEmulator* ControllerRunTest::emulator() {
    static std::unique_ptr<axtest::ControllerEmulator> emu;
    static std::once_flag once;
    // Runs once per process, so a rig that is absent on the first call leaves the emulator null
    // for every later test.
    std::call_once(once, [] {
        if (vxtest::NetnsRig* rig = vxtest::NetnsRig::get())
            emu = std::make_unique<axtest::ControllerEmulator>(*rig);
    });
    return emu.get();
}

// The predicate is tested before the clock, so a true predicate returns true even with timeout 0.
// Between checks, queued signals and timers are delivered and the loop sleeps 2 ms.
bool ControllerRunTest::waitFor(const std::function<bool()>& pred, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return true;
}

void ControllerRunTest::ini(const char* group, const char* key, const QString& value) {
    DV_System::instance()->setLaserParam(QString::fromLatin1(group), QString::fromLatin1(key), value);
}

void ControllerRunTest::plainField() {
    for (const char* key : {"x_reverse", "y_reverse", "xy_swap", "zazuziviz_enable"})
        ini("zazuziviz", key, "0");
    for (const char* key : {"xaxis_scale", "yaxis_scale"})
        ini("zazuziviz", key, "100");
    for (const char* key : {"xaxis_tong", "yaxis_tong", "xaxis_qingxie", "yaxis_qingxie", "xaxis_ti", "yaxis_ti"})
        ini("zazuziviz", key, "1");
    ini("zazuziviz", "mark_scope", "100");
    ini("laserconfig", "activelasertype", "0");
    // Calibration entries 0 to 10 become 0, 10, …, 100.
    for (int i = 0; i <= 10; ++i)
        DV_System::instance()->setPowerCalibration(i, 10.0 * i);
}

void ControllerRunTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    // This is written in the directory that DV_System::init is given, before init runs.
    QSettings(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat).setValue("log/console", "0");
    ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
    DV_DEBUG::instance()->setLevel(DV_DEBUG::D_WARNING);
    vxtest::NetnsRig* rig = vxtest::NetnsRig::get();
    if (!rig)
        GTEST_SKIP() << "controller emulator unavailable: " << vxtest::NetnsRig::skipReason();
    ctl = emulator();
    if (!ctl || !ctl->ok())
        GTEST_SKIP() << "controller emulator unavailable: " << (ctl ? ctl->error() : std::string("no rig"));
    ctl->reset();
    ctl->setStation(0, 5, 0x05003000);
    // Only the test wire is ever tried, by both libraries.
    setenv("AXCTL_NET_ADAPTER", rig->hostIf.c_str(), 1);
    setenv("VXLIB_ADAPTER", rig->hostIf.c_str(), 1);
    AXF_Set_Card_Number_Net(1);
    QStringList messages;
    DW_ControlcardManager* mgr = DW_ControlcardManager::Instance();
    ASSERT_TRUE(mgr->initCard(messages)) << messages.join('\n').toStdString();
    ASSERT_FALSE(VXCoreLib::instance().anyBoard()) << "no board answers on this wire";
    mgr->createMarkThreads();
    mgr->createStateTimers();
    // After a short settle, clearLogs drops whatever start-up wrote, so tests see only their own
    // list words.
    QThread::msleep(50);
    ctl->clearLogs();
}

void ControllerRunTest::TearDown() {
    // ctl stays null when the rig was missing, so nothing was opened and nothing is closed.
    if (!ctl)
        return;
    DW_ControlcardManager::Instance()->closeCard();
    ctl->reset();
}

} // namespace mctltest
