// The marking-control manager's decisions that need no device: refusal codes, the field-boundary
// check, the single-closed-contour test, values no run can take, the end of a run's time text
// and the trigger mode's waiting dialog, and the label print steps around the end of a run.

#include <QSettings>
#include <QTemporaryDir>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"
#include "engine/text/dv_mtext.h"
#include "marking/control/dw_controlcardmanager.h"
#include "marking/control/dw_lasermanager.h"
#include "support/fake_host.h"

namespace {

// Each test starts with the boundary check switched on and an empty document in the drawing. The
// fake host records the notices, the dialog state and the counts that the manager reports.
class ManagerDecisions : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QSettings(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat).setValue("log/console", "0");
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
        DV_DEBUG::instance()->setLevel(DV_DEBUG::D_ERROR);
        setBoundaryCheck(1);
        drawing.newDocument();
    }
    static DW_ControlcardManager* manager() { return DW_ControlcardManager::Instance(); }
    // Writes /Appearance/CanvasBoundaryCheck in the settings store, which checkCanvasBoundary
    // reads.
    static void setBoundaryCheck(int on) {
        DV_SettingsStore* s = DV_SettingsStore::instance();
        s->beginGroup("/Appearance");
        s->writeEntry("/CanvasBoundaryCheck", on);
        s->endGroup();
    }
    // Builds an axis-aligned rectangle from four vertices and adds it to the drawing. The pointer
    // is returned so that a test can select it.
    DV_Polyline* square(double x0, double y0, double x1, double y1, bool closed) {
        auto* p = new DV_Polyline(&drawing);
        for (const DV_Vector& v : {DV_Vector(x0, y0), DV_Vector(x1, y0), DV_Vector(x1, y1), DV_Vector(x0, y1)})
            p->addVertex(v);
        p->setClosed(closed);
        drawing.addEntity(p);
        return p;
    }
    QTemporaryDir dir;
    mctest::FakeHost host;
    DV_Graphic drawing;
};

// Both mark entry points return NoStation before any dialog or notice appears.
TEST_F(ManagerDecisions, WithoutStationsAMarkIsRefusedSilently) {
    drawing.addEntity(new DV_Line(&drawing, DV_Vector(0, 0), DV_Vector(5, 0)));
    EXPECT_EQ(manager()->slotDazivEzur(&drawing), int(DW_ControlcardManager::NoStation));
    EXPECT_EQ(manager()->containerMark(&drawing), int(DW_ControlcardManager::NoStation));
    EXPECT_FALSE(host.dialogVisible);
    EXPECT_TRUE(host.notices.isEmpty());
}

TEST_F(ManagerDecisions, TheFieldBoundaryIsStrict) {
    // Field of 100 mm: the edge at 50 passes, 0.001 beyond it is refused with the message.
    square(-50, -50, 50, 50, true);
    EXPECT_TRUE(manager()->checkCanvasBoundary(&drawing, false, false));
    EXPECT_TRUE(host.notices.isEmpty());
    // The second square reaches x = 50.001, just past the edge of the 100 mm field, and the
    // refusal produces exactly one notice in icon|text form.
    square(0, 0, 50.001, 10, true);
    EXPECT_FALSE(manager()->checkCanvasBoundary(&drawing, false, false));
    EXPECT_EQ(host.notices, QStringList{"Notice|Entity outside the canvas boundary, stop marking"});
    setBoundaryCheck(0);
    EXPECT_TRUE(manager()->checkCanvasBoundary(&drawing, false, false)) << "the check switched off";
}

// The square at 60..70 lies outside the ±50 field. With the third argument true, only the selected
// square inside the field is measured, so the check passes.
TEST_F(ManagerDecisions, OnlySelectedChildrenAreMeasuredWhenOnlyTheyAreMarked) {
    square(-10, -10, 10, 10, true)->setSelected(true);
    square(60, 0, 70, 10, true);
    EXPECT_TRUE(manager()->checkCanvasBoundary(&drawing, false, true));
    EXPECT_FALSE(manager()->checkCanvasBoundary(&drawing, false, false));
}

