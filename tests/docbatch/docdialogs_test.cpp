// The document batch's dialogs offscreen: the codes a row's dialog builds and takes back, the
// added-file dialog, and the batch dialog's template, row and end-of-document handling. The
// template a save writes is read back with python's configparser.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#include "../markcontrol/support/fake_host.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "marking/corelib/vxcorelib.h"
#include "production/docbatch/adddedevodialog.h"
#include "production/docbatch/adddocmentdialog.h"
#include "production/docbatch/docmentsmarkconfig.h"

namespace {

// Each test gets a new temporary directory as the system's data folder, and writes log/console=0
// into its dazivezurparam.ini before DV_System::init runs there. Board flags are cleared before
// and after each test because DocRowCodes sets card884 on the shared VXCoreLib singleton. The
// FakeHost member collects notices and questions as "Kind|text" strings, and supplies the answer
// to each question.
class DocDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QSettings(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat).setValue("log/console", "0");
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
        VXCoreLib::instance().clearBoardFlags();
    }
    void TearDown() override { VXCoreLib::instance().clearBoardFlags(); }
    // Runs act on the next modal dialog once it shows (its exec() blocks meanwhile).
    static void onNextModal(std::function<void(QWidget*)> act) {
        // A zero-time single shot runs only when the event loop turns, and the loop turns inside
        // the dialog's exec(). So onNextModal must be called before the call that opens the
        // dialog. An ASSERT inside the lambda ends only the lambda, not the test.
        QTimer::singleShot(0, [act] {
            QWidget* w = QApplication::activeModalWidget();
            ASSERT_NE(w, nullptr);
            act(w);
        });
    }
    QTemporaryDir dir;
    mctest::FakeHost host;
};

// ---- a row's dialog

struct RowCase {
    const char* name;
    // Setting card884 selects the board with inputs 0 to 7. Leaving it unset gives inputs 0 to 3.
    bool card884;
    // Runs on the dialog before the codes are read. A null edit leaves the defaults.
    std::function<void(AddDocmentDialog&)> edit;
    // The expected trigger code lists one "input,state;" pair for every input the board has.
    const char* triggle;
    // The expected output code lists "output,state;" only for outputs that are set one way, then
    // "#mode,hold ms".
    const char* output;
};

class DocRowCodes : public DocDialogTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(DocRowCodes, BoxesGiveTheCodes) {
    VXCoreLib::instance().card884 = GetParam().card884;
    AddDocmentDialog dlg;
    if (GetParam().edit)
        GetParam().edit(dlg);
    EXPECT_EQ(dlg.triggleCode(), QString::fromLatin1(GetParam().triggle));
    EXPECT_EQ(dlg.outputCode(), QString::fromLatin1(GetParam().output));
}

// The defaults list every input at 1 and no outputs, which gives "#0,1000" (mode 0, 1000 ms). The
// last case names input 6 on a four-input board, so input 6 is left out of the code and inputs 1
// to 3 keep their default 1.
INSTANTIATE_TEST_SUITE_P(
    Rows, DocRowCodes,
    ::testing::Values(RowCase{"DefaultsFourInputs", false, nullptr, "0,1;1,1;2,1;3,1;", "#0,1000"},
                      RowCase{"DefaultsEightInputs", true, nullptr, "0,1;1,1;2,1;3,1;4,1;5,1;6,1;7,1;",
                              "#0,1000"},
                      RowCase{"PulseOnTwoOutputs", false,
                              [](AddDocmentDialog& d) {
                                  // Output 1 checked gives "1,1" and output 2 unchecked gives
                                  // "2,0". Output 0 stays partly checked, so it is not listed.
                                  // Mode 1 with 500 ms gives "#1,500". Unchecking input 3 gives
                                  // "3,0".
                                  d.outputBox(1)->setCheckState(Qt::Checked);
                                  d.outputBox(2)->setCheckState(Qt::Unchecked);
                                  d.inputBox(3)->setChecked(false);
                                  d.outputModeBox()->setCurrentIndex(1);
                                  d.holdTimeBox()->setValue(500);
                              },
                              "0,1;1,1;2,1;3,0;", "1,1;2,0;#1,500"},
                      RowCase{"InputSixNamedOnAFourInputBoard", false,
                              [](AddDocmentDialog& d) { d.setTriggleCode(QStringLiteral("0,0;6,0;")); },
                              "0,0;1,1;2,1;3,1;", "#0,1000"}),
    [](const auto& info) { return std::string(info.param.name); });

