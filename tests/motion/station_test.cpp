/*
 * Tests the station dialog and the settings record it edits. YD_StationSettings::load builds the
 * record from the machine ini and falls back to one marking station and five axes. setValues puts
 * a record into the dialog, and accept validates it, writes it under YunDongKongZhi and emits
 * stationChanged. A record that fails validation gets one warning, no signal and no write, and a
 * disabled dialog rejects without writing.
 */
#include "motion/ydkz_station.h"
#include "motion_fixture.h"

// The card settings: the motion manager's stations and axis records, edited, checked and
// stored in its own group of the machine ini.

namespace {

// Collects validation warnings instead of showing them.
class QuietStation : public ydkz_station {
public:
    using ydkz_station::ydkz_station;
    QStringList warnings;

protected:
    void showWarning(const QString& text) override { warnings << text; }
};

using StationTest = MotionIni;

TEST_F(StationTest, WithoutStoredRecordsOneMarkingStationAndFiveAxes) {
    const YD_StationSettings s = YD_StationSettings::load();
    ASSERT_EQ(s.stations.size(), 1);
    EXPECT_EQ(s.stations[0].number, 0);
    EXPECT_EQ(s.stations[0].type, 5);
    EXPECT_EQ(s.axes.size(), 5);
    // Axis 4 is the last of the five default axes.
    EXPECT_EQ(s.currentAxis, 4);
    EXPECT_TRUE(s.validate().isEmpty());
}

TEST_F(StationTest, AcceptedValuesAreStoredAndReadBack) {
    QuietStation dlg(nullptr, nullptr, Qt::WindowFlags());
    YD_StationSettings s = YD_StationSettings::load();
    // Station 3 must be listed, because the axis moved to it below is checked against the station
    // list.
    s.stations = {MSTStation{0, 5}, MSTStation{3, 2}};
    s.axes[1].station = 3;
    s.axes[1].axiss = 7;
    // With unitType 1, pulseUnit is the number of pulses per own unit, and pulseFactor returns it,
    // here 1600.
    s.axes[1].unitType = 1;
    s.axes[1].pulseUnit = 1600.0;
    s.axes[2].zeroHard = true;
    s.currentAxis = 2;
    dlg.setValues(s);
    int changed = 0;
    QObject::connect(&dlg, &ydkz_station::stationChanged, [&] { ++changed; });
    // accept validates, writes and signals once; the readback below goes through load, not through
    // the dialog.
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(changed, 1);
    const YD_StationSettings back = YD_StationSettings::load();
    ASSERT_EQ(back.stations.size(), 2);
    EXPECT_EQ(back.stations[1].number, 3);
    EXPECT_EQ(back.stations[1].type, 2);
    EXPECT_EQ(back.axes[1].station, 3);
    EXPECT_EQ(back.axes[1].axiss, 7);
    EXPECT_DOUBLE_EQ(back.axes[1].pulseFactor(), 1600.0);
    EXPECT_TRUE(back.axes[2].zeroHard);
    EXPECT_EQ(back.currentAxis, 2);
    EXPECT_TRUE(DV_System::instance()->getLaserParamKeys("station").isEmpty()) << "no group of its own";
}

TEST_F(StationTest, InvalidValuesAreRefusedAndNothingIsWritten) {
    struct BadCase {
        const char* name;
        // Each spoil breaks one rule of validate on an otherwise default record.
        std::function<void(YD_StationSettings&)> spoil;
    } cases[] = {
        {"a station listed twice", [](YD_StationSettings& s) { s.stations.append(MSTStation{0, 5}); }},
        {"an axis on a station not listed", [](YD_StationSettings& s) { s.axes[0].station = 9; }},
        {"zero pulses per own unit",
         [](YD_StationSettings& s) {
             s.axes[3].unitType = 1;
             s.axes[3].pulseUnit = 0.0;
         }},
        {"a current axis beyond the axes", [](YD_StationSettings& s) { s.currentAxis = 7; }},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The group is cleared for each case, so the empty-group check proves that this case wrote
        // nothing.
        DV_System::instance()->removeLaserParam("YunDongKongZhi");
        QuietStation dlg;
        YD_StationSettings s = YD_StationSettings::load();
        c.spoil(s);
        dlg.setValues(s);
        int changed = 0;
        QObject::connect(&dlg, &ydkz_station::stationChanged, [&] { ++changed; });
        dlg.accept();
        // Any refused accept gives exactly one warning, whatever the fault.
        EXPECT_EQ(dlg.warnings.size(), 1);
        EXPECT_EQ(changed, 0);
        EXPECT_TRUE(DV_System::instance()->getLaserParamGroups("YunDongKongZhi").isEmpty());
    }
}

TEST_F(StationTest, DisabledDialogNeverWrites) {
    DV_System::instance()->removeLaserParam("YunDongKongZhi");
    QuietStation dlg;
    // A disabled dialog ends rejected and stores nothing.
    dlg.setEnabled(false);
    int changed = 0;
    QObject::connect(&dlg, &ydkz_station::stationChanged, [&] { ++changed; });
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(changed, 0);
    EXPECT_TRUE(DV_System::instance()->getLaserParamGroups("YunDongKongZhi").isEmpty());
}

TEST_F(StationTest, TooFewStoredAxesAreFilledWithDefaults) {
    DV_System* sys = DV_System::instance();
    // Only a count of 2 and a current axis of 1 are stored, with no axis records.
    sys->setLaserParam("YunDongKongZhi/YunDongAxis", "count", "2");
    sys->setLaserParam("YunDongKongZhi/YunDongAxis", "currentAxis", "1");
    const YD_StationSettings s = YD_StationSettings::load();
    // load pads the axes to five and replaces the stored current axis with the default.
    EXPECT_EQ(s.axes.size(), 5);
    EXPECT_EQ(s.currentAxis, 4) << "the laser axis, as when no record was stored";
}

}  // namespace
