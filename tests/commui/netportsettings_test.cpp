// The network settings dialog against a loopback server: loading, validation, opening and
// reopening, the debug window, the picture preview and what each close stores.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextBrowser>

#include "comm/ui/pw_netportsettings.h"
#include "comm/vx_device.h"
#include "engine/base/dv_system.h"
#include "support/commui_env.h"

using commui_test::shownBoxes;
using commui_test::waitFor;

namespace {

// Every test starts with no channels and an empty "Communication" group, and the server's source
// address is pinned to 127.0.0.1.
class NetDialog : public ::testing::Test {
protected:
    void SetUp() override {
        commui_test::resetChannels();
        // The server listens on loopback only.
        sys->setLaserParam("Communication/TcpServer/DefaultNetServer", "SrcAddr", "127.0.0.1");
    }
    void TearDown() override { commui_test::resetChannels(); }

    // Finds a child widget by object name; when it is missing, the failure is recorded with the
    // name and null is returned.
    template <typename T> T* w(QDialog& d, const char* name) {
        T* found = d.findChild<T*>(name);
        EXPECT_TRUE(found) << name;
        return found;
    }
    // Presses one standard button of "dbb_over", the dialog's OK/Apply/Cancel row.
    void click(QDialog& d, QDialogButtonBox::StandardButton b) {
        w<QDialogButtonBox>(d, "dbb_over")->button(b)->click();
    }
    DV_System* sys = DV_System::instance();
};

// NetMode "1" selects server mode, and the server page sits at index 1 of lay_param with the
// client list shown; action_sign "2" selects entry 2 of cb_sign and enables le_sigh. With nothing
// open, the debug group and Close stay disabled.
TEST_F(NetDialog, LoadsTheStoredModeReplySettingsAndServerPort) {
    sys->setLaserParam("Communication", "NetMode", "1");
    sys->setLaserParam("Communication/NetServer", "action_sign", "2");
    sys->setLaserParam("Communication/NetServer", "user_sign", "DONE");
    sys->setLaserParam("Communication/NetServer", "encode", "GBK");
    sys->setLaserParam("Communication/TcpServer/DefaultNetServer", "SrcPort", "6123");
    PW_NetPortSettings dlg;
    EXPECT_EQ(dlg.objectName(), "PW_NetPortSettings");
    EXPECT_EQ(dlg.windowTitle(), "Network setting");
    EXPECT_TRUE(w<QRadioButton>(dlg, "rb_protoCode")->isChecked());
    EXPECT_EQ(w<QLineEdit>(dlg, "le_sport")->text(), "6123");
    EXPECT_EQ(w<QLineEdit>(dlg, "le_cip")->text(), "127.0.0.1"); // the other page keeps the form
    EXPECT_TRUE(w<QLineEdit>(dlg, "le_cport")->text().isEmpty());
    EXPECT_EQ(w<QStackedWidget>(dlg, "lay_param")->currentIndex(), 1);
    EXPECT_FALSE(w<QListWidget>(dlg, "lw_client")->isHidden());
    EXPECT_EQ(w<QComboBox>(dlg, "cb_sign")->currentIndex(), 2);
    EXPECT_EQ(w<QLineEdit>(dlg, "le_sigh")->text(), "DONE");
    EXPECT_TRUE(w<QLineEdit>(dlg, "le_sigh")->isEnabled());
    // No action_err is stored, so the error-reply text stays disabled.
    EXPECT_FALSE(w<QLineEdit>(dlg, "le_err")->isEnabled());
    EXPECT_EQ(w<QComboBox>(dlg, "cb_encode")->currentText(), "GBK");
    EXPECT_TRUE(w<QWidget>(dlg, "lay_server")->isEnabled());
    EXPECT_FALSE(w<QGroupBox>(dlg, "gb_debug")->isEnabled());
    EXPECT_FALSE(w<QPushButton>(dlg, "pb_close")->isEnabled());

    // Switching to the client shows its page as the form left it and locks the reply section.
    w<QRadioButton>(dlg, "rb_vatText")->click();
    // Index 0 of lay_param is the client page.
    EXPECT_EQ(w<QStackedWidget>(dlg, "lay_param")->currentIndex(), 0);
    EXPECT_TRUE(w<QListWidget>(dlg, "lw_client")->isHidden());
    EXPECT_FALSE(w<QWidget>(dlg, "lay_server")->isEnabled());
}

// The first octet 999 exceeds 255, so Open refuses the address and the typed port 5000 is not
// applied: the client keeps remote port 8080 and DstAddr is never written.
TEST_F(NetDialog, InvalidAddressOrPortIsRefusedAndNothingIsSaved) {
    {
        PW_NetPortSettings dlg;
        w<QLineEdit>(dlg, "le_cip")->setText("999.1.1.1");
        w<QLineEdit>(dlg, "le_cport")->setText("5000");
        w<QComboBox>(dlg, "cb_err")->setCurrentIndex(2);
        w<QPushButton>(dlg, "pb_open")->click();
        EXPECT_EQ(shownBoxes(), QStringList({QString::fromUtf8("error|IP地址非法！")}));
        ASSERT_TRUE(defaultNetClient()); // Open creates the client before checking
        EXPECT_FALSE(defaultNetClient()->isOpen());
        EXPECT_EQ(defaultNetClient()->remotePort(), 8080);
        EXPECT_TRUE(sys->getLaserParam("Communication/TcpCline/DefaultNetClient", "DstAddr").isEmpty());

        // Confirm shows the same message, saves nothing and still closes.
        shownBoxes().clear();
        dlg.show();
        click(dlg, QDialogButtonBox::Ok);
        EXPECT_EQ(shownBoxes().size(), 1);
        // The error does not stop Confirm from accepting; it only stops the save, so action_err
        // set through cb_err stays unwritten.
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_TRUE(sys->getLaserParam("Communication/NetServer", "action_err").isEmpty());
    }
    // A port that is no TCP port is refused for an existing channel.
    const char* badPorts[] = {"", "0", "65536", "12ab", "-5"};
    for (const char* bad : badPorts) {
        shownBoxes().clear();
        PW_NetPortSettings dlg;
        w<QLineEdit>(dlg, "le_cport")->setText(bad);
        // The client made by Open in the block above is still registered, because channels are
        // reset only between tests, so Apply checks the port against it.
        click(dlg, QDialogButtonBox::Apply);
        EXPECT_EQ(shownBoxes(), QStringList({"error|" + PW_NetPortSettings::invalidPortMessage()})) << bad;
        // A refused port leaves the client's remote port at 8080.
        EXPECT_EQ(defaultNetClient()->remotePort(), 8080) << bad;
    }
}

// With no client registered, Confirm neither checks nor uses the typed address and port and
// creates no client, yet it stores protocol, action_err, user_err and NetMode "0" for the default
// client mode.
TEST_F(NetDialog, ConfirmWithoutClientKeepsOnlyTheReplySettings) {
    PW_NetPortSettings dlg;
    w<QLineEdit>(dlg, "le_cip")->setText("10.0.0.5");
    w<QLineEdit>(dlg, "le_cport")->setText("77");
    w<QComboBox>(dlg, "cb_proto")->setCurrentIndex(1);
    w<QComboBox>(dlg, "cb_err")->setCurrentIndex(2);
    w<QLineEdit>(dlg, "le_err")->setText("[BAD]");
    click(dlg, QDialogButtonBox::Ok);
    EXPECT_TRUE(shownBoxes().isEmpty());
    EXPECT_EQ(defaultNetClient(), nullptr);
    EXPECT_EQ(sys->getLaserParam("Communication/NetServer", "protocol"), "1");
    EXPECT_EQ(sys->getLaserParam("Communication/NetServer", "action_err"), "2");
    EXPECT_EQ(sys->getLaserParam("Communication/NetServer", "user_err"), "[BAD]");
    EXPECT_EQ(sys->getLaserParam("Communication", "NetMode"), "0");
    // The server's settings are written with every apply.
    EXPECT_EQ(sys->getLaserParam("Communication/TcpServer/DefaultNetServer", "SrcPort"), "8080");
}

// Switching to server mode is stored as NetMode "1" even on Cancel, but the typed port 7001 is
// neither applied to the server, which keeps 8080, nor written as SrcPort.
TEST_F(NetDialog, CancelStoresOnlyTheMode) {
    sys->setLaserParam("Communication", "NetMode", "0");
    PW_NetPortSettings dlg;
    w<QRadioButton>(dlg, "rb_protoCode")->click();
    w<QLineEdit>(dlg, "le_sport")->setText("7001");
    click(dlg, QDialogButtonBox::Cancel);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(sys->getLaserParam("Communication", "NetMode"), "1");
    EXPECT_EQ(defaultNetServer()->port(), 8080);
    EXPECT_TRUE(sys->getLaserParam("Communication/TcpServer/DefaultNetServer", "SrcPort").isEmpty());
}

// setChecked() still works on the disabled group, so the debug window's own check is reached: with
// no open channel it shows the message and unticks itself.
TEST_F(NetDialog, DebugWindowNeedsAnOpenChannel) {
    PW_NetPortSettings dlg;
    auto* debug = w<QGroupBox>(dlg, "gb_debug");
    debug->setChecked(true);
    EXPECT_EQ(shownBoxes(), QStringList({QString::fromUtf8("错误|网口非打开状态！")}));
    EXPECT_FALSE(debug->isChecked());
}

// Opens the server from the dialog on a free loopback port and connects one peer.
class NetServerDialog : public NetDialog {
protected:
    // NetMode "1" is stored before the dialog is built so it opens in server mode; the base SetUp
    // runs first so the reset and the loopback address come before that.
    void SetUp() override {
        NetDialog::SetUp();
        sys->setLaserParam("Communication", "NetMode", "1");
        // The dialog is held by pointer so TearDown can destroy it before the channels are reset.
        dlg.reset(new PW_NetPortSettings);
        port = commui_test::freeLoopbackPort();
        w<QLineEdit>(*dlg, "le_sport")->setText(QString::number(port));
        w<QPushButton>(*dlg, "pb_open")->click();
        ASSERT_TRUE(shownBoxes().isEmpty()) << shownBoxes().join(";").toStdString();
        ASSERT_TRUE(defaultNetServer()->isOpen());
        peer.connectToHost(QHostAddress::LocalHost, quint16(port));
        ASSERT_TRUE(peer.waitForConnected(2000));
        // The peer's waitForConnected() completes only its own side; the server learns of the peer
        // through the event loop, hence the poll on the client list.
        ASSERT_TRUE(waitFor([this] { return w<QListWidget>(*dlg, "lw_client")->count() == 1; }));
    }
    void TearDown() override {
        dlg.reset();
        NetDialog::TearDown();
    }
    // Accumulates reads over event-loop turns, because bytes can arrive in several chunks; after
    // 2000 ms it returns whatever arrived, so a short reply fails the comparison instead of
    // hanging.
    QByteArray readPeer(int atLeast) {
        QByteArray in;
        waitFor(
            [&] {
                in += peer.readAll();
                return in.size() >= atLeast;
            },
            2000);
        return in;
    }
    // Waits until the log gains a block, so it needs the debug window ticked; otherwise the
    // assertion fails after the timeout.
    void send(const QByteArray& bytes) {
        const int before = w<QTextBrowser>(*dlg, "tb_rec")->document()->blockCount();
        peer.write(bytes);
        peer.flush();
        ASSERT_TRUE(
            waitFor([&] { return w<QTextBrowser>(*dlg, "tb_rec")->document()->blockCount() > before; }));
    }
    std::unique_ptr<PW_NetPortSettings> dlg;
    int port = 0;
    QTcpSocket peer;
};

// Open writes SrcPort, swaps which of Open and Close is enabled, locks the parameter page and the
// mode group, and enables the debug window.
TEST_F(NetServerDialog, OpenLocksTheFormAndFollowsTheClients) {
    EXPECT_EQ(sys->getLaserParam("Communication/TcpServer/DefaultNetServer", "SrcPort"),
              QString::number(port));
    EXPECT_FALSE(w<QPushButton>(*dlg, "pb_open")->isEnabled());
    EXPECT_TRUE(w<QPushButton>(*dlg, "pb_close")->isEnabled());
    EXPECT_FALSE(w<QStackedWidget>(*dlg, "lay_param")->isEnabled());
    EXPECT_FALSE(w<QGroupBox>(*dlg, "gb_mode")->isEnabled());
    EXPECT_TRUE(w<QGroupBox>(*dlg, "gb_debug")->isEnabled());
    const QString peerText = "127.0.0.1:" + QString::number(peer.localPort());
    auto* list = w<QListWidget>(*dlg, "lw_client");
    EXPECT_EQ(list->item(0)->text(), peerText);
    EXPECT_EQ(list->currentItem()->text(), peerText);

    // Disconnecting the peer must remove its entry.
    peer.disconnectFromHost();
    ASSERT_TRUE(waitFor([&] { return list->count() == 0; }));
}

// Close empties the client list and unlocks Open and the mode group; a port typed before reopening
// is used, and the old port must then refuse connections.
TEST_F(NetServerDialog, ReopeningAppliesTheNewPort) {
    w<QPushButton>(*dlg, "pb_close")->click();
    EXPECT_FALSE(defaultNetServer()->isOpen());
    EXPECT_EQ(w<QListWidget>(*dlg, "lw_client")->count(), 0);
    EXPECT_TRUE(w<QPushButton>(*dlg, "pb_open")->isEnabled());
    EXPECT_TRUE(w<QGroupBox>(*dlg, "gb_mode")->isEnabled());

    const int second = commui_test::freeLoopbackPort();
    w<QLineEdit>(*dlg, "le_sport")->setText(QString::number(second));
    w<QPushButton>(*dlg, "pb_open")->click();
    ASSERT_TRUE(defaultNetServer()->isOpen());
    EXPECT_EQ(defaultNetServer()->serverPort(), second);
    QTcpSocket again;
    again.connectToHost(QHostAddress::LocalHost, quint16(second));
    EXPECT_TRUE(again.waitForConnected(2000));
    QTcpSocket old;
    old.connectToHost(QHostAddress::LocalHost, quint16(port));
    EXPECT_FALSE(old.waitForConnected(500));

    // A port already taken by another listener is reported; the settings are kept.
    w<QPushButton>(*dlg, "pb_close")->click();
    // Port 0 lets the system choose a free port, which this listener then holds so the dialog
    // cannot bind it.
    QTcpServer squatter;
    ASSERT_TRUE(squatter.listen(QHostAddress::LocalHost, 0));
    w<QLineEdit>(*dlg, "le_sport")->setText(QString::number(squatter.serverPort()));
    shownBoxes().clear();
    w<QPushButton>(*dlg, "pb_open")->click();
    EXPECT_EQ(shownBoxes(), QStringList({"error|Network port opening failure!"}));
    EXPECT_FALSE(defaultNetServer()->isOpen());
    // SrcPort holds the failed port, so the settings are stored before the open is tried.
    EXPECT_EQ(sys->getLaserParam("Communication/TcpServer/DefaultNetServer", "SrcPort"),
              QString::number(squatter.serverPort()));
}

// With cb_rep ticked, each received message is logged with its time, client and text, and the peer
// is answered "Success".
TEST_F(NetServerDialog, DebugWindowLogsRepliesAndSends) {
    auto* debug = w<QGroupBox>(*dlg, "gb_debug");
    debug->setChecked(true);
    ASSERT_TRUE(shownBoxes().isEmpty());
    w<QCheckBox>(*dlg, "cb_rep")->setChecked(true);
    send("abc<b>");
    const QString log = w<QTextBrowser>(*dlg, "tb_rec")->toPlainText();
    EXPECT_TRUE(log.startsWith(QString::fromUtf8("时间："))) << log.toStdString();
    EXPECT_TRUE(log.contains(QString::fromUtf8("客户端：127.0.0.1:") + QString::number(peer.localPort())));
    EXPECT_TRUE(log.contains(QString::fromUtf8("Ascii：abc<b>"))); // peer bytes shown as text
    EXPECT_EQ(readPeer(7), QByteArray("Success"));

    // After radioButton is selected, received bytes are logged as hex: 0x01 0xff shows as "01ff".
    w<QRadioButton>(*dlg, "radioButton")->setChecked(true);
    w<QLineEdit>(*dlg, "le_repmsg")->clear(); // an empty reply text answers nothing
    send("\x01\xff");
    EXPECT_TRUE(w<QTextBrowser>(*dlg, "tb_rec")->toPlainText().contains(QString::fromUtf8("Hex：01ff")));

    // With radioButton still selected instead of rb_ascii, le_cmd is read as hex pairs: "41 42 43"
    // sends 0x41 0x42 0x43, which is "ABC".
    w<QLineEdit>(*dlg, "le_cmd")->setText("41 42 43");
    w<QPushButton>(*dlg, "pb_send")->click();
    EXPECT_EQ(readPeer(3), QByteArray("ABC"));
    w<QRadioButton>(*dlg, "rb_ascii")->setChecked(true);
    w<QLineEdit>(*dlg, "le_cmd")->setText("[TEST]");
    w<QPushButton>(*dlg, "pb_send")->click();
    EXPECT_EQ(readPeer(6), QByteArray("[TEST]"));

    // pb_clr empties the log.
    w<QPushButton>(*dlg, "pb_clr")->click();
    EXPECT_TRUE(w<QTextBrowser>(*dlg, "tb_rec")->toPlainText().isEmpty());

    // Closing the channel unticks the window without a message and stops the log.
    w<QPushButton>(*dlg, "pb_close")->click();
    EXPECT_FALSE(debug->isChecked());
    EXPECT_EQ(shownBoxes().size(), 0);
}

// Looks among the dialog's children for the label that is its own window with that title; null
// when there is none.
QLabel* pictureWindow(QDialog& dlg) {
    for (QLabel* l : dlg.findChildren<QLabel*>())
        if (l->isWindow() && l->windowTitle() == QString::fromUtf8("图片"))
            return l;
    return nullptr;
}

// A picture arrives as "[CVCP,1,<size>," followed by size times size grey bytes and "]"; it is
// shown only once that many bytes are in.
TEST_F(NetServerDialog, PictureRepliesAreShownOnceComplete) {
    w<QGroupBox>(*dlg, "gb_debug")->setChecked(true);
    // 10 x 10: rows are not padded to four bytes.
    QByteArray pixels;
    // Byte i has grey value 2*i, at most 198, so the pixel at (x, y) reads (y*10+x)*2; for example
    // (5, 3) gives 70.
    for (int i = 0; i < 100; ++i)
        pixels.append(char(i * 2));
    send("[CVCP,1,10,");         // no payload yet
    // The first chunk carries 37 pixel bytes plus "]", so 38 payload bytes have arrived.
    send(pixels.left(37) + "]"); // a "]" inside the payload: still short
    EXPECT_EQ(pictureWindow(*dlg), nullptr);
    // mid(38) adds bytes 38 to 99, which is 62 more and 100 in all, so the final "]" completes the
    // picture; pixel 37 at (7, 3) holds "]" and is left unchecked.
    send(pixels.mid(38) + "]"); // the earlier "]" was payload byte 37
    QLabel* pic = pictureWindow(*dlg);
    ASSERT_TRUE(pic);
    const QImage image = pic->pixmap(Qt::ReturnByValue).toImage();
    ASSERT_EQ(image.size(), QSize(10, 10));
    for (int y : {0, 3, 9})
        for (int x : {0, 5, 9})
            EXPECT_EQ(qGray(image.pixel(x, y)), (y * 10 + x) * 2) << x << "," << y;
    // Closing deletes the window later, so deferred deletions are flushed before checking that it
    // is gone.
    pic->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(pictureWindow(*dlg), nullptr);

    // Too many payload bytes: nothing is shown and the buffer starts again.
    send("[CVCP,1,2,abcdefgh]");
    EXPECT_EQ(pictureWindow(*dlg), nullptr);
    // Size 2 needs 2 by 2 bytes: "abcdefgh" has 8, too many, while "wxyz" has exactly 4 and is
    // shown, proving the buffer restarted.
    send("[CVCP,1,2,wxyz]");
    EXPECT_TRUE(pictureWindow(*dlg));
}

} // namespace
