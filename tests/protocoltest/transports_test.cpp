// The protocol test tool's four transports over loopback and a pseudo terminal: the switches,
// what a send writes, the header of what comes back and the error texts of error replies.

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextBrowser>
#include <QThread>
#include <QToolButton>
#include <QUdpSocket>

#include "protocoltest/pt_dialog.h"
#include "protocoltest/pt_hexedit.h"

namespace {

// Polls `done` while running the event loop in 10 ms slices with 2 ms sleeps, so socket
// notifications and the dialog's slots get to run on this thread. It returns false once more than
// `ms` milliseconds (3000 by default) pass without `done` turning true, so a stuck transport fails
// its assertion instead of hanging the test.
bool waitUntil(const std::function<bool()>& done, int ms = 3000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        // Without this call, queued socket events never reach the dialog or the test's own peer
        // sockets, and every wait would run out.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

// A click on a switch, as the window sees it: the button's release.
void clickSwitch(QProgressBar* bar) {
    // Only a release is sent, with no press before it, so the switch must react to the release
    // alone; the point (2, 2) lies inside the bar.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &release);
}

// Wraps the dialog and replaces its warn callback, so each warning is collected as "title/text"
// instead of being shown. Tests then compare this list to prove that a step warned, or that it
// stayed silent.
struct QuietDialog {
    Dialog w;
    QStringList warnings;
    QuietDialog() {
        // The lambda captures this; w is a member, so it cannot outlive the list it writes to.
        w.warn = [this](const QString& title, const QString& text) { warnings << title + "/" + text; };
    }
};

// Binds a throwaway loopback socket to port 0 so the system picks a free port, and returns that
// number; the socket closes when the function returns, leaving the port for the dialog to bind.
quint16 freeUdpPort() {
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
    return probe.localPort();
}

// Covers TCP client mode: connect on a click, send text, show an error reply with its header,
// follow a close by the peer, reconnect with the values then shown, and warn when nobody listens.
TEST(ProtocolToolTransports, TcpClientSendsTextShowsRepliesAndFollowsItsConnection) {
    QuietDialog d;
    Dialog& w = d.w;
    QTcpServer peer;
    // Port 0 lets the system choose; the chosen port is copied into the tool's port field before
    // the click, because the click reads the field.
    ASSERT_TRUE(peer.listen(QHostAddress::LocalHost, 0));
    w.tcp_port->setText(QString::number(peer.serverPort()));
    clickSwitch(w.bar_tcp);
    ASSERT_TRUE(waitUntil([&] { return peer.hasPendingConnections(); }));
    QTcpSocket* s = peer.nextPendingConnection();
    EXPECT_TRUE(d.warnings.isEmpty());
    // The bar's value is the switch state in these tests: 100 when open, 10 when closed.
    EXPECT_EQ(w.bar_tcp->value(), 100);
    // The socket the server accepted sees the tool's end as its peer, so its peerPort is the
    // tool's own local port.
    EXPECT_EQ(w.tcp_local->text(), QString::number(s->peerPort())) << "the tool's own port";

    // The text page sends its UTF-8 bytes as they are and shows them on the hex page.
    w.te_user->setPlainText(QStringLiteral("[TEST,温]"));
    w.pb_send->click();
    QByteArray got;
    ASSERT_TRUE(waitUntil([&] {
        got += s->readAll();
        // Reads add up across polls, because TCP may hand over the bytes in several pieces.
        return got.size() >= 9;
    }));
    EXPECT_EQ(got, QStringLiteral("[TEST,温]").toUtf8());
    // The text page's bytes are also put on the hex send page, equal to what the peer received.
    EXPECT_EQ(w.he_send->data(), got);

    s->write("[ERR,9]");
    ASSERT_TRUE(waitUntil([&] { return w.he_rec->data() == "[ERR,9]"; }));
    const QString header = w.tb_rec->toPlainText();
    // The header starts with the receiving transport's label and a time line, lists the remote
    // address and port and the local port, and ends with the data length (7 bytes here) and the
    // text errorText gives for code 9.
    EXPECT_TRUE(header.startsWith(QStringLiteral("收信方:TCP客户端\n时间："))) << header.toStdString();
    EXPECT_TRUE(header.contains(QStringLiteral("远程地址 127.0.0.1\n远程端口 %1\n").arg(peer.serverPort())))
        << header.toStdString();
    EXPECT_TRUE(header.contains(QStringLiteral("本机端口 %1\n").arg(s->peerPort()))) << header.toStdString();
    EXPECT_TRUE(header.endsWith(QStringLiteral("数据长度 7\n错误!参数错误"))) << header.toStdString();

    // The peer closes: the switch runs down and the local port is gone.
    s->disconnectFromHost();
    // No click is involved: the peer's close alone turns the bar back to 10 and the local port
    // field to "-1".
    ASSERT_TRUE(waitUntil([&] { return w.bar_tcp->value() == 10; }));
    EXPECT_EQ(w.tcp_local->text(), "-1");
    // Clicking again reopens with the values then shown.
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
    w.tcp_port->setText(QString::number(other.serverPort()));
    clickSwitch(w.bar_tcp);
    // The reconnect reaches the second server, so the click uses the port field's current text,
    // not the earlier one.
    EXPECT_TRUE(waitUntil([&] { return other.hasPendingConnections(); }));
    EXPECT_EQ(w.bar_tcp->value(), 100);
    // Closing an open switch is checked at once, with no wait, so it takes effect within the
    // click.
    clickSwitch(w.bar_tcp);
    EXPECT_EQ(w.bar_tcp->value(), 10);
    EXPECT_EQ(w.tcp_local->text(), "-1");
    // Nobody listens any more: the warning, and the switch stays off.
    other.close();
    peer.close();
    // Both servers are closed, so the connect fails. The list holds exactly this one warning,
    // which also shows that every earlier step warned nothing.
    clickSwitch(w.bar_tcp);
    EXPECT_EQ(d.warnings, QStringList{QStringLiteral("失败/TCP连接失败")});
    EXPECT_EQ(w.bar_tcp->value(), 10);
}

// Covers TCP server mode: listen on a system-picked port, list each client as "address:port", send
// to the selected client only, name the sender in a reception, and drop rows on a disconnect and
// on close.
TEST(ProtocolToolTransports, TcpServerListsItsClientsAndSendsToTheChosenOne) {
    QuietDialog d;
    Dialog& w = d.w;
    // Tab 1 of tw is the server page in these tests; the click and the send below act on it.
    w.tw->setCurrentIndex(1);
    w.server_addr->addItem(QStringLiteral("127.0.0.1"));
    w.server_addr->setCurrentText(QStringLiteral("127.0.0.1"));
    w.server_port->setText(QStringLiteral("0")); // the system picks a free port
    clickSwitch(w.bar_server);
    ASSERT_TRUE(w.tcpServer().isOpen());
    EXPECT_EQ(w.bar_server->value(), 100);
    const quint16 port = w.tcpServer().serverPort();

    QTcpSocket first, second;
    first.connectToHost(QHostAddress::LocalHost, port);
    // Waiting for the first row before the second client connects fixes the order in which the
    // rows appear.
    ASSERT_TRUE(waitUntil([&] { return w.lw->count() == 1; }));
    second.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(waitUntil([&] { return w.lw->count() == 2; }));
    const QString firstKey = QStringLiteral("127.0.0.1:%1").arg(first.localPort());
    const QString secondKey = QStringLiteral("127.0.0.1:%1").arg(second.localPort());
    ASSERT_NE(w.lw->currentItem(), nullptr);
    EXPECT_EQ(w.lw->currentItem()->text(), secondKey) << "the client that came last is current";

    // Send tab 1 is the hex page, so the send takes the hex editor's bytes instead of the text
    // page.
    w.tw_send->setCurrentIndex(1);
    w.he_send->setData(QByteArray("[STAT]", 6));
    w.pb_send->click();
    ASSERT_TRUE(waitUntil([&] { return second.bytesAvailable() >= 6; }));
    EXPECT_EQ(second.readAll(), "[STAT]");

    // Choosing the first client's row sends the next bytes to that client alone.
    w.lw->setCurrentItem(w.lw->findItems(firstKey, Qt::MatchExactly).value(0));
    // The length is given explicitly, so the leading zero byte is kept in the array.
    w.he_send->setData(QByteArray("\x00\x01]", 3));
    w.pb_send->click();
    ASSERT_TRUE(waitUntil([&] { return first.bytesAvailable() >= 3; }));
    EXPECT_EQ(first.readAll(), QByteArray("\x00\x01]", 3)) << "hex bytes exactly";
    // The second client got nothing from the hex send to the first.
    EXPECT_EQ(second.bytesAvailable(), 0);

    // A reception names the client that sent it.
    second.write("[ERR,4]");
    ASSERT_TRUE(waitUntil([&] { return w.he_rec->data() == "[ERR,4]"; }));
    // The header's remote port is the sending client's own port, which tells the two clients
    // apart.
    EXPECT_TRUE(w.tb_rec->toPlainText().contains(QStringLiteral("远程端口 %1\n").arg(second.localPort())));
    EXPECT_TRUE(w.tb_rec->toPlainText().endsWith(QStringLiteral("设备忙（标刻中）")));

    second.disconnectFromHost();
    // A client that disconnects loses its row while the server stays open.
    ASSERT_TRUE(waitUntil([&] { return w.lw->count() == 1; }));
    // Closing the server clears the remaining row as well.
    clickSwitch(w.bar_server);
    EXPECT_FALSE(w.tcpServer().isOpen());
    EXPECT_EQ(w.bar_server->value(), 10);
    EXPECT_EQ(w.lw->count(), 0);
}

// Covers UDP: bind a chosen local port, receive a datagram with an unconnected header, send the
// text page as one datagram, and close.
TEST(ProtocolToolTransports, UdpShowsAnUnconnectedHeaderAndSendsDatagrams) {
    QuietDialog d;
    Dialog& w = d.w;
    QUdpSocket peer;
    ASSERT_TRUE(peer.bind(QHostAddress(QHostAddress::LocalHost), 0));
    // The tool's local port is fixed before the click so the peer knows where to send.
    const quint16 local = freeUdpPort();
    w.tw->setCurrentIndex(2);
    w.udp_srcP->setText(QString::number(local));
    w.udp_desP->setText(QString::number(peer.localPort()));
    clickSwitch(w.bar_udp);
    ASSERT_TRUE(w.udpChannel().isOpen()) << d.warnings.join(";").toStdString();

    // No closing "]": errorText still decodes the code from the text that follows the comma.
    peer.writeDatagram("[ERR,12", QHostAddress::LocalHost, local);
    ASSERT_TRUE(waitUntil([&] { return !w.he_rec->data().isEmpty(); }));
    const QString header = w.tb_rec->toPlainText();
    EXPECT_TRUE(header.startsWith(QStringLiteral("收信方:UDP\n"))) << header.toStdString();
    // The UDP channel has no connected peer, so the header shows an empty remote address and port
    // 0.
    EXPECT_TRUE(header.contains(QStringLiteral("远程地址 \n远程端口 0\n"))) << header.toStdString();
    EXPECT_TRUE(header.contains(QStringLiteral("本机端口 %1\n").arg(local))) << header.toStdString();
    EXPECT_TRUE(header.endsWith(QStringLiteral("标刻中断")))
        << "no \"]\": decoded from what follows the comma";

    w.te_user->setPlainText(QStringLiteral("[TEST]"));
    w.pb_send->click();
    ASSERT_TRUE(waitUntil([&] { return peer.hasPendingDatagrams(); }));
    // The buffer is sized to the pending datagram, so exactly one datagram is read whole.
    QByteArray datagram(int(peer.pendingDatagramSize()), '\0');
    peer.readDatagram(datagram.data(), datagram.size());
    EXPECT_EQ(datagram, "[TEST]");
    clickSwitch(w.bar_udp);
    EXPECT_FALSE(w.udpChannel().isOpen());
}

// Covers the serial transport against a pseudo terminal: open by typed name, append two
// receptions, send text, and close.
TEST(ProtocolToolTransports, SerialPortOnAPseudoTerminal) {
    int master = -1, slave = -1;
    char name[128] = {};
    // The master end is driven by the test, and the slave's device name is what the tool opens.
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    termios t{};
    tcgetattr(master, &t);
    // Raw mode passes bytes unchanged, with no line buffering or echo that would alter or hold
    // back the reply.
    cfmakeraw(&t);
    tcsetattr(master, TCSANOW, &t);
    // The port writes from the event loop, which must keep running while the test reads.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    {
        QuietDialog d;
        Dialog& w = d.w;
        // Tab 3 is the serial page in these tests.
        w.tw->setCurrentIndex(3);
        w.com_num->setEditText(QString::fromLatin1(name)); // ptys are not listed, so typed in
        clickSwitch(w.bar_com);
        ASSERT_TRUE(w.serialChannel().isOpen()) << d.warnings.join(";").toStdString();

        w.rb_zj->setChecked(true); // append mode: both receptions stay
        // One reply split into two writes gives two receptions; in append mode the hex view grows
        // from 5 to 7 bytes.
        ASSERT_EQ(::write(master, "[ERR,", 5), 5);
        ASSERT_TRUE(waitUntil([&] { return w.he_rec->data().size() == 5; }));
        ASSERT_EQ(::write(master, "3]", 2), 2);
        ASSERT_TRUE(waitUntil([&] { return w.he_rec->data().size() == 7; }));
        EXPECT_EQ(w.he_rec->data(), "[ERR,3]");
        // The cursor ends on index 6, the last of the 7 bytes shown.
        EXPECT_EQ(w.he_rec->cursorPosition(), 6) << "on the last byte";
        const QString text = w.tb_rec->toPlainText();
        // Each reception adds its own header, so two writes give two headers.
        EXPECT_EQ(text.count(QStringLiteral("收信方:串口")), 2);
        EXPECT_FALSE(text.contains(QStringLiteral("远程地址"))) << "a serial port has no addresses";

        w.te_user->setPlainText(QStringLiteral("[LOPN]"));
        w.pb_send->click();
        QByteArray got;
        ASSERT_TRUE(waitUntil([&] {
            char buf[16];
            // The master is non-blocking, so read returns -1 when nothing has come yet, and the
            // poll simply goes on.
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n > 0)
                got.append(buf, int(n));
            return got.size() >= 6;
        }));
        EXPECT_EQ(got, "[LOPN]");
        clickSwitch(w.bar_com);
        EXPECT_FALSE(w.serialChannel().isOpen());
    }
    // Both ends are closed only after the scope has destroyed the dialog, so the tool's port
    // closes first.
    close(slave);
    close(master);
}

