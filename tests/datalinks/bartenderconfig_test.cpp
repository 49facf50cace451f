// The label print dialog and its ".vxzpl" template files over the real bridge: texts of the
// drawing reach the label's data sources (read back through the client), a template saved and
// loaded again restores the pairs (the file read by Python's configparser), a save is checked
// before anything is written, and a template run loads a file only when it changed.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>

#include "datalinks/labelprint/bartenderconfig.h"
#include "datalinks/labelprint/labelbridgeclient.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/text/dv_mtext.h"

namespace {

// Label written into the temporary folder by SetUp. Its only text object holds two merge fields,
// "serial" then "lot". The tests expect the dialog to show them as table rows 0 and 1 in that
// order.
const char* const dialogLabelXml = R"(<?xml version="1.0"?>
<Glabels-document xmlns="http://glabels.org/xmlns/3.0/">
  <Objects id="0" rotate="False">
    <Object-text x="0pt" y="0pt" w="90pt" h="40pt" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0">
      <Span font_family="DejaVu Sans" font_size="10"><Field name="serial"/> <Field name="lot"/></Span>
    </Object-text>
  </Objects>
  <Merge type="Text/Comma/Line1Keys" src="none.csv"/>
</Glabels-document>
)";

// Each test gets a fresh temporary folder, a started bridge client, the label file and a drawing
// with three named texts. The dialog's static drawing, file and message hooks point at fixture
// members, so file choices come from the scripted answers and messages are collected.
class LabelPrintDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // Every path below lies in dir, so a folder that could not be made stops the test here.
        ASSERT_TRUE(dir.isValid());
        // The parameter file is written before the system is initialised from the same folder,
        // setting log/console to 0.
        QSettings(dir.filePath("dazivezurparam.ini"), QSettings::IniFormat).setValue("log/console", "0");
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
        LabelBridgeClient::setBridgePathForTest(QStringLiteral(VQX_BRIDGE_PATH));
        // The runtime check is forced to succeed, so start() depends only on the bridge found at
        // VQX_BRIDGE_PATH. TearDown clears the hook again.
        LabelBridgeClient::runtimeCheck = [] { return true; };
        ASSERT_EQ(LabelBridgeClient::instance().start(), LabelBridgeClient::Ready);
        label = dir.filePath("part.glabels");
        QFile f(label);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dialogLabelXml);
        f.close();
        drawingFile = dir.filePath("part.vxq");
        drawing.newDocument();
        // The drawing is named drawingFile, the same path later given as the file answer and
        // expected back from drawingPath() and the bartenderMark signal.
        drawing.setFilename(drawingFile);
        addText("sn", "A1");
        addText("lt", "L7");
        addText("sn", "A2"); // the first of two equal names wins
        // The dialog reads the live fixture drawing, so a text changed later in a test is seen at
        // the next print.
        BarTenderConfig::activeDrawing = [this] { return static_cast<DV_Document*>(&drawing); };
        // Each file request is counted in fileAsks and takes the first scripted answer. Once the
        // answers are used up it returns an empty string.
        BarTenderConfig::fileHook = [this](const QString&, const QString&, bool) {
            ++fileAsks;
            return answers.isEmpty() ? QString() : answers.takeFirst();
        };
        // Title and text are joined with "|", so one string comparison checks both.
        BarTenderConfig::messageHook = [this](const QString& title, const QString& text) {
            messages << title + "|" + text;
        };
    }
    // The hooks are static and their lambdas capture this, so they are cleared before the fixture
    // is destroyed.
    void TearDown() override {
        BarTenderConfig::activeDrawing = nullptr;
        BarTenderConfig::fileHook = nullptr;
        BarTenderConfig::messageHook = nullptr;
        LabelBridgeClient::runtimeCheck = nullptr;
    }
    void addText(const QString& name, const QString& text) {
        auto* t = new DV_MText(&drawing, DV_MTextData(2.5, 1.0, 0, 0, 0, 1, 1.0, text, ""));
        // Names may repeat. The dialog lists every text, repeats included.
        t->setName(name);
        drawing.addEntity(t);
    }
    // Label and drawing chosen through the dialog's buttons, row "serial" fed by "sn".
    void setUpPairs(BarTenderConfig& d) {
        // The label button takes the first answer and the drawing button the second, so the two
        // calls must stay in this order.
        answers = QStringList{label, drawingFile};
        d.on_pb_file_clicked();
        d.on_pb_opencadfile_clicked();
        // Row 0 is "serial". Choosing "sn" feeds it "A1", the first text of that name.
        selector(d, 0)->setCurrentText("sn");
    }
    // Column 1 of a row holds the combo box. qobject_cast yields null when the cell holds some
    // other widget or none.
    static QComboBox* selector(BarTenderConfig& d, int row) {
        return qobject_cast<QComboBox*>(d.findChild<QTableWidget*>("tw_data")->cellWidget(row, 1));
    }
    // Runs python3 with the script and the file as argv[1], waits up to 20 seconds, and returns
    // the trimmed standard output. The output is empty if the run failed.
    QString python(const QString& script, const QString& file) {
        QProcess p;
        p.start("/usr/bin/python3", {"-c", script, file});
        EXPECT_TRUE(p.waitForFinished(20000));
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    QTemporaryDir dir;
    DV_Graphic drawing;
    QString label, drawingFile;
    QStringList answers;
    int fileAsks = 0;
    QStringList messages;
};

