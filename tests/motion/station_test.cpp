#include "motion/ydkz_station.h"
#include "motion_fixture.h"

namespace {

class QuietStation : public ydkz_station {
public:
    using ydkz_station::ydkz_station;
    QStringList warnings;

protected:
    void showWarning(const QString& text) override { warnings << text; }
};

using StationTest = MotionIni;

TEST_F(StationTest, AcceptedValuesAreStoredAndReadBack) {
    QuietStation dlg(nullptr, nullptr, Qt::WindowFlags());
    YD_StationSettings s;
    s.cardType = YD_StationSettings::MotionController;
    s.address = "10.0.0.7";
    s.axisCount = 2;
    s.pulsesPerUnit = {800.0, 1600.0, 1000.0, 1000.0};
    dlg.setValues(s);
    int changed = 0;
    QObject::connect(&dlg, &ydkz_station::stationChanged, [&] { ++changed; });
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(changed, 1);
    const YD_StationSettings back = YD_StationSettings::load();
    EXPECT_EQ(back.cardType, YD_StationSettings::MotionController);
    EXPECT_EQ(back.address, "10.0.0.7");
    EXPECT_EQ(back.axisCount, 2);
    EXPECT_DOUBLE_EQ(back.pulsesPerUnit[1], 1600.0);
}

struct BadCase {
    const char* name;
    int cardType;
    const char* address;
    int axes;
    double pulse0;
};

TEST_F(StationTest, InvalidValuesAreRefusedAndNothingIsWritten) {
    const BadCase cases[] = {
        {"address with a fifth number", 2, "10.0.0.7.1", 1, 10.0},
        {"address number above 255", 2, "10.0.0.300", 1, 10.0},
        {"host name instead of address", 2, "controller", 1, 10.0},
        {"zero pulses on a used axis", 1, "", 1, 0.0},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        DV_System::instance()->removeLaserParam("station");
        QuietStation dlg;
        YD_StationSettings s;
        s.cardType = c.cardType;
        s.address = c.address;
        s.axisCount = c.axes;
        s.pulsesPerUnit[0] = c.pulse0;
        dlg.setValues(s);
        int changed = 0;
    QObject::connect(&dlg, &ydkz_station::stationChanged, [&] { ++changed; });
        dlg.accept();
        EXPECT_EQ(dlg.warnings.size(), 1);
        EXPECT_EQ(changed, 0);
        EXPECT_TRUE(DV_System::instance()->getLaserParamKeys("station").isEmpty());
    }
}

TEST_F(StationTest, ZeroPulsesOnAnUnusedAxisAreAccepted) {
    YD_StationSettings s;
    s.cardType = YD_StationSettings::LaserBoard;
    s.axisCount = 1;
    s.pulsesPerUnit[3] = 0.0;
    EXPECT_TRUE(s.validate().isEmpty());
}

TEST_F(StationTest, DisabledDialogNeverWrites) {
    DV_System::instance()->removeLaserParam("station");
    QuietStation dlg;
    dlg.setEnabled(false);
    int changed = 0;
    QObject::connect(&dlg, &ydkz_station::stationChanged, [&] { ++changed; });
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(changed, 0);
    EXPECT_TRUE(DV_System::instance()->getLaserParamKeys("station").isEmpty());
}

TEST_F(StationTest, CorruptStoredValuesFallBackToDefaults) {
    DV_System* sys = DV_System::instance();
    sys->setLaserParam("station", "cardtype", "7");
    sys->setLaserParam("station", "axiscount", "-2");
    sys->setLaserParam("station", "pulse0", "nan");
    const YD_StationSettings s = YD_StationSettings::load();
    EXPECT_EQ(s.cardType, YD_StationSettings::NoCard);
    EXPECT_EQ(s.axisCount, 0);
    EXPECT_DOUBLE_EQ(s.pulsesPerUnit[0], 1000.0);
}

}  // namespace
