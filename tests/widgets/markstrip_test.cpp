// The marking control strip: its record per drawing, the target field, the counter resets and
// the stored shortcuts, and the advanced-options form that stores nothing.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "interaction/handler/nq_shellhooks.h"
#include "marking/lasercore/dw_laserdevice.h"
#include "ui/widgets/pw_jiagongadvanced.h"
#include "ui/widgets/pw_jiagongwidget.h"

namespace {

// A fake laser device that records every counter value it is sent. Its other outputs do nothing,
// and the door input always answers true.
struct CounterOutput : DW_LaserDeviceInterface {
    QList<int> values;
    bool inputIO_safedoor() override { return true; }
    void outputCounterSignal(int value) override { values << value; }
    void stopKeepShow() override {}
    void setRedlightPointer(int) override {}
};

class MarkStrip : public ::testing::Test {
protected:
    // The ini file is written before init so the stored marking shortcut F5 is read from it. The
    // device is installed before the strip is built. The provider reads active when it is called,
    // so later changes to active take effect.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QSettings ini(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat);
        ini.setValue("log/console", "0");
        ini.setValue("shortcut/marking", "F5");
        ini.sync();
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
        DV_System::instance()->userLevel = 1;
        DW_LaserDeviceInterface::install(&device);
        strip = std::make_unique<PW_JiagongWidget>();
        strip->setDocumentProvider([this] { return active; });
    }
    // The strip is destroyed before the device is uninstalled and the dialog runner cleared, so
    // nothing from this fixture reaches the next test.
    void TearDown() override {
        strip.reset();
        DW_LaserDeviceInterface::install(nullptr);
        NQ_DialogRunner::setRunner(nullptr);
    }
    // Reports a missing child by its object name and returns whatever findChild gave.
    template <class W> W* child(const char* name) {
        W* w = strip->findChild<W*>(name);
        EXPECT_TRUE(w) << name;
        return w;
    }
    // Makes a drawing active the way the shell does: its record is shown.
    void activate(DV_Document* doc) {
        active = doc;
        strip->applyState(doc->getMarkSettings());
    }

    QTemporaryDir dir;
    CounterOutput device;
    std::unique_ptr<PW_JiagongWidget> strip;
    DV_Document* active = nullptr;
};

// A new drawing's record shows the target off, with its field disabled at 99999999. Both counters
// are 0, the mode is single, and red-light keep-show is on. Showing it leaves the drawing
// unmodified.
TEST_F(MarkStrip, NewDrawingRecord) {
    DV_Graphic doc;
    activate(&doc);
    EXPECT_FALSE(child<QCheckBox>("cbox_makrtargetenable")->isChecked());
    EXPECT_EQ(child<QLineEdit>("le_marktarget")->text(), "99999999");
    EXPECT_FALSE(child<QLineEdit>("le_marktarget")->isEnabled());
    EXPECT_EQ(child<QLineEdit>("le_markcurrent")->text(), "0");
    EXPECT_EQ(child<QLineEdit>("le_marktotal")->text(), "0");
    EXPECT_EQ(child<QComboBox>("cbox_markmode")->currentText(), "single mode");
    EXPECT_TRUE(child<QCheckBox>("cb_redlightkeepshow")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("cb_redlightcontour")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("cb_checkmark")->isChecked());
    EXPECT_FALSE(doc.isModified());
}

