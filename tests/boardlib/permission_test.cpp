// Without CAP_NET_RAW the library must say so, not report that no board answered.
#include "../support/netns_rig.h"

#include "vx_sdk.h"
#include "vxsdkhandler.h"

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace {

bool dropNetRaw() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    data[0].effective &= ~(1u << CAP_NET_RAW);
    data[0].permitted &= ~(1u << CAP_NET_RAW);
    data[0].inheritable &= ~(1u << CAP_NET_RAW);
    return syscall(SYS_capset, &header, data) == 0;
}

} // namespace

TEST(VxlibPermission, AMissingCaptureRightIsReportedAsSuch) {
    vxtest::NetnsRig* rig = vxtest::NetnsRig::get();
    if (!rig)
        GTEST_SKIP() << vxtest::NetnsRig::skipReason();

    // The capability is dropped in a child process, so this process keeps its rights for cleaning up.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!dropNetRaw())
            _exit(10);
        vxlib::VXSDKHandler::instance().setAdapterName(rig->hostIf);
        VX_SDK sdk;
        const int16_t result = sdk.connectCard(0, nullptr, nullptr);
        const std::string error = sdk.lastError();
        if (result != -1)
            _exit(11);
        if (error.find("CAP_NET_RAW") == std::string::npos)
            _exit(12);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "10: capability not dropped, 11: connected anyway, 12: no permission text";
}
