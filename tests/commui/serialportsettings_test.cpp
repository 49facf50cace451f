// The serial settings dialog: how the lists show and apply the port's values, the stored keys,
// and opening a pseudo terminal as the port.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include "comm/ui/pw_serialportsettings.h"
#include "comm/vx_device.h"
#include "engine/base/dv_system.h"
#include "support/commui_env.h"

using commui_test::shownBoxes;
using commui_test::waitFor;

namespace {

// The ini group that holds the default serial port's settings.
const QString kPortGroup = "Communication/SerialPort/DefaultSirialPort";

class SerialDialog : public ::testing::Test {
protected:
    void SetUp() override { commui_test::resetChannels(); }
    void TearDown() override { commui_test::resetChannels(); }
    template <typename T> T* w(QDialog& d, const char* name) {
        T* found = d.findChild<T*>(name);
        EXPECT_TRUE(found) << name;
        return found;
    }
    void click(QDialog& d, QDialogButtonBox::StandardButton b) {
        w<QDialogButtonBox>(d, "dbb_over")->button(b)->click();
    }
    // Writes each key and value into the port group.
    void storePort(const QMap<QString, QString>& keys) {
        for (auto it = keys.begin(); it != keys.end(); ++it)
            sys->setLaserParam(kPortGroup, it.key(), it.value());
    }
    DV_System* sys = DV_System::instance();
};

// Maps between a Qt parity code and its list index, e.g. code 3 to index 1 ("odd check"); an
// unlisted code gives -1, and index -1 maps back to 0, no parity.
TEST(SerialParity, EntriesStandForTheParityTheyName) {
    // "None", "odd check", "even parity check"; Qt: 0 none, 2 even, 3 odd.
    const struct { int code, index; } pairs[] = {{0, 0}, {3, 1}, {2, 2}};
    for (const auto& p : pairs) {
        EXPECT_EQ(PW_SerialPortSettings::parityIndexForCode(p.code), p.index);
        EXPECT_EQ(PW_SerialPortSettings::parityCodeForIndex(p.index), p.code);
    }
    EXPECT_EQ(PW_SerialPortSettings::parityIndexForCode(4), -1);
    EXPECT_EQ(PW_SerialPortSettings::parityCodeForIndex(-1), 0);
}

// Each case stores a port under a name no system port has, so cb_port selects nothing; the other
// lists show the stored values and Apply writes back what they show.
TEST_F(SerialDialog, ShowsTheStoredPortAndAppliesTheLists) {
    struct Case {
        const char* name;
        QMap<QString, QString> stored;
        const char* baud;
        const char* data;
        const char* stop;
        const char* parity;
        const char* station;
        QMap<QString, QString> written;
    };
    // StopBits "3" appears as "1.5"; baud 250000 is not in the list, so it shows and writes
    // 115200; Station "-1" appears as "None".
    const Case cases[] = {
        {"listed values",
         {{"BautRate", "9600"}, {"DataBits", "7"}, {"StopBits", "3"}, {"Parity", "3"}, {"Station", "4"}},
         "9600",
         "7",
         "1.5",
         "odd check",
         "4",
         {{"BautRate", "9600"}, {"DataBits", "7"}, {"StopBits", "3"}, {"Parity", "3"}, {"Station", "4"}}},
        {"unlisted baud rate, no station",
         {{"BautRate", "250000"}, {"DataBits", "8"}, {"StopBits", "2"}, {"Parity", "2"}, {"Station", "-1"}},
         "115200",
         "8",
         "2",
         "even parity check",
         "None",
         {{"BautRate", "115200"}, {"StopBits", "2"}, {"Parity", "2"}, {"Station", "-1"}}},
    };
    for (const Case& c : cases) {
        commui_test::resetChannels();
        storePort(c.stored);
        storePort({{"PortName", "ttyVX-not-there"}});
        PW_SerialPortSettings dlg;
        EXPECT_EQ(w<QComboBox>(dlg, "cb_port")->currentIndex(), -1) << c.name;
        EXPECT_EQ(w<QComboBox>(dlg, "cb_baud")->currentText(), c.baud) << c.name;
        EXPECT_EQ(w<QComboBox>(dlg, "cb_data")->currentText(), c.data) << c.name;
        EXPECT_EQ(w<QComboBox>(dlg, "cb_stop")->currentText(), c.stop) << c.name;
        EXPECT_EQ(w<QComboBox>(dlg, "cb_parity")->currentText(), c.parity) << c.name;
        EXPECT_EQ(w<QComboBox>(dlg, "cb_station")->currentText(), c.station) << c.name;
        // Apply writes the lists' current entries, not the stored values they were loaded from.
        click(dlg, QDialogButtonBox::Apply);
        for (auto it = c.written.begin(); it != c.written.end(); ++it)
            EXPECT_EQ(sys->getLaserParam(kPortGroup, it.key()), it.value())
                << c.name << " " << qPrintable(it.key());
        // Nothing selected in the port list applies an empty name.
        EXPECT_EQ(sys->getLaserParam(kPortGroup, "PortName", "<absent>"), "") << c.name;
    }
}

// SerialMode "1" selects rb_protoCode, and action_err "2" enables le_err while le_sigh stays
// disabled; rb_focus locks the reply section.
TEST_F(SerialDialog, ModeAndReplySection) {
    sys->setLaserParam("Communication", "SerialMode", "1");
    sys->setLaserParam("Communication/SerialServer", "action_err", "2");
    {
        PW_SerialPortSettings dlg;
        EXPECT_EQ(dlg.windowTitle(), "SerialPort setting");
        EXPECT_TRUE(w<QRadioButton>(dlg, "rb_protoCode")->isChecked());
        EXPECT_TRUE(w<QWidget>(dlg, "lay_server")->isEnabled());
        EXPECT_TRUE(w<QLineEdit>(dlg, "le_err")->isEnabled());
        EXPECT_FALSE(w<QLineEdit>(dlg, "le_sigh")->isEnabled());
        w<QRadioButton>(dlg, "rb_focus")->click();
        EXPECT_FALSE(w<QWidget>(dlg, "lay_server")->isEnabled());
        w<QComboBox>(dlg, "cb_sign")->setCurrentIndex(3);
        click(dlg, QDialogButtonBox::Cancel);
    }
    // Cancel stores the mode picked as "2" but not the cb_sign change.
    EXPECT_EQ(sys->getLaserParam("Communication", "SerialMode"), "2");
    EXPECT_EQ(sys->getLaserParam("Communication/SerialServer", "action_sign", "<absent>"), "<absent>");
    {
        PW_SerialPortSettings dlg;
        EXPECT_TRUE(w<QRadioButton>(dlg, "rb_focus")->isChecked());
        w<QComboBox>(dlg, "cb_sign")->setCurrentIndex(3);
        w<QComboBox>(dlg, "cb_encode")->setCurrentText("Big-5");
        click(dlg, QDialogButtonBox::Ok);
    }
    // Reopened in focus mode, the dialog saves on Ok both the sign entry and the encoding chosen
    // by its text.
    EXPECT_EQ(sys->getLaserParam("Communication/SerialServer", "action_sign"), "3");
    EXPECT_EQ(sys->getLaserParam("Communication/SerialServer", "encode"), "Big-5");
}

TEST_F(SerialDialog, OpenFailureIsReportedAndDebugNeedsTheOpenPort) {
    // A stored port that is gone leaves the list empty: an empty name never opens.
    storePort({{"PortName", "ttyVX-not-there"}});
    PW_SerialPortSettings dlg;
    w<QPushButton>(dlg, "pb_open")->click();
    EXPECT_EQ(shownBoxes(), QStringList({"error|Failed to open the serial port!"}));
    // The port object exists after the failed open; only its open state is false, and Open stays
    // enabled for another try.
    ASSERT_TRUE(defaultSerialPort());
    EXPECT_FALSE(defaultSerialPort()->isOpen());
    EXPECT_TRUE(w<QPushButton>(dlg, "pb_open")->isEnabled());
    shownBoxes().clear();
    // The debug window checks for an open port, shows the message and unticks.
    w<QGroupBox>(dlg, "gb_debug")->setChecked(true);
    EXPECT_EQ(shownBoxes(), QStringList({QString::fromUtf8("错误|串口非打开状态！")}));
    EXPECT_FALSE(w<QGroupBox>(dlg, "gb_debug")->isChecked());
}

// The pseudo terminal's slave side stands in for the serial device.
TEST_F(SerialDialog, OpenPortLogsAndAnswersOverAPseudoTerminal) {
    // grantpt() and unlockpt() must succeed before the slave side can be opened; ptsname() gives
    // its path, such as /dev/pts/3.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const QString slave = QString::fromLocal8Bit(ptsname(master));
    // The master is made non-blocking so read() in the poll below returns at once when nothing has
    // arrived.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);

    PW_SerialPortSettings dlg;
    auto* ports = w<QComboBox>(dlg, "cb_port");
    // The slave path is added to cb_port and selected so Open uses it.
    ports->addItem(slave);
    ports->setCurrentText(slave);
    w<QPushButton>(dlg, "pb_open")->click();
    ASSERT_TRUE(shownBoxes().isEmpty()) << shownBoxes().join(";").toStdString();
    ASSERT_TRUE(defaultSerialPort()->isOpen());
    // Qt names a port below /dev by its path there.
    EXPECT_TRUE(slave.endsWith("/" + sys->getLaserParam(kPortGroup, "PortName")));
    EXPECT_FALSE(w<QWidget>(dlg, "lay_param")->isEnabled());
    EXPECT_TRUE(w<QGroupBox>(dlg, "gb_mode")->isEnabled()); // the mode stays changeable

    w<QGroupBox>(dlg, "gb_debug")->setChecked(true);
    w<QCheckBox>(dlg, "cb_rep")->setChecked(true);
    // Bytes written on the master arrive at the slave, which the dialog has open as its port.
    ASSERT_EQ(write(master, "hello", 5), 5);
    auto* log = w<QTextBrowser>(dlg, "tb_rec");
    ASSERT_TRUE(waitFor([&] { return log->toPlainText().contains(QString::fromUtf8("Ascii：hello")); }));
    // Serial log entries have no client line.
    EXPECT_FALSE(log->toPlainText().contains(QString::fromUtf8("客户端")));
    QByteArray answer;
    // Polls the master for the reply; read() returns -1 while it is empty, and only positive
    // counts are appended.
    waitFor([&] {
        char buf[64];
        const ssize_t n = read(master, buf, sizeof buf);
        if (n > 0)
            answer.append(buf, int(n));
        return answer.size() >= 7;
    });
    EXPECT_EQ(answer, QByteArray("Success"));

    // The mode is changed while the port is open; after Close, done(Rejected) stores it as
    // SerialMode "1".
    w<QRadioButton>(dlg, "rb_protoCode")->click();
    w<QPushButton>(dlg, "pb_close")->click();
    EXPECT_FALSE(defaultSerialPort()->isOpen());
    EXPECT_FALSE(w<QGroupBox>(dlg, "gb_debug")->isChecked());
    dlg.done(QDialog::Rejected);
    EXPECT_EQ(sys->getLaserParam("Communication", "SerialMode"), "1");
    close(master);
}

} // namespace