TEST_F(MarkStrip, EachDrawingKeepsItsOwnRecord) {
    DV_Graphic a, b;
    MarkPanelState sa = a.getMarkSettings();
    sa.achievedCount = 5;
    sa.completedTotal = 50;
    sa.syncRowPointer = 3;
    a.setMarkSettings(sa);
    MarkPanelState sb = b.getMarkSettings();
    sb.achievedCount = 7;
    sb.markMode = 2;
    sb.productionTarget = 40;
    b.setMarkSettings(sb);
    a.setModified(false);
    b.setModified(false);

    // b's target of 40 switches the target checkbox on when its record is shown.
    activate(&a);
    EXPECT_EQ(child<QLineEdit>("le_markcurrent")->text(), "5");
    activate(&b);
    EXPECT_EQ(child<QLineEdit>("le_markcurrent")->text(), "7");
    EXPECT_EQ(child<QComboBox>("cbox_markmode")->currentIndex(), 2);
    EXPECT_TRUE(child<QCheckBox>("cbox_makrtargetenable")->isChecked());
    EXPECT_EQ(child<QLineEdit>("le_marktarget")->text(), "40");
    EXPECT_FALSE(a.isModified());
    EXPECT_FALSE(b.isModified());

    // A change is stored in the active drawing only, with that drawing's row synchronisation.
    activate(&a);
    // The change goes into a only and keeps a's syncRowPointer of 3; b's record is unchanged.
    child<QCheckBox>("cb_checkmark")->setChecked(true);
    EXPECT_TRUE(a.isModified());
    EXPECT_EQ(a.getMarkSettings().selectedMarkOnly, 1);
    EXPECT_EQ(a.getMarkSettings().syncRowPointer, 3);
    EXPECT_EQ(b.getMarkSettings().selectedMarkOnly, 0);

    // A record whose target is 0 leaves the target controls as they were.
    MarkPanelState zero = a.getMarkSettings();
    zero.productionTarget = 0;
    strip->applyState(zero);
    EXPECT_TRUE(child<QCheckBox>("cbox_makrtargetenable")->isChecked() == false);
    EXPECT_EQ(child<QLineEdit>("le_marktarget")->text(), "99999999");
}

// Toggling the target alone stores nothing. Editing the field stores 500. After the target is
// switched off, the next change stores -1 along with mode 3.
TEST_F(MarkStrip, TargetIsStoredWithTheNextChange) {
    DV_Graphic doc;
    activate(&doc);
    child<QCheckBox>("cbox_makrtargetenable")->setChecked(true);
    EXPECT_FALSE(doc.isModified()); // toggling alone stores nothing
    EXPECT_TRUE(child<QLineEdit>("le_marktarget")->isEnabled());
    child<QLineEdit>("le_marktarget")->setText("500");
    EXPECT_EQ(doc.getMarkSettings().productionTarget, 500);
    child<QCheckBox>("cbox_makrtargetenable")->setChecked(false);
    child<QComboBox>("cbox_markmode")->setCurrentIndex(3);
    EXPECT_EQ(doc.getMarkSettings().productionTarget, -1);
    EXPECT_EQ(doc.getMarkSettings().markMode, 3);

    QStringList shown;
    // The runner replaces showing the dialog: it records title and text and returns 0 at once, so
    // no test blocks.
    NQ_DialogRunner::setRunner([&](QDialog* d) {
        if (auto* box = qobject_cast<QMessageBox*>(d))
            shown << box->windowTitle() + "|" + box->text();
        return 0;
    });
    // Text that is not a number shows exactly one message box and keeps the text. " 42 " is
    // accepted and shows no box.
    child<QLineEdit>("le_marktarget")->setText("12a");
    strip->on_le_marktarget_editingFinished();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], QString::fromUtf8("错误|生产目标输入有误,请检查"));
    EXPECT_EQ(child<QLineEdit>("le_marktarget")->text(), "12a");
    child<QLineEdit>("le_marktarget")->setText(" 42 ");
    strip->on_le_marktarget_editingFinished();
    EXPECT_EQ(shown.size(), 1);
}

