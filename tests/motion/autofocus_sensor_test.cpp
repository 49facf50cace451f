/*
 * Exercises the autofocus path from sensor bytes to heights. PtyCd22 plays a CD22 sensor on a
 * pseudo terminal, answering each poll with a frame for a height that the test's axis driver
 * moves. ParsController cuts and decodes frames in its worker mode and passes heights to
 * focusSensor's height sink. The fixture sets the link mode and autofocus parameters and removes
 * the default serial device around each test, while QuietAutofocus records warnings and modal runs
 * instead of showing them. The tests cover frame decoding for four sensor types, poll requests and
 * intervals, refusals in autofocusapp::open, a full focusing run and a direct single measurement.
 */
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

#include "comm/cmd_sensors.h"
#include "comm/mst_settingsio.h"
#include "comm/pars_controller.h"
#include "comm/vx_device.h"
#include "motion/autofocusapp.h"
#include "motion_fixture.h"

namespace {

// A CD22 sensor on the far side of a pseudo terminal: every poll request is answered with a
// frame of the current height, which the test's axis moves.
class PtyCd22 {
public:
    // polls counts every request-sized block received, whether answered or not.
    std::atomic<bool> silent{false};
    std::atomic<int> polls{0};

    PtyCd22() {
        char name[128] = {};
        if (openpty(&master, &slave, name, nullptr, nullptr) != 0)
            return;
        termios t{};
        tcgetattr(master, &t);
        cfmakeraw(&t);
        tcsetattr(master, TCSANOW, &t);
        path = QString::fromLatin1(name);
        worker = std::thread([this] { serve(); });
    }
    ~PtyCd22() {
        stop = true;
        if (worker.joinable())
            worker.join();
        if (slave >= 0)
            close(slave);
        if (master >= 0)
            close(master);
    }
    bool ok() const { return !path.isEmpty(); }
    // Height is guarded by the mutex because the axis driver callback writes it while serve reads
    // it.
    void setHeight(double h) {
        std::lock_guard<std::mutex> lock(m);
        height = h;
    }
    double currentHeight() {
        std::lock_guard<std::mutex> lock(m);
        return height;
    }
    QString path;

private:
    void serve() {
        // Requests are counted by size only; their bytes are never compared.
        const QByteArray request = AF_SensorChannel::pollRequest(1);
        QByteArray held;
        while (!stop) {
            fd_set set;
            FD_ZERO(&set);
            FD_SET(master, &set);
            timeval tv{0, 10000};
            if (select(master + 1, &set, nullptr, nullptr, &tv) <= 0)
                continue;
            char buf[64];
            const ssize_t n = read(master, buf, sizeof buf);
            if (n <= 0)
                continue;
            held.append(buf, int(n));
            // Each full request-sized block counts as one poll; a partial block stays in held
            // until more bytes arrive.
            while (held.size() >= request.size()) {
                held.remove(0, request.size());
                ++polls;
                if (!silent)
                    answer();
            }
        }
    }
    void answer() {
        // Height is sent in tenths above 150: the start value 260 gives raw 1100 = 0x044C, so the
        // frame is 02 06 04 4C 03 followed by the check byte 06 ^ 04 ^ 4C = 4E.
        const int raw = int(std::lround((currentHeight() - 150.0) * 10.0));
        char f[6] = {0x02, 0x06, char((raw >> 8) & 0xFF), char(raw & 0xFF), 0x03, 0};
        f[5] = char(f[1] ^ f[2] ^ f[3]);
        (void)!write(master, f, sizeof f);
    }

