// A document batch on the board emulator: the batch dialog polls the board's inputs, a change
// to a row's word has the marking control mark that row's drawing, and its end drives the
// row's outputs on the board and counts the piece. The running dialog never shows (as in
// background-run mode): the batch still runs.

#include "../markrun/support/markrun_fixture.h"

#include <QLineEdit>
#include <QTableWidget>

#include <cmath>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "fileio/filter/dv_filtervxq.h"
#include "marking/control/dw_controlcardmanager.h"
#include "marking/corelib/vxcorelib.h"
#include "production/docbatch/docbatchio.h"
#include "production/docbatch/docmentsmarkconfig.h"

namespace {

using mrtest::MarkRunTest;
using mrtest::Op;

class BatchBoardHost : public mctest::FakeHost {
public:
    bool isDocmentsMarkDlgVisible() const override { return true; }
    void docmentMarkFinished(int index) override {
        finished << index;
        dlg->slotOneDocmentMarkFinish(index);
    }
    bool isDocmentsBatchRunning() const override { return dlg->isBatchRunning(); }
    void stopDocmentsBatch() override { dlg->on_pb_markstop_clicked(); }
    // Background-run mode: the running dialog is never shown.
    void showWorkingDlg(const QString& title, int, bool, bool, const QString&) override { titles << title; }
    DocmentsMarkConfig* dlg = nullptr;
    QList<int> finished;
    QStringList titles;
};

class DocBatchBoardRun : public MarkRunTest {
protected:
    void SetUp() override {
        MarkRunTest::SetUp();
        // The base fixture may skip or fail; nothing below runs then.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Fixed values for the zazuziviz and laserconfig keys are written before the VXQ filter is
        // registered.
        for (const char* key : {"x_reverse", "y_reverse", "xy_swap", "zazuziviz_enable"})
            ini("zazuziviz", key, "0");
        for (const char* key : {"xaxis_scale", "yaxis_scale"})
            ini("zazuziviz", key, "100");
        for (const char* key :
             {"xaxis_tong", "yaxis_tong", "xaxis_qingxie", "yaxis_qingxie", "xaxis_ti", "yaxis_ti"})
            ini("zazuziviz", key, "1");
        ini("zazuziviz", "mark_scope", "100");
        ini("laserconfig", "activelasertype", "0");
        DV_FilterVXQ::registerWithFileIO();
    }
    // A drawing of one horizontal line at height y.
    QString drawing(const char* name, double y) {
        // Ten units long, from x 0 to 10, drawn with the default pen parameters. EXPECT, not
        // ASSERT, because the helper returns a value.
        DV_Graphic g;
        g.setLaserParams(DV_System::instance()->defaultPenParams());
        g.addEntity(new DV_Line(&g, DV_LineData(DV_Vector(0, y), DV_Vector(10, y))));
        const QString file = dir.path() + "/" + name;
        EXPECT_TRUE(DV_FilterVXQ().fileExport(g, file, DV2::FormatVXQ));
        return file;
    }
    // Points marked with the beam on at height y since the logs were cleared.
    int markedAt(double y) {
        // The beam state follows paHigh and paLow in log order. A markXY2 counts when its third
        // argument, scaled as (v-32767)/512, is within 0.01 of y. For y = 7 that is a raw value of
        // 32767 + 7*512 = 36351.
        int n = 0;
        bool beamOn = false;
        for (const Op& op : executedWhenIdle()) {
            if (op.name == "paHigh")
                beamOn = true;
            else if (op.name == "paLow")
                beamOn = false;
            else if (beamOn && op.name == "markXY2" &&
                     std::fabs((double(op.args[2]) - 32767.0) / 512.0 - y) < 0.01)
                ++n;
        }
        return n;
    }
    // The inputs as the board reports them, once the program reads them so.
    bool setInputs(uint8_t byte) {
        // The emulator's byte alone is not enough: the wait lasts until the library reads the same
        // low byte back, for up to 3000 ms.
        board->inputByte = byte;
        return waitFor(
            [&] {
                uint16_t v = 0;
                return VXCoreLib::instance().readInputIOPort(&v) == 0 && (v & 0xFF) == byte;
            },
            3000);
    }
    // "port(mask,level)" or "time(mask,level,ms)" for every output command the board took.
    std::vector<std::string> outputs() {
        const auto words = [](const vxtest::Bytes& f, int i) {
            // Word i is big-endian at bytes 24+2i and 25+2i of the frame; bytes 0x01 and 0x2C give
            // 300.
            return int(f[24 + 2 * i]) << 8 | f[25 + 2 * i];
        };
        std::vector<std::string> out;
        // All port commands are listed before all timed ones, whatever order the board took them
        // in.
        for (const vxtest::Bytes& f : board->commands(0x12))
            out.push_back("port(" + std::to_string(words(f, 0)) + "," + std::to_string(words(f, 1)) + ")");
        for (const vxtest::Bytes& f : board->commands(0x11))
            out.push_back("time(" + std::to_string(words(f, 0)) + "," + std::to_string(words(f, 1)) + "," +
                          std::to_string(words(f, 2)) + ")");
        return out;
    }
    void addRow(const QString& file, const char* triggle, const char* output) {
        QTableWidget* t = dlg.table();
        const int row = t->rowCount();
        t->insertRow(row);
        // Columns: a first "0", the drawing, the count read by times(), the trigger and the
        // output.
        const QStringList texts{"0", file, "0", triggle, output};
        for (int c = 0; c < texts.size(); ++c)
            t->setItem(row, c, new QTableWidgetItem(texts[c]));
    }
    int times(int row) const { return dlg.table()->item(row, 2)->text().toInt(); }

