// The property panel's marking-object pages (clock, IO-control step, screw, scale plate) and
// its edits on a copy: a text replaced from the plain text box and a cancelled dialog.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QImage>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_image.h"
#include "engine/text/dv_fontlist.h"
#include "engine/text/dv_mtext.h"
#include "interaction/handler/nq_shellhooks.h"
#include "marking/objects/dv_clock.h"
#include "marking/objects/dv_iocontrol.h"
#include "marking/objects/dv_scaleplate.h"
#include "marking/objects/dv_screw.h"
#include "ui/widgets/pw_objectproperty.h"
#include "ui/widgets/pw_propertypanelhost.h"

namespace {

using Row = PW_ObjectProperty::Row;

// A board of four or eight ports and a chosen axis unit, without a shell.
struct PagesTestHost : PW_PropertyPanelHost {
    bool wide = false;
    int unit = 0;
    int replaced = 0;
    int redraws = 0;
    bool widenedPorts() override { return wide; }
    int axisUnitType() override { return unit; }
    void redrawAll(const DV_Entity*) override { ++redraws; }
    void replaceEntity(DV_Entity* o, DV_Entity* n) override {
        ++replaced;
        // The call is counted and then forwarded to the base implementation, so replacement
        // behaves as it would without the count.
        PW_PropertyPanelHost::replaceEntity(o, n);
    }
};

class PanelPages : public ::testing::Test {
protected:
    // The host is installed before the panel exists and removed only after the panel is destroyed
    // in TearDown. Every notifyDocModify the panel emits is counted in modified.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QSettings(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat).setValue("log/console", "0");
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
        DV_System::instance()->userLevel = 1;
        PW_PropertyPanelHost::install(&host);
        panel = std::make_unique<PW_ObjectProperty>();
        panel->setDocument(&doc);
        QObject::connect(panel.get(), &PW_ObjectProperty::notifyDocModify, [this] { ++modified; });
    }
    void TearDown() override {
        panel.reset();
        PW_PropertyPanelHost::install(nullptr);
        NQ_DialogRunner::setRunner(nullptr);
        DV_System::instance()->userLevel = 0;
    }
    // Adds the step, makes it current, hides every page and then shows only the IO-control page.
    // Row-hidden checks therefore see that page alone.
    DV_IOControl* step(const DV_IOControlData& d) {
        auto* s = new DV_IOControl(&doc, d);
        doc.addEntity(s);
        panel->setCurrentEntity(s);
        panel->hideAllPages();
        panel->setIOControlPageHidden(false);
        return s;
    }
    bool hidden(int row) const { return panel->table()->isRowHidden(row); }
    // A missing child is recorded as a test failure naming the object.
    template <typename W>
    W* widget(const char* name) const {
        W* w = panel->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QComboBox* portCombo() const {
        // The port combo lives inside the cell widget of the port row and is found there by name.
        return panel->table()->cellWidget(Row::RowPort, 1)->findChild<QComboBox*>("cbio");
    }
    QComboBox* modeCombo() const { return widget<QComboBox>("cbmc"); }

    QTemporaryDir dir;
    PagesTestHost host;
    DV_Graphic doc;
    std::unique_ptr<PW_ObjectProperty> panel;
    int modified = 0;
};

// motion defaults to 2 and the prompt is always "wait".
DV_IOControlData ioData(int type, int port, int mode, int duration, int motion = 2) {
    DV_IOControlData d;
    d.controlType = type;
    d.portNum = port;
    d.modeIndex = mode;
    d.duration = duration;
    d.motionType = motion;
    d.text = "wait";
    return d;
}

TEST_F(PanelPages, InputStepShowsItsPortModeAndPrompt) {
    // On four ports, port 5 means waiting for the signal, which checks the box and disables the
    // port combo. On eight ports the same port is shown as DI4. Port 2 shows DI1. In both shown
    // cases the label is DI followed by the port minus one.
    const struct {
        const char* name;
        bool wide;
        int port;
        bool waiting;
        QString shown;
    } cases[] = {{"port 5 on four ports waits for the signal", false, 5, true, QString()},
                 {"port 5 on eight ports is DI4", true, 5, false, "DI4"},
                 {"port 2 is DI1", false, 2, false, "DI1"}};
    for (const auto& c : cases) {
        host.wide = c.wide;
        step(ioData(DV_IOControl::Input, c.port, 1, 1000));
        EXPECT_EQ(widget<QCheckBox>("ckwbzl")->isChecked(), c.waiting) << c.name;
        EXPECT_EQ(portCombo()->isEnabled(), !c.waiting) << c.name;
        if (!c.waiting) {
            EXPECT_EQ(portCombo()->currentText(), c.shown) << c.name;
            EXPECT_EQ(modeCombo()->currentText(), "Low Pulse") << c.name;
        }
        // The combo holds one entry more than the port count: 5 for four ports, 9 for eight.
        EXPECT_EQ(portCombo()->count(), c.wide ? 9 : 5) << c.name;
        EXPECT_EQ(panel->value(Row::RowPrompt), "wait") << c.name;
        EXPECT_EQ(panel->table()->item(Row::RowPort, 0)->text(), "Port(pedal)") << c.name;
        for (int r : {int(Row::RowControlType), int(Row::RowWaitSignal), int(Row::RowPort), int(Row::RowPrompt)})
            EXPECT_FALSE(hidden(r)) << c.name << " row " << r;
        for (int r = Row::RowDuration; r <= Row::RowMoveAngle; ++r)
            EXPECT_TRUE(hidden(r)) << c.name << " row " << r;
        EXPECT_TRUE(hidden(Row::RowXYControlType)) << c.name;
    }
    // Showing a step writes nothing back, so no modification notice is emitted.
    EXPECT_EQ(modified, 0);
}

TEST_F(PanelPages, WaitingForTheSignalWritesPortFiveAndLocksTheCombos) {
    DV_IOControl* s = step(ioData(DV_IOControl::Input, 2, 0, 1000));
    widget<QCheckBox>("ckwbzl")->setChecked(true);
    // Checking the box writes port 5 into the step, disables both combos and emits exactly one
    // notice.
    EXPECT_EQ(s->portNum(), 5);
    EXPECT_FALSE(portCombo()->isEnabled());
    EXPECT_FALSE(modeCombo()->isEnabled());
    EXPECT_EQ(modified, 1);
    // The prompt cell goes straight into the step without a modification notice.
    panel->table()->item(Row::RowPrompt, 1)->setText("press the pedal");
    EXPECT_EQ(s->text(), "press the pedal");
    EXPECT_EQ(modified, 1);
}

TEST_F(PanelPages, OutputModeDecidesBetweenLevelAndDuration) {
    // Mode 2 shows as High Pulse. The duration row appears with the stored 300, while the
    // input-only rows stay hidden.
    DV_IOControl* s = step(ioData(DV_IOControl::Output, 1, 2, 300));
    EXPECT_EQ(panel->table()->item(Row::RowPort, 0)->text(), "Port");
    EXPECT_EQ(portCombo()->currentText(), "DO0");
    EXPECT_EQ(modeCombo()->currentText(), "High Pulse");
    EXPECT_FALSE(hidden(Row::RowDuration));
    EXPECT_EQ(widget<QSpinBox>("sboutputtime")->value(), 300);
    EXPECT_TRUE(hidden(Row::RowWaitSignal));
    EXPECT_TRUE(hidden(Row::RowPrompt));
    EXPECT_TRUE(hidden(Row::RowContinuous));
    panel->slotCbmcChanged(0); // "High Level"
    // Choosing level mode stores a duration of -1 and hides the row.
    EXPECT_EQ(s->duration(), -1);
    EXPECT_TRUE(hidden(Row::RowDuration));
    panel->slotCbmcChanged(2);
    // Switching back to mode 2 restores 300 from the spin box. Each of the two mode changes emits
    // one notice.
    EXPECT_EQ(s->duration(), 300);
    EXPECT_FALSE(hidden(Row::RowDuration));
    EXPECT_EQ(modified, 2);
}

TEST_F(PanelPages, AxisStepShowsItsMoveLabelledByTheAxisUnit) {
    // Unit type 1 makes the move label read move(mm).
    host.unit = 1;
    DV_IOControlData d = ioData(DV_IOControl::Axis, 0, 0, 0, 2);
    d.axisNum = 2;
    d.moveMode = 0;
    d.axisPos = 12.5;
    DV_IOControl* s = step(d);
    // Move mode 0 shows as the relative box checked, and axis 2 shows as combo index 2.
    EXPECT_TRUE(widget<QCheckBox>("cbuserelative")->isChecked());
    EXPECT_EQ(widget<QComboBox>("cbdzxz")->currentIndex(), 2);
    EXPECT_EQ(widget<QDoubleSpinBox>("sboutputdegree")->value(), 12.5);
    EXPECT_EQ(panel->table()->item(Row::RowMoveAngle, 0)->text(), "move(mm)");
    EXPECT_FALSE(hidden(Row::RowMoveAngle));
    for (int r = Row::RowWaitSignal; r <= Row::RowContinuous; ++r)
        EXPECT_TRUE(hidden(r)) << r;
    // Choosing "Set Current Zeropoint" hides the move.
    widget<QCheckBox>("cbsetzeropoint")->click();
    // Clicking the zero-point box stores motion type 0.
    EXPECT_EQ(s->motionType(), 0);
    EXPECT_TRUE(hidden(Row::RowMoveAngle));
    // The label is rebuilt whenever the unit type changes.
    panel->slotYDKZUnitTypeChanged(2);
    EXPECT_EQ(panel->table()->item(Row::RowMoveAngle, 0)->text(), QString::fromUtf8("移动(角度°)"));
}

TEST_F(PanelPages, XYStepShowsItsMovesOnlyWhenMoving) {
    // Motion 0 checks the XY zero-point box and keeps the XY move rows hidden.
    DV_IOControl* s = step(ioData(DV_IOControl::AxisXY, 0, 0, 0, 0));
    EXPECT_TRUE(hidden(Row::RowControlType));
    EXPECT_FALSE(hidden(Row::RowXYControlType));
    EXPECT_TRUE(widget<QCheckBox>("cbsetzeropoint_2")->isChecked());
    for (int r = Row::RowXYMoveMode; r <= Row::RowXYMoveY; ++r)
        EXPECT_TRUE(hidden(r)) << r;
    widget<QCheckBox>("cbuserelative_2")->click();
    // Clicking the relative box stores motion 2 and shows the mode and X rows.
    EXPECT_EQ(s->motionType(), 2);
    EXPECT_FALSE(hidden(Row::RowXYMoveMode));
    EXPECT_FALSE(hidden(Row::RowXYMoveX));
    EXPECT_TRUE(hidden(85));
    widget<QDoubleSpinBox>("sboutputdegree_axisY")->setValue(-3);
    EXPECT_EQ(s->axisPosY(), -3);
}

TEST_F(PanelPages, ClockDelayIsShownQuietlyAndWrittenOnChange) {
    auto* clock = new DV_Clock(&doc, DV_ClockData(DV_Vector(0, 0), 250));
    doc.addEntity(clock);
    panel->setCurrentEntity(clock);
    panel->setClockPageHidden(false);
    // Filling the delay spin box from the entity emits no modification notice.
    panel->setClockDelay(clock->delay());
    auto* delay = widget<QSpinBox>("sb_delay");
    EXPECT_EQ(delay->value(), 250);
    EXPECT_EQ(modified, 0);
    // A user change writes the new delay into the clock and emits one notice.
    delay->setValue(40);
    EXPECT_EQ(clock->delay(), 40);
    EXPECT_EQ(modified, 1);
}

TEST_F(PanelPages, ScrewRowsShowTheRecordAndSendAnEditedOne) {
    auto* screw = new DV_Screw(&doc);
    doc.addEntity(screw);
    panel->setCurrentEntity(screw);
    DV_ScrewData d = screw->data(); // size 5 x 5, radius 4.51
    panel->setScrewPageHidden(false);
    panel->setScrewValues(d);
    EXPECT_DOUBLE_EQ(widget<QDoubleSpinBox>("sb_screwinner")->value(), 0.49);
    QList<DV_ScrewData> sent;
    QObject::connect(panel.get(), &PW_ObjectProperty::entityScrewValueChanged,
                     [&](int, DV_ScrewData r) { sent << r; });
    // The pitch spin value 50 arrives as 0.5 in the sent record. The inner radius and resolution
    // are sent unchanged from the shown record.
    widget<QDoubleSpinBox>("sb_screwpitch")->setValue(50);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_DOUBLE_EQ(sent[0].pitchIncrement, 0.5);
    EXPECT_DOUBLE_EQ(sent[0].innerRadius, 4.51);
    EXPECT_EQ(sent[0].resolution, d.resolution);
}

TEST_F(PanelPages, ScalePlateDialogLeavesOneUndoStepEvenWhenCancelled) {
    auto* plate = new DV_ScalePlate(&doc);
    doc.addEntity(plate);
    panel->setCurrentEntity(plate);
    int runs = 0;
    NQ_DialogRunner::setRunner([&](QDialog*) {
        ++runs;
        return int(QDialog::Rejected);
    });
    // The runner rejects the dialog, yet the drawing ends with two entities.
    panel->onEditScaleplateDlg();
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(doc.count(), 2u);
    // Undoing that single step marks the original plate as undone, leaving one shown entity.
    ASSERT_TRUE(doc.undo());
    EXPECT_TRUE(plate->isUndone());
    int shown = 0;
    for (DV_Entity* e : doc)
        shown += e->isUndone() ? 0 : 1;
    EXPECT_EQ(shown, 1);
}

TEST_F(PanelPages, TextBoxApplyReplacesTheTextInOneUndoStep) {
    auto* t = new DV_MText(&doc, DV_MTextData(2.5, 1.0, 0, 0, 0, 1, 1.0, "old", ""));
    doc.addEntity(t);
    t->update();
    panel->setCurrentEntity(t);
    panel->setTextPageHidden(false);
    panel->setTextPage(t->getData(), false, t->variableTextItems());
    EXPECT_EQ(panel->textBox()->toPlainText(), "old");
    // The same string records nothing.
    widget<QPushButton>("pb_textapply")->click();
    EXPECT_EQ(doc.count(), 1u);
    EXPECT_FALSE(t->isUndone());
    panel->textBox()->setPlainText("new");
    // A new string replaces the current entity with a copy and marks the original as undone. One
    // undo then swaps them back.
    widget<QPushButton>("pb_textapply")->click();
    auto* now = dynamic_cast<DV_MText*>(panel->currentEntity());
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->getText(), "new");
    EXPECT_TRUE(t->isUndone());
    ASSERT_TRUE(doc.undo());
    EXPECT_FALSE(t->isUndone());
    EXPECT_TRUE(now->isUndone());
    EXPECT_EQ(t->getText(), "old");
}

