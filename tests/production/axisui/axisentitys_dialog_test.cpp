// The axis-entities dialog offscreen: rows from a drawing on disk, the position modes, moving a
// row, the ".vxae" template read back by python's configparser and loaded again, and the end of
// a run, which counts and moves the axis once however often it is reported.

#include "support/axisui_fixture.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QSettings>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>

#include "ui/common/pw_checkcombox.h"
#include "engine/base/dv_system.h"
#include "production/axisui/axisentitysmarkconfig.h"

namespace {

using axuitest::NamedLine;

// Each test gets a fresh temporary directory with the system set up in it and a saved two-entity
// drawing, A and B. Members are built in declaration order, so dlg exists before SetUp runs and is
// destroyed before dir removes its files.
class AxisEntitysDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(axuitest::initSystem(dir));
        drawing = dir.path() + "/parts.vxq";
        ASSERT_TRUE(axuitest::saveDrawing(drawing, {{"A", DV_Vector(0, 0), DV_Vector(5, 0)},
                                                    {"B", DV_Vector(0, 5), DV_Vector(5, 5)}}));
    }
    // Uses EXPECT rather than ASSERT because gtest's fatal assertions only work in functions
    // returning void. A missing child is reported by name and null is returned.
    template <class T> T* w(const char* name) {
        T* child = dlg.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // Sets the drawing path directly instead of using the file chooser. It also enables tb_add by
    // hand, because click() does nothing on a disabled button and addRows depends on it.
    void chooseDrawing(const QString& path) {
        w<QLineEdit>("le_cadfile")->setText(path);
        w<QToolButton>("tb_add")->setEnabled(true);
    }
    // The count goes through the text field. A negative number removes rows from the end, and text
    // that is not a number changes nothing.
    void addRows(int n) {
        w<QLineEdit>("le_addstep")->setText(QString::number(n));
        w<QToolButton>("tb_add")->click();
    }
    QTableWidget* table() { return w<QTableWidget>("tw_data"); }
    QStringList positions() {
        QStringList out;
        for (int i = 0; i < table()->rowCount(); ++i)
            out << (table()->item(i, 1) ? table()->item(i, 1)->text() : QString("<none>"));
        return out;
    }
    // Column 0 holds a PW_CheckCombox as a cell widget. qobject_cast returns null if any other
    // widget is there.
    PW_CheckCombox* choice(int row) { return qobject_cast<PW_CheckCombox*>(table()->cellWidget(row, 0)); }

    QTemporaryDir dir;
    QString drawing;
    AxisEntitysMarkConfig dlg;
};

