// The adapter goes down under a running connection: the library keeps its log readable, reports the link
// down, and disconnects cleanly. A process of its own, since it takes the test wire down.
#include "support/board_fixture.h"

#include "vx_log.h"

#include <chrono>
#include <cstdlib>

using namespace vxtest;

using VxlibAdapterLossTest = BoardTest;

TEST_F(VxlibAdapterLossTest, ADownAdapterIsLoggedOncePerSecondAndDisconnectStillWorks) {
    NetnsRig* rig = NetnsRig::get();
    ASSERT_EQ(std::system(("ip link set " + rig->hostIf + " down").c_str()), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // About 1500 refused heartbeats: a line or two per second, not one per frame.
    EXPECT_LE(LogCapture::instance().count("sendPcapMsg::Error sending the packet:"), 3);
    EXPECT_LE(LogCapture::instance().count("send heartbeat_msg_data fail!"), 3);
    EXPECT_GE(LogCapture::instance().count("send heartbeat_msg_data fail!"), 1);

    engine().m_lastRecvTime = vxlib::monoMs() - 3000;
    EXPECT_FALSE(sdk.getLinkState());

    const auto t0 = std::chrono::steady_clock::now();
    sdk.disconnectCard();
    EXPECT_LT(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count(),
        3000);
    EXPECT_FALSE(engine().isConnected());

    ASSERT_EQ(std::system(("ip link set " + rig->hostIf + " up").c_str()), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    connect();
    int32_t pos = 0;
    EXPECT_EQ(sdk.setAxisPosition(1, 9), 0);
    EXPECT_EQ(sdk.getAxisPosition(1, &pos), 0);
    EXPECT_EQ(pos, 9);
}
