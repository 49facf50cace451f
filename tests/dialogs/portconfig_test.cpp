// The IO port dialog's load and store rebuild the IO role table the input poller reads, so
// that the stored input roles (the serial-number reset among them) work from the start.

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "engine/base/dv_system.h"
#include "ui/dialogs/pw_dlgportconfig.h"

namespace {

class PortConfigRoles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QSettings ini(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat);
        ini.setValue("portSetting/snnumber_portnum", "2");
        ini.setValue("portSetting/snnumber_modeindex", "3");
        ini.setValue("portSetting/markstart_portnum", "1");
        ini.setValue("portSetting/markstart_modeindex", "2");
        ini.sync();
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
        DV_System::addIoRole("snnumber", 4, 0); // left over: the load replaces the table
    }
    QTemporaryDir dir;
};

TEST_F(PortConfigRoles, LoadAndStoreRebuildTheRoleTableFromTheStoredKeys) {
    PW_DlgPortConfig dlg;
    const QList<DV_System::IoRoleAssignment> table = DV_System::ioRolesCopy();
    ASSERT_EQ(table.size(), 18);
    EXPECT_EQ(table.at(0).role, "markstart");
    EXPECT_EQ(table.at(4).role, "snnumber");
    EXPECT_EQ(table.at(17).role, "dirreduce");
    int port = -9, mode = -9;
    DV_System::ioRoleByName("snnumber", port, mode);
    EXPECT_EQ(port, 2);
    EXPECT_EQ(mode, 3) << "falling edge";
    DV_System::ioRoleByName("counter", port, mode);
    EXPECT_EQ(port, 0) << "a missing key reads as no port";
    EXPECT_EQ(mode, 0);

    DV_System::instance()->setLaserParam("portSetting", "snnumber_modeindex", "0");
    static_cast<QDialog&>(dlg).accept(); // "Confirm"
    EXPECT_EQ(DV_System::ioRolesCopy().size(), 18);
    DV_System::ioRoleByName("snnumber", port, mode);
    EXPECT_EQ(mode, 0) << "the store rebuilds the table as well";
}

} // namespace
