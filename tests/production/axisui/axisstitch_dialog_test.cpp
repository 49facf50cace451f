// The axis-stitch dialog offscreen: the ".vxas" template read back by python's configparser and
// loaded into a fresh dialog, the size stitch cut along X, and the run requests.

#include "support/axisui_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>

#include "engine/base/dv_system.h"
#include "production/axisui/axisstitchmarkconfig.h"

namespace {

class AxisStitchDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(axuitest::initSystem(dir));
        drawing = dir.path() + "/bar.vxq";
        // 0..100 along X: with 30 mm cells the last 10.2 mm join the third cell.
        ASSERT_TRUE(axuitest::saveDrawing(drawing, {{"a", DV_Vector(0, 0), DV_Vector(100, 0)},
                                                    {"b", DV_Vector(0, 5), DV_Vector(100, 5)}}));
    }
    QTemporaryDir dir;
    QString drawing;
};

TEST_F(AxisStitchDialog, TemplateKeysReadBackAndReload) {
    AxisStitchMarkConfig dlg;
    const auto& w = dlg.widgets();
    {
        axuitest::BoxCloser closer;
        ASSERT_TRUE(dlg.openDrawing(drawing));
        EXPECT_TRUE(closer.texts.isEmpty()) << closer.texts.join(";").toStdString();
    }
    w.dsb_stitchvalue->setValue(30);
    ASSERT_EQ(dlg.stitchCells().size(), 3u);
    w.cb_marktype->setCurrentIndex(1);
    w.sb_marktimes->setValue(3);
    w.dsb_verticaloffset->setValue(0.5);
    w.cb_roll->setChecked(true);
    w.sb_roll->setValue(40);
    w.dsb_axisoffset->setValue(2.25);
    w.cb_beforemark->setChecked(true);
    w.cb_goposition->setChecked(true);
    w.dsb_position->setValue(12.5);
    const QString file = dir.path() + "/stitch.vxas";
    w.le_templateconfigfile->setText(file);
    {
        axuitest::BoxCloser closer;
        dlg.on_pb_savetemplatefile_clicked();
        EXPECT_EQ(closer.texts, QStringList{"Notice|Successfully saved the template file"});
    }
    EXPECT_EQ(DV_System::instance()->getLaserParam("axisstitchmark", "path", ""), file);
    const QStringList values = axuitest::pythonIniValues(
        file, "utf-8",
        {"General/curAxis", "path/vxq", "General/axistype", "General/marktype", "General/marktimes",
         "General/voffset", "General/sb_roll", "General/cb_roll", "General/axisoffset", "General/stitchtype",
         "General/stitchvalue", "General/aftermark", "General/zerotype", "General/zeroposition"});
    EXPECT_EQ(values, (QStringList{"<missing>", drawing, "0", "1", "3", "0.5", "40", "true", "2.25", "0", "30",
                                   "0", "1", "12.5"}))
        << "no board of the 884 family: no curAxis";

    AxisStitchMarkConfig again;
    axuitest::BoxCloser closer;
    ASSERT_TRUE(again.loadTemplate(file));
    const auto& v = again.widgets();
    EXPECT_EQ(v.cb_marktype->currentIndex(), 1);
    EXPECT_EQ(v.sb_marktimes->value(), 3);
    EXPECT_DOUBLE_EQ(v.dsb_verticaloffset->value(), 0.5);
    EXPECT_TRUE(v.cb_roll->isChecked());
    EXPECT_TRUE(v.cb_beforemark->isChecked());
    EXPECT_TRUE(v.cb_goposition->isChecked());
    EXPECT_DOUBLE_EQ(v.dsb_position->value(), 12.5);
    EXPECT_EQ(v.le_cadfile->text(), drawing);
    EXPECT_EQ(again.stitchCells().size(), 3u);

    // The return choice without a position leaves the key out; missing keys take their minimum.
    v.cb_setcurzero->setChecked(true);
    again.on_pb_savetemplatefile_clicked();
    EXPECT_EQ(axuitest::pythonIniValues(file, "utf-8", {"General/zerotype", "General/zeroposition"}),
              (QStringList{"2", "<missing>"}));
    {
        QSettings s(file, QSettings::IniFormat);
        s.remove("marktimes");
        s.remove("stitchvalue");
    }
    AxisStitchMarkConfig third;
    ASSERT_TRUE(third.loadTemplate(file));
    EXPECT_EQ(third.widgets().sb_marktimes->value(), 1);
    EXPECT_DOUBLE_EQ(third.widgets().dsb_stitchvalue->value(), 0.1);
}

TEST_F(AxisStitchDialog, SizeStitchCellsAndRequests) {
    AxisStitchMarkConfig dlg;
    const auto& w = dlg.widgets();
    w.dsb_axisoffset->setValue(1);
    w.dsb_stitchvalue->setValue(30);
    axuitest::BoxCloser closer;
    ASSERT_TRUE(dlg.openDrawing(drawing));
    const auto& cells = dlg.stitchCells();
    ASSERT_EQ(cells.size(), 3u);
    // Cells cut at -0.1, 29.9 and 59.9 (to 100.1); positions from the drawing's left edge less the axis offset.
    const double expect[3] = {14.9 + 1.0, 44.9 + 1.0, 80.0 + 1.0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(cells[std::size_t(i)].position.x, expect[i], 1e-6) << i;
        EXPECT_NE(dlg.batchEntity(i), nullptr) << i;
    }
    EXPECT_EQ(dlg.batchEntity(3), nullptr);

    struct Req {
        int type;
        bool changed;
    };
    std::vector<Req> seen;
    QObject::connect(&dlg, &AxisStitchMarkConfig::axisStitchMark,
                     [&](const QString&, int type, bool changed, bool) { seen.push_back({type, changed}); });
    w.pb_redlight_position->click();
    EXPECT_FALSE(w.groupBox_2->isEnabled()) << "a run request locks the options";
    dlg.setRunning(true);
    w.pb_mark->click();
    dlg.setRunning(false);
    w.pb_mark->click();
    ASSERT_EQ(seen.size(), 2u) << "no mark while a run goes on";
    EXPECT_EQ(seen[0].type, 0);
    EXPECT_EQ(seen[1].type, 2);
    EXPECT_TRUE(seen[1].changed);
    dlg.slotStopMarkProcess();
    EXPECT_EQ(w.le_markcurrent->text(), "1");
    EXPECT_FALSE(dlg.isChanged());
    EXPECT_TRUE(w.groupBox_2->isEnabled());

    dlg.on_pb_newtemplatefile_clicked();
    EXPECT_TRUE(w.le_cadfile->text().isEmpty());
    EXPECT_TRUE(dlg.stitchCells().empty());
    EXPECT_EQ(w.le_markcurrent->text(), "0");
}

} // namespace
