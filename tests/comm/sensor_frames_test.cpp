// The focus-sensor frame decoder and the sensor codes in the text protocol.

#include <gtest/gtest.h>

#include "comm/cmd_sensors.h"
#include "support/comm_env.h"

using comm_test::PlcLink;

namespace {

TEST(SensorFrames, DecoderTable) {
    const struct {
        const char* name;
        int family;
        const char* hex;
        bool ok;
        double height;
    } cases[] = {
        {"L200", 0, "010304000001f40000", true, 50.0},
        {"L200 thousand", 0, "01030400000003e80000", false, 0}, // ten bytes
        {"L200 negative", 0, "0103040000ff9c0000", true, -10.0},
        {"L200 wrong head", 0, "010303000001f40000", false, 0},
        {"CD22", 1, "020601f403f3", true, 200.0},
        {"CD22 check byte", 1, "020601f40300", false, 0},
        {"CD22 status 15", 1, "021501f403e0", false, 0},
        {"CD22 1500", 1, "023005dc03e9", true, 300.0},
        {"HG12 full scale", 2, "0104020fff0000", true, 280.0},
        {"HG14 zero", 3, "01040200000000", true, 200.0},
        {"HG12 cut short", 2, "0104020f", false, 0},
        {"unknown family", 7, "01040200000000", false, 0},
    };
    for (const auto& c : cases) {
        double h = -1;
        EXPECT_EQ(focusSensor::decode(c.family, QByteArray::fromHex(c.hex), &h), c.ok) << c.name;
        if (c.ok)
            EXPECT_DOUBLE_EQ(h, c.height) << c.name;
    }
}

// HG14 finds its frame after leading junk; a frame without 01 is refused.
TEST(SensorFrames, HG14SkipsToItsHeader) {
    CommandHG14 hg14;
    hg14.setRequest(QByteArray::fromHex("7f010402000000"), nullptr, nullptr);
    EXPECT_EQ(hg14.parse(), 0);
    EXPECT_DOUBLE_EQ(hg14.height, 200.0);
    hg14.setRequest(QByteArray::fromHex("7f7f7f7f7f7f7f"), nullptr, nullptr);
    EXPECT_EQ(hg14.parse(), -1);
    EXPECT_DOUBLE_EQ(hg14.height, -1.0);
}

// Sensor codes sent as commands: length-checked by the decoder, and refused from the network.
TEST(SensorFrames, NetworkPeersCannotFeedHeights) {
    PlcLink link;
    ASSERT_TRUE(link.ok);
    QList<double> heights;
    focusSensor::setHeightSink([&](double h) { heights << h; });
    EXPECT_EQ(link.exchange("[L200,abc]"), "[ERR,11]");
    EXPECT_EQ(link.exchange("[L200," + QByteArray::fromHex("010304000001f40000") + "]"), "[ERR,16]");
    EXPECT_TRUE(heights.isEmpty());
    focusSensor::setHeightSink(nullptr);
}

} // namespace
