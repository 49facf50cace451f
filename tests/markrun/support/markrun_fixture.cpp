/*
 * Decodes the emulator's executed list entries into named calls and runs the fixture that joins
 * the program's marking control to the board emulator. BoardWire::emulator makes one emulator per
 * process on first use. MarkRunTest::SetUp initialises DV_System in a temporary directory, fetches
 * that emulator and, unless openInSetUp is false, opens the card through BoardWire::open, which
 * waits for heartbeats and the start-up lists and then clears the logs. Tests send lists and read
 * them back through executedWhenIdle, which waits for the list status and decodes the log.
 * TearDown closes the card again.
 */
#include "markrun_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QThread>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <sstream>

#include "../../support/netns_rig.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "marking/control/dw_controlcardmanager.h"
#include "marking/control/dw_lasermanager.h"
#include "marking/corelib/vxcorelib.h"

namespace mrtest {

namespace {

// Reads four bytes from offset at as a big-endian value; the bytes 00 00 03 41 give 833.
uint32_t fxU32(const vxtest::Entry& e, int at) {
    return uint32_t(e[at]) << 24 | uint32_t(e[at + 1]) << 16 | uint32_t(e[at + 2]) << 8 | e[at + 3];
}
uint16_t fxU16(const vxtest::Entry& e, int at) {
    return uint16_t(e[at] << 8 | e[at + 1]);
}

struct FxName {
    uint8_t code;
    const char* name;
    int shape; // 0 none, 1 u32, 2 u16, 3 move, 4 dac, 5 axis and i32, 6 axis, 7 axis move
};

// The shape column tells decode how to read the arguments after the code byte. Code 0x02 is the
// move that laserTexts leaves out.
const FxName fxNames[] = {
    {0x01, "blockDelay", 1},       {0x02, "markXY2", 3},          {0x03, "redlightHigh", 0},
    {0x04, "redlightLow", 0},      {0x05, "laserEnable", 0},      {0x06, "laserDisenable", 0},
    {0x07, "moHigh", 0},           {0x08, "moLow", 0},            {0x09, "setFPKHigh", 1},
    {0x0A, "setFPKLow", 1},        {0x0B, "setLaserPower", 2},    {0x0C, "powerLockHigh", 0},
    {0x0D, "powerLockLow", 0},     {0x0E, "paHigh", 1},           {0x0F, "paLow", 1},
    {0x10, "setPulsewidth", 2},    {0x11, "setPWMStartTime", 1},  {0x12, "setPWMAddTime", 1},
    {0x13, "setPWMAddNumber", 1},  {0x14, "setPWMCycleTime", 1},  {0x15, "pwmOpen", 1},
    {0x16, "pwmClose", 1},         {0x50, "aloneDACOutputEnable4Buffer", 4},
    {0x51, "aloneSetPWMStartTime4Buffer", 1},  {0x52, "aloneSetPWMAdderTime4Buffer", 1},
    {0x53, "aloneSetPWMAdderNumber4Buffer", 1}, {0x54, "aloneSetPWMCycleTime4Buffer", 1},
    {0x55, "alonePWMOpen4Buffer", 1}, {0x56, "alonePWMClose4Buffer", 1}, {0x57, "aloneENHigh4Buffer", 0},
    {0x58, "aloneENLow4Buffer", 0}, {0x59, "aloneREDHigh4Buffer", 0}, {0x5A, "aloneREDLow4Buffer", 0},
    {0x18, "setAxisPosition4Buffer", 5}, {0x24, "searchAxisHomeStart4Buffer", 6},
    {0x2B, "axisUniaxialMove4Buffer", 7},
};

} // namespace

std::string Op::text() const {
    std::ostringstream os;
    os << name << '(';
    for (size_t i = 0; i < args.size(); ++i)
        os << (i ? "," : "") << args[i];
    os << ')';
    return os.str();
}

std::vector<Op> decode(const std::vector<vxtest::Entry>& entries) {
    std::vector<Op> out;
    out.reserve(entries.size());
    for (const vxtest::Entry& e : entries) {
        Op op;
        // The code comes from the entry's second byte, and the arguments start at byte 2. A code
        // missing from fxNames keeps the name "op" plus its decimal code and gets no arguments, so
        // an unexpected entry still shows up in a comparison.
        op.code = e[1];
        op.name = "op" + std::to_string(int(e[1]));
        int shape = -1;
        for (const FxName& n : fxNames)
            if (n.code == op.code) {
                op.name = n.name;
                shape = n.shape;
            }
        switch (shape) {
        case 1:
            op.args = {fxU32(e, 2)};
            break;
        case 2:
            op.args = {fxU16(e, 2)};
            break;
        case 3:
            op.args = {fxU16(e, 2), fxU16(e, 4), fxU16(e, 6)};
            break;
        case 4:
            op.args = {fxU16(e, 2), fxU16(e, 4)};
            break;
        case 5:
            op.args = {fxU16(e, 2), int32_t(fxU32(e, 4))};
            break;
        case 6:
            op.args = {fxU16(e, 2)};
            break;
        case 7:
            op.args = {fxU16(e, 2), int32_t(fxU32(e, 4)), fxU16(e, 8), fxU16(e, 10)};
            break;
        default:
            break;
        }
        out.push_back(op);
    }
    return out;
}

std::vector<std::string> texts(const std::vector<Op>& ops) {
    std::vector<std::string> out;
    for (const Op& o : ops)
        out.push_back(o.text());
    return out;
}

std::vector<std::string> laserTexts(const std::vector<Op>& ops) {
    std::vector<std::string> out;
    for (const Op& o : ops)
        if (o.code != 0x02)
            out.push_back(o.text());
    return out;
}

vxtest::BoardEmulator* BoardWire::emulator(std::string* why) {
    // The emulator is made once per process, on the first call, and only if the rig exists then.
    // Later calls only check the rig and the emulator's ok state, and report why either one is
    // unusable.
    static std::unique_ptr<vxtest::BoardEmulator> emu;
    static std::once_flag once;
    std::call_once(once, [] {
        if (vxtest::NetnsRig* rig = vxtest::NetnsRig::get())
            emu = std::make_unique<vxtest::BoardEmulator>(*rig);
    });
    vxtest::NetnsRig* rig = vxtest::NetnsRig::get();
    if (!rig) {
        if (why)
            *why = vxtest::NetnsRig::skipReason();
        return nullptr;
    }
    if (!emu || !emu->ok()) {
        if (why)
            *why = emu ? emu->error() : std::string("no emulator");
        return nullptr;
    }
    return emu.get();
}

bool BoardWire::open(vxtest::BoardEmulator* board, uint16_t deviceType, QString* failure) {
    board->reset();
    board->deviceType = deviceType;
    // Set before initCard so the card is opened on the rig's host interface.
    setenv("VXLIB_ADAPTER", vxtest::NetnsRig::get()->hostIf.c_str(), 1);
    QStringList messages;
    if (!DW_ControlcardManager::Instance()->initCard(messages)) {
        if (failure)
            *failure = messages.join('\n');
        return false;
    }
    DW_ControlcardManager::Instance()->createMarkThreads();
    DW_ControlcardManager::Instance()->createStateTimers();
    // open succeeds only once the emulator has counted more than two heartbeats within 3000 ms.
    if (!vxtest::BoardEmulator::waitUntil([&] { return board->heartbeats() > 2; }, 3000)) {
        if (failure)
            *failure = QStringLiteral("no heartbeats");
        return false;
    }
    // The lists of the start-up (laser at rest, pointer) run before the test begins.
    MarkRunTest::waitFor([] { return VXCoreLib::instance().getBufferListStat(); }, 3000);
    QThread::msleep(50);
    // Clearing the logs last leaves the executed log empty for the test, so it holds only the
    // test's own lists.
    board->clearLogs();
    return true;
}

void BoardWire::close(vxtest::BoardEmulator* board) {
    DW_ControlcardManager::Instance()->closeCard();
    board->reset();
    QThread::msleep(20);
}

vxtest::BoardEmulator* MarkRunTest::emulator() {
    return BoardWire::emulator(nullptr);
}

void MarkRunTest::ini(const char* group, const char* key, const QString& value) {
    DV_System::instance()->setLaserParam(QString::fromLatin1(group), QString::fromLatin1(key), value);
}

bool MarkRunTest::waitFor(const std::function<bool()>& pred, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    // The predicate is tried before any time check, so it runs at least once even with a zero
    // timeout. Between tries, Qt events are handled for up to 5 ms and the thread sleeps 2 ms, so
    // work queued on this thread can make the predicate true.
    while (!pred()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return true;
}

std::vector<Op> MarkRunTest::executedWhenIdle(int timeoutMs) {
    // The wait's result is not checked: after a time-out the log is decoded as it stands. It holds
    // everything executed since the last clearLogs.
    waitFor([] { return VXCoreLib::instance().getBufferListStat(); }, timeoutMs);
    return decode(board->executed());
}

void MarkRunTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    // The console logging key is written into the temporary directory's ini before DV_System::init
    // is pointed at that directory.
    QSettings(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat).setValue("log/console", "0");
    ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
    DV_DEBUG::instance()->setLevel(DV_DEBUG::D_WARNING);
    std::string why;
    board = BoardWire::emulator(&why);
    // GTEST_SKIP returns from SetUp with board still null, so TearDown closes nothing and derived
    // fixtures check IsSkipped.
    if (!board)
        GTEST_SKIP() << "board emulator unavailable: " << why;
    board->reset();
    setenv("VXLIB_ADAPTER", vxtest::NetnsRig::get()->hostIf.c_str(), 1);
    host.document = nullptr;
    // Fixtures that need another deviceType clear openInSetUp, set the type and then call openCard
    // themselves.
    if (openInSetUp)
        openCard();
}

void MarkRunTest::openCard() {
    QString failure;
    ASSERT_TRUE(BoardWire::open(board, deviceType, &failure)) << failure.toStdString();
}

void MarkRunTest::TearDown() {
    if (board)
        BoardWire::close(board);
}

} // namespace mrtest
