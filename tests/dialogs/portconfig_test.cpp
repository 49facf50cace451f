// The "Port Setting" dialog: what it loads and stores, the role rules of its port boxes through
// the form, filter times, the output buttons and both debug modes, with the device calls
// recorded instead of reaching a card.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>

#include "engine/base/dv_system.h"
#include "ui/dialogs/pw_dlgportconfig.h"

namespace {

// Stands in for the card: output writes and filter times are recorded as text in calls, inputs
// come from the fields each test sets, and board picks which card the dialog treats as in use.
struct PortIoRecorder : PW_PortIo {
    bool board = false;
    QStringList calls;
    quint16 boardWord = 0;
    quint32 controllerWord = 0;
    qint16 home = 0, positive = 0, negative = 0;
    bool boardInUse() override { return board; }
    void writeBoardOutput(int bit, int level) override {
        calls << QString("board %1=%2").arg(bit).arg(level);
    }
    void writeControllerOutput(int out, int level) override {
        calls << QString("ctl %1=%2").arg(out).arg(level);
    }
    // Each read copies the preset word out and reports 0.
    int readBoardInputs(quint16* w) override {
        *w = boardWord;
        return 0;
    }
    int readControllerInputs(quint32* w) override {
        *w = controllerWord;
        return 0;
    }
    void readControllerSwitches(qint16* h, qint16* p, qint16* n) override {
        *h = home;
        *p = positive;
        *n = negative;
    }
    void setControllerFilterTime(int input, int ms) override {
        calls << QString("filter %1=%2").arg(input).arg(ms);
    }
};

class PortConfig : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The INI is written, with console logging off, before DV_System::init reads the
        // directory.
        QSettings(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat).setValue("log/console", "0");
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
        // The recorder is installed before any dialog opens, since opening already drives the
        // outputs.
        PW_PortIo::install(&io);
    }
    void TearDown() override {
        // The dialog is destroyed before the recorder is uninstalled.
        dlg.reset();
        PW_PortIo::install(nullptr);
    }
    // set and get go through DV_System's laser parameters under the portSetting group, the same
    // store the dialog loads from and writes to.
    void set(const QString& key, const QString& value) {
        DV_System::instance()->setLaserParam("portSetting", key, value);
    }
    QString get(const QString& key) { return DV_System::instance()->getLaserParam("portSetting", key); }
    void open() { dlg = std::make_unique<PW_DlgPortConfig>(); }
    template <class T> T* w(const QString& name) {
        // A missing child records a failure naming it and yields null.
        T* t = dlg->findChild<T*>(name);
        EXPECT_NE(t, nullptr) << name.toStdString();
        return t;
    }
    // Output debug boxes are left out, so the list holds only port assignments; sorting makes the
    // comparison independent of child order.
    QStringList tickedInputs() {
        QStringList out;
        for (QCheckBox* b : dlg->findChildren<QCheckBox*>())
            if (b->isChecked() && !b->objectName().startsWith("cb_outputdebug"))
                out << b->objectName();
        out.sort();
        return out;
    }
    // Renders the role table as role:port:mode entries.
    static QStringList roleTable() {
        QStringList out;
        for (const auto& e : DV_System::ioRolesCopy())
            out << QString("%1:%2:%3").arg(e.role).arg(e.port).arg(e.mode);
        return out;
    }

    QTemporaryDir dir;
    PortIoRecorder io;
    std::unique_ptr<PW_DlgPortConfig> dlg;
};

