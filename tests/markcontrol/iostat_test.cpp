// The input-polling thread without a device: the link check's growing threshold, the feature
// bit that switches it on, and the roles it takes from the port table.

#include <QSettings>
#include <QTemporaryDir>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "marking/control/dw_iostatthread.h"
#include "marking/corelib/vxcorelib.h"

namespace {

class IOStatPolling : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QSettings(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat).setValue("log/console", "0");
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
        DV_DEBUG::instance()->setLevel(DV_DEBUG::D_ERROR);
        VXCoreLib::instance().clearBoardFlags();
    }
    QTemporaryDir dir;
};

TEST_F(IOStatPolling, ALostLinkIsReportedAtAGrowingThreshold) {
    DW_IOStatThread poller;
    poller.featureMask |= 0x80u;
    int lost = 0;
    QObject::connect(&poller, &DW_IOStatThread::messLinkError, [&] { ++lost; });
    std::vector<int> reportedAt;
    // With no station open every link check fails; one check a second (every 100th tick).
    for (int check = 1; check <= 40; ++check) {
        poller.tick(qint16(100 * check));
        if (lost > int(reportedAt.size()))
            reportedAt.push_back(check);
    }
    EXPECT_EQ(reportedAt, (std::vector<int>{2, 14, 36}));
    EXPECT_EQ(poller.maxLinkFailTimes(), 31);
}

TEST_F(IOStatPolling, WithoutTheFeatureBitTheLinkIsNotChecked) {
    DW_IOStatThread poller;
    poller.featureMask &= ~0x80u;
    int lost = 0;
    QObject::connect(&poller, &DW_IOStatThread::messLinkError, [&] { ++lost; });
    for (int check = 1; check <= 20; ++check)
        poller.tick(qint16(100 * check));
    EXPECT_EQ(lost, 0);
}

TEST_F(IOStatPolling, RolesComeFromThePortTableByExactName) {
    DV_System::addIoRole("markstart", 3, 2);
    DV_System::addIoRole("MarkStop", 4, 0); // not the role's name
    DV_System::addIoRole("redlight", 5, 1);
    DW_IOStatThread poller;
    poller.tick(100);
    EXPECT_EQ(poller.role(DW_IOStatThread::MarkStart).port, 3);
    EXPECT_EQ(poller.role(DW_IOStatThread::MarkStart).mode, 2);
    EXPECT_EQ(poller.role(DW_IOStatThread::MarkStop).port, 0);
    EXPECT_EQ(poller.role(DW_IOStatThread::Redlight).mode, 1);
}

} // namespace