// In mode 0 the hold-time box is disabled, and it is enabled once the prefill selects mode 1. An
// output the code doesn't name comes back PartiallyChecked. Input 6 takes the state the code gives
// it while staying disabled on a four-input board.
TEST_F(DocDialogTest, RowPrefillSetsBoxesModeAndHoldTime) {
    AddDocmentDialog dlg;
    EXPECT_FALSE(dlg.inputBox(4)->isEnabled()) << "inputs 4 to 7 only on an 884-family board";
    EXPECT_FALSE(dlg.holdTimeBox()->isEnabled());
    dlg.setOutputCode(QStringLiteral("0,1;#1,2000"));
    EXPECT_EQ(dlg.outputBox(0)->checkState(), Qt::Checked);
    EXPECT_EQ(dlg.outputBox(1)->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(dlg.outputModeBox()->currentIndex(), 1);
    EXPECT_TRUE(dlg.holdTimeBox()->isEnabled());
    EXPECT_EQ(dlg.holdTimeBox()->value(), 2000);
    dlg.setTriggleCode(QStringLiteral("6,1;"));
    EXPECT_TRUE(dlg.inputBox(6)->isChecked());
    EXPECT_FALSE(dlg.inputBox(6)->isEnabled());
}

struct RowRefusal {
    const char* name;
    QString file;
    int mode;
    int hold;
    const char* notice; // empty: accepted
};

class DocRowValidate : public DocDialogTest, public ::testing::WithParamInterface<RowRefusal> {};

// The dialog is shown first, so its visibility tells whether validate() closed it. An accepted row
// hides the dialog with result Accepted. A refused row stays open, keeps the Rejected result and
// records exactly one notice.
TEST_P(DocRowValidate, RefusesWithANotice) {
    AddDocmentDialog dlg;
    dlg.setCadFile(GetParam().file);
    dlg.outputModeBox()->setCurrentIndex(GetParam().mode);
    dlg.holdTimeBox()->setValue(GetParam().hold);
    dlg.show();
    dlg.validate();
    const QString want = QString::fromUtf8(GetParam().notice);
    EXPECT_EQ(dlg.result(), want.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
    EXPECT_EQ(dlg.isVisible(), !want.isEmpty());
    EXPECT_EQ(host.notices, want.isEmpty() ? QStringList() : QStringList{want});
}

// 65535 ms is the largest value that fits in 16 bits, so 65536 is refused. In mode 0 (level) the
// hold time is not checked, so 999999 passes.
INSTANTIATE_TEST_SUITE_P(
    Rows, DocRowValidate,
    ::testing::Values(RowRefusal{"NoFile", QString(), 0, 1000, "Notice|target file is empty!"},
                      RowRefusal{
                          "PulseBeyondSixteenBits", "/a.vxq", 1, 65536,
                          "Notice|The hold time 65536 ms is beyond the 65535 ms the outputs can hold."},
                      RowRefusal{"LongestPulse", "/a.vxq", 1, 65535, ""},
                      RowRefusal{"LevelModeIgnoresTheTime", "/a.vxq", 0, 999999, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocDialogTest, RowFileChooserRemembersTheFolderAndACancelChangesNothing) {
    // The file must exist so that selectFile on the chooser can pick it.
    QDir(dir.path()).mkpath("parts");
    const QString file = dir.path() + "/parts/a.vxq";
    QFile(file).open(QIODevice::WriteOnly);
    AddDocmentDialog dlg;
    onNextModal([file](QWidget* w) {
        auto* chooser = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(chooser, nullptr);
        chooser->selectFile(file);
        static_cast<QDialog*>(chooser)->accept(); // the chooser's own accept takes the file
    });
    dlg.on_pb_openfile_clicked();
    EXPECT_EQ(dlg.cadFile(), file);
    // Reads the folder the row dialog stored under /UserFilePaths, key /OpenRecord4AddDocment.
    const auto stored = [] {
        DV_SettingsStore* store = DV_SettingsStore::instance();
        store->beginGroup("/UserFilePaths");
        const QString folder = store->readEntry("/OpenRecord4AddDocment");
        store->endGroup();
        return folder;
    };
    EXPECT_EQ(stored(), dir.path() + "/parts");

    // A cancelled chooser keeps both the chosen file and the stored folder.
    onNextModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    dlg.on_pb_openfile_clicked();
    EXPECT_EQ(dlg.cadFile(), file);
    EXPECT_EQ(stored(), dir.path() + "/parts");
}

// ---- the added-file dialog

TEST_F(DocDialogTest, AddedFileValuesAreTruncatedAndAFileIsNeeded) {
    // The target count comes from a double spin box and is truncated, not rounded: 12.7 gives 12.
    // Without a file path, validate() leaves the dialog open with a single "target file is empty!"
    // notice. With a path set, the dialog is accepted.
    AddDedevoDialog dlg;
    EXPECT_EQ(dlg.targetCount(), 100);
    EXPECT_EQ(dlg.finishedCount(), 0);
    EXPECT_EQ(dlg.rowDelay(), 1);
    dlg.findChild<QDoubleSpinBox*>("dsb_targetnum")->setValue(12.7);
    EXPECT_EQ(dlg.targetCount(), 12);
    dlg.show();
    dlg.validate();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(host.notices, QStringList{"Notice|target file is empty!"});
    dlg.setFilePath("/x/a.vxq");
    dlg.setRowDelay(7);
    dlg.validate();
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
    EXPECT_EQ(dlg.filePath(), "/x/a.vxq");
    EXPECT_EQ(dlg.rowDelay(), 7);
}

// ---- the batch dialog

// "section|key|value" of every key python's configparser reads from the file; the quotes Qt's
// INI writer puts around texts with "," or ";" are taken off, as any reader of these files does.
QStringList docConfigParser(const QString& path) {
    // RawConfigParser does no % interpolation, so codes are read as written. optionxform=str keeps
    // key case. Output is written to stdout as UTF-8 bytes so non-ASCII paths reach Qt intact. If
    // python fails or passes the 30 s wait, the function returns whatever was printed, which may
    // be nothing.
    const QString script =
        QStringLiteral("import configparser,sys\n"
                       "c=configparser.RawConfigParser()\n"
                       "c.optionxform=str\n"
                       "c.read(sys.argv[1],encoding='utf-8')\n"
                       "for s in c.sections():\n"
                       "  for k,v in c.items(s):\n"
                       "    v=v[1:-1] if len(v)>1 and v[0]=='\"' and v[-1]=='\"' else v\n"
                       "    sys.stdout.buffer.write(('%s|%s|%s\\n'%(s,k,v)).encode('utf-8'))\n");
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Row helpers for the batch dialog DocmentsMarkConfig. Its table columns, as the tests read them,
// are 1 file path, 2 marked count, 3 trigger code and 4 output code.
class DocBatchDialog : public DocDialogTest {
protected:
    // Adds a row through the row dialog, as the user does.
    void addRow(const QString& file, const std::function<void(AddDocmentDialog&)>& edit = nullptr) {
        onNextModal([file, edit](QWidget* w) {
            auto* d = qobject_cast<AddDocmentDialog*>(w);
            ASSERT_NE(d, nullptr);
            d->setCadFile(file);
            if (edit)
                edit(*d);
            d->validate();
        });
        dlg.on_tb_add_clicked();
    }
    QString cell(int row, int column) const {
        const QTableWidgetItem* item = dlg.table()->item(row, column);
        // A cell with no item reads as an empty string, not a null access.
        return item ? item->text() : QString();
    }
    DocmentsMarkConfig dlg;
};

TEST_F(DocBatchDialog, SavedTemplateReadsBackWithConfigParser) {
    if (!QFile::exists("/usr/bin/python3"))
        GTEST_SKIP() << "no /usr/bin/python3";
    // The non-ASCII file name checks that the path survives the UTF-8 round trip through the INI
    // file.
    addRow(dir.path() + "/零件.vxq");
    addRow(dir.path() + "/b.vxq", [](AddDocmentDialog& d) {
        d.inputBox(0)->setChecked(false);
        d.outputBox(2)->setCheckState(Qt::Checked);
        d.outputModeBox()->setCurrentIndex(1);
        d.holdTimeBox()->setValue(300);
    });
    ASSERT_EQ(dlg.table()->rowCount(), 2);
    // The finish-output box starts checked, which matches outputenable=1 in the saved file.
    EXPECT_TRUE(dlg.finishOutputBox()->isChecked());
    dlg.allTriggerBox()->setChecked(true);
    const QString path = dir.path() + "/batch.vxdoc";
    dlg.templatePathEdit()->setText(path);
    dlg.on_pb_savetemplatefile_clicked();
    EXPECT_EQ(host.notices, QStringList{"Notice|Successfully saved the template file"});
    // A successful save also records the template path as the laser parameter docmentsmark/path.
    EXPECT_EQ(DV_System::instance()->getLaserParam("docmentsmark", "path"), path);

    const QStringList keys = docConfigParser(path);
    // Each row is written to its own section, named by its index, with device, filepath, times,
    // triggstr and outputstr. General holds docnum, the row count (2 here). Only these keys are
    // required; other keys may appear too.
    const QStringList want{"General|triggletype|1",
                           "General|autorun|1",
                           "General|outputenable|1",
                           "General|docnum|2",
                           "0|device|0",
                           "0|filepath|" + dir.path() + "/零件.vxq",
                           "0|times|0",
                           "0|triggstr|0,1;1,1;2,1;3,1;",
                           "0|outputstr|#0,1000",
                           "1|filepath|" + dir.path() + "/b.vxq",
                           "1|triggstr|0,0;1,1;2,1;3,1;",
                           "1|outputstr|2,1;#1,300"};
    for (const QString& w : want)
        EXPECT_TRUE(keys.contains(w)) << w.toStdString() << "\n" << keys.join('\n').toStdString();

    // A fresh dialog reads the saved file back and restores the rows and the trigger choice. The
    // file-path column comes back read-only.
    DocmentsMarkConfig other;
    other.loadTemplateFile(path);
    ASSERT_EQ(other.table()->rowCount(), 2);
    EXPECT_TRUE(other.allTriggerBox()->isChecked());
    EXPECT_FALSE(other.orderedBox()->isChecked());
    EXPECT_EQ(other.table()->item(1, 4)->text(), "2,1;#1,300");
    EXPECT_FALSE(other.table()->item(1, 1)->flags() & Qt::ItemIsEditable);
}

TEST_F(DocBatchDialog, CapitalSuffixShownAsksForANameAndACancelWritesNothing) {
    addRow("/a.vxq");
    // A name ending in ".VXDOC" in capitals is not written directly; a QFileDialog opens to ask
    // for a name. Cancelling that dialog writes no file, gives no notice and leaves the shown path
    // as it was.
    const QString shown = dir.path() + "/batch.VXDOC";
    dlg.templatePathEdit()->setText(shown);
    QString asked;
    onNextModal([&asked](QWidget* w) {
        asked = QString::fromLatin1(w->metaObject()->className());
        static_cast<QDialog*>(w)->reject();
    });
    dlg.on_pb_savetemplatefile_clicked();
    EXPECT_EQ(asked, "QFileDialog");
    EXPECT_FALSE(QFile::exists(shown));
    EXPECT_TRUE(host.notices.isEmpty()) << "a cancelled chooser is not reported";
    EXPECT_EQ(dlg.templatePathEdit()->text(), shown);
}

// With no rows, saving gives only an error notice and creates no file. Marking leaves the batch
// stopped, the poll timer off and the running dialog hidden.
TEST_F(DocBatchDialog, EmptyBatchIsNotSavedAndDoesNotStart) {
    const QString path = dir.path() + "/empty.vxdoc";
    dlg.templatePathEdit()->setText(path);
    dlg.on_pb_savetemplatefile_clicked();
    EXPECT_EQ(host.notices, QStringList{"Error|data error,save template file fail"});
    EXPECT_FALSE(QFile::exists(path));
    dlg.on_pb_mark_clicked();
    EXPECT_FALSE(dlg.isBatchRunning());
    EXPECT_FALSE(dlg.pollTimer()->isActive());
    EXPECT_FALSE(host.dialogVisible);
}

// Starting the batch polls every 50 ms, locks the template group and swaps the mark button for the
// stop button. Only the batch dialog's reject() stops the batch; hiding the host's running dialog
// leaves it running.
TEST_F(DocBatchDialog, StartAndStopFollowTheBatchNotTheRunningDialog) {
    addRow("/a.vxq");
    dlg.on_pb_mark_clicked();
    EXPECT_TRUE(dlg.isBatchRunning());
    EXPECT_TRUE(dlg.pollTimer()->isActive());
    EXPECT_EQ(dlg.pollTimer()->interval(), 50);
    EXPECT_FALSE(dlg.templateGroup()->isEnabled());
    EXPECT_TRUE(dlg.markButton()->isHidden());
    EXPECT_EQ(host.dialogTitle, "Running");
    host.dialogVisible = false; // background-run mode: the running dialog never shows
    EXPECT_TRUE(dlg.isBatchRunning());
    dlg.reject(); // closing the batch dialog stops the batch
    EXPECT_FALSE(dlg.isBatchRunning());
    EXPECT_FALSE(dlg.pollTimer()->isActive());
    EXPECT_TRUE(dlg.templateGroup()->isEnabled());
    EXPECT_TRUE(dlg.stopButton()->isHidden());
}

// Each finished document adds 1 to its row's count and to the piece count. The first finish brings
// the count to 1 below the target of 2, so nothing is asked. The second reaches 2 and asks;
// answering no keeps 2. The third finish names row 7, which doesn't exist, so no row cell changes.
// It asks again, and answering yes resets the piece count to 0 while row 1 keeps its 2.
TEST_F(DocBatchDialog, EndOfADocumentCountsAndAsksAtTheTarget) {
    addRow("/a.vxq");
    addRow("/b.vxq");
    dlg.targetEnableBox()->setChecked(true);
    dlg.markTargetEdit()->setText("2");
    dlg.slotOneDocmentMarkFinish(1);
    EXPECT_EQ(cell(1, 2), "1");
    EXPECT_EQ(cell(0, 2), "0");
    EXPECT_EQ(dlg.markCurrentEdit()->text(), "1");
    EXPECT_TRUE(host.questions.isEmpty());
    EXPECT_TRUE(host.dialogVisible) << "the running dialog waits for the next trigger";
    host.answer = false;
    dlg.slotOneDocmentMarkFinish(1);
    EXPECT_EQ(host.questions, QStringList{"Notice|The production has completed,reset actual achievements?"});
    EXPECT_EQ(dlg.markCurrentEdit()->text(), "2");
    host.answer = true;
    dlg.slotOneDocmentMarkFinish(7); // a row that is gone: only the piece counts
    EXPECT_EQ(host.questions.size(), 2) << "asked again while the count stays at the target";
    EXPECT_EQ(dlg.markCurrentEdit()->text(), "0");
    EXPECT_EQ(cell(1, 2), "2");
}

// Moving a row carries every cell, file and codes alike, and leaves the current cell at column 2
// of the moved row. After moving back down, remove deletes the current row. A new template clears
// all rows, resets the piece count to 0 and rechecks the ordered box.
TEST_F(DocBatchDialog, RowsMoveWithAllTheirTextsAndNewTemplateEmpties) {
    addRow("/a.vxq");
    addRow("/b.vxq", [](AddDocmentDialog& d) { d.inputBox(1)->setChecked(false); });
    dlg.table()->setCurrentCell(1, 0);
    dlg.on_tb_up_clicked();
    EXPECT_EQ(cell(0, 1), "/b.vxq");
    EXPECT_EQ(cell(0, 3), "0,1;1,0;2,1;3,1;");
    EXPECT_EQ(cell(1, 1), "/a.vxq");
    EXPECT_EQ(dlg.table()->currentRow(), 0);
    EXPECT_EQ(dlg.table()->currentColumn(), 2);
    dlg.on_tb_down_clicked();
    EXPECT_EQ(cell(1, 1), "/b.vxq");
    dlg.on_tb_remove_clicked();
    EXPECT_EQ(dlg.table()->rowCount(), 1);
    dlg.markCurrentEdit()->setText("5");
    dlg.on_pb_newtemplatefile_clicked();
    EXPECT_EQ(dlg.table()->rowCount(), 0);
    EXPECT_EQ(dlg.markCurrentEdit()->text(), "0");
    EXPECT_TRUE(dlg.orderedBox()->isChecked());
}

} // namespace