    int master = -1;
    int slave = -1;
    std::mutex m;
    // Starts 60 above the target of 200 set by the fixture.
    double height = 260.0;
    std::atomic<bool> stop{false};
    std::thread worker;
};

// runModal returns 0 after counting, so no window ever blocks.
class QuietAutofocus : public autofocusapp {
public:
    using autofocusapp::autofocusapp;
    QStringList warnings;
    int modalRuns = 0;

protected:
    void showWarning(const QString& text) override { warnings << text; }
    int runModal() override { return ++modalRuns, 0; }
};

class AutofocusSensor : public MotionIni {
protected:
    // The default serial device is removed so each test starts without it; link mode (true, 2) is
    // one that open accepts, unlike 1, and device 1 selects the CD22 protocol that PtyCd22 speaks.
    void SetUp() override {
        MotionIni::SetUp();
        DeviceRegistry::instance()->removeDevice("DefaultSirialPort");
        MSTSettingsIO::writeLinkMode(true, 2);
        DV_System* sys = DV_System::instance();
        sys->setLaserParam("AutoFocus", "device", "1");
        sys->setLaserParam("AutoFocus", "target", "200");
        sys->setLaserParam("AutoFocus", "tolerance", "0.1");
        sys->setLaserParam("AutoFocus", "interval", "30");
    }
    void TearDown() override { DeviceRegistry::instance()->removeDevice("DefaultSirialPort"); }
};

QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

// Bytes of a sensor line reach the remote-command parser, the one place that cuts and decodes
// sensor frames; the heights come out of the height sink on the GUI thread.
class AutofocusParserFrames : public AutofocusSensor {
protected:
    // Restores command mode and clears the sink, so no later test receives heights.
    void TearDown() override {
        ParsController::instance()->setWorkerMode(ModeCommand);
        focusSensor::setHeightSink(nullptr);
        AutofocusSensor::TearDown();
    }
    // Feeds bytes as a serial channel's reception and collects the heights for a while.
    QList<double> heightsOf(VX_SerialPort& line, int device, const QByteArray& bytes, int expected) {
        QList<double> heights;
        // The sink captures the local list, so it is cleared before returning. With expected 0 the
        // predicate never holds and the full 150 ms pass, giving late heights time to show up.
        focusSensor::setHeightSink([&](double h) { heights << h; });
        ParsController::instance()->setWorkerMode(device);
        emit line.readReady(bytes);
        waitFor([&] { return heights.size() >= expected && expected > 0; }, expected > 0 ? 2000 : 150);
        QCoreApplication::processEvents();
        focusSensor::setHeightSink(nullptr);
        return heights;
    }
};

TEST_F(AutofocusParserFrames, SensorFramesGiveHeights) {
    // Devices: 0 L200, 1 CD22, 2 HG12, 3 HG14. The CD22 payload 0x05DC = 1500 tenths above 150
    // gives 300; status 0x15, or a check byte of E8 instead of 30 ^ 05 ^ DC = E9, gives nothing; a
    // leading stray byte is skipped, and two frames in one block give two heights in order.
    struct Case {
        const char* name;
        int device;
        const char* bytes;
        QList<double> heights;
    } cases[] = {
        {"HG12 after a stray byte", 2, "AA0104020FFF0000", {280.0}},
        {"HG14", 3, "01040200000000", {200.0}},
        {"L200", 0, "010304000003E80000", {100.0}},
        {"CD22", 1, "023005DC03E9", {300.0}},
        {"CD22 refused status", 1, "021505DC03E9", {}},
        {"CD22 bad check byte", 1, "023005DC03E8", {}},
        {"L200 below zero is not handed on", 0, "0103040000FFFF0000", {}},
        {"L200 short frame waits", 0, "010304000003E800", {}},
        {"CD22 after a refused frame", 1, "021505DC03E9023005DC03E9", {300.0}},
        {"two HG14 frames", 3, "0104020FFF00000104020000AAAA", {600.0, 200.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh line, so no bytes are held over from the previous case.
        VX_SerialPort line("sensorLine", QString(), 115200);
        QObject::connect(&line, &VX_Device::readReady, ParsController::instance(),
                         &ParsController::onDataReceived);
        const QList<double> found = heightsOf(line, c.device, hex(c.bytes), c.heights.size());
        ASSERT_EQ(found.size(), c.heights.size());
        for (int i = 0; i < found.size(); ++i)
            EXPECT_NEAR(found[i], c.heights[i], 1e-9);
    }
    // The ninth byte completes a held L200 frame.
    VX_SerialPort line("sensorLine", QString(), 115200);
    QObject::connect(&line, &VX_Device::readReady, ParsController::instance(),
                     &ParsController::onDataReceived);
    EXPECT_TRUE(heightsOf(line, 0, hex("010304000003E800"), 0).isEmpty());
    EXPECT_EQ(heightsOf(line, 0, hex("00"), 1), QList<double>{100.0});
}

// firstFrame skips stray bytes and refused frames and returns the first valid height; it fails
// when the frame lacks its last byte.
TEST(AutofocusFrames, FirstFrameOfAReply) {
    double h = 0.0;
    EXPECT_TRUE(focusSensor::firstFrame(2, hex("AAAA0104020FFF0000"), &h));
    EXPECT_NEAR(h, 280.0, 1e-9);
    EXPECT_TRUE(focusSensor::firstFrame(1, hex("021505DC03E9023005DC03E9"), &h)) << "after a refused frame";
    EXPECT_NEAR(h, 300.0, 1e-9);
    EXPECT_FALSE(focusSensor::firstFrame(0, hex("010304000003E800"), &h)) << "one byte short";
}

// Devices 2 and 3 share the same poll request; the intervals are 50, 5, 3000 and 3000 ms for
// devices 0 to 3.
TEST(AutofocusFrames, PollRequestsAndIntervals) {
    EXPECT_EQ(AF_SensorChannel::pollRequest(0), hex("010300000002C40B"));
    EXPECT_EQ(AF_SensorChannel::pollRequest(1), hex("0243B00103F2"));
    EXPECT_EQ(AF_SensorChannel::pollRequest(2), hex("01040000000131CA"));
    EXPECT_EQ(AF_SensorChannel::pollRequest(3), AF_SensorChannel::pollRequest(2));
    const int intervals[] = {50, 5, 3000, 3000};
    for (int dev = 0; dev < 4; ++dev)
        EXPECT_EQ(AF_SensorChannel::pollIntervalMs(dev), intervals[dev]);
}

// With no such port, open shows one warning and runs the window once, while focusing neither
// starts nor finishes.
TEST_F(AutofocusSensor, PortThatDoesNotOpenShowsTheFailureAndRunsTheWindow) {
    DV_System::instance()->setLaserParam("AutoFocus", "port", dir.path() + "/no-such-tty");
    QuietAutofocus w;
    int done = 0;
    QObject::connect(&w, &autofocusapp::focusFinished, [&] { ++done; });
    w.open();
    EXPECT_EQ(w.warnings, QStringList{"serial port open failed!"});
    EXPECT_EQ(w.modalRuns, 1);
    EXPECT_FALSE(w.isRunning());
    EXPECT_EQ(done, 0);
    // The channel was created and its settings stored: odd parity for the CD22.
    ASSERT_NE(defaultSerialPort(), nullptr);
    const QString g = "Communication/SerialPort/DefaultSirialPort";
    EXPECT_EQ(DV_System::instance()->getLaserParam(g, "BautRate"), "115200");
    EXPECT_EQ(DV_System::instance()->getLaserParam(g, "Parity"), "3");
    EXPECT_EQ(DV_System::instance()->getLaserParam(g, "PortName"), dir.path() + "/no-such-tty");
}

// In link mode 1 the line carries commands, so open refuses it with a warning.
TEST_F(AutofocusSensor, LinkModeOtherThanSensorFramesIsRefused) {
    PtyCd22 sensor;
    ASSERT_TRUE(sensor.ok());
    MSTSettingsIO::writeLinkMode(true, 1);
    DeviceRegistry::instance()->AddDevice(0, "DefaultSirialPort");
    defaultSerialPort()->setPortName(sensor.path);
    QuietAutofocus w;
    w.open();
    EXPECT_EQ(w.warnings, QStringList{"serial port isnot autofocus!"});
    EXPECT_EQ(w.modalRuns, 1);
    EXPECT_EQ(sensor.polls.load(), 0);           // nothing sent on a line that carries commands
    EXPECT_EQ(defaultSerialPort()->parity(), 0); // and its settings are left as they were
}

// The sensor hears at least one poll but never answers, which open reports as a link failure.
TEST_F(AutofocusSensor, SilentSensorIsADeviceLinkFailure) {
    PtyCd22 sensor;
    ASSERT_TRUE(sensor.ok());
    sensor.silent = true;
    DV_System::instance()->setLaserParam("AutoFocus", "port", sensor.path);
    QuietAutofocus w;
    w.open();
    EXPECT_EQ(w.warnings, QStringList{"device link failed!"});
    EXPECT_EQ(w.modalRuns, 1);
    EXPECT_GE(sensor.polls.load(), 1);
}

TEST_F(AutofocusSensor, MeasuresOverThePortAndReportsFocusFinished) {
    PtyCd22 sensor;
    ASSERT_TRUE(sensor.ok());
    DV_System::instance()->setLaserParam("AutoFocus", "port", sensor.path);
    QuietAutofocus w;
    int moves = 0;
    // Each move applies only three quarters of the requested delta, so a single move cannot reach
    // the target and more than one is expected.
    w.setAxisDriver([&](double delta) {
        ++moves;
        sensor.setHeight(sensor.currentHeight() + delta * 0.75); // the axis undershoots
        return true;
    });
    int done = 0, heights = 0;
    QObject::connect(&w, &autofocusapp::focusFinished, [&] { ++done; });
    // As the program does: the parser's heights go to the window.
    focusSensor::setHeightSink([&](double h) {
        ++heights;
        w.setMeasure(h);
    });
    // While running, the parser cuts CD22 frames; once the height is within 0.1 of 200,
    // focusFinished fires once, the window stays hidden, the parser returns to command mode and
    // heights never outnumber polls.
    w.open();
    EXPECT_TRUE(w.warnings.isEmpty());
    EXPECT_TRUE(w.isRunning());
    EXPECT_EQ(ParsController::instance()->workerMode(), ModeCD22) << "the parser cuts the sensor's frames";
    ASSERT_TRUE(waitFor([&] { return done > 0; }, 5000));
    EXPECT_EQ(done, 1);
    EXPECT_GT(moves, 1);
    EXPECT_NEAR(sensor.currentHeight(), 200.0, 0.1);
    EXPECT_NEAR(w.lastHeight(), 200.0, 0.1);
    EXPECT_FALSE(w.isVisible()); // success never shows the window
    EXPECT_EQ(w.modalRuns, 0);
    EXPECT_EQ(ParsController::instance()->workerMode(), int(ModeCommand)) << "commands again once focused";
    EXPECT_LE(heights, sensor.polls.load()) << "each frame is decoded once";
    focusSensor::setHeightSink(nullptr);
    // The shared channel stays open for the remote commands.
    ASSERT_NE(defaultSerialPort(), nullptr);
    EXPECT_TRUE(defaultSerialPort()->isOpen());
}

TEST_F(AutofocusSensor, SingleMeasurementAnswersTheCallOnly) {
    PtyCd22 sensor;
    ASSERT_TRUE(sensor.ok());
    sensor.setHeight(212.5);
    // A direct measurement returns the reply to the caller only: even in CD22 mode with a sink
    // set, the parser must not see it. A silent sensor then makes measure fail.
    AF_SensorChannel ch(1);
    int handed = 0;
    focusSensor::setHeightSink([&](double) { ++handed; });
    ParsController::instance()->setWorkerMode(ModeCD22);
    ASSERT_TRUE(ch.open(sensor.path, 0));
    double h = 0.0;
    ASSERT_TRUE(ch.measure(&h));
    EXPECT_NEAR(h, 212.5, 1e-9);
    EXPECT_EQ(handed, 0) << "the parser never saw the reply";
    ParsController::instance()->setWorkerMode(ModeCommand);
    focusSensor::setHeightSink(nullptr);
    sensor.silent = true;
    EXPECT_FALSE(ch.measure(&h));
    ch.close();
    EXPECT_FALSE(ch.isOpen());
    EXPECT_TRUE(defaultSerialPort()->isOpen()); // the shared line stays open
}

} // namespace