// An empty drawing counts as a single closed contour, a circle counts as closed, and a hidden
// entity is ignored. Two visible entities fail the test.
TEST_F(ManagerDecisions, SingleClosedContour) {
    struct Case {
        const char* name;
        std::function<void(DV_Graphic&)> build;
        bool expected;
    } cases[] = {
        {"empty drawing", [](DV_Graphic&) {}, true},
        {"one closed polyline",
         [this](DV_Graphic&) { square(0, 0, 5, 5, true); }, true},
        {"one open polyline", [this](DV_Graphic&) { square(0, 0, 5, 5, false); }, false},
        {"one circle",
         [](DV_Graphic& g) { g.addEntity(new DV_Circle(&g, DV_CircleData(DV_Vector(0, 0), 2))); }, true},
        {"a circle and a line",
         [](DV_Graphic& g) {
             g.addEntity(new DV_Circle(&g, DV_CircleData(DV_Vector(0, 0), 2)));
             g.addEntity(new DV_Line(&g, DV_Vector(0, 0), DV_Vector(1, 1)));
         },
         false},
        {"a hidden line beside a circle",
         [](DV_Graphic& g) {
             g.addEntity(new DV_Circle(&g, DV_CircleData(DV_Vector(0, 0), 2)));
             auto* l = new DV_Line(&g, DV_Vector(0, 0), DV_Vector(1, 1));
             l->setVisible(false);
             g.addEntity(l);
         },
         true},
    };
    // The drawing is cleared before each case so that entities from earlier cases do not
    // accumulate.
    for (const Case& c : cases) {
        drawing.clear();
        c.build(drawing);
        EXPECT_EQ(manager()->isSingleClosedContour(&drawing, false), c.expected) << c.name;
    }
}

// An empty result means the pen values are accepted. According to the expected messages, fields 7,
// 2 and 10 are mark speed, frequency and mark step. A non-numeric frequency is refused like 0, and
// a preview is refused when there is no red-light speed even though the pens are clean.
TEST_F(ManagerDecisions, PenValuesThatWouldDivideByZeroAreRefused) {
    auto* line = new DV_Line(&drawing, DV_Vector(0, 0), DV_Vector(5, 0));
    line->setPenIndex(3);
    drawing.addEntity(line);
    struct Case {
        const char* name;
        int field;
        const char* value;
        bool preview;
        QString expected;
    } cases[] = {
        {"fine", 0, nullptr, false, QString()},
        {"mark speed 0", 7, "0", false, "Pen 3: the mark speed must be greater than 0."},
        {"frequency not a number", 2, "fast", false, "Pen 3: the frequency must be greater than 0."},
        {"mark step 0", 10, "0", false, "Pen 3: the mark step must be greater than 0."},
        {"a preview without a red-light speed", 0, nullptr, true, "The red-light speed must be greater than 0."},
    };
    // Each case starts from the clean list, so only one value is bad at a time.
    const DV_PenParamsList clean = drawing.getLaserParams();
    for (const Case& c : cases) {
        DV_PenParamsList pens = clean;
        if (c.value)
            pens[3].setValue(c.field, c.value);
        drawing.setLaserParams(pens);
        EXPECT_EQ(manager()->refusedPenValues(&drawing, c.preview), c.expected) << c.name;
    }
    drawing.setLaserParams(clean);
    // With laser type 1 and pulse control on, an addpower of 0 is refused with its own message.
    DV_System::instance()->setLaserParam("laserconfig", "activelasertype", "1");
    DV_System::instance()->setLaserParam("co2config", "fpulsecontrolenable", "1");
    DV_System::instance()->setLaserParam("co2config", "addpower", "0");
    EXPECT_EQ(manager()->refusedPenValues(&drawing, false), "The CO2 power increment must be greater than 0.");
}

// 3725042 ms is 1 h + 2 min + 5 s + 42 ms. With the hours dropped, the text is "02:05:042".
TEST_F(ManagerDecisions, TheEndOfARunShowsItsTime) {
    host.document = &drawing;
    DW_LaserManager& lm = DW_LaserManager::Instance();
    lm.runActive = false;
    lm.markCostMs = 3725042;
    manager()->closeWorkingDlg();
    EXPECT_EQ(host.timeCost, "02:05:042") << "the hours are dropped";
    lm.markCostMs = 3;
    manager()->closeWorkingDlg();
    EXPECT_EQ(host.timeCost, "00:00:010") << "a run shorter than 10 ms shows 10 ms";
}

// A null drawing still raises the host's mark count. A drawing with a file name is marked modified
// after the update.
TEST_F(ManagerDecisions, CountersGrowByTheMarkCountAndAStoredDrawingIsModified) {
    drawing.setFilename(dir.path() + "/job.vxq");
    drawing.setModified(false);
    manager()->updateMarkTimes(nullptr);
    EXPECT_EQ(host.marked, 1);
    manager()->updateMarkTimes(&drawing);
    EXPECT_EQ(host.marked, 2);
    EXPECT_TRUE(drawing.isModified()) << "the counts are stored with the drawing";
}

