// The SDK object's homing-mode change and output-bit read on the board emulator (a model that
// moves axes): the homing commands the board receives, and the level of a bit the SDK set.

#include "../markrun/support/markrun_fixture.h"

#include <cstring>

#include "app/shell/sdk/dw_vxcadsdk.h"
#include "marking/corelib/vxcorelib.h"
#include "motion/core/mstparampr.h"

namespace {

using mrtest::MarkRunTest;

uint16_t sbU16(const vxtest::Bytes& f, int at) {
    return uint16_t(f[at] << 8 | f[at + 1]);
}
uint32_t sbU32(const vxtest::Bytes& f, int at) {
    return uint32_t(f[at]) << 24 | uint32_t(f[at + 1]) << 16 | uint32_t(f[at + 2]) << 8 | f[at + 3];
}
// Floats travel low half first, each half high byte first.
float sbF32(const vxtest::Bytes& f, int at) {
    const uint32_t bits = uint32_t(sbU16(f, at)) | uint32_t(sbU16(f, at + 2)) << 16;
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

class SdkOnBoard : public MarkRunTest {
protected:
    void SetUp() override {
        deviceType = 441;
        MarkRunTest::SetUp();
    }
    // The last frame of a command, which must have arrived.
    vxtest::Bytes last(uint8_t code) {
        const std::vector<vxtest::Bytes> frames = board->commands(code);
        return frames.empty() ? vxtest::Bytes(40, 0xEE) : frames.back();
    }
};

TEST_F(SdkOnBoard, AHomingModeChangeSendsTheWholeSetAndKeepsTheOffsetOnlyForLimitMethods) {
    ASSERT_TRUE(VXCoreLib::instance().card441);
    MSTParamPr& pr = MSTParamPr::instance();
    pr.setCurrentAxis(2);
    MSTAxisParam r = pr.axisParam(2);
    r.unitType = 1;
    r.pulseUnit = 100.0;
    r.zeroHigh = 5000.0;
    r.zeroLow = 400.0;
    r.homeStopTime = 30;
    r.homeHighAccTime = 200;
    r.homeLowAccTime = 20;
    r.homeMode = 3;

    const struct {
        const char* name;
        int mode;
        int32_t offset; // pulses the board receives
    } cases[] = {
        {"negative limit", 17, -250},
        {"positive limit", 18, -250},
        {"home switch", 21, 0},
        {"index only", 33, 0},
    };
    for (const auto& c : cases) {
        r.homeOffset = -250.0;
        pr.setAxisParam(2, r);
        board->clearLogs();
        ASSERT_EQ(DW_VXCadSDK::instance()->setHomeMode(c.mode), 0) << c.name;
        const vxtest::Bytes stop = last(0x2E), ramps = last(0x2B), one = last(0x28), two = last(0x29),
                            three = last(0x2A);
        EXPECT_EQ(sbU16(stop, 24), 2) << c.name;
        EXPECT_EQ(sbU16(stop, 26), 30) << c.name;
        EXPECT_EQ(sbU16(ramps, 26), 200) << c.name;
        EXPECT_EQ(sbU16(ramps, 28), 20) << c.name;
        EXPECT_EQ(sbU16(one, 24), 2) << c.name;
        EXPECT_EQ(sbU16(one, 26), c.mode) << c.name;
        EXPECT_FLOAT_EQ(sbF32(two, 26), 5000.0f) << c.name;
        EXPECT_FLOAT_EQ(sbF32(two, 30), 400.0f) << c.name;
        EXPECT_EQ(int32_t(sbU32(three, 26)), c.offset) << c.name;
        // The record holds what was sent, for the next change.
        EXPECT_EQ(pr.axisParam(2).homeMode, c.mode) << c.name;
        EXPECT_DOUBLE_EQ(pr.axisParam(2).homeOffset, c.offset) << c.name;
    }
}

TEST_F(SdkOnBoard, AnOutputBitReadsWhatTheSdkWroteAndTheLastLevelWhenTheBoardIsSilent) {
    DW_VXCadSDK* sdk = DW_VXCadSDK::instance();
    board->outputByte = 0x00;
    sdk->writeOutputBit(2, 1, -1);
    ASSERT_EQ(board->outputByte, 0x04);
    unsigned short two = 0, one = 7;
    EXPECT_TRUE(waitFor([&] { return sdk->readOutputBit(2, &two) == 0 && two == 1; }, 3000));
    EXPECT_EQ(sdk->readOutputBit(1, &one), 0);
    EXPECT_EQ(one, 0);
    // Silent: the board library answers its last known level, and so does the read.
    board->silent = true;
    waitFor([] { return false; }, 300);
    two = 7;
    EXPECT_EQ(sdk->readOutputBit(2, &two), 0);
    EXPECT_EQ(two, 1);
    board->silent = false;
}

} // namespace
