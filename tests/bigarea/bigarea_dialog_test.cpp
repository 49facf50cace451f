// The big-area dialog on loopback: its settings, the batch table and its targets, the run's
// trigger and the wait for exactly the cards given work, stop, offset and the confirmed power-off.

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include "../markcontrol/support/fake_host.h"
#include "comm/vx_device.h"
#include "engine/base/dv_system.h"
#include "marking/control/dw_bigarea.h"
#include "production/bigarea/bigareamarkconfig.h"

namespace {

// Polls pred while pumping the Qt event loop, so socket signals are delivered during the wait;
// returns false once ms milliseconds pass without pred holding.
bool bdWait(const std::function<bool()>& pred, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// A sub card on the loopback range at an address of its own.
struct BigareaLoopCard {
    QTcpSocket socket;
    QByteArray got;
    // Binds the local end to address before connecting, so the server sees each card at its own
    // loopback source address; every byte received is appended to got.
    bool connectFrom(const QString& address, quint16 port) {
        if (!socket.bind(QHostAddress(address)))
            return false;
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { got += socket.readAll(); });
        socket.connectToHost(QHostAddress("127.0.0.1"), port);
        return socket.waitForConnected(3000);
    }
    void send(const QByteArray& text) {
        socket.write(text);
        socket.flush();
    }
};

class BigareaDialog : public ::testing::Test {
protected:
    // Points the system settings at a throwaway directory, writing log/console 0 into its ini
    // before init.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QSettings(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat).setValue("log/console", "0");
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
    }
    // Closes the cards before the dialog is destroyed, then drops the server device from the
    // registry so the next test's startMain finds a fresh one.
    void TearDown() override {
        cards.clear();
        dlg.reset();
        DeviceRegistry::instance()->removeDevice(BigareaMarkConfig::serverName());
    }
    void set(const char* key, const QString& value) {
        DV_System::instance()->setLaserParam("bigarea", key, value);
    }
    // A main card listening on loopback, with sub cards at the given addresses.
    void startMain(const QStringList& subs) {
        set("cardtype", "0");
        // cardtype is set to 0 before construction, which makes the dialog a main card.
        dlg = std::make_unique<BigareaMarkConfig>();
        dlg->listenAddress = "127.0.0.1";
        // Port 0 lets the system pick a free port; the cards read the real one from serverPort.
        dlg->listenPort = 0;
        dlg->startNetwork();
        ASSERT_NE(server(), nullptr);
        ASSERT_TRUE(server()->isOpen());
        for (const QString& a : subs) {
            cards.push_back(std::make_unique<BigareaLoopCard>());
            ASSERT_TRUE(cards.back()->connectFrom(a, server()->serverPort())) << a.toStdString();
        }
        // Waits until the server has accepted every card, so the tests can rely on the client
        // list.
        ASSERT_TRUE(bdWait([&] { return server()->clientList().size() == subs.size(); }));
    }
    VX_TCPServer* server() const {
        return qobject_cast<VX_TCPServer*>(
            DeviceRegistry::instance()->GetDevice(BigareaMarkConfig::serverName()));
    }
    template <class T> T* child(const char* name) { return dlg->findChild<T*>(name); }
    QString cardChoice(int row) {
        auto* box = qobject_cast<QComboBox*>(child<QTableWidget>("tw_data")->cellWidget(row, 1));
        return box && box->currentIndex() >= 0 ? box->currentText() : QString("<none>");
    }
    void settle() {
        // A predicate that never holds turns bdWait into a 150 ms pause that still pumps events.
        bdWait([] { return false; }, 150);
    }

    QTemporaryDir dir;
    // Records notices and questions, and supplies the answer given to each question.
    mctest::FakeHost host;
    std::unique_ptr<BigareaMarkConfig> dlg;
    std::vector<std::unique_ptr<BigareaLoopCard>> cards;
};