// Worked cases: an equal step from 2 by 3 gives 2, 5, 8. Spreading 0 to 360 over five rows divides
// by four gaps, so each step is 90. 0.9 down to 0 over four rows steps by -0.3 and must end at
// exactly "0". With a single row only the start is shown.
TEST_F(AxisEntitysDialog, PositionModesFillTheColumn) {
    struct Case {
        const char* name;
        const char* mode;
        const char* startBox;
        double start;
        const char* stepBox;
        double step;
        int rows;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"equal step", "cb_equalvalue", "dsb_equalstart", 2, "dsb_equaladdvalue", 3, 3, {"2", "5", "8"}},
        {"spread over five", "cb_averagevalue", "dsb_averagestart", 0, "dsb_averageend", 360, 5,
         {"0", "90", "180", "270", "360"}},
        {"spread down to 0 without a remainder", "cb_averagevalue", "dsb_averagestart", 0.9, "dsb_averageend", 0, 4,
         {"0.9", "0.6", "0.3", "0"}},
        {"spread over one row", "cb_averagevalue", "dsb_averagestart", 7, "dsb_averageend", 9, 1, {"7"}},
    };
    chooseDrawing(drawing);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the rows so each case starts from an empty table.
        table()->setRowCount(0);
        w<QCheckBox>(c.mode)->click();
        addRows(c.rows);
        // The step or end is set after the rows exist, so the column has to refill whenever a
        // value changes, not only when rows are added.
        w<QDoubleSpinBox>(c.stepBox)->setValue(c.step);
        w<QDoubleSpinBox>(c.startBox)->setValue(c.start);
        EXPECT_EQ(positions(), c.expected);
        // Computed positions are read-only in these modes.
        EXPECT_FALSE(table()->item(0, 1)->flags() & Qt::ItemIsEditable);
    }
    // Six significant digits: rows 100 and 101 of 9999 + i * 0.01 both read 10000.
    table()->setRowCount(0);
    w<QCheckBox>("cb_equalvalue")->click();
    w<QDoubleSpinBox>("dsb_equalstart")->setValue(9999);
    w<QDoubleSpinBox>("dsb_equaladdvalue")->setValue(0.01);
    // Row 100 is 9999 + 1.00 = 10000 and row 101 is 10000.01. Both show as 10000 with six
    // significant digits.
    addRows(102);
    EXPECT_EQ(positions().mid(100, 2), (QStringList{"10000", "10000"}));
    // markRows takes its position from the cell text, so row 101 runs at 10000 rather than
    // 10000.01.
    EXPECT_DOUBLE_EQ(dlg.markRows(101).value(0).position, 10000.0) << "the run uses the texts";
}

TEST_F(AxisEntitysDialog, NewRowsChooseTheOnlyEntityAndNoneOfSeveral) {
    const QString single = dir.path() + "/single.vxq";
    ASSERT_TRUE(axuitest::saveDrawing(single, {{"only", DV_Vector(0, 0), DV_Vector(1, 1)}}));
    chooseDrawing(single);
    addRows(2);
    ASSERT_EQ(table()->rowCount(), 2);
    // With a single entity in the drawing, a new row has it checked already.
    EXPECT_EQ(choice(1)->checkedTexts(), QStringList{"only"});
    chooseDrawing(drawing);
    addRows(1);
    ASSERT_EQ(choice(2)->itemTexts(), (QStringList{"A", "B"}));
    EXPECT_TRUE(choice(2)->checkedTexts().isEmpty());
    // Three rows minus two leaves one.
    addRows(-2);
    EXPECT_EQ(table()->rowCount(), 1) << "a negative count shortens the table from the end";
    w<QLineEdit>("le_addstep")->setText("x");
    w<QToolButton>("tb_add")->click();
    EXPECT_EQ(table()->rowCount(), 1);
}

TEST_F(AxisEntitysDialog, MovingARowDownKeepsEqualStepPositionsInPlace) {
    chooseDrawing(drawing);
    addRows(3);
    choice(0)->setItemChecked(0, true); // row 0 marks A
    choice(1)->setItemChecked(1, true); // row 1 marks B
    // Row 0 is current before the move, and the current row follows it down.
    table()->setCurrentCell(0, 0);
    w<QToolButton>("tb_down")->click();
    EXPECT_EQ(positions(), (QStringList{"0", "10", "20"}));
    EXPECT_EQ(choice(0)->checkedTexts(), QStringList{"B"});
    EXPECT_EQ(choice(1)->checkedTexts(), QStringList{"A"});
    EXPECT_EQ(table()->currentRow(), 1);
    // Fixed positions show the relative choice; going back to a computed mode forces absolute.
    w<QCheckBox>("cb_fixedposition")->click();
    EXPECT_TRUE(table()->item(0, 1)->flags() & Qt::ItemIsEditable);
    w<QCheckBox>("cb_relativeposition")->setChecked(true);
    // A cell that does not parse is read as position 0.
    table()->item(2, 1)->setText("not a number");
    // An index of -1 asks for all rows.
    const QList<AxisEntityRow> rows = dlg.markRows(-1);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[0].relative);
    EXPECT_EQ(rows[2].position, 0.0);
    EXPECT_EQ(rows[1].names, QStringList{"A"});
    w<QCheckBox>("cb_averagevalue")->click();
    EXPECT_TRUE(w<QCheckBox>("cb_absposition")->isChecked());
    EXPECT_FALSE(dlg.markRows(-1)[0].relative);
}

