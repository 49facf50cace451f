/*
 * Tests the laser settings dialog and its laser test dialog against a machine ini in a temporary
 * folder and, where one can be opened, a board emulator. LaserDlgTest::start writes the wanted ini
 * keys, initialises DV_System on that folder and builds the dialog, so start must run before dlg
 * is used. A dialog runner answers each message box with Confirm or Cancel and records its text.
 * It also hands each test dialog to onTestDialog. LaserBoard::ran decodes what the emulator
 * executed, and asRun writes an expected DW_LaserList in the same text, so sent sequences can be
 * compared with built ones.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <memory>

#include "engine/base/dv_system.h"
#include "interaction/handler/nq_shellhooks.h"
#include "marking/control/dw_controlcardmanager.h"
#include "marking/lasercore/dw_laserdevice.h"
#include "marking/laserparams/dw_lasertestlist.h"
#include "marking/laserparams/pw_dlglaserconfig.h"
#include "marking/laserparams/pw_laserconfigtest.h"
#include "marking/corelib/vxcorelib.h"

#include "../markrun/support/markrun_fixture.h"

namespace {

class LaserDlgEnv : public ::testing::Environment {
public:
    // Holds the running application so that the dialogs and timers in this file have one.
    // AddFileEnvironment below registers it for this file.
    void SetUp() override {
        app = qApp;
    }
    QApplication* app = nullptr;
};
const ::testing::Environment* const laserDlgEnv = vx_test::AddFileEnvironment(__FILE__, new LaserDlgEnv);

// The board emulator on a wire of the test's own, opened as the program opens its card: what
// the laser dialogs send is what the board runs.
class LaserBoard {
public:
    // False (the caller skips) where no wire can be made.
    bool open() {
        // If no emulator can be had, the reason is kept and false is returned so that the caller
        // can skip the test. A wire that exists but fails to open is a test failure instead.
        std::string why;
        board = mrtest::BoardWire::emulator(&why);
        if (!board) {
            skipReason = why;
            return false;
        }
        QString failure;
        opened = mrtest::BoardWire::open(board, 440, &failure);
        EXPECT_TRUE(opened) << failure.toStdString();
        return opened;
    }
    // The wire is closed only if it was opened, so a skipped test leaves nothing to close.
    ~LaserBoard() {
        if (opened)
            mrtest::BoardWire::close(board);
    }
    // The entries the board ran, once it has run everything sent.
    std::vector<std::string> ran() {
        // The library hands a closed list to its sender thread: let it start first.
        QThread::msleep(50);
        // Waits, with a limit of 3000, until the device reports it is connected and the library's
        // buffer list status is true. After that the executed log holds every entry sent.
        mrtest::MarkRunTest::waitFor([] { return DW_LaserTestList::deviceConnected() &&
                                                 VXCoreLib::instance().getBufferListStat(); },
                                     3000);
        // The log is decoded into call texts, so the tests compare strings such as "pwmClose(1)".
        return mrtest::texts(mrtest::decode(board->executed()));
    }
    // The same entries written as the list names them (its frame left out).
    static std::vector<std::string> asRun(const DW_LaserList& list) {
        using E = DW_LaserListEntry;
        // The buffer start, stop and close entries are left out because ran() shows only the
        // entries between them. Calls with no argument print as "name()", AloneDac prints both
        // channel and value, and every other call prints its value. This matches the emulator's
        // text form.
        std::vector<std::string> out;
        for (const E& e : list) {
            if (e.op == E::StopBuffer || e.op == E::StartBuffer || e.op == E::CloseBuffer)
                continue;
            const std::string name = DW_LaserTestList::callName(e, DW_LaserFamily::VxBoard).toStdString();
            switch (e.op) {
            case E::RedLightHigh: case E::RedLightLow: case E::MoHigh: case E::MoLow: case E::LatchHigh:
            case E::LatchLow: case E::LaserEnable: case E::LaserDisable: case E::AloneEnHigh:
            case E::AloneEnLow: case E::AloneRedHigh: case E::AloneRedLow:
                out.push_back(name + "()");
                break;
            case E::AloneDac:
                out.push_back(name + "(" + std::to_string(e.channel) + "," + std::to_string(e.value) + ")");
                break;
            default:
                out.push_back(name + "(" + std::to_string(e.value) + ")");
            }
        }
        return out;
    }
    static bool contains(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
    vxtest::BoardEmulator* board = nullptr;
    bool opened = false;
    std::string skipReason;
};

// Each test gets a machine ini of its own; message boxes are answered and recorded.
class LaserDlgTest : public ::testing::Test {
protected:
    // With the runner installed, a dialog the code under test would run modally is answered at
    // once by answer() instead of blocking the test.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        NQ_DialogRunner::setRunner([this](QDialog* d) { return answer(d); });
    }
    // The runner is removed so that a later test never calls back into a fixture that no longer
    // exists.
    void TearDown() override { NQ_DialogRunner::setRunner(nullptr); }

    QString iniPath() const { return dir.path() + "/dazivezurparam.ini"; }
    // The QSettings lives in its own scope so that it is destroyed, and its keys written to disk,
    // before DV_System reads the file. Turning off log/console keeps the log out of the test
    // output.
    void start(const QMap<QString, QString>& values = {}) {
        {
            QSettings ini(iniPath(), QSettings::IniFormat);
            ini.setValue("log/console", "0");
            for (auto it = values.begin(); it != values.end(); ++it)
                ini.setValue(it.key(), it.value());
        }
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
        dlg = std::make_unique<PW_DlgLaserConfig>(nullptr, true);
    }
    // sync() comes first so that values DV_System holds are on disk before a fresh QSettings reads
    // the file. hasKey and fileContents follow the same order.
    QString stored(const QString& path) {
        DV_System::instance()->sync();
        return QSettings(iniPath(), QSettings::IniFormat).value(path).toString();
    }
    bool hasKey(const QString& path) {
        DV_System::instance()->sync();
        return QSettings(iniPath(), QSettings::IniFormat).contains(path);
    }
    // Gives a snapshot of every key, used to show that a refused or cancelled action wrote nothing
    // at all.
    QMap<QString, QString> fileContents() {
        DV_System::instance()->sync();
        QSettings ini(iniPath(), QSettings::IniFormat);
        QMap<QString, QString> all;
        for (const QString& k : ini.allKeys())
            all[k] = ini.value(k).toString();
        return all;
    }
    // The control's state in the ini's own form.
    QString shown(const QString& name) {
        QWidget* w = dlg->findChild<QWidget*>(name);
        if (!w)
            return "<missing " + name + ">";
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            return b->isChecked() ? "1" : "0";
        if (auto* s = qobject_cast<QSpinBox*>(w))
            return QString::number(s->value());
        if (auto* s = qobject_cast<QDoubleSpinBox*>(w))
            return QString::number(s->value(), 'g', 6);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            return e->text();
        return "<unknown>";
    }

    // The button whose text matches confirmBoxes is clicked. A box with a single button is clicked
    // whatever its text, so plain notices always close. Test dialogs are counted, given to
    // onTestDialog while still open, and then rejected.
    int answer(QDialog* d) {
        if (auto* box = qobject_cast<QMessageBox*>(d)) {
            boxes << box->text();
            const QString want = confirmBoxes ? "Confirm" : "Cancel";
            for (QAbstractButton* b : box->buttons())
                if (b->text() == want || box->buttons().size() == 1) {
                    b->click();
                    break;
                }
            return box->result();
        }
        if (auto* test = qobject_cast<PW_LaserConfigTest*>(d)) {
            testDialogs++;
            if (onTestDialog)
                onTestDialog(test);
            return QDialog::Rejected;
        }
        return QDialog::Rejected;
    }

    QTemporaryDir dir;
    std::unique_ptr<PW_DlgLaserConfig> dlg;
    QStringList boxes;
    bool confirmBoxes = true;
    int testDialogs = 0;
    std::function<void(PW_LaserConfigTest*)> onTestDialog;
};

// One row per stored key. The type is the activelasertype value under which the row is loaded.
// shownAs covers controls whose state is not the stored text itself, such as a radio or a mode
// checkbox.
struct KeyControl {
    const char* type;  // "activelasertype" the group is stored with
    const char* key;   // group/key
    const char* value; // a stored value other than the form's own
    const char* control;
    const char* shownAs = nullptr; // the control's state when it differs from the text
};

// Every key of every group with its control: load -> control -> store -> same key.
const KeyControl keyControls[] = {
    {"0", "fiberconfig/maxpwm", "120", "spinBox_maxpwm_fiber"},
    {"0", "fiberconfig/minpwm", "30", "spinBox_minpwm_fiber"},
    {"0", "fiberconfig/opendelay", "7", "spinBox_opendelay_fiber"},
    {"0", "fiberconfig/modelay", "9", "spinBox_modelay_fiber"},
    {"0", "fiberconfig/sleeptime", "33", "spinBox_sleep_fiber"},
    {"0", "fiberconfig/enablemo", "1", "checkBox_enablemo_fiber"},
    {"0", "fiberconfig/enablemopa", "1", "checkBox_enablemopa_fiber"},
    {"0", "fiberconfig/enable16bitpower", "1", "cb_16bitpower"},
    {"1", "co2config/pwmoutputenable", "0", "cb_pwmenable_co2"},
    {"1", "co2config/maxpwm", "30.5", "spinBox_maxpwm_co2"},
    {"1", "co2config/minpwm", "0.125", "spinBox_minpwm_co2"},
    {"1", "co2config/preionizeenable", "0", "cb_ionizeenable_co2"},
    {"1", "co2config/pulsefrequency", "7", "spinBox_pulsefreq_co2"},
    {"1", "co2config/pulsewidth", "3", "spinBox_pulsewidth_co2"},
    {"1", "co2config/fpulsecontrolenable", "1", "cb_fpulseable_co2"},
    {"1", "co2config/fpower", "12", "spinBox_fpower_co2"},
    {"1", "co2config/addpower", "6", "spinBox_addpower_co2"},
    {"1", "co2config/plusereverse", "0", "cb_plusereverse_co2"},
    {"2", "yagconfig/pwmoutputenable", "0", "cb_pwmenable_yag"},
    {"2", "yagconfig/maxpwm", "95.5", "spinBox_maxpwm_yag"},
    {"2", "yagconfig/minpwm", "2.25", "spinBox_minpwm_yag"},
    {"2", "yagconfig/plusereverse", "0", "cb_plusereverse_yag"},
    {"2", "yagconfig/openpahigh", "0", "cb_openpahigh_yag"},
    {"2", "yagconfig/fpulsecontrolenable", "1", "cb_fpulseable_yag"},
    {"2", "yagconfig/fpulsedelay", "55", "cb_fpulsedelay_yag"},
    {"2", "yagconfig/qswitchdelay", "21", "spinBox_qswitchdelay"},
    {"2", "yagconfig/qswitchmode", "3", "cb_qswitchdelayopen", "1"},
    {"2", "yagconfig/powercontrolmode", "0", "rb_modepower_yag", "1"},
    {"3", "mnlconfig/pwmoutputenable", "0", "cb_pwmenable_mnl"},
    {"3", "mnlconfig/maxpwm", "70", "sb_maxpwm_mnl"},
    {"3", "mnlconfig/minpwm", "15", "sb_minpwm_mnl"},
    {"3", "mnlconfig/pulsepwmdrenable", "0", "cb_pulsepwmdr_mnl"},
    {"3", "mnlconfig/fpulsecontrolenable", "0", "cb_fpulseable_mnl"},
    {"3", "mnlconfig/fpulsedelay", "25", "sb_fpulsedelay_mnl"},
    {"3", "mnlconfig/slowchangeenable", "0", "cb_slowchangeenable_mnl"},
    {"3", "mnlconfig/dac1enable", "0", "cb_dac1_mnl"},
    {"3", "mnlconfig/dac1maxpvol", "9000", "sb_maxvol1_mnl"},
    {"3", "mnlconfig/dac1minpvol", "100", "sb_minvol1_mnl"},
    {"3", "mnlconfig/dac2enable", "0", "cb_dac2_mnl"},
    {"3", "mnlconfig/dac2maxpvol", "8000", "sb_maxvol2_mnl"},
    {"3", "mnlconfig/dac2minpvol", "200", "sb_minvol2_mnl"},
    {"0", "laserconfig/enablemsgalert", "1", "cb_msgalert"},
    {"1", "laserconfig/enableioalert", "1", "cb_ioalert"},
    {"2", "laserconfig/power30", "33.5", "lineEdit_power30"},
    {"3", "laserconfig/power100", "97", "lineEdit_power100"},
    {"3", "laserconfig/activelasertype", "3", "rb_moniliang", "1"},
};

// Only the rows for the active type are written for each type, because the dialog loads the keys
// of the active type. Each key is removed from DV_System after its control is checked, so the
// value read after updateData can only have come from the control.
TEST_F(LaserDlgTest, EveryKeyRoundTripsThroughItsControl) {
    // One drawing of the ini per laser type, holding every key of that type's rows.
    for (const char* type : {"0", "1", "2", "3"}) {
        SCOPED_TRACE(type);
        QMap<QString, QString> ini = {{"laserconfig/activelasertype", type}};
        for (const KeyControl& kc : keyControls)
            if (QString(kc.type) == type)
                ini[kc.key] = kc.value;
        start(ini);
        for (const KeyControl& kc : keyControls) {
            if (QString(kc.type) != type)
                continue;
            EXPECT_EQ(shown(kc.control), kc.shownAs ? kc.shownAs : kc.value) << kc.key;
            DV_System::instance()->removeLaserParam(QString(kc.key).section('/', 0, 0),
                                                    QString(kc.key).section('/', 1));
        }
        ASSERT_TRUE(dlg->updateData());
        for (const KeyControl& kc : keyControls)
            if (QString(kc.type) == type)
                EXPECT_EQ(stored(kc.key), kc.value) << kc.key;
    }
}

// Values outside 0 to 4, text, and an absent key all show page 0 with no radio checked. start is
// called once per case, and it rebuilds DV_System and the dialog each time.
TEST_F(LaserDlgTest, PageAndRadioFollowTheStoredType) {
    struct Case {
        const char* stored;
        int page;
        const char* radio; // null: no radio checked
    } cases[] = {{"0", 0, "rb_fiber"}, {"1", 1, "rb_co2"}, {"2", 2, "rb_yag"}, {"3", 3, "rb_moniliang"},
                 {"4", 4, "rb_spi"},   {"7", 0, nullptr},  {"x", 0, nullptr},  {nullptr, 0, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        // The key is removed first because every case shares the same ini file, and start only
        // adds keys.
        QSettings(iniPath(), QSettings::IniFormat).remove("laserconfig/activelasertype");
        start(c.stored ? QMap<QString, QString>{{"laserconfig/activelasertype", c.stored}}
                       : QMap<QString, QString>{});
        EXPECT_EQ(dlg->stackedWidget->currentIndex(), c.page);
        QAbstractButton* checked = dlg->typeGroup()->checkedButton();
        EXPECT_EQ(checked ? checked->objectName() : QString(), c.radio ? QString(c.radio) : QString());
    }
    // Clicking a type shows its page at once.
    dlg->rb_moniliang->click();
    EXPECT_EQ(dlg->stackedWidget->currentIndex(), 3);
    dlg->rb_co2->click();
    EXPECT_EQ(dlg->stackedWidget->currentIndex(), 1);
}

// With no type stored, the YAG pulse mode, CO2 PWM output and first DAC load checked. Storing then
// writes the power table and the alarm keys but no type key and no type group.
TEST_F(LaserDlgTest, AbsentKeysShowTheirDefaultsAndNoTypeStoresOnlyTableAndAlarms) {
    start();
    EXPECT_TRUE(dlg->rb_modepluse_yag->isChecked());
    EXPECT_TRUE(dlg->cb_pwmenable_co2->isChecked());
    EXPECT_FALSE(dlg->cb_plusereverse_co2->isChecked());
    EXPECT_TRUE(dlg->cb_dac1_mnl->isChecked());
    ASSERT_TRUE(dlg->updateData());
    EXPECT_FALSE(hasKey("laserconfig/activelasertype"));
    EXPECT_EQ(stored("laserconfig/enablemsgalert"), "0");
    EXPECT_TRUE(hasKey("laserconfig/power100"));
    for (const char* g : {"fiberconfig", "co2config", "yagconfig", "mnlconfig"})
        EXPECT_TRUE(DV_System::instance()->getLaserParamKeys(g).isEmpty()) << g;
}

// The type was 0 when loaded, but only the group of the radio checked at store time is written, so
// fiberconfig stays empty.
TEST_F(LaserDlgTest, OnlyTheCheckedTypesGroupIsStored) {
    start({{"laserconfig/activelasertype", "0"}, {"co2config/maxpwm", "40"}});
    dlg->rb_co2->click();
    dlg->spinBox_maxpwm_co2->setValue(25);
    dlg->spinBox_minpwm_co2->setValue(0.001);
    ASSERT_TRUE(dlg->updateData());
    EXPECT_EQ(stored("laserconfig/activelasertype"), "1");
    EXPECT_EQ(stored("co2config/maxpwm"), "25");
    EXPECT_EQ(stored("co2config/minpwm"), "0.001");
    EXPECT_TRUE(DV_System::instance()->getLaserParamKeys("fiberconfig").isEmpty());

    // YAG: the synchronous Q-switch stores no delay whatever the field shows.
    dlg->rb_yag->click();
    // A checked power-mode radio stores powercontrolmode 0, as the KeyControl row for
    // rb_modepower_yag also shows. The synchronous Q-switch stores mode 1 and the finish-open one
    // mode 2.
    dlg->cb_qswitchsyncopen->setChecked(true);
    dlg->spinBox_qswitchdelay->setValue(20);
    dlg->rb_modepower_yag->setChecked(true);
    ASSERT_TRUE(dlg->updateData());
    EXPECT_EQ(stored("yagconfig/qswitchmode"), "1");
    EXPECT_EQ(stored("yagconfig/qswitchdelay"), "0");
    EXPECT_EQ(stored("yagconfig/powercontrolmode"), "0");
    dlg->cb_qswitchfinishopen->setChecked(true);
    ASSERT_TRUE(dlg->updateData());
    EXPECT_EQ(stored("yagconfig/qswitchmode"), "2");
}

// The power cell shows the stored 12.5. The read-only lineEdit_power10_2 shows 10 and cannot be
// edited.
TEST_F(LaserDlgTest, PowerTableShowsStoredValuesAndRefusesInvalidEntries) {
    start({{"laserconfig/power10", "12.5"}, {"laserconfig/power50", "55"}});
    EXPECT_EQ(shown("lineEdit_power10"), "12.5");
    EXPECT_EQ(shown("lineEdit_power10_2"), "10");
    EXPECT_TRUE(dlg->findChild<QLineEdit*>("lineEdit_power10_2")->isReadOnly());

    // Text, an empty string, values above 100 or below 0, and 1e999, which overflows a double, are
    // all refused. invalidPowerField returns 5, the row of power50. setResult(Rejected) comes
    // first so that an earlier Accepted cannot make the check pass.
    for (const char* bad : {"abc", "", "150", "-1", "1e999"}) {
        SCOPED_TRACE(bad);
        const QMap<QString, QString> before = fileContents();
        dlg->findChild<QLineEdit*>("lineEdit_power50")->setText(bad);
        dlg->rb_fiber->click();
        EXPECT_EQ(dlg->invalidPowerField(), 5);
        EXPECT_FALSE(dlg->updateData());
        EXPECT_EQ(fileContents(), before); // nothing at all stored
        boxes.clear();
        dlg->setResult(QDialog::Rejected);
        dlg->accept(); // the dialog stays open and says why
        EXPECT_EQ(dlg->result(), QDialog::Rejected);
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].contains("50%"));
    }
    // Surrounding spaces are accepted and dropped before storing, and getPowerCalibration(5) then
    // reads the same 57.25.
    dlg->findChild<QLineEdit*>("lineEdit_power50")->setText(" 57.25 ");
    dlg->accept();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    ASSERT_TRUE(dlg->updateData());
    EXPECT_EQ(stored("laserconfig/power50"), "57.25");
    EXPECT_DOUBLE_EQ(DV_System::instance()->getPowerCalibration(5), 57.25);
}

// Declining the box changes neither the file nor the controls. Confirming writes the factory power
// table, turns the message alarm off and writes the fiber group. The other types only show their
// defaults on screen, so rejecting afterwards leaves their stored values in place.
TEST_F(LaserDlgTest, ResetStoresFactoryTableAlarmsAndFiberOnlyAndCancelKeepsThem) {
    start({{"laserconfig/activelasertype", "1"},
           {"laserconfig/enablemsgalert", "1"},
           {"laserconfig/power0", "3"},
           {"fiberconfig/maxpwm", "150"},
           {"fiberconfig/minpwm", "100"},
           {"co2config/maxpwm", "40"},
           {"yagconfig/maxpwm", "120"},
           {"mnlconfig/maxpwm", "60"}});
    confirmBoxes = false;
    dlg->on_toolButton_reset_clicked();
    EXPECT_EQ(stored("laserconfig/power0"), "3"); // declined: nothing happens
    EXPECT_EQ(shown("spinBox_maxpwm_co2"), "40");

    confirmBoxes = true;
    boxes.clear();
    dlg->on_toolButton_reset_clicked();
    ASSERT_EQ(boxes, QStringList{"Are you sure to reset all parameters?"});
    // The table has 11 rows, stored as power0, power10 and so on up to power100, at ten times the
    // row index.
    for (int i = 0; i < 11; ++i) {
        const QString factory = QString::number(PW_DlgLaserConfig::factoryPowerTable[i]);
        EXPECT_EQ(stored(QString("laserconfig/power%1").arg(10 * i)), factory);
        EXPECT_EQ(shown(QString("lineEdit_power%1").arg(10 * i)), factory);
    }
    EXPECT_EQ(stored("laserconfig/enablemsgalert"), "0");
    EXPECT_EQ(shown("cb_msgalert"), "0");
    const QStringList fiber = {"maxpwm=80",    "minpwm=20",  "opendelay=0", "modelay=8",
                               "sleeptime=20", "enablemo=0", "enablemopa=0"};
    for (const QString& kv : fiber)
        EXPECT_EQ(stored("fiberconfig/" + kv.section('=', 0, 0)), kv.section('=', 1));
    EXPECT_EQ(shown("spinBox_maxpwm_fiber"), "80");
    EXPECT_EQ(shown("spinBox_minpwm_fiber"), "20");
    EXPECT_EQ(shown("spinBox_maxpwm_co2"), "25");
    EXPECT_EQ(shown("spinBox_minpwm_co2"), "0.001");
    EXPECT_EQ(shown("spinBox_maxpwm_yag"), "80");
    EXPECT_EQ(shown("cb_fpulseable_co2"), "1");

    dlg->reject();
    EXPECT_EQ(stored("co2config/maxpwm"), "40");
    EXPECT_EQ(stored("yagconfig/maxpwm"), "120");
    EXPECT_EQ(stored("mnlconfig/maxpwm"), "60");
}

// Rejecting leaves the file exactly as it was. init() then reloads from the file, restoring the
// YAG radio and page 2 and discarding every edit. power20 shows "0" because the ini never held it.
TEST_F(LaserDlgTest, CancelStoresNothingAndReopeningShowsTheStoredValues) {
    start({{"laserconfig/activelasertype", "2"},
           {"yagconfig/plusereverse", "0"},
           {"yagconfig/maxpwm", "90"},
           {"laserconfig/enableioalert", "1"}});
    const QMap<QString, QString> before = fileContents();
    dlg->rb_fiber->click();
    dlg->cb_plusereverse_yag->setChecked(true);
    dlg->cb_ioalert->setChecked(false);
    dlg->spinBox_maxpwm_yag->setValue(150);
    dlg->findChild<QLineEdit*>("lineEdit_power20")->setText("44");
    dlg->reject();
    EXPECT_EQ(fileContents(), before);
    dlg->init();
    EXPECT_TRUE(dlg->rb_yag->isChecked());
    EXPECT_EQ(dlg->stackedWidget->currentIndex(), 2);
    EXPECT_EQ(shown("cb_plusereverse_yag"), "0");
    EXPECT_EQ(shown("cb_ioalert"), "1");
    EXPECT_EQ(shown("spinBox_maxpwm_yag"), "90");
    EXPECT_EQ(shown("lineEdit_power20"), "0");
}

// Each minimum is capped one below its maximum (80 gives 79) and each maximum is floored one above
// its minimum (20 gives 21). The Q-switch delay is capped one below the first-pulse time, so 30
// gives 29.
TEST_F(LaserDlgTest, LinkedLimitsKeepMinimumBelowMaximum) {
    start({{"fiberconfig/maxpwm", "80"}, {"fiberconfig/minpwm", "20"}, {"co2config/maxpwm", "25"}});
    EXPECT_EQ(dlg->spinBox_minpwm_fiber->maximum(), 79);
    EXPECT_EQ(dlg->spinBox_maxpwm_fiber->minimum(), 21);
    EXPECT_DOUBLE_EQ(dlg->spinBox_minpwm_co2->maximum(), 24);
    dlg->cb_fpulsedelay_yag->setValue(30);
    EXPECT_EQ(dlg->spinBox_qswitchdelay->maximum(), 29);
    // A tiny first-pulse time never pushes the delay range below its floor.
    dlg->cb_fpulsedelay_yag->setValue(1);
    EXPECT_EQ(dlg->spinBox_qswitchdelay->minimum(), 1);
    EXPECT_EQ(dlg->spinBox_qswitchdelay->maximum(), 1);
    // Turning off the first pulse disables the controls that depend on it. For CO2, pulse reverse
    // unchecks the first pulse and locks it off.
    dlg->cb_fpulseable_yag->setChecked(false);
    EXPECT_FALSE(dlg->spinBox_qswitchdelay->isEnabled());
    EXPECT_FALSE(dlg->cb_qswitchfinishopen->isEnabled());
    dlg->cb_plusereverse_co2->setChecked(true);
    EXPECT_FALSE(dlg->cb_fpulseable_co2->isChecked());
    EXPECT_FALSE(dlg->cb_fpulseable_co2->isEnabled());
}

// Confirming the MOPA notice changes the fiber limits, and the fields then show 2000 and 1.
// Unchecking brings back 80 and 20 even after the minimum was raised to 500.
TEST_F(LaserDlgTest, MopaNoticeConfirmsOrPutsTheBoxBack) {
    start({{"fiberconfig/maxpwm", "80"}, {"fiberconfig/minpwm", "20"}});
    confirmBoxes = true;
    dlg->checkBox_enablemopa_fiber->setChecked(true);
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_EQ(shown("spinBox_maxpwm_fiber"), "2000");
    EXPECT_EQ(shown("spinBox_minpwm_fiber"), "1");
    dlg->spinBox_minpwm_fiber->setValue(500);
    dlg->checkBox_enablemopa_fiber->setChecked(false);
    EXPECT_EQ(shown("spinBox_maxpwm_fiber"), "80"); // not held up by the old minimum
    EXPECT_EQ(shown("spinBox_minpwm_fiber"), "20");

    // Declining puts the checkbox back without a second notice and leaves the fiber limits
    // unchanged.
    confirmBoxes = false;
    boxes.clear();
    dlg->checkBox_enablemopa_fiber->setChecked(true);
    EXPECT_EQ(boxes.size(), 1); // no second notice from putting the box back
    EXPECT_FALSE(dlg->checkBox_enablemopa_fiber->isChecked());
    EXPECT_EQ(shown("spinBox_maxpwm_fiber"), "80");
}

// Loading a MOPA-enabled ini sets the checkbox without showing the notice and sends nothing to the
// board.
TEST_F(LaserDlgTest, LoadingNeverAsksOrSends) {
    start({{"fiberconfig/enablemopa", "1"}, {"yagconfig/openpahigh", "0"}});
    LaserBoard link;
    if (!link.open())
        GTEST_SKIP() << link.skipReason;
    dlg->init();
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(link.ran().empty());
    EXPECT_TRUE(dlg->checkBox_enablemopa_fiber->isChecked());
    EXPECT_FALSE(dlg->cb_openpahigh_yag->isChecked());
}

// Toggling the PA switch sends the built PA-switch sequence at once, but its key is written only
// when the dialog is accepted. Without a board nothing is sent and nothing is asked.
TEST_F(LaserDlgTest, PaSwitchGoesToTheBoardAtOnceOrNowhere) {
    start();
    dlg->cb_openpahigh_yag->setChecked(false); // no board: nothing sent, nothing asked
    EXPECT_TRUE(boxes.isEmpty());
    LaserBoard link;
    if (!link.open())
        GTEST_SKIP() << link.skipReason;
    dlg->cb_openpahigh_yag->setChecked(true);
    EXPECT_EQ(link.ran(), LaserBoard::asRun(DW_LaserTestList::buildPaSwitch(true, DW_LaserFamily::VxBoard)));
    EXPECT_FALSE(hasKey("yagconfig/openpahigh")); // the key waits for the dialog's accept
}

// Without a card the test dialog is never opened and one message gives the no-card text. The
// openLaser and closeLaser calls together raise one more message and store nothing.
TEST_F(LaserDlgTest, LaserTestWithoutBoardRefusesAndChangesNothing) {
    start({{"laserconfig/activelasertype", "0"}});
    const QMap<QString, QString> before = fileContents();
    dlg->on_pb_lasertest_clicked();
    EXPECT_EQ(testDialogs, 0);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], DW_ControlcardManager::noCardMessage());
    EXPECT_EQ(boxes[0], "can not detect the card and enter demonstration mode!");
    // The slots the test dialog reaches refuse as well.
    boxes.clear();
    dlg->openLaser(20, 50);
    dlg->closeLaser();
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_EQ(fileContents(), before);
}

// The test dialog works from the YAG choices on screen even though they were never accepted, and
// the stored type stays "0". The board's open sequence is recorded while the emission is still on.
TEST_F(LaserDlgTest, LaserTestUsesTheControlsOnScreen) {
    QMap<QString, QString> ini = {{"laserconfig/activelasertype", "0"}};
    for (int i = 0; i < 11; ++i)
        ini[QString("laserconfig/power%1").arg(10 * i)] =
            QString::number(PW_DlgLaserConfig::factoryPowerTable[i]);
    start(ini);
    LaserBoard link;
    if (!link.open())
        GTEST_SKIP() << link.skipReason;
    dlg->rb_yag->click(); // chosen, not accepted
    dlg->rb_modepower_yag->setChecked(true);
    dlg->cb_plusereverse_yag->setChecked(false);
    dlg->cb_fpulseable_yag->setChecked(false);
    std::vector<std::string> ran;
    onTestDialog = [&](PW_LaserConfigTest* t) {
        t->sb_freq->setValue(20500);
        t->sb_power->setValue(30);
        t->tb_openlaser->click();
        EXPECT_TRUE(t->isEmitting());
        ran = link.ran();
        t->tb_closelaser->click();
        t->tb_closelaser->click(); // a second press ends nothing more
        EXPECT_FALSE(t->isEmitting());
    };
    dlg->on_pb_lasertest_clicked();
    EXPECT_EQ(testDialogs, 1);
    // 1250 is the 20 kHz period in 40 ns ticks (50 us / 40 ns), so the test dialog's 20500 reaches
    // the board as 20 kHz.
    EXPECT_TRUE(LaserBoard::contains(ran, "setPWMCycleTime(1250)"));
    EXPECT_TRUE(LaserBoard::contains(ran, "setPWMStartTime(186)"));
    EXPECT_TRUE(LaserBoard::contains(link.ran(), "pwmClose(1)"));
    EXPECT_EQ(stored("laserconfig/activelasertype"), "0");

    // A frequency below 1 kHz is refused with a message and nothing is sent.
    link.board->clearLogs();
    // A frequency of 0, below the 1 kHz floor, sends nothing and shows one message.
    dlg->openLaser(0, 50);
    EXPECT_TRUE(link.ran().empty());
    EXPECT_EQ(boxes.size(), 1);
}

TEST_F(LaserDlgTest, TestDialogsOwnSlotsUseTheStoredKeys) {
    start({{"laserconfig/activelasertype", "2"},
           {"yagconfig/powercontrolmode", "0"},
           {"yagconfig/plusereverse", "1"},
           {"fiberconfig/enable16bitpower", "2"},
           {"redlight/enableposition", "1"}});
    // The settings are read from the stored keys. powercontrolmode 0 gives laser type 2 from the
    // stored value, openPaHigh reads 1 when its key is absent, and the out-of-range
    // enable16bitpower "2" and the absent preionize key both read -1.
    const DW_LaserTestSettings s = DW_LaserTestSettings::fromIni();
    EXPECT_EQ(s.laserType, 2);
    EXPECT_EQ(s.openPaHigh, 1); // absent: active high
    EXPECT_EQ(s.sixteenBit, -1);
    EXPECT_EQ(s.preionize, -1);
    EXPECT_TRUE(s.dacEnable[0] && s.dacEnable[1]);
    EXPECT_TRUE(s.redlightOn);
    EXPECT_FALSE(s.fromDialog);

    LaserBoard link;
    if (!link.open())
        GTEST_SKIP() << link.skipReason;
    // A test dialog built with false and opened directly sends its own sequence. That sequence
    // should equal buildOpen with 20 kHz and power 30 from the same settings.
    PW_LaserConfigTest t(nullptr, false);
    t.sb_power->setValue(30);
    t.openLaser();
    const std::vector<std::string> opened = link.ran();
    DW_LaserList expected;
    ASSERT_TRUE(DW_LaserTestList::buildOpen(s, DW_LaserFamily::VxBoard, 20, 30, expected));
    EXPECT_EQ(opened, LaserBoard::asRun(expected));
    EXPECT_TRUE(LaserBoard::contains(opened, "setPWMStartTime(437)"));
    link.board->clearLogs();
    t.closeLaser();
    // With redlight/enableposition set, the close sequence turns the red light back on as its
    // second-to-last entry.
    const DW_LaserList close = DW_LaserTestList::buildClose(s, DW_LaserFamily::VxBoard);
    EXPECT_EQ(link.ran(), LaserBoard::asRun(close));
    EXPECT_EQ(close[close.size() - 2].op, DW_LaserListEntry::RedLightHigh);
}

// The frequency box is in Hz, and 999 reaches the open signal as 0 kHz. While emitting, only the
// close button is visible. Rejecting ends the emission with exactly one close signal.
TEST(LaserConfigTestDialog, ClosingWhileEmittingEndsTheEmissionOnce) {
    PW_LaserConfigTest t(nullptr, false);
    EXPECT_EQ(t.windowTitle(), "Laser test");
    EXPECT_EQ(t.sb_freq->value(), 20000);
    EXPECT_EQ(t.sb_power->value(), 50);
    EXPECT_EQ(t.sb_opentime->value(), 3000);
    int opened = 0;
    int closed = 0;
    double khz = -1;
    QObject::connect(&t, &PW_LaserConfigTest::openLaserSignal, [&](double f, int) {
        opened++;
        khz = f;
    });
    QObject::connect(&t, &PW_LaserConfigTest::closeLaserSignal, [&] { closed++; });
    t.sb_freq->setValue(999);
    t.tb_openlaser->click();
    EXPECT_EQ(khz, 0);
    EXPECT_TRUE(t.tb_closelaser->isVisibleTo(&t));
    EXPECT_FALSE(t.tb_openlaser->isVisibleTo(&t));
    t.reject();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(t.isEmitting());
    EXPECT_TRUE(t.tb_openlaser->isVisibleTo(&t));

    // The timer's expiry takes the same path as the button.
    t.sb_opentime->setValue(10);
    t.tb_openlaser->click();
    QTimer::singleShot(200, [] { QCoreApplication::exit(); });
    QCoreApplication::exec();
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(closed, 2);
}

TEST_F(LaserDlgTest, FormTitleSizeAndButtons) {
    start();
    EXPECT_EQ(dlg->windowTitle(), "Laser Setting");
    EXPECT_EQ(dlg->size(), QSize(736, 499));
    EXPECT_EQ(dlg->buttonBox->button(QDialogButtonBox::Ok)->text(), "Confirm");
    EXPECT_EQ(dlg->buttonBox->button(QDialogButtonBox::Cancel)->text(), "Cancel");
    EXPECT_FALSE(dlg->windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_TRUE(dlg->isModal());
}

} // namespace

namespace {

// A laser manager whose safety-door input the test sets.
struct DoorDevice : DW_LaserDeviceInterface {
    bool doorClosed = true;
    bool inputIO_safedoor() override { return doorClosed; }
    void outputCounterSignal(int) override {}
    void stopKeepShow() override {}
    void setRedlightPointer(int) override {}
};

// Each way of closing or destroying the dialog during an emission sends exactly one close signal.
// Where the dialog survives, destroying it afterwards does not send a second.
TEST(LaserConfigTestDialog, EveryWayOfClosingDuringAnEmissionSendsTheCloseOnce) {
    struct Case {
        const char* name;
        std::function<void(std::unique_ptr<PW_LaserConfigTest>&)> close;
    } cases[] = {
        {"reject", [](std::unique_ptr<PW_LaserConfigTest>& t) { t->reject(); }},
        {"accept", [](std::unique_ptr<PW_LaserConfigTest>& t) { t->accept(); }},
        {"hide", [](std::unique_ptr<PW_LaserConfigTest>& t) { t->hide(); }},
        {"window close", [](std::unique_ptr<PW_LaserConfigTest>& t) { t->close(); }},
        {"destroyed by its owner", [](std::unique_ptr<PW_LaserConfigTest>& t) { t.reset(); }},
    };
    for (const Case& c : cases) {
        auto t = std::make_unique<PW_LaserConfigTest>(nullptr, false);
        int closed = 0;
        QObject::connect(t.get(), &PW_LaserConfigTest::closeLaserSignal, [&] { closed++; });
        t->show();
        t->tb_openlaser->click();
        ASSERT_TRUE(t->isEmitting()) << c.name;
        c.close(t);
        EXPECT_EQ(closed, 1) << c.name;
        if (t) {
            EXPECT_FALSE(t->isEmitting()) << c.name;
            t.reset();
            EXPECT_EQ(closed, 1) << c.name;
        }
    }
}

// With the door open, the open button emits nothing, stays visible and shows one message, and both
// open sequences send nothing. Once the door closes, the same calls go through. The device is
// uninstalled at the end so that later tests do not reach this local object.
TEST_F(LaserDlgTest, OpenSafetyDoorKeepsTheLaserOff) {
    start({{"laserconfig/activelasertype", "0"}});
    LaserBoard link;
    if (!link.open())
        GTEST_SKIP() << link.skipReason;
    DoorDevice door;
    door.doorClosed = false;
    DW_LaserDeviceInterface::install(&door);
    PW_LaserConfigTest t(nullptr, false);
    int opened = 0;
    QObject::connect(&t, &PW_LaserConfigTest::openLaserSignal, [&](double, int) { opened++; });
    t.tb_openlaser->click();
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(t.isEmitting());
    EXPECT_TRUE(t.tb_openlaser->isVisibleTo(&t));
    EXPECT_EQ(boxes.size(), 1);
    // The sequences themselves refuse too.
    t.openLaser();
    dlg->openLaser(20, 50);
    EXPECT_TRUE(link.ran().empty());

    door.doorClosed = true;
    t.tb_openlaser->click();
    EXPECT_EQ(opened, 1);
    t.openLaser();
    EXPECT_FALSE(link.ran().empty());
    t.reject();
    DW_LaserDeviceInterface::install(nullptr);
}

} // namespace