// With no saved bigarea keys the dialog starts as a main card with a 1x1 grid of 100 by 100.
// Setting the batch size first fails because no server device exists; with a server and one card
// it gives another notice and still builds no batches.
TEST_F(BigareaDialog, AMissingGroupIsAMainCardWithOneCellAndTheTableRefuses) {
    dlg = std::make_unique<BigareaMarkConfig>();
    EXPECT_TRUE(child<QCheckBox>("cb_maincard")->isChecked());
    EXPECT_EQ(child<QSpinBox>("sb_row")->value(), 1);
    EXPECT_EQ(child<QSpinBox>("sb_col")->value(), 1);
    EXPECT_EQ(child<QSpinBox>("sb_areawidth")->value(), 100);
    EXPECT_EQ(child<QSpinBox>("sb_areaheight")->value(), 100);
    child<QPushButton>("pb_setbatchsize")->click();
    EXPECT_EQ(host.notices.value(0), "Notice|BigareaMarkConfig_8") << "no server channel";
    dlg.reset();
    startMain({"127.0.0.2"});
    child<QPushButton>("pb_setbatchsize")->click();
    EXPECT_EQ(host.notices.value(1), "Notice|BigareaMarkConfig_10");
    EXPECT_EQ(dlg->batchCount(), 0);
}

// Each form control writes its own bigarea key at once: the sub-card box sets cardtype 1 and
// disables marking, and the main-card box restores 0. Unchecking enable closes the server, and
// checking it again reopens it.
TEST_F(BigareaDialog, FormWritesItsKeysAndEnableOpensAndClosesTheServer) {
    startMain({});
    child<QSpinBox>("sb_row")->setValue(4);
    child<QSpinBox>("sb_areaheight")->setValue(250);
    child<QCheckBox>("cb_subcard")->click();
    DV_System* sys = DV_System::instance();
    EXPECT_EQ(sys->getLaserParam("bigarea", "row"), "4");
    EXPECT_EQ(sys->getLaserParam("bigarea", "areaheight"), "250");
    EXPECT_EQ(sys->getLaserParam("bigarea", "cardtype"), "1");
    EXPECT_FALSE(child<QPushButton>("pb_mark")->isEnabled());
    child<QCheckBox>("cb_maincard")->click();
    EXPECT_EQ(sys->getLaserParam("bigarea", "cardtype"), "0");
    EXPECT_TRUE(child<QPushButton>("pb_mark")->isEnabled());

    child<QCheckBox>("cb_bigareaenable")->setChecked(true);
    EXPECT_EQ(sys->getLaserParam("bigarea", "enable"), "1");
    child<QCheckBox>("cb_bigareaenable")->setChecked(false);
    EXPECT_EQ(sys->getLaserParam("bigarea", "enable"), "0");
    EXPECT_FALSE(server()->isOpen());
    child<QCheckBox>("cb_bigareaenable")->setChecked(true);
    EXPECT_TRUE(server()->isOpen());
}

// A 3x2 grid yields six batches. Without saved choices, row 0 takes the main card's entry, rows 1
// and 2 the two sub cards, and later rows have no selection. batchTarget counts from 1, so
// batchTarget(1) is row 0 and batchTarget(4) is row 3, which is empty.
TEST_F(BigareaDialog, TableRowsTakeSavedChoicesElseTheCardsInOrder) {
    set("row", "3");
    set("col", "2");
    startMain({"127.0.0.2", "127.0.0.21"});
    child<QPushButton>("pb_setbatchsize")->click();
    ASSERT_EQ(dlg->batchCount(), 6);
    EXPECT_EQ(cardChoice(0), "192.168.3.100");
    EXPECT_EQ(cardChoice(1), "127.0.0.2");
    EXPECT_EQ(cardChoice(2), "127.0.0.21");
    EXPECT_EQ(cardChoice(3), "<none>");
    EXPECT_EQ(dlg->batchTarget(4), "");
    EXPECT_EQ(dlg->batchTarget(1), "192.168.3.100");
    EXPECT_EQ(DW_Bigarea::addressOf(dlg->batchTarget(2)), "127.0.0.2") << "exactly, not 127.0.0.21";
    EXPECT_EQ(dlg->batchPen(2), "0");
    // The preview shows the grid: three columns and two rows of cell borders.
    dlg->updateCadPreviewOfSetbatch();
    const QImage preview = child<QLabel>("lb_cadprev")->pixmap(Qt::ReturnByValue).toImage();
    ASSERT_FALSE(preview.isNull());
    // Counts non-white pixels and requires more of them than the image is tall.
    int inked = 0;
    for (int y = 0; y < preview.height(); ++y)
        for (int x = 0; x < preview.width(); ++x)
            inked += preview.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_GT(inked, preview.height()) << "cell borders drawn";

    // A saved choice with a port selects the address alone; one not connected stays "none".
    set("batch0", "127.0.0.21:5000");
    set("batch1", "127.0.0.9");
    set("pen0", "7");
    // Reloading the table applies the saved keys: batch0 with a port selects the matching
    // connected card by address alone, batch1 names no connected card and shows "none" so
    // batchTarget(2) is empty, and pen0 becomes batchPen(1).
    child<QPushButton>("pb_setbatchsize")->click();
    EXPECT_EQ(cardChoice(0), "127.0.0.21");
    EXPECT_EQ(cardChoice(1), "none");
    EXPECT_EQ(dlg->batchTarget(2), "");
    EXPECT_EQ(dlg->batchPen(1), "7");
}