TEST_F(AxisEntitysDialog, TemplateRoundTripAndPythonReadsIt) {
    // A drawing path in Chinese survives only through GBK on both sides.
    const QString chinese = dir.path() + QString::fromUtf8("/\xe9\x9b\xb6\xe4\xbb\xb6.vxq");
    ASSERT_TRUE(QFile::copy(drawing, chinese));
    const QString file = dir.path() + "/set.vxae";
    {
        // A template that loads the drawing: its rows get their entity lists from it.
        QSettings s(file, QSettings::IniFormat);
        // GBK is used on the write side as well. The check further down reads the file back
        // through python with "gbk".
        s.setIniCodec("GBK");
        s.setValue("filepath/vxq", chinese);
        s.setValue("absposition", "1");
        // The template has no rows, so the table is filled by addRows below, using the drawing's
        // entities.
        s.setValue("entitynum", "0");
    }
    dlg.loadTemplateFile(file);
    w<QToolButton>("tb_add")->setEnabled(true);
    addRows(2);
    choice(0)->setItemChecked(1, true);
    choice(1)->setItemChecked(0, true);
    w<QCheckBox>("cb_goposition")->setChecked(true);
    w<QDoubleSpinBox>("dsb_position")->setValue(12.5);
    w<QCheckBox>("cb_beforemark")->setChecked(true);
    w<QDoubleSpinBox>("dsb_equaladdvalue")->setValue(10);
    // Only two decimals are kept, so the start becomes 0.12 and row 1 becomes 0.12 + 10 = 10.12.
    w<QDoubleSpinBox>("dsb_equalstart")->setValue(0.1234567); // two decimals shown and kept
    {
        // BoxCloser collects each message box as "title|text". A successful save shows exactly
        // one.
        axuitest::BoxCloser closer;
        dlg.on_pb_savetemplatefile_clicked();
        EXPECT_EQ(closer.texts.size(), 1);
    }
    EXPECT_EQ(DV_System::instance()->getLaserParam("axisentitysmark", "path", ""), file);
    // configparser puts QSettings' top-level keys under General. "positonv" is spelled as the file
    // spells it.
    const QStringList values = axuitest::pythonIniValues(
        file, "gbk",
        {"filepath/vxq", "General/absposition", "General/positionmode", "General/equalstart", "General/equaladdvalue",
         "General/averagestart", "General/aftermark", "General/zerotype", "General/zeroposition",
         "General/entitynum", "0/A", "0/B", "0/positonv", "1/A", "1/B", "1/positonv"});
    // beforemark gives aftermark 0 and goposition gives zerotype 1 with 12.5. averagestart is not
    // written in equal-step mode. Row 0 checks B and row 1 checks A.
    EXPECT_EQ(values, (QStringList{chinese, "1", "0", "0.12", "10", "<missing>", "0", "1", "12.5", "2", "0",
                                   "1", "0.12", "1", "0", "10.12"}));

    // A second dialog proves that the file alone restores rows, drawing path and options.
    AxisEntitysMarkConfig again;
    again.loadTemplateFile(file);
    EXPECT_EQ(again.drawingPath(), chinese);
    const QList<AxisEntityRow> rows = again.markRows(-1);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].names, QStringList{"B"});
    EXPECT_EQ(rows[1].names, QStringList{"A"});
    EXPECT_DOUBLE_EQ(rows[1].position, 10.12);
    EXPECT_TRUE(again.findChild<QCheckBox*>("cb_beforemark")->isChecked());
    EXPECT_DOUBLE_EQ(again.findChild<QDoubleSpinBox*>("dsb_position")->value(), 12.5);

    // An empty table writes nothing and says why.
    const QString empty = dir.path() + "/empty.vxae";
    again.findChild<QTableWidget*>("tw_data")->setRowCount(0);
    again.findChild<QLineEdit*>("le_templateconfigfile")->setText(empty);
    axuitest::BoxCloser closer;
    // With no rows the save is refused, no file is created, and an error box explains why.
    again.on_pb_savetemplatefile_clicked();
    EXPECT_FALSE(QFile::exists(empty));
    EXPECT_EQ(closer.texts.value(0), "Error|data error,save template file fail");
}