TEST_F(ManagerDecisions, ANamedPreviewWithoutStationsIsRefused) {
    host.document = &drawing;
    EXPECT_EQ(manager()->redLightPreviewEntity("any", false), DW_ControlcardManager::PreviewRefused);
    EXPECT_FALSE(host.dialogVisible);
}

// In mark mode 1, hiding the working dialog counts the mark and keeps the dialog up under a
// waiting title. In mode 0 the dialog is hidden and accepted once.
TEST_F(ManagerDecisions, TriggerModeKeepsTheDialogWaiting) {
    host.document = &drawing;
    host.panel.markMode = 1;
    host.showWorkingDlg("Running", 0, true, false, QString());
    MarkRunOptions o;
    o.runKind = 0;
    DW_LaserManager::Instance().setMarkOptions(o);
    manager()->hideWorkingDlg();
    EXPECT_TRUE(host.dialogVisible);
    EXPECT_EQ(host.dialogTitle, "Waiting to trigger...");
    EXPECT_EQ(host.marked, 1);
    host.panel.markMode = 0;
    manager()->hideWorkingDlg();
    EXPECT_FALSE(host.dialogVisible);
    EXPECT_EQ(host.accepted, 1);
}

// A rectangle that encloses no area returns NothingToMark with exactly one notice and opens no
// dialog.
TEST_F(ManagerDecisions, ARectanglePreviewWithoutAreaIsRefused) {
    EXPECT_EQ(manager()->previewRectangle(&drawing, 0, 10, 0, 0), int(DW_ControlcardManager::NothingToMark));
    EXPECT_FALSE(host.dialogVisible);
    EXPECT_EQ(host.notices.size(), 1);
}

// Three nudges of 0.5 add up to 1.5 and set redlightChanged. Applying them moves the line from
// 0..5 to 1.5..6.5.
TEST_F(ManagerDecisions, PreviewNudgesAddUpAndMoveTheDrawing) {
    auto* line = new DV_Line(&drawing, DV_Vector(0, 0), DV_Vector(5, 0));
    drawing.addEntity(line);
    DW_LaserManager::Instance().resetRedlightMove();
    for (int i = 0; i < 3; ++i)
        manager()->addPreviewOffset(0.5, 0);
    EXPECT_TRUE(DW_LaserManager::Instance().redlightChanged.load());
    manager()->applyPreviewOffset(&drawing);
    EXPECT_NEAR(line->startPoint().x, 1.5, 1e-12);
    EXPECT_NEAR(line->endPoint().x, 6.5, 1e-12);
}

TEST_F(ManagerDecisions, ASecondAlarmWhileTheFirstShowsIsDropped) {
    struct NestedHost : mctest::FakeHost {
        // The overriding notice re-enters showLaserAlert on the first notice only, so the recorded
        // list shows whether that second alarm was dropped.
        void notice(Icon i, const QString& t, const QString& x) override {
            FakeHost::notice(i, t, x);
            // A second alarm arrives while the box is up.
            if (notices.size() == 1)
                DW_ControlcardManager::Instance()->showLaserAlert(2);
        }
    } nested;
    manager()->showLaserAlert(1);
    EXPECT_EQ(nested.notices, QStringList{"warning|Laser high temperature abnormal warning"});
}

} // namespace

