// The red-light settings dialog: which keys are stored at once and which only on Confirm,
// what absent keys show, the contour choice shared with the marking strip, and that switching
// continuous framing off ends only the red-light frame.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>

#include "engine/base/dv_system.h"
#include "marking/lasercore/dw_laserdevice.h"
#include "ui/dialogs/pw_dlgredlightconfig.h"

namespace {

struct RecordingDevice : DW_LaserDeviceInterface {
    int keepShowStops = 0;
    bool inputIO_safedoor() override { return true; }
    void outputCounterSignal(int) override {}
    void stopKeepShow() override { ++keepShowStops; }
    void setRedlightPointer(int) override {}
};

class RedlightConfig : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        {
            // The INI is written and closed in its own block before DV_System::init reads it.
            QSettings ini(iniPath(), QSettings::IniFormat);
            ini.setValue("log/console", "0");
            ini.setValue("redlight/speed", "1500");
            ini.setValue("redlight/offsetx", "0.12345");
            ini.setValue("redlight/enablekeepshow", "0");
        }
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
        DW_LaserDeviceInterface::install(&device);
        dlg = std::make_unique<PW_DlgRedlightConfig>(nullptr, true);
        // The contour choice shared with the marking strip is bound to the fixture's contour flag,
        // read and set through these two callbacks.
        dlg->setContourSwitch([this] { return contour; }, [this](bool on) { contour = on; });
    }
    void TearDown() override {
        dlg.reset();
        DW_LaserDeviceInterface::install(nullptr);
    }
    QString iniPath() const { return dir.path() + "/dazivezurparam.ini"; }
    // sync flushes what DV_System holds before a fresh QSettings reads the file.
    QString stored(const char* key) {
        DV_System::instance()->sync();
        return QSettings(iniPath(), QSettings::IniFormat).value(QString("redlight/") + key).toString();
    }
    bool storedHas(const char* key) {
        DV_System::instance()->sync();
        return QSettings(iniPath(), QSettings::IniFormat).contains(QString("redlight/") + key);
    }
    template <class W> W* child(const char* name) {
        W* w = dlg->findChild<W*>(name);
        EXPECT_TRUE(w) << name;
        return w;
    }

    QTemporaryDir dir;
    RecordingDevice device;
    std::unique_ptr<PW_DlgRedlightConfig> dlg;
    bool contour = true;
};

TEST_F(RedlightConfig, InitShowsAndRestoresTheStoredValues) {
    dlg->init();
    EXPECT_EQ(dlg->windowTitle(), "Redlight Setting");
    EXPECT_TRUE(child<QRadioButton>("rb_externalrl")->isChecked());
    EXPECT_EQ(child<QSpinBox>("spinBox_rlspeed")->value(), 1500);
    // Absent size ratios show the minimum and are stored so; offsets are rounded to 3 decimals.
    EXPECT_DOUBLE_EQ(child<QDoubleSpinBox>("spinBox_scalex")->value(), 0.8);
    EXPECT_EQ(stored("scalex"), "0.8");
    EXPECT_EQ(stored("offsetx"), "0.123");
    // The contour radio follows the bound flag, rb_showmarkrect starts disabled, and no mode is
    // stored until Confirm.
    EXPECT_TRUE(child<QRadioButton>("rb_contour")->isChecked());
    EXPECT_FALSE(child<QRadioButton>("rb_showmarkrect")->isEnabled());
    EXPECT_FALSE(storedHas("mode"));
    EXPECT_EQ(child<QPushButton>("pushButton_preview")->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->text(), "Confirm");
}

TEST_F(RedlightConfig, SpeedIsStoredAtOnceTheSwitchesOnlyOnConfirm) {
    dlg->init();
    child<QSpinBox>("spinBox_rlspeed")->setValue(1200);
    child<QCheckBox>("cb_enablekeepshow")->setChecked(true);
    child<QRadioButton>("rb_markrect")->setChecked(true);
    // The speed was stored on change and survives reject; the keep-show tick and the
    // mark-rectangle choice were not stored.
    dlg->reject();
    EXPECT_EQ(stored("speed"), "1200");
    EXPECT_EQ(stored("enablekeepshow"), "0");
    EXPECT_TRUE(contour);

    // Confirm with no keep-show radio checked leaves "keepshowmode" alone.
    dlg->updateData();
    // updateData acts as Confirm: keep-show, mode and position are stored, and the contour flag
    // turns false for the rectangle choice.
    EXPECT_EQ(stored("enablekeepshow"), "1");
    EXPECT_EQ(stored("mode"), "1");
    EXPECT_EQ(stored("enableposition"), "0");
    EXPECT_FALSE(storedHas("keepshowmode"));
    EXPECT_FALSE(contour);
    child<QRadioButton>("rb_showcontour")->setChecked(true);
    child<QRadioButton>("rb_internalrl")->setChecked(true);
    // The mode follows the internal or external choice: 1 with the external button as loaded, 0
    // once the internal one is checked; rb_showcontour stores keep-show mode 2.
    dlg->updateData();
    EXPECT_EQ(stored("keepshowmode"), "2");
    EXPECT_EQ(stored("mode"), "0");
}

TEST_F(RedlightConfig, KeepShowOffEndsOnlyTheRedLightFrame) {
    // Even without init, ticking keep-show stops nothing.
    child<QCheckBox>("cb_enablekeepshow")->setChecked(true);
    EXPECT_EQ(device.keepShowStops, 0);
    EXPECT_TRUE(child<QRadioButton>("rb_showgvpositon")->isEnabled());
    // Unticking stops the keep-show frame once through the device and disables the position
    // choice.
    child<QCheckBox>("cb_enablekeepshow")->setChecked(false);
    EXPECT_EQ(device.keepShowStops, 1);
    EXPECT_FALSE(child<QRadioButton>("rb_showgvpositon")->isEnabled());
}

TEST_F(RedlightConfig, ActivationReloadsTheOffsets) {
    dlg->init();
    // An offset changed in the store after init shows once a WindowActivate event reaches the
    // dialog.
    DV_System::instance()->setLaserParam("redlight", "offsety", "-1.5");
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(dlg.get(), &activate);
    EXPECT_DOUBLE_EQ(child<QDoubleSpinBox>("spinBox_offsety")->value(), -1.5);
}

} // namespace
