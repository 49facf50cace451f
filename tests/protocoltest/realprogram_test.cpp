// The protocol test tool against the real program: vxcad started offscreen from a private copy
// whose machine settings make it a TCP command server on loopback, driven through the tool's window.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QHostAddress>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QThread>
#include <QToolButton>

#include "protocoltest/pt_dialog.h"
#include "protocoltest/pt_hexedit.h"

namespace {

bool waitInEvents(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

// A loopback port nobody listens on now; the program binds it a moment later.
quint16 freeLoopbackPort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

class ToolAgainstRunningProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(programDir.isValid());
        // The program reads its machine settings beside itself: a private copy with its own ini.
        const QString exe = programDir.filePath("vxcad");
        ASSERT_TRUE(QFile::copy(QStringLiteral(VXCAD_PROGRAM_PATH), exe));
        const QString ini = programDir.filePath("dazivezurparam.ini");
        ASSERT_TRUE(QFile::copy(QStringLiteral(VX_DEFAULT_INI), ini));
        QFile::setPermissions(ini, QFile::permissions(ini) | QFileDevice::WriteOwner);
        port = freeLoopbackPort();
        ASSERT_NE(port, 0);
        {
            QSettings s(ini, QSettings::IniFormat);
            s.setIniCodec("UTF-8");
            s.setValue("Communication/NetMode", "1");
            s.setValue("Communication/TcpServer/DefaultNetServer/SrcAddr", "127.0.0.1");
            s.setValue("Communication/TcpServer/DefaultNetServer/SrcPort", QString::number(port));
            s.setValue("serialnetport/commandparseenable", "1");
            s.setValue("log/backgroundrun", "1");
            s.sync();
            ASSERT_EQ(s.status(), QSettings::NoError);
        }
        // The shared test main gave this process private user folders; the program inherits them.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("VXCAD_EXIT_AFTER_START");
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(programDir.path());
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(exe, {"-platform", "offscreen"});
        ASSERT_TRUE(program.waitForStarted(10000));
        ASSERT_TRUE(waitForServer()) << "the program never listened on 127.0.0.1:" << port;

        // The tool's catalogue is read from the current folder.
        ASSERT_TRUE(toolDir.isValid());
        QFile catalogue(toolDir.filePath("protocol.json"));
        ASSERT_TRUE(catalogue.open(QIODevice::WriteOnly));
        catalogue.write(R"({"command":[{"name":"TEST","summary":"presence"}]})");
        catalogue.close();
        previous = QDir::currentPath();
        QDir::setCurrent(toolDir.path());
    }

    void TearDown() override {
        if (!previous.isEmpty())
            QDir::setCurrent(previous);
        if (program.state() == QProcess::NotRunning)
            return;
        // The program has no remote quit; a terminate ends it, a kill if it hangs.
        program.terminate();
        if (!program.waitForFinished(10000)) {
            program.kill();
            program.waitForFinished(5000);
        }
    }

    // Until the server accepts, as long as the program runs.
    bool waitForServer() {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 60000 && program.state() == QProcess::Running) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port);
            if (probe.waitForConnected(500)) {
                probe.disconnectFromHost();
                return true;
            }
            program.waitForFinished(100);
        }
        return false;
    }

    // Presses the tool's TCP client switch, as a mouse release on it does.
    void connectTool(Dialog& w) {
        w.tw->setCurrentIndex(0);
        w.tcp_addr->setText("127.0.0.1");
        w.tcp_port->setText(QString::number(port));
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(w.bar_tcp, &release);
    }

    void sendTyped(Dialog& w, const QString& text) {
        w.tw_send->setCurrentIndex(0);
        w.te_user->setPlainText(text);
        w.pb_send->click();
    }

    QTemporaryDir programDir;
    QTemporaryDir toolDir;
    QString previous;
    QProcess program;
    quint16 port = 0;
};

TEST_F(ToolAgainstRunningProgram, CommandsAreAnsweredOverTheToolsWindow) {
    Dialog w;
    w.warn = [](const QString&, const QString& text) { ADD_FAILURE() << text.toStdString(); };
    connectTool(w);
    ASSERT_TRUE(w.tcpClient().isOpen());

    // The catalogue's presence check comes back as sent.
    QPushButton* test = w.gb_pb->findChild<QPushButton*>("TEST");
    ASSERT_NE(test, nullptr);
    test->click();
    EXPECT_EQ(w.te_user->toPlainText(), QString("[TEST]"));
    w.pb_send->click();
    ASSERT_TRUE(waitInEvents([&] { return w.he_rec->data() == "[TEST]"; }, 15000)) << w.he_rec->data().toStdString();
    EXPECT_TRUE(w.tb_rec->toPlainText().contains(QStringLiteral("数据长度 6\n")));
    EXPECT_TRUE(w.tb_rec->toPlainText().contains(QStringLiteral("远程端口 %1\n").arg(port)));

    // A text for an object the drawing lacks: the program names the missing object.
    sendTyped(w, "[OMOD,NoSuchObject,abc]");
    ASSERT_TRUE(waitInEvents([&] { return w.he_rec->data() == "[ERR,2]"; }, 15000)) << w.he_rec->data().toStdString();
    EXPECT_TRUE(w.tb_rec->toPlainText().endsWith(QStringLiteral("错误!对象不存在")));

    // The program starts with an empty drawing: its object list is empty, not "no drawing".
    sendTyped(w, "[ROLT]");
    ASSERT_TRUE(waitInEvents([&] { return w.he_rec->data() == "[ROLT]"; }, 15000)) << w.he_rec->data().toStdString();

    // An unknown code gets no answer: with replies appended, the presence check sent after it in
    // the same write is the only thing that comes back.
    w.rb_zj->setChecked(true);
    w.pb_clear->click();
    sendTyped(w, "[ZQXW,1][TEST]");
    ASSERT_TRUE(waitInEvents([&] { return w.he_rec->data().contains("[TEST]"); }, 15000))
        << w.he_rec->data().toStdString();
    EXPECT_EQ(w.he_rec->data(), QByteArray("[TEST]"));

    // The program still runs and answers after all of it.
    EXPECT_EQ(program.state(), QProcess::Running);
}

} // namespace