TEST_F(PanelPages, CancelledTextDialogPutsTheOldTextBack) {
    auto* t = new DV_MText(&doc, DV_MTextData(2.5, 1.0, 0, 0, 0, 1, 1.0, "abc", ""));
    doc.addEntity(t);
    t->update();
    bool oldWasUndoneMeanwhile = false;
    // The runner observes whether the original is undone while the dialog runs.
    NQ_DialogRunner::setRunner([&](QDialog*) {
        oldWasUndoneMeanwhile = t->isUndone();
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(PW_ObjectProperty::onEditText(panel.get(), 0, t));
    EXPECT_TRUE(oldWasUndoneMeanwhile);
    // After a rejection the original is shown again. The drawing keeps one entity and there is
    // nothing to undo.
    EXPECT_FALSE(t->isUndone());
    EXPECT_EQ(doc.count(), 1u);
    EXPECT_FALSE(doc.undo());
    // No entity, or one outside a drawing, changes nothing.
    EXPECT_FALSE(PW_ObjectProperty::onEditText(panel.get(), 0, nullptr));
    DV_MText loose(nullptr, DV_MTextData());
    EXPECT_FALSE(PW_ObjectProperty::onEditText(panel.get(), 3, &loose, "x"));
    // A text entity is refused by the bitmap edit.
    EXPECT_FALSE(PW_ObjectProperty::editBitmap(panel.get(), t));
}

TEST_F(PanelPages, BarcodeTextOpensTheBarcodeOrTheUdiDialog) {
    // The fonts are loaded so that "QR Code" is known to the font list.
    DV_FontList::instance()->initFonts();
    const struct {
        const char* name;
        QString entityName;
        bool udi;
    } cases[] = {{"a plain barcode", "Code", false}, {"a UDI code", "UDI", true}};
    // An entity named UDI shows the UDI row and hides the line-code row; the plain barcode shows
    // the opposite. The text-setting row is hidden in both cases.
    for (const auto& c : cases) {
        DV_MTextData d(2.5, 1.0, 0, 0, 0, 1, 1.0, "0123", "QR Code");
        auto* t = new DV_MText(&doc, d);
        t->setName(c.entityName);
        doc.addEntity(t);
        t->update();
        panel->setCurrentEntity(t);
        panel->hideAllPages();
        panel->setTextPageHidden(false);
        panel->setTextPage(t->getData(), false, t->variableTextItems());
        EXPECT_TRUE(hidden(Row::RowTextSetting)) << c.name;
        EXPECT_EQ(hidden(Row::RowLineCodeEdit), c.udi) << c.name;
        EXPECT_EQ(hidden(Row::RowUdiEdit), !c.udi) << c.name;
        QString opened;
        NQ_DialogRunner::setRunner([&](QDialog* dlg) {
            // The dialog's class name identifies which configuration dialog opened.
            opened = dlg->metaObject()->className();
            return int(QDialog::Rejected);
        });
        panel->showTextConfigDlg("QR Code");
        EXPECT_EQ(opened, c.udi ? "PW_DlgUDIConfig" : "PW_DlgLineCodeConfig") << c.name;
        EXPECT_FALSE(t->isUndone()) << c.name;
    }
    // A font the list does not know opens nothing.
    int runs = 0;
    // The comma expression counts the run and still returns Rejected.
    NQ_DialogRunner::setRunner([&](QDialog*) { return ++runs, int(QDialog::Rejected); });
    panel->showTextConfigDlg("no such font");
    EXPECT_EQ(runs, 0);
}

TEST_F(PanelPages, ImageEditKeepsTheCopyOnlyWhenAccepted) {
    const QString file = dir.path() + "/dot.png";
    // A 4 by 4 grey PNG is saved in the temporary directory for the image entity to load.
    QImage px(4, 4, QImage::Format_RGB32);
    px.fill(Qt::gray);
    ASSERT_TRUE(px.save(file));
    auto* image = new DV_Image(&doc, DV_ImageData(0, DV_Vector(0, 0), DV_Vector(1, 0), DV_Vector(0, 1),
                                                  DV_Vector(4, 4), file, 50, 50, 0));
    doc.addEntity(image);
    image->update();
    panel->setCurrentEntity(image);
    // Rejected runs first, then Accepted. A rejection returns false, shows the original again and
    // keeps one entity. An acceptance returns true, keeps the original undone and leaves two
    // entities.
    for (int result : {int(QDialog::Rejected), int(QDialog::Accepted)}) {
        NQ_DialogRunner::setRunner([&](QDialog*) {
            EXPECT_TRUE(image->isUndone()) << "the copy is what the drawing shows meanwhile";
            return result;
        });
        const bool changed = PW_ObjectProperty::editBitmap(panel.get(), image);
        EXPECT_EQ(changed, result == QDialog::Accepted);
        EXPECT_EQ(image->isUndone(), changed);
        EXPECT_EQ(doc.count(), changed ? 2u : 1u);
    }
    // The single undo restores the original image. A null entity is refused.
    ASSERT_TRUE(doc.undo());
    EXPECT_FALSE(image->isUndone());
    EXPECT_FALSE(PW_ObjectProperty::editBitmap(panel.get(), nullptr));
}

TEST_F(PanelPages, ApplyRedrawsTheCurrentEntityOnly) {
    // With no current entity, Apply redraws nothing.
    widget<QPushButton>("pb_apply")->click();
    EXPECT_EQ(host.redraws, 0);
    auto* clock = new DV_Clock(&doc, DV_ClockData(DV_Vector(0, 0), 5));
    doc.addEntity(clock);
    panel->setCurrentEntity(clock);
    widget<QPushButton>("pb_apply")->click();
    // With the clock current, Apply redraws once. It emits no modification notice and records no
    // undo step.
    EXPECT_EQ(host.redraws, 1);
    EXPECT_EQ(modified, 0);
    EXPECT_FALSE(doc.undo()) << "Apply records nothing";
}

} // namespace
