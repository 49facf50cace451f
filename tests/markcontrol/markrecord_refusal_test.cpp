// The record store as a marking run consults it: a store that cannot answer refuses a run with
// repeat checking on, and a record that must be written before marking refuses it when the
// write fails; after marking a failed write is shown but changes nothing else.

#include <QSettings>
#include <QTemporaryDir>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/text/dv_mtext.h"
#include "marking/control/dw_controlcardmanager.h"
#include "support/fake_host.h"

namespace {

using Check = DW_MarkingHost::RecordCheck;

// Each test's drawing holds one text named "sn" that reads "A1", with mark records enabled for
// that name, and the fake host serves the drawing and answers the record checks and writes.
class MarkRecordRefusal : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QSettings(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat).setValue("log/console", "0");
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
        DV_DEBUG::instance()->setLevel(DV_DEBUG::D_ERROR);
        drawing.newDocument();
        auto* t = new DV_MText(&drawing, DV_MTextData(2.5, 1.0, 0, 0, 0, 1, 1.0, "A1", ""));
        t->setName("sn");
        drawing.addEntity(t);
        DV_MarkRecordSettings& rec = drawing.markRecordSettings();
        rec.enabled = 1;
        rec.entityNames = "sn";
        host.document = &drawing;
    }
    // Returns whether refreshMarkData lets the run go. The changed flag it fills is discarded.
    bool refresh() {
        bool changed = false;
        return DW_ControlcardManager::Instance()->refreshMarkData(&drawing, changed, false, false);
    }
    QTemporaryDir dir;
    mctest::FakeHost host;
    DV_Graphic drawing;
};

// With repeat checking on, the store is asked about "A1", and an unavailable store refuses the run
// before any write. In record mode 1, "sn|A1" is written before the run, and a failed write
// refuses the run. Mode 0 writes nothing beforehand.
TEST_F(MarkRecordRefusal, PreRunDecisions) {
    struct Case {
        const char* name;
        int checkRepeat;
        int recordMode;
        Check answer;
        bool writes;
        bool runs;
        int notices;
        QStringList recorded;
    };
    const Case cases[] = {
        {"unavailable store refuses with repeat check", 1, 0, Check::Unavailable, true, false, 1, {}},
        {"unavailable store is not asked without repeat check", 0, 0, Check::Unavailable, true, true, 0, {}},
        {"record first: failed write refuses", 1, 1, Check::NotRecorded, false, false, 1, {"sn|A1"}},
        {"record first: written record lets the run go", 1, 1, Check::NotRecorded, true, true, 0, {"sn|A1"}},
        {"record after: nothing written before the run", 1, 0, Check::NotRecorded, false, true, 0, {}},
        {"unavailable store refuses before anything is recorded",
         1,
         1,
         Check::Unavailable,
         true,
         false,
         1,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.notices.clear();
        host.recorded.clear();
        host.checked.clear();
        drawing.markRecordSettings().checkDuplicates = c.checkRepeat;
        drawing.markRecordSettings().recordMode = c.recordMode;
        host.recordAnswer = c.answer;
        host.recordWrites = c.writes;
        EXPECT_EQ(refresh(), c.runs);
        EXPECT_EQ(host.notices.size(), c.notices) << host.notices.join("\n").toStdString();
        // Each refusal notice in these cases is a warning.
        for (const QString& n : host.notices)
            EXPECT_TRUE(n.startsWith("Warning|")) << n.toStdString();
        EXPECT_EQ(host.recorded, c.recorded);
        EXPECT_EQ(host.checked, c.checkRepeat ? QStringList{"A1"} : QStringList{});
    }
}

// After marking, a failed write produces one notice naming "sn" while the mark count still reaches
// 1. A successful write then produces no notice.
TEST_F(MarkRecordRefusal, AFailedRecordAfterMarkingIsShownAndTheCountStillGrows) {
    drawing.markRecordSettings().recordMode = 0;
    host.recordWrites = false;
    DW_ControlcardManager::Instance()->updateMarkTimes(&drawing);
    EXPECT_EQ(host.recorded, QStringList{"sn|A1"});
    ASSERT_EQ(host.notices.size(), 1);
    EXPECT_TRUE(host.notices[0].contains("sn")) << host.notices[0].toStdString();
    EXPECT_EQ(host.marked, 1);

    host.notices.clear();
    host.recordWrites = true;
    DW_ControlcardManager::Instance()->updateMarkTimes(&drawing);
    EXPECT_TRUE(host.notices.isEmpty());
}

} // namespace