TEST_F(PortConfig, NothingStoredShowsNothingAndClosingWritesEveryRole) {
    open();
    // With nothing stored, no port box is ticked, the start mode shows High Level with delay 1,
    // and the four controller outputs are driven to 0 on open.
    EXPECT_TRUE(tickedInputs().isEmpty());
    EXPECT_EQ(w<QComboBox>("cb_startmark")->currentText(), "High Level");
    EXPECT_EQ(w<QSpinBox>("sb_startmark")->value(), 1);
    EXPECT_EQ(io.calls, (QStringList{"ctl 0=0", "ctl 1=0", "ctl 2=0", "ctl 3=0"}))
        << "stored outputs applied";
    // Accept writes port 0, mode 0 and delay 1 for the four roles checked here and -1 for the
    // pulse and direction ports, but no output default; the table then has 18 entries.
    dlg->accept();
    for (const char* role : {"markstart", "axisdown", "outputredlight", "outputcounter"}) {
        EXPECT_EQ(get(QString(role) + "_portnum"), "0") << role;
        EXPECT_EQ(get(QString(role) + "_modeindex"), "0") << role;
        EXPECT_EQ(get(QString(role) + "_delay"), "1") << role;
    }
    for (const char* role : {"pulplus", "pulreduce", "dirplus", "dirreduce"})
        EXPECT_EQ(get(QString(role) + "_portnum"), "-1") << role;
    EXPECT_EQ(get("do0_default"), "");
    EXPECT_EQ(roleTable().size(), 18);
}

// A tick through the form: which boxes stay ticked, the map, and the delay boxes' state.
struct PortTickCase {
    const char* name;
    std::vector<const char*> ticks;
    QStringList ticked;
    std::vector<std::pair<const char*, int>> ports;
    std::vector<std::pair<const char*, bool>> delayOn;
};

class PortTicks : public PortConfig, public ::testing::WithParamInterface<PortTickCase> {};

// Port numbers are one above the box's index, so cb_di0 gives port 1 and cb_di2 gives 3, while -1
// means unassigned.
TEST_P(PortTicks, LastTickWins) {
    const PortTickCase& c = GetParam();
    open();
    for (const char* box : c.ticks)
        w<QCheckBox>(box)->click();
    EXPECT_EQ(tickedInputs(), c.ticked);
    for (const auto& p : c.ports)
        EXPECT_EQ(dlg->rolePort(p.first), p.second) << p.first;
    for (const auto& d : c.delayOn)
        EXPECT_EQ(w<QSpinBox>(d.first)->isEnabled(), d.second) << d.first;
}