// Table of errorText results. The reply must start with "[ERR," and carry a code of plain digits,
// with no sign, ending at "]" or at the end of the data. Codes 0, 14 and 17 have no text, and an
// empty code, letters or other replies give an empty string.
TEST(ProtocolToolTransports, ErrorRepliesGiveTheirTexts) {
    struct Case {
        const char* name;
        QByteArray reply;
        QString text;
    } cases[] = {
        {"code 9", "[ERR,9]", QStringLiteral("错误!参数错误")},
        {"code 16", "[ERR,16]", QStringLiteral("错误!非服务器模式")},
        {"code 0 has no entry", "[ERR,0]", QString()},
        {"code 14 has no entry", "[ERR,14]", QString()},
        {"code 17 has no entry", "[ERR,17]", QString()},
        {"letters", "[ERR,ab]", QString()},
        {"signed", "[ERR,+9]", QString()},
        {"no bracket: the rest", "[ERR,12", QStringLiteral("错误!标刻中断")},
        {"empty code", "[ERR,]", QString()},
        {"not an error reply", "[STAT,0]", QString()},
        {"error text later", "x[ERR,9]", QString()},
    };
    // Each case is checked on its own, with its name printed when it fails.
    for (const Case& c : cases)
        EXPECT_EQ(Dialog::errorText(c.reply), c.text) << c.name;
}

// The send clear button empties only the page that tw_send shows; the receive clear button empties
// both reception views.
TEST(ProtocolToolTransports, ClearButtonsEmptyTheShownPage) {
    QuietDialog d;
    Dialog& w = d.w;
    w.te_user->setPlainText(QStringLiteral("[TEST]"));
    w.he_send->setData("[STAT]");
    w.pb_clsend->click();
    EXPECT_TRUE(w.te_user->toPlainText().isEmpty());
    EXPECT_EQ(w.he_send->data(), "[STAT]") << "the hidden hex page keeps its bytes";
    // With the hex page shown, the same button now clears the hex bytes.
    w.tw_send->setCurrentIndex(1);
    w.pb_clsend->click();
    EXPECT_TRUE(w.he_send->data().isEmpty());

    w.tb_rec->setPlainText(QStringLiteral("header"));
    w.he_rec->setData("abc");
    w.pb_clear->click();
    EXPECT_TRUE(w.tb_rec->toPlainText().isEmpty());
    EXPECT_TRUE(w.he_rec->data().isEmpty());
}

} // namespace