// Reads the template with no interpolation and with keys kept in their case. It prints every
// section/key=value sorted and joined by ";", so the expected string does not depend on the order
// in which keys were written.
const char* const readPairs =
    "import configparser,sys\n"
    "c=configparser.ConfigParser(interpolation=None)\n"
    "c.optionxform=str\n"
    "c.read(sys.argv[1],encoding='utf-8')\n"
    "print(';'.join(sorted(s+'/'+k+'='+v for s in c.sections() for k,v in c[s].items())))";

// With no label chosen, the drawing button only reports an error: no file is asked for, and no
// drawing path is kept.
TEST_F(LabelPrintDialog, ADrawingBeforeALabelIsRefusedAndChangesNothing) {
    BarTenderConfig d;
    d.on_pb_opencadfile_clicked();
    EXPECT_EQ(messages, QStringList{"Error|pleasea open bartender file first"});
    EXPECT_EQ(fileAsks, 0);
    EXPECT_TRUE(d.drawingPath().isEmpty());
    QStringList mark;
    // Collects every path that bartenderMark emits.
    QObject::connect(&d, &BarTenderConfig::bartenderMark, [&mark](const QString& p) { mark << p; });
    d.on_pb_mark_clicked();
    EXPECT_EQ(mark.count(), 0) << "a mark needs both files";
}

TEST_F(LabelPrintDialog, ChosenTextsFeedTheLabelAndNoneFeedsNothing) {
    BarTenderConfig d;
    setUpPairs(d);
    ASSERT_EQ(d.findChild<QTableWidget*>("tw_data")->rowCount(), 2);
    // Row 1 ("lot") offers None followed by sn, lt and sn, which makes four entries.
    EXPECT_EQ(selector(d, 1)->count(), 4) << "None and the three texts, repeats included";
    EXPECT_EQ(selector(d, 1)->itemText(0), "None");
    LabelBridgeClient& client = LabelBridgeClient::instance();
    EXPECT_EQ(client.dataSourceValue("serial"), "A1");
    // "lot" was left at None, so its data source is empty.
    EXPECT_EQ(client.dataSourceValue("lot"), "");
    // The drawing changes; the after-run print copies the live texts again.
    static_cast<DV_MText*>(drawing.childrenAsList().first())->setText("A9");
    d.slotBartenderPrint(false);
    EXPECT_EQ(client.dataSourceValue("serial"), "A9");
    QStringList mark;
    QObject::connect(&d, &BarTenderConfig::bartenderMark, [&mark](const QString& p) { mark << p; });
    // With both files chosen, the mark signal carries the drawing path.
    d.on_pb_mark_clicked();
    ASSERT_EQ(mark.count(), 1);
    EXPECT_EQ(mark[0], drawingFile);
}

