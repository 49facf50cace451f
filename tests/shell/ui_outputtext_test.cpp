// Data-output text: how the settings of group "outputtext" build the text, and sending it over
// a loopback TCP channel with and without an answer.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "app/shell/uimanager/dw_uimanager.h"
#include "comm/pars_controller.h"
#include "comm/vx_device.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/text/dv_mtext.h"
#include "ui/dialogs/pw_dlgoutputtext.h"

namespace {

// Gives this file a temporary settings folder and an initialised system.
class Env : public ::testing::Environment {
public:
    void SetUp() override {
        app = qApp;
        ASSERT_TRUE(dir.isValid());
        QSettings(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat).setValue("log/console", "0");
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
    }
    QTemporaryDir dir;
    QApplication* app = nullptr;
};
const ::testing::Environment* const env = vx_test::AddFileEnvironment(__FILE__, new Env);

// Drops the whole "outputtext" group first, so keys from an earlier case never leak into the next.
void setOutput(const QMap<QString, QString>& values) {
    DV_System* sys = DV_System::instance();
    sys->removeLaserParam("outputtext");
    for (auto it = values.begin(); it != values.end(); ++it)
        sys->setLaserParam("outputtext", it.key(), it.value());
}

// Entity ids may repeat; the id test relies on three texts sharing id 7.
DV_MText* addText(DV_Document& doc, const QString& text, int entityId) {
    auto* t = new DV_MText(&doc, DV_MTextData(9, 1, 1, 1, 0, 0, 1.3, text, "standard"));
    t->assignEntityId(entityId);
    doc.addEntity(t);
    return t;
}

struct TextCase {
    const char* name;
    QMap<QString, QString> settings;
    QString expected;
};

TEST(UiOutputText, SettingsBuildTheText) {
    // Each expected text is made of header, command, entity name, separator and end, in that
    // order. A code outside its range adds nothing, so the third case gives an empty string.
    const TextCase cases[] = {
        {"all parts",
         {{"msgheader", "3"}, {"msgcommand", "5"}, {"entityname", "A1"}, {"separate", "1"}, {"msgend", "3"}},
         "[XPA1,]"},
        {"crlf end, backslash",
         {{"msgheader", "1"}, {"msgcommand", "1"}, {"separate", "2"}, {"msgend", "1"}},
         ":L\\\r\n"},
        {"out-of-range codes add nothing",
         {{"msgheader", "9"}, {"msgcommand", "0"}, {"separate", "7"}, {"msgend", "-1"}},
         ""},
        {"blank and braces",
         {{"msgheader", "4"}, {"msgcommand", "6"}, {"entityname", "x y"}, {"separate", "3"}, {"msgend", "4"}},
         "{Px y }"},
    };
    // An empty drawing is enough, since these settings take no text from it.
    DV_Graphic doc;
    for (const TextCase& c : cases) {
        setOutput(c.settings);
        EXPECT_EQ(DW_UIManager::buildOutputText(&doc), c.expected) << c.name;
    }
    // No drawing yields a null string whatever the settings.
    EXPECT_EQ(DW_UIManager::buildOutputText(nullptr), QString());
}

TEST(UiOutputText, IdPicksTheFirstLiveTextOnly) {
    DV_Graphic doc;
    DV_MText* undone = addText(doc, "gone", 7);
    // The undone text comes first but is skipped.
    undone->setUndoState(true);
    addText(doc, "first", 7);
    addText(doc, "second", 7);
    setOutput({{"msgheader", "2"}, {"orignalId", "7"}, {"msgend", "2"}});
    // The first live text with id 7 is framed by header and end; the second is ignored.
    EXPECT_EQ(DW_UIManager::buildOutputText(&doc), "<first>");
    // Id 8 matches no text, and the header and end were cleared with the group, so nothing is
    // built.
    setOutput({{"orignalId", "8"}});
    EXPECT_EQ(DW_UIManager::buildOutputText(&doc), "");
}

class LoopbackPeer {
public:
    // Port 0 lets the system pick a free port, which is read back through serverPort(). Every byte
    // read on a connection is appended to received and, when answer is set, answered with "OK".
    explicit LoopbackPeer(bool answer) {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this, answer] {
            QTcpSocket* s = server.nextPendingConnection();
            QObject::connect(s, &QTcpSocket::readyRead, [this, s, answer] {
                received += s->readAll();
                if (answer)
                    s->write("OK");
            });
        });
    }
    QTcpServer server;
    QByteArray received;
};

TEST(UiOutputText, SendsOverTheClientAndWaitsForTheAnswer) {
    // Runs once with a peer that answers and once with one that stays silent.
    for (bool answer : {true, false}) {
        LoopbackPeer peer(answer);
        auto* client = new VX_TCPClient("DefaultNetClient", "127.0.0.1", peer.server.serverPort());
        DeviceRegistry::instance()->registerDevice(client);
        ASSERT_TRUE(client->open());
        setOutput({{"enableType", "1"},
                   {"msgheader", "3"},
                   {"entityname", "N"},
                   {"msgend", "3"},
                   {"connecttimeout", "300"}});
        DV_Graphic doc;
        DW_UIManager::instance()->sendOutputText(&doc);
        // The test runs no event loop itself, so the send has already let the peer read "[N]" by
        // the time it returns.
        EXPECT_EQ(peer.received, QByteArray("[N]"));
        // A notice is left only when no answer came.
        EXPECT_EQ(DW_UIManager::instance()->lastOutputNotice().isEmpty(), answer);
        if (!answer) {
            EXPECT_EQ(DW_UIManager::instance()->lastOutputNotice(),
                      "Received response message timeout, please check network settings");
        }
        // Removing the device lets the next pass register a new client under the same name.
        DeviceRegistry::instance()->removeDevice("DefaultNetClient");
    }
}

TEST(UiOutputText, UnknownChannelTypeSendsNothing) {
    LoopbackPeer peer(true);
    auto* client = new VX_TCPClient("DefaultNetClient", "127.0.0.1", peer.server.serverPort());
    DeviceRegistry::instance()->registerDevice(client);
    ASSERT_TRUE(client->open());
    // With enableType 2 nothing goes out, even with a name set and a client open.
    setOutput({{"enableType", "2"}, {"entityname", "N"}, {"connecttimeout", "-1"}});
    DV_Graphic doc;
    DW_UIManager::instance()->sendOutputText(&doc);
    // Gives the peer about 100 ms of event handling to receive anything that was sent.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_TRUE(peer.received.isEmpty());
    EXPECT_TRUE(DW_UIManager::instance()->lastOutputNotice().isEmpty());
    DeviceRegistry::instance()->removeDevice("DefaultNetClient");
}

// The "Enable" tick round-trips through its key; a missing key reads as off.
TEST(UiOutputText, EnableTickIsStored) {
    setOutput({});
    PW_DlgOutputText dlg;
    dlg.loadSettings();
    auto* tick = dlg.findChild<QCheckBox*>("cb_enable");
    ASSERT_TRUE(tick);
    EXPECT_FALSE(tick->isChecked());
    tick->setChecked(true);
    ASSERT_TRUE(dlg.saveSettings());
    EXPECT_EQ(DV_System::instance()->getLaserParam("outputtext", "enable"), "1");
    setOutput({{"enable", "0"}});
    dlg.loadSettings();
    EXPECT_FALSE(tick->isChecked());
    // A stored value of 2 also reads as ticked, not only 1.
    setOutput({{"enable", "2"}});
    dlg.loadSettings();
    EXPECT_TRUE(tick->isChecked());
}

} // namespace