// At user level 0 both resets are ignored and nothing is sent to the device. At level 1 the
// current reset zeroes the achieved count and sends 1 once; the total reset zeroes the completed
// total.
TEST_F(MarkStrip, CounterResetsNeedALoggedInUser) {
    DV_Graphic doc;
    MarkPanelState s = doc.getMarkSettings();
    s.achievedCount = 9;
    s.completedTotal = 90;
    doc.setMarkSettings(s);
    activate(&doc);
    DV_System::instance()->userLevel = 0;
    strip->on_pb_currentreset_clicked();
    strip->on_pb_totalreset_clicked();
    EXPECT_EQ(child<QLineEdit>("le_markcurrent")->text(), "9");
    EXPECT_EQ(child<QLineEdit>("le_marktotal")->text(), "90");
    EXPECT_TRUE(device.values.isEmpty());

    DV_System::instance()->userLevel = 1;
    strip->on_pb_currentreset_clicked();
    EXPECT_EQ(doc.getMarkSettings().achievedCount, 0);
    EXPECT_EQ(device.values, QList<int>({1}));
    strip->on_pb_totalreset_clicked();
    EXPECT_EQ(doc.getMarkSettings().completedTotal, 0);
}

// F5 comes from the ini file, while F1 and Ctrl+Alt+R apply without stored entries. Once the
// stored marking key is removed, applyShortcuts falls back to F2.
TEST_F(MarkStrip, StoredShortcuts) {
    EXPECT_EQ(child<QToolButton>("marking_toolButton")->shortcut(), QKeySequence("F5"));
    EXPECT_EQ(child<QToolButton>("redlight_toolButton")->shortcut(), QKeySequence("F1"));
    EXPECT_EQ(child<QToolButton>("pb_totalreset")->shortcut(), QKeySequence("Ctrl+Alt+R"));
    DV_System::instance()->removeLaserParam("shortcut", "marking");
    strip->applyShortcuts();
    EXPECT_EQ(child<QToolButton>("marking_toolButton")->shortcut(), QKeySequence("F2"));
}

// With no active drawing nothing is stored, yet readState still reflects the checkbox and reports
// syncRowPointer 0.
TEST_F(MarkStrip, NothingStoredWithoutADrawing) {
    active = nullptr;
    child<QCheckBox>("cb_checkmark")->setChecked(true);
    EXPECT_EQ(strip->readState().syncRowPointer, 0);
    EXPECT_EQ(strip->readState().selectedMarkOnly, 1);
}

TEST_F(MarkStrip, AdvancedFormStoresNothing) {
    // A snapshot of every key in the ini file before the form opens.
    const QString before =
        QString::fromLocal8Bit(QSettings(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat)
                                   .allKeys()
                                   .join(",")
                                   .toLocal8Bit());
    int opened = 0;
    // On each opening every spin box must start at 0 and every checkbox unchecked, so edits from
    // the previous opening were not kept.
    NQ_DialogRunner::setRunner([&](QDialog* d) {
        auto* adv = qobject_cast<PW_JiagongAdvanced*>(d);
        if (!adv)
            return 0;
        ++opened;
        EXPECT_EQ(adv->windowTitle(), "Advanced features");
        for (QSpinBox* s : adv->findChildren<QSpinBox*>()) {
            EXPECT_EQ(s->value(), 0);
            s->setValue(7);
        }
        for (QCheckBox* c : adv->findChildren<QCheckBox*>()) {
            EXPECT_FALSE(c->isChecked());
            c->setChecked(true);
        }
        auto* box = adv->findChild<QDialogButtonBox*>();
        EXPECT_EQ(box->button(QDialogButtonBox::Ok)->text(), "Confirm");
        box->button(QDialogButtonBox::Ok)->click();
        // Returns the result the Confirm click set, as the dialog's own exec would.
        return int(adv->result());
    });
    strip->slotShowGaojiGongneng();
    strip->slotShowGaojiGongneng();
    EXPECT_EQ(opened, 2);
    // Syncing first ensures that anything the form wrote would show up in the key comparison.
    DV_System::instance()->sync();
    EXPECT_EQ(QSettings(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat).allKeys().join(","),
              before);
}

} // namespace