// Both the mark and test buttons are ignored until batchesSent is true; after that, each click
// emits its signal once.
TEST_F(BigareaDialog, MarkAndF2DoNothingBeforeTheBatchesWereSent) {
    set("row", "2");
    startMain({"127.0.0.2"});
    int start = 0, test = 0;
    QObject::connect(dlg.get(), &BigareaMarkConfig::bigareaStartMark, [&] { ++start; });
    QObject::connect(dlg.get(), &BigareaMarkConfig::bigareaMarkTest, [&] { ++test; });
    child<QPushButton>("pb_setbatchsize")->click();
    child<QPushButton>("pb_mark_2")->click();
    child<QPushButton>("pb_marktest")->click();
    EXPECT_EQ(start + test, 0);
    dlg->batchesSent = true;
    child<QPushButton>("pb_mark_2")->click();
    child<QPushButton>("pb_marktest")->click();
    EXPECT_EQ(start, 1);
    EXPECT_EQ(test, 1);
}

// triggerMark sends subMark only to the sub cards in workingCards and reports through markSelf
// whether the main card is among them.
TEST_F(BigareaDialog, TheRunWaitsForTheCardsGivenWorkAndEndsOnce) {
    set("enable", "1");
    set("row", "3");
    startMain({"127.0.0.2", "127.0.0.3"});
    child<QPushButton>("pb_setbatchsize")->click();
    int finished = 0;
    QObject::connect(dlg.get(), &BigareaMarkConfig::markFinishedSignal, [&] { ++finished; });
    // The transfer gave work to the main card and to 127.0.0.2; 127.0.0.3 got none.
    dlg->batchesSent = true;
    dlg->workingCards = QStringList{"192.168.3.100", "127.0.0.2"};
    bool markSelf = false;
    ASSERT_TRUE(dlg->triggerMark(&markSelf));
    EXPECT_TRUE(markSelf);
    ASSERT_TRUE(bdWait([&] { return cards[0]->got.contains("]"); }));
    settle();
    EXPECT_EQ(cards[0]->got, QByteArray("[subMark]"));
    EXPECT_TRUE(cards[1]->got.isEmpty()) << "a card without work would mark an old batch";

    // A done report from a card outside workingCards, and a frame split mid-word, must not end the
    // run; the run ends only when the remaining fragment completes the first card's state frame.
    cards[1]->send("[Mkstate,1]");
    cards[0]->send("[s][Mkst");
    settle();
    EXPECT_FALSE(dlg->reportMarkDone()) << "the main card reports to itself";
    EXPECT_FALSE(dlg->allSubcardsMarked());
    EXPECT_EQ(finished, 0);
    cards[0]->send("ate,1]");
    ASSERT_TRUE(bdWait([&] { return finished == 1; }));
    // A repeated done report after the run has ended does not fire the signal again.
    cards[0]->send("[Mkstate,1]");
    settle();
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(dlg->allSubcardsMarked());
    EXPECT_FALSE(dlg->lastRunFailed());

    // A failed mark ends the wait as well, as failed.
    dlg->workingCards = QStringList{"127.0.0.2"};
    // Only a sub card has work here, so markSelf comes back false, and a -1 state ends the run as
    // failed.
    ASSERT_TRUE(dlg->triggerMark(&markSelf));
    EXPECT_FALSE(markSelf);
    cards[0]->send("[Mkstate,-1]");
    ASSERT_TRUE(bdWait([&] { return finished == 2; }));
    EXPECT_TRUE(dlg->lastRunFailed());

    // The main card's own batch fails to start: the run still ends, as failed.
    dlg->workingCards = QStringList{"192.168.3.100", "127.0.0.2"};
    ASSERT_TRUE(dlg->triggerMark(&markSelf));
    cards[0]->send("[Mkstate,1]");
    settle();
    EXPECT_EQ(finished, 2);
    // The sub card has already finished, so reporting the main card's failure ends the wait as the
    // third finished run.
    dlg->reportOwnMarkFailed();
    EXPECT_EQ(finished, 3);
    EXPECT_TRUE(dlg->lastRunFailed());
}