// Cases: a second role on DI0 takes it from the first; a role ticked on a new port leaves its old
// one; axis-up on DI2 disables both its own delay and the start delay while start stays on DI0; a
// second click unticks only that role; outputs follow the same rule on DO2.
INSTANTIATE_TEST_SUITE_P(Rules, PortTicks,
                         ::testing::Values(PortTickCase{"StopTakesDI0FromStart",
                                                        {"cb_di0_startmark", "cb_di0_stopmark"},
                                                        {"cb_di0_stopmark"},
                                                        {{"markstart", -1}, {"markstop", 1}},
                                                        {{"sb_stopmark", true}}},
                                           PortTickCase{"StartMovesToDI1",
                                                        {"cb_di0_startmark", "cb_di1_startmark"},
                                                        {"cb_di1_startmark"},
                                                        {{"markstart", 2}},
                                                        {{"sb_startmark", true}}},
                                           PortTickCase{"AxisUpOnDI2DisablesStartDelay",
                                                        {"cb_di0_startmark", "cb_di2_axisup"},
                                                        {"cb_di0_startmark", "cb_di2_axisup"},
                                                        {{"axisup", 3}, {"markstart", 1}},
                                                        {{"sb_axisup", false}, {"sb_startmark", false}}},
                                           PortTickCase{"SafeDoorOnDI0EnablesItsDelay",
                                                        {"cb_di0_safedoor"},
                                                        {"cb_di0_safedoor"},
                                                        {{"safedoor", 1}},
                                                        {{"sb_safedoor", true}}},
                                           PortTickCase{"UntickClearsOnlyItsRole",
                                                        {"cb_di3_counter", "cb_di3_counter"},
                                                        {},
                                                        {{"counter", -1}},
                                                        {{"sb_counter", false}}},
                                           PortTickCase{"MarkEndTakesDO2",
                                                        {"cb_do2_markstat", "cb_do2_markfinish"},
                                                        {"cb_do2_markfinish"},
                                                        {{"markstat", -1}, {"markfinish", 3}},
                                                        {{"sb_outputmarkfinish", true},
                                                         {"sb_outputmarkstat", false}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Stored: start and stop both on port 1, safe door in mode 2, direction-reduce and pulse-plus on
// port 2, and output 2 at level 2.
TEST_F(PortConfig, StoredValuesLoadAsReadAndAreWrittenBackByTheRules) {
    set("markstart_portnum", "1");
    set("markstop_portnum", "1");
    set("safedoor_modeindex", "2");
    set("dirreduce_portnum", "2");
    set("pulplus_portnum", "2");
    set("do2_default", "2");
    open();
    // The form resolves the clash on DI0 in favour of stop and shows pulse-plus ticked, while the
    // role table keeps start on port 1 as read.
    EXPECT_EQ(tickedInputs(), (QStringList{"cb_di0_stopmark", "cb_pulplus"}));
    EXPECT_TRUE(roleTable().contains("markstart:1:0")) << "the table takes the values as read";
    EXPECT_TRUE(roleTable().contains("markstop:1:0"));
    EXPECT_EQ(w<QComboBox>("cb_safedoor")->currentText(), "High Pulse");
    // A stored output level of 2 drives controller output 2 to 1 and shows the high button, yet
    // the power-on debug box ticks only for exactly 1.
    EXPECT_TRUE(io.calls.contains("ctl 2=1"));
    EXPECT_FALSE(w<QPushButton>("pb_do2_high")->isHidden());
    EXPECT_TRUE(w<QPushButton>("pb_do2_low")->isHidden());
    EXPECT_FALSE(w<QCheckBox>("cb_outputdebug2")->isChecked()) << "only exactly 1 ticks the poweron box";
    // Accept writes the form's view back: start loses port 1, direction-reduce is cleared and
    // pulse-plus is stored as 1.
    dlg->accept();
    EXPECT_EQ(get("markstart_portnum"), "-1");
    EXPECT_EQ(get("dirreduce_portnum"), "-1");
    EXPECT_EQ(get("pulplus_portnum"), "1");
    EXPECT_TRUE(roleTable().contains("markstart:-1:0"));
    EXPECT_EQ(roleTable().size(), 18);
}

TEST_F(PortConfig, FilterTimesOnlyForDI0AndDI1InAPulseMode) {
    set("markstart_portnum", "2");
    set("markstart_modeindex", "2");
    set("markstart_delay", "20");
    set("safedoor_portnum", "1");
    set("safedoor_modeindex", "2");
    set("safedoor_delay", "30");
    set("axisup_portnum", "3");
    set("axisup_modeindex", "2");
    open();
    io.calls.clear();
    dlg->accept();
    // Start on port 2 (DI1) with delay 20 and safe door on port 1 (DI0) with delay 30 are both in
    // mode 2, giving filter 1=20 then filter 0=30; axis-up on port 3 (DI2) gets none.
    EXPECT_EQ(io.calls.filter("filter"), (QStringList{"filter 1=20", "filter 0=30"}));
    // Moving start to DI2 drops its filter, leaving only the safe door's.
    w<QCheckBox>("cb_di2_startmark")->click();
    io.calls.clear();
    dlg->accept();
    EXPECT_EQ(io.calls.filter("filter"), QStringList{"filter 0=30"});
}

TEST_F(PortConfig, OutputButtonsSwitchStoreAndToggle) {
    // Both cards are checked with the same clicks.
    for (bool board : {true, false}) {
        io.board = board;
        open();
        io.calls.clear();
        // The low button writes level 0 to the board but 1 to the controller, and stores default 1
        // at once; the high button then shows and the debug box for output 3 ticks.
        w<QPushButton>("pb_do3_low")->click();
        EXPECT_EQ(io.calls, QStringList{board ? "board 3=0" : "ctl 3=1"});
        EXPECT_EQ(get("do3_default"), "1");
        EXPECT_FALSE(w<QPushButton>("pb_do3_high")->isHidden());
        EXPECT_TRUE(w<QCheckBox>("cb_outputdebug3")->isChecked());
        // The high button stores 0 and brings the low button back.
        w<QPushButton>("pb_do3_high")->click();
        EXPECT_EQ(get("do3_default"), "0");
        EXPECT_FALSE(w<QPushButton>("pb_do3_low")->isHidden());
    }
}

TEST_F(PortConfig, InputPollLightsTheLampsOfTheCardInUse) {
    open();
    // Controller word bit 2 lights DI2, and the home and negative switches light lb_org and
    // lb_elreduce, while the positive one stays dark.
    io.controllerWord = 1u << 2;
    io.home = 1;
    io.negative = 1;
    w<QPushButton>("pb_inputdebug")->click();
    EXPECT_TRUE(dlg->isInputDebug());
    dlg->slotGetInputBit();
    QStringList lit;
    for (const char* l : {"lb_di0", "lb_di1", "lb_di2", "lb_di3", "lb_org", "lb_elplus", "lb_elreduce"})
        if (dlg->isLampOn(l))
            lit << l;
    EXPECT_EQ(lit, (QStringList{"lb_di2", "lb_org", "lb_elreduce"}));
    // With the board in use, its word is read instead: bit 0 lights DI0 and DI2 goes dark, while
    // the switch lamps keep their last state.
    io.board = true;
    io.boardWord = 1u << 0;
    dlg->slotGetInputBit();
    EXPECT_TRUE(dlg->isLampOn("lb_di0"));
    EXPECT_FALSE(dlg->isLampOn("lb_di2"));
    EXPECT_TRUE(dlg->isLampOn("lb_org")) << "a board leaves the switch lamps as they were";
    // Closing ends input debugging.
    dlg->reject();
    EXPECT_FALSE(dlg->isInputDebug());
}

TEST_F(PortConfig, OutputDebuggingWritesNothingAndClosingRestoresTheStoredStates) {
    set("do1_default", "0");
    open();
    // Output debug enables the debug boxes and disables the level buttons.
    w<QPushButton>("pb_outputdebug")->click();
    EXPECT_TRUE(w<QCheckBox>("cb_outputdebug1")->isEnabled());
    EXPECT_FALSE(w<QPushButton>("pb_do1_low")->isEnabled());
    w<QCheckBox>("cb_outputdebug1")->setChecked(true);
    io.calls.clear();
    // slotSetOutputBit writes every controller output from the boxes, output 1 at 1, without
    // storing anything.
    dlg->slotSetOutputBit();
    EXPECT_EQ(io.calls, (QStringList{"ctl 0=0", "ctl 1=1", "ctl 2=0", "ctl 3=0"}));
    EXPECT_EQ(get("do1_default"), "0");
    io.calls.clear();
    // Reject writes the stored states back, all 0 here, and returns the boxes and buttons to their
    // normal enabled state.
    dlg->reject();
    EXPECT_EQ(io.calls, (QStringList{"ctl 0=0", "ctl 1=0", "ctl 2=0", "ctl 3=0"}));
    EXPECT_FALSE(w<QCheckBox>("cb_outputdebug1")->isEnabled());
    EXPECT_TRUE(w<QPushButton>("pb_do1_low")->isEnabled());
}

TEST_F(PortConfig, RestoreButtons) {
    set("do0_default", "1");
    set("markstart_portnum", "1");
    open();
    // Resetting the outputs stores 0 at once, so the reject that follows keeps it.
    w<QPushButton>("pb_outputresetall")->click();
    EXPECT_EQ(get("do0_default"), "0") << "stored at once";
    dlg->reject();
    EXPECT_EQ(get("do0_default"), "0");
    // The same dialog, reused after reject, resets the ports: no ticks, safe door mode 1, counter
    // delay 500; accept then stores start as port -1 in mode 3.
    w<QPushButton>("pb_resetall")->click();
    EXPECT_TRUE(tickedInputs().isEmpty());
    EXPECT_EQ(w<QComboBox>("cb_safedoor")->currentIndex(), 1);
    EXPECT_EQ(w<QSpinBox>("sb_counter")->value(), 500);
    dlg->accept();
    EXPECT_EQ(get("markstart_portnum"), "-1");
    EXPECT_EQ(get("markstart_modeindex"), "3");
}

} // namespace