namespace {

// A run's end around the label print dialog: the label takes the texts as marked, then the
// next part's values; a run stopped by the user prints nothing.
class LabelRunEnd : public ManagerDecisions {
protected:
    // Adds a text whose one variable item is a serial running from 1 to 999 in steps of 1,
    // currently at 1, with variable text enabled.
    DV_MText* serialText() {
        auto* t = new DV_MText(&drawing, DV_MTextData(2.5, 1.0, 0, 0, 0, 1, 1.0, "1", ""));
        DV_VariableTextItem serial;
        serial.sourceType = DV_VariableTextItem::KindSerial;
        serial.currentValue = serial.startValue = "1";
        serial.endValue = "999";
        serial.stepValue = "1";
        DV_VariableTextItemList items;
        items.append(serial);
        t->setVariableTextItems(items);
        t->setVariableTextEnabled(true);
        drawing.addEntity(t);
        return t;
    }
};

// Going by the case names, a shown label dialog records one step with the marked value 1 and
// another with the advanced value 2. A hidden dialog holding a job records only the first step,
// and no job records nothing. The serial reaches 2 in every case.
TEST_F(LabelRunEnd, AFinishedRunPrintsOnceBeforeTheTextsAdvance) {
    struct Case {
        const char* name;
        bool visible;
        bool job;
        int selectedOnly;
        QStringList steps;
        QString after;
    };
    const Case cases[] = {
        {"dialog shown", true, false, 0, {"1|1", "0|2"}, "2"},
        {"dialog shown, selected-only run walks every text", true, false, 1, {"1|1", "0|2"}, "2"},
        {"hidden dialog holding a job: printed, nothing due after", false, true, 0, {"1|1"}, "2"},
        {"no label job", false, false, 0, {}, "2"},
    };
    DV_MText* text = serialText();
    host.document = &drawing;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The serial and the label state are reset for each case because the text persists across
        // the loop.
        text->variableTextItems().item(0).currentValue = "1";
        host.labelSteps.clear();
        host.labelDlgVisible = c.visible;
        host.labelJob = c.job;
        MarkRunOptions o;
        o.runKind = 0;
        o.selectedOnly = c.selectedOnly;
        DW_LaserManager::Instance().setMarkOptions(o);
        DW_LaserManager::Instance().runActive = true;
        manager()->hideWorkingDlg();
        EXPECT_EQ(host.labelSteps, c.steps);
        EXPECT_EQ(text->variableTextItems().at(0).currentValue, c.after);
    }
}

// Which texts advance after a run: the stitch and label dialogs mark the whole drawing, the
// axis-entity dialog only what its rows select.
TEST_F(LabelRunEnd, TheShownProductionDialogDecidesWhichTextsAdvance) {
    // The unselected text stays at 1 only for a selected-only run or when the axis-entity dialog
    // is shown alone. A shown stitch dialog makes it advance in either case.
    struct Case {
        const char* name;
        bool stitch;
        bool entitys;
        int selectedOnly;
        const char* after; // of the unselected text
    };
    const Case cases[] = {
        {"plain run", false, false, 0, "2"},
        {"selected-only run", false, false, 1, "1"},
        {"axis-entity dialog", false, true, 0, "1"},
        {"axis stitch dialog over a selected-only run", true, false, 1, "2"},
        {"both stitch and entity dialogs", true, true, 0, "2"},
    };
    DV_MText* text = serialText();
    // The file name is set so the stitch preparation can be compared with it.
    drawing.setFilename(dir.path() + "/job.vxq");
    host.document = &drawing;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text->variableTextItems().item(0).currentValue = "1";
        text->setSelected(false);
        host.stitchDlgVisible = c.stitch;
        host.entitysDlgVisible = c.entitys;
        host.stitchPrepared.clear();
        MarkRunOptions o;
        o.runKind = 0;
        o.selectedOnly = c.selectedOnly;
        DW_LaserManager::Instance().setMarkOptions(o);
        manager()->hideWorkingDlg();
        EXPECT_EQ(text->variableTextItems().at(0).currentValue, c.after);
        // The stitch batches are cut again from the advanced texts.
        const QStringList prepared = c.stitch ? QStringList{drawing.getFilename()} : QStringList{};
        EXPECT_EQ(host.stitchPrepared, prepared);
    }
}

// Closing the working dialog while a run is active ends the run without printing.
TEST_F(LabelRunEnd, AStoppedRunPrintsNothing) {
    serialText();
    host.document = &drawing;
    host.labelDlgVisible = true;
    host.labelJob = true;
    host.showWorkingDlg("Running", 0, true, false, QString());
    DW_LaserManager::Instance().runActive = true;
    manager()->closeWorkingDlg();
    EXPECT_TRUE(host.labelSteps.isEmpty());
    EXPECT_TRUE(host.labelJob) << "the label stays due";
}

// With the label dialog shown but no station linked, the label mark opens no dialog, starts no run
// and records no label step.
TEST_F(LabelRunEnd, ARefusedLabelMarkStartsNoRun) {
    drawing.addEntity(new DV_Line(&drawing, DV_Vector(0, 0), DV_Vector(5, 0)));
    host.document = &drawing;
    host.labelDlgVisible = true;
    manager()->slotBartenderMark(dir.path() + "/part.vxq");
    EXPECT_FALSE(host.dialogVisible) << "no station linked";
    EXPECT_FALSE(manager()->isMarkRunning());
    EXPECT_TRUE(host.labelSteps.isEmpty());
}

} // namespace