TEST_F(AxisEntitysDialog, AMissingTemplateLoadsAnEmptySetUp) {
    chooseDrawing(drawing);
    addRows(2);
    const QString missing = dir.path() + "/none.vxae";
    // A missing file still counts as loaded. It clears the table, restores the default options and
    // is remembered as the template path.
    EXPECT_TRUE(dlg.loadTemplateFile(missing));
    EXPECT_EQ(table()->rowCount(), 0);
    EXPECT_TRUE(w<QCheckBox>("cb_relativeposition")->isChecked());
    EXPECT_TRUE(w<QCheckBox>("cb_beforemark")->isChecked());
    EXPECT_TRUE(w<QCheckBox>("cb_gozero")->isChecked());
    EXPECT_EQ(DV_System::instance()->getLaserParam("axisentitysmark", "path", ""), missing);
}

TEST_F(AxisEntitysDialog, ARunEndsOnceAndTheNextKindDoesNotRepeatIt) {
    chooseDrawing(drawing);
    addRows(1);
    // Setting the current position as zero avoids waiting for an axis move at the end of the run.
    w<QCheckBox>("cb_setcurzero")->setChecked(true); // no axis move to wait for
    std::vector<int> requests;
    QObject::connect(&dlg, &AxisEntitysMarkConfig::axisEntitysMark,
                     [&](const QString&, int mode, int) { requests.push_back(mode); });
    // A mark run sends mode 2 and a red-light run sends mode 1, as the requests list checks at the
    // end.
    dlg.startMarkRun();
    EXPECT_FALSE(w<QGroupBox>("groupBox_2")->isEnabled()) << "locked while the run is prepared";
    dlg.slotStopMarkProcess(); // the control-card manager's end of the run
    // The second end call must neither count again nor unlock twice.
    dlg.slotStopMarkProcess(); // the template dispatcher's call after it
    EXPECT_EQ(w<QLineEdit>("le_markcurrent")->text(), "1") << "one workpiece per run";
    // -1 means no run is active.
    EXPECT_EQ(dlg.runMode(), -1);
    EXPECT_TRUE(w<QGroupBox>("groupBox_2")->isEnabled());
    dlg.startRedlightRun();
    dlg.slotStopMarkProcess();
    EXPECT_EQ(w<QLineEdit>("le_markcurrent")->text(), "1") << "a red-light run counts nothing";
    EXPECT_EQ(requests, (std::vector<int>{2, 1}));

    // Target reached: asked after the run that reaches it; Cancel keeps the count.
    w<QCheckBox>("cb_makrtargetenable")->setChecked(true);
    w<QLineEdit>("le_marktarget")->setText("2");
    axuitest::BoxCloser closer(QMessageBox::Cancel);
    dlg.startMarkRun();
    dlg.slotStopMarkProcess();
    EXPECT_EQ(closer.texts, QStringList{"Notice|The production has completed,reset actual achievements?"});
    EXPECT_EQ(w<QLineEdit>("le_markcurrent")->text(), "2");
    closer.answer = QMessageBox::Ok;
    // The third run passes the target again, and answering Ok resets the count to 0.
    dlg.startMarkRun();
    dlg.slotStopMarkProcess();
    EXPECT_EQ(w<QLineEdit>("le_markcurrent")->text(), "0");
}

} // namespace