    DocmentsMarkConfig dlg;
};

TEST_F(DocBatchBoardRun, InputsSwitchDocumentsAndDriveTheirOutputs) {
    BatchBoardHost bh;
    bh.dlg = &dlg;
    DW_ControlcardManager* mgr = DW_ControlcardManager::Instance();
    QObject::connect(&dlg, &DocmentsMarkConfig::docmentsMark, mgr,
                     [mgr](QString path, int index) { mgr->docmentsMark(path, index); });
    // Row 0 is expected to start when the word becomes 0x01, and row 1 when it becomes 0x02. Their
    // outputs come out as port(1,0) and time(2,1,300) below.
    addRow(drawing("upper.vxq", 7), "0,1;1,0;2,0;3,0;", "0,1;#0,0");
    addRow(drawing("lower.vxq", -5), "0,0;1,1;2,0;3,0;", "1,0;#1,300");
    // The word starts at 0, and the logs are cleared so markedAt and outputs see only this run.
    ASSERT_TRUE(setInputs(0x00));
    board->clearLogs();

    dlg.on_pb_mark_clicked();
    ASSERT_TRUE(dlg.isBatchRunning());
    MarkRunTest::waitFor([] { return false; }, 200); // the first polls only remember the word

    ASSERT_TRUE(setInputs(0x01));
    ASSERT_TRUE(waitFor([&] { return times(0) == 1; }, 30000)) << "row 0 was never marked";
    // More than ten beam-on points at y 7 and none at -5: only row 0's drawing was marked.
    EXPECT_GT(markedAt(7), 10);
    EXPECT_EQ(markedAt(-5), 0);
    EXPECT_EQ(outputs(), std::vector<std::string>{"port(1,0)"})
        << "output 0 set: the board's level is inverted";
    EXPECT_TRUE(bh.titles.contains("document0"));

    MarkRunTest::waitFor([] { return false; }, 300);
    EXPECT_EQ(times(0), 1) << "a word that stays starts nothing more";
    // Cleared again so row 1's marking and outputs are judged alone.
    board->clearLogs();
    ASSERT_TRUE(setInputs(0x02));
    ASSERT_TRUE(waitFor([&] { return times(1) == 1; }, 30000)) << "row 1 was never marked";
    EXPECT_GT(markedAt(-5), 10);
    EXPECT_EQ(markedAt(7), 0);
    EXPECT_EQ(outputs(), std::vector<std::string>{"time(2,1,300)"}) << "output 1 reset by a 300 ms pulse";
    // Each finish reached the host in order, and the dialog's piece count reads 2.
    EXPECT_EQ(bh.finished, (QList<int>{0, 1}));
    EXPECT_EQ(dlg.markCurrentEdit()->text(), "2");

    dlg.on_pb_markstop_clicked();
    board->clearLogs();
    // After stop, a change from 0 to 1 that would start row 0 is ignored.
    ASSERT_TRUE(setInputs(0x00));
    ASSERT_TRUE(setInputs(0x01));
    MarkRunTest::waitFor([] { return false; }, 300);
    EXPECT_EQ(times(0), 1) << "a stopped batch reads no inputs";
    // Puts the fixture's host back as the marking host before bh, a local, is destroyed.
    DW_MarkingHost::install(&host);
}

TEST_F(DocBatchBoardRun, TheWordKeepsOnlyTheInputsOfTheBoard) {
    // 0x21 sets inputs 0 and 5.
    ASSERT_TRUE(setInputs(0x21)); // inputs 0 and 5
    int word = -1;
    ASSERT_TRUE(DocBatchIO::readInputWord(&word));
    EXPECT_EQ(word, 0x01) << "a four-input board: input 5 makes no difference";
    // The flag is cleared before the check, so later tests see the four-input board again.
    VXCoreLib::instance().card884 = true;
    ASSERT_TRUE(DocBatchIO::readInputWord(&word));
    VXCoreLib::instance().card884 = false;
    EXPECT_EQ(word, 0x21) << "the 884 family has eight inputs";
}

} // namespace