TEST_F(LabelPrintDialog, TemplateSavedAndLoadedRestoresThePairs) {
    const QString vxzpl = dir.filePath("job.vxzpl");
    {
        BarTenderConfig d;
        setUpPairs(d);
        // A pair of a data source the label no longer has must not be carried on.
        QFile f(vxzpl);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[pair]\nold=sn\n");
        f.close();
        answers = QStringList{vxzpl};
        d.on_pb_saveastemplatefile_clicked();
        EXPECT_EQ(messages, QStringList{"Notice|Successfully saved the template file"});
        EXPECT_EQ(d.findChild<QLineEdit*>("le_templateconfigfile")->text(), vxzpl);
    }
    // Lot was never chosen, so it is saved as None. The path section holds the drawing as vxq and
    // the label as zpl.
    EXPECT_EQ(python(readPairs, vxzpl),
              QString("pair/lot=None;pair/serial=sn;path/vxq=%1;path/zpl=%2").arg(drawingFile, label))
        << "save as writes no printer";

    // Setting "stale" first shows that the load writes "A1" again from the drawing.
    LabelBridgeClient::instance().setDataSourceValue("serial", "stale");
    BarTenderConfig loaded;
    QStringList sync;
    QObject::connect(&loaded, &BarTenderConfig::syncOpenCadFile, [&sync](const QString& p) { sync << p; });
    // Loading emits syncOpenCadFile once.
    loaded.loadTemplateFile(vxzpl);
    EXPECT_EQ(sync.count(), 1);
    EXPECT_EQ(loaded.labelPath(), label);
    EXPECT_EQ(loaded.drawingPath(), drawingFile);
    EXPECT_EQ(selector(loaded, 0)->currentText(), "sn");
    // Index 0 is the None entry.
    EXPECT_EQ(selector(loaded, 1)->currentIndex(), 0);
    EXPECT_EQ(LabelBridgeClient::instance().dataSourceValue("serial"), "A1");
}

TEST_F(LabelPrintDialog, ASaveWithoutSelectorsWritesNothing) {
    // A template whose drawing is no drawing: the rows hold values, not selectors.
    const QString vxzpl = dir.filePath("half.vxzpl");
    QFile f(vxzpl);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The vxq key is empty, so the rows carry no combo boxes. The bytes are kept so they can be
    // compared after the refused save.
    const QByteArray before = QString("[path]\nzpl=%1\nvxq=\n\n[pair]\nold=x\n").arg(label).toUtf8();
    f.write(before);
    f.close();
    BarTenderConfig d;
    d.loadTemplateFile(vxzpl);
    ASSERT_EQ(d.labelPath(), label);
    // Save, unlike save as, targets the loaded template, so no file is asked for. The error comes
    // before anything is written.
    d.on_pb_savetemplatefile_clicked();
    EXPECT_EQ(messages, QStringList{"Error|data error,save template file fail"});
    EXPECT_EQ(fileAsks, 0) << "the template shown is the target";
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(LabelPrintDialog, ARunLoadsOnlyAChangedFileAndMarksWithBothPaths) {
    const QString vxzpl = dir.filePath("run.vxzpl");
    {
        // QSettings writes the file when it leaves this scope, before the dialog reads it.
        QSettings ini(vxzpl, QSettings::IniFormat);
        ini.setValue("path/zpl", label);
        ini.setValue("path/vxq", drawingFile);
        ini.setValue("pair/serial", "lt");
    }
    BarTenderConfig d;
    QStringList mark;
    QObject::connect(&d, &BarTenderConfig::bartenderMark, [&mark](const QString& p) { mark << p; });
    // With 1 as the second argument, the call returns 1, loads the file and shows "lt" for serial.
    // It emits no mark and leaves no print pending.
    EXPECT_EQ(d.runBartenderTemplateFile(vxzpl, 1), 1);
    EXPECT_EQ(mark.count(), 0);
    EXPECT_FALSE(d.isLabelPrintPending());
    ASSERT_EQ(selector(d, 0)->currentText(), "lt");

    // The choice is changed by hand, so a reload would bring "lt" back.
    selector(d, 0)->setCurrentText("sn");
    // With 0, the call returns 0 and leaves the unchanged file unloaded. It emits a mark with the
    // drawing path and leaves a print pending until slotBartenderPrint(true).
    EXPECT_EQ(d.runBartenderTemplateFile(vxzpl, 0), 0);
    EXPECT_EQ(selector(d, 0)->currentText(), "sn") << "unchanged file, not loaded again";
    ASSERT_EQ(mark.count(), 1);
    EXPECT_EQ(mark[0], drawingFile);
    EXPECT_TRUE(d.isLabelPrintPending());
    d.slotBartenderPrint(true);
    EXPECT_FALSE(d.isLabelPrintPending());

    QFile touched(vxzpl);
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    // Moving the modification time 5 seconds ahead makes the file newer than the last load.
    ASSERT_TRUE(
        touched.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    touched.close();
    d.runBartenderTemplateFile(vxzpl, 1);
    EXPECT_EQ(selector(d, 0)->currentText(), "lt") << "a newer file is loaded again";
}

} // namespace