// stopMark reaches only cards that are batch targets: with batch1 set to the second card and
// batch2 none, the first card receives nothing.
TEST_F(BigareaDialog, StopOffsetAndPowerOffReachTheirCards) {
    set("enable", "1");
    set("row", "3");
    startMain({"127.0.0.2", "127.0.0.3"});
    set("batch1", "127.0.0.3");
    set("batch2", "none");
    child<QPushButton>("pb_setbatchsize")->click();
    dlg->batchesSent = true;
    dlg->stopSubcardMark();
    ASSERT_TRUE(bdWait([&] { return cards[1]->got.contains("]"); }));
    settle();
    EXPECT_EQ(cards[1]->got, QByteArray("[stopMark]"));
    EXPECT_TRUE(cards[0]->got.isEmpty()) << "not a batch target";
    cards[1]->got.clear();

    auto* clients = child<QTableWidget>("lw_client");
    ASSERT_EQ(clients->rowCount(), 2);
    // With no client row selected, setting the offset only gives a notice.
    child<QPushButton>("pb_setoffset")->click();
    EXPECT_EQ(host.notices.value(0), "Notice|BigareaMarkConfig_14");
    // The order of the client table is not fixed, so the first card's row is found by its address
    // prefix.
    const int row = clients->item(0, 0)->text().startsWith("127.0.0.2:") ? 0 : 1;
    clients->selectRow(row);
    child<QDoubleSpinBox>("laseroffsetx")->setValue(1.5);
    child<QDoubleSpinBox>("laseroffsety")->setValue(-2);
    child<QDoubleSpinBox>("laserangel")->setValue(0.3);
    child<QPushButton>("pb_setoffset")->click();
    ASSERT_TRUE(bdWait([&] { return cards[0]->got.contains("]"); }));
    // The command carries x, y and angle in that order, as typed in the spin boxes.
    EXPECT_EQ(cards[0]->got, QByteArray("[CanvasOffset,1.5,-2,0.3]"));
    EXPECT_EQ(child<QDoubleSpinBox>("laseroffsetx")->value(), 0.0) << "the values are increments";
    cards[0]->got.clear();

    // Powering the sub cards off asks first.
    host.answer = false;
    // A refused confirmation sends nothing; once it is accepted, every connected card gets
    // ShutDown, whether it is a batch target or not.
    child<QPushButton>("pb_shutdown")->click();
    settle();
    EXPECT_EQ(host.questions.size(), 1);
    EXPECT_TRUE(cards[0]->got.isEmpty() && cards[1]->got.isEmpty());
    host.answer = true;
    child<QPushButton>("pb_shutdown")->click();
    ASSERT_TRUE(bdWait([&] { return cards[0]->got == "[ShutDown]" && cards[1]->got == "[ShutDown]"; }));
}

} // namespace
