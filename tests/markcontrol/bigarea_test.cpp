// The big-area link: the cell block's text, messages cut at "]" in the order they came however
// the chunks fall, exact card addresses, the sub card's handling of a whole block and of the
// control messages, the main card's wait for exactly the cards it gave work, and the sub card's
// side over a real TCP connection on loopback.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <cmath>
#include <limits>

#include "comm/vx_device.h"
#include "engine/base/dv_system.h"
#include "marking/control/dw_bigarea.h"
#include "marking/control/dw_controlcardmanager.h"
#include "engine/entities/dv_graphic.h"
#include "marking/control/dw_lasermanager.h"
#include "motion/core/ydkzmgr.h"
#include "support/fake_host.h"

namespace {

// Polls pred, pumping the Qt event loop for up to 5 ms and then sleeping 1 ms on each pass, until
// pred holds or ms has passed; it returns false on timeout. Passing a predicate that is always
// false turns it into a fixed wait that still delivers socket signals, which send() and several
// tests rely on.
bool baWaitFor(const std::function<bool()>& pred, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > ms)
            return false;
        // Socket reads and the manager's slots run on this thread, so without this call the
        // predicate could never change.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

TEST(BigareaText, ACellBlockCarriesThePenThePointsAndFineCoordinates) {
    DV_LaserParams pen;
    // Each field 1..FieldCount-1 holds its own index as text, so a line in the block shows which
    // field it came from: block[29] carries 29, and laser_power is then set to 50 to check it is
    // written.
    for (int i = 1; i < DV_LaserParams::FieldCount; ++i)
        pen.setValue(i, QString::number(i));
    pen.laser_power = "50";
    const QStringList block = DW_Bigarea::cellBlock(3, pen, {{DV_Vector(12.5, -3), DV_Vector(20, -3)}});
    // One "[penstart]", 29 pen lines each prefixed with the pen number 3, "[Start]", one line per
    // point and "[End]": 1 + 29 + 1 + 2 + 1 = 34.
    ASSERT_EQ(block.size(), 1 + 29 + 1 + 2 + 1);
    EXPECT_EQ(block[0], "[penstart]");
    EXPECT_EQ(block[1], "[3,laser_power,50]");
    EXPECT_EQ(block[29], "[3,markendpoint_times,29]");
    // A path's first point carries 0 and each following point carries 1, so 12.5,-3 opens the path
    // and 20,-3 continues it.
    EXPECT_EQ(block.mid(30), (QStringList{"[Start]", "[0,12.5,-3]", "[1,20,-3]", "[End]"}));
    // Coordinates survive to well below a micrometre.
    for (double v : {123.456789, 1.0 / 3.0, -987.654321012, 1e-7}) {
        const QString text = DW_Bigarea::coordText(v);
        // The tolerance is relative (1e-10 of the value) plus 1e-15, so even 1e-7 must come back
        // nearly exactly rather than being rounded to zero.
        EXPECT_NEAR(text.toDouble(), v, std::fabs(v) * 1e-10 + 1e-15) << text.toStdString();
    }
}

TEST(BigareaText, CardsAreMatchedByTheirExactAddress) {
    const QStringList clients{"192.168.3.110:5000", "192.168.3.11:6000", "192.168.3.2:7000"};
    EXPECT_EQ(DW_Bigarea::clientOf(clients, "192.168.3.11"), "192.168.3.11:6000");
    EXPECT_EQ(DW_Bigarea::clientOf(clients, "192.168.3.110"), "192.168.3.110:5000");
    // An address that is a prefix of others but equal to none, and an empty address, both give an
    // empty string.
    EXPECT_EQ(DW_Bigarea::clientOf(clients, "192.168.3.1"), "");
    EXPECT_EQ(DW_Bigarea::clientOf(clients, ""), "");
    // clampPen limits a pen to 0..99: -4 gives 0 and 250 gives 99.
    EXPECT_EQ(DW_Bigarea::clampPen(-4), 0);
    EXPECT_EQ(DW_Bigarea::clampPen(250), 99);
}

TEST(BigareaText, MessagesAreCutInOrderAcrossChunks) {
    BigareaSplitter s;
    // Text before the first "[" is dropped, and the half message "[Mkst" is held until its "]"
    // arrives.
    EXPECT_EQ(s.feed("junk[Mkst"), QStringList());
    EXPECT_EQ(s.feed("ate,1][CardStat,"), QStringList{"[Mkstate,1]"});
    EXPECT_EQ(s.feed("0]"), QStringList{"[CardStat,0]"});
    // Several messages in one chunk come out in order; "tail" between a "]" and the next "[" is
    // discarded while "[c" is held.
    EXPECT_EQ(s.feed("[a][b]tail[c"), (QStringList{"[a]", "[b]"}));
    EXPECT_EQ(s.feed("]"), QStringList{"[c]"});
    // A message that never ends is not kept without bound.
    s.feed("[");
    for (int i = 0; i < 20; ++i)
        s.feed(QByteArray(BigareaSplitter::MaxPending / 10, 'x'));
    EXPECT_LE(s.pending().size(), BigareaSplitter::MaxPending);
    // After the overflow, a fresh "[" starts a new message, so the link is not stuck on the
    // endless one.
    EXPECT_EQ(s.feed("[ok]"), QStringList{"[ok]"});
}

// Records each receiver action as a line of text, so a test can compare both which actions ran and
// their order; rx must be set before feeding, because subMark reads rx->points.
struct BaTrace {
    QStringList calls;
    BigareaReceiver* rx = nullptr;
    BigareaReceiver::Actions actions() {
        BigareaReceiver::Actions a;
        // Records how many paths the receiver holds at the moment of the trigger.
        a.subMark = [this] { calls << QString("mark:%1 paths").arg(rx->points.size()); };
        a.stopMark = [this] { calls << "stop"; };
        a.shutdown = [this] { calls << "shutdown"; };
        a.canvasOffset = [this](double x, double y, double z) { calls << QString("offset %1 %2 %3").arg(x).arg(y).arg(z); };
        a.penParam = [this](int p, const QString& k, const QString& v) { calls << QString("pen %1 %2=%3").arg(p).arg(k, v); };
        return a;
    }
};

TEST(BigareaReceive, ABlockActsWholeAndInTheOrderItCame) {
    BaTrace t;
    BigareaReceiver rx(t.actions());
    t.rx = &rx;
    // The block's end and the trigger in one chunk: the new cell is marked.
    rx.feed("[penstart][4,laser_power,60][Start][0,1,2][1,3,4][0,5,6]");
    EXPECT_TRUE(t.calls.isEmpty()) << "nothing acts before the block is whole";
    rx.feed("[End][subMark]");
    // The pen value is applied at "[End]", before the "[subMark]" that followed it in the same
    // chunk.
    EXPECT_EQ(t.calls, (QStringList{"pen 4 laser_power=60", "mark:2 paths"}));
    EXPECT_EQ(rx.pen, 4);
    ASSERT_EQ(rx.points.size(), 2u);
    EXPECT_EQ(rx.points[0].size(), 2u);
    EXPECT_DOUBLE_EQ(rx.points[0][1].y, 4.0);

    t.calls.clear();
    // An unfinished block leaves the last cell as it was; bad values are dropped.
    rx.feed("[penstart][140,laser_power,1][Start][3,1,1][0,nan,1][0,7,8][CanvasOffset,1,inf,0]"
            "[CanvasOffset,1,-0.5,0][CanvasOffset,1][stopMark][ShutDown]");
    // Only the well-formed offset acts: no "pen" line for pen 140, and neither the inf offset nor
    // the short offset gives a call.
    EXPECT_EQ(t.calls, (QStringList{"offset 1 -0.5 0", "stop", "shutdown"}));
    // The block is not yet ended, so these two paths are still the earlier cell's.
    EXPECT_EQ(rx.points.size(), 2u);
    rx.feed("[End]");
    ASSERT_EQ(rx.points.size(), 2u);
    EXPECT_EQ(rx.points[0], PointPath{DV_Vector(1, 1)}) << "a continued point without a path starts one";
    EXPECT_EQ(rx.points[1], PointPath{DV_Vector(7, 8)});
    // Only the nan point counts as dropped; the inf offset is not counted here.
    EXPECT_EQ(rx.dropped, 1) << "the point with a bad number";
    EXPECT_EQ(rx.pen, 4) << "a pen outside 0..99 is ignored";
}

TEST(BigareaCompletionWait, OnlyCardsGivenWorkCountAndAFailureIsAFailure) {
    BigareaCompletion c;
    // Before start() there is nothing to wait for, and the result is Pending.
    EXPECT_EQ(c.result(), BigareaCompletion::Pending);
    c.start({"192.168.3.11", "192.168.3.12"});
    // Only the addresses passed to start() count; a report from any other card leaves the result
    // unchanged.
    EXPECT_EQ(c.report("192.168.3.13", 1), BigareaCompletion::Pending) << "a card without work";
    EXPECT_EQ(c.report("192.168.3.11", 0), BigareaCompletion::Pending) << "0 is not finished";
    EXPECT_EQ(c.report("192.168.3.11", 1), BigareaCompletion::Pending);
    // Finished comes only once every card given work has reported 1.
    EXPECT_EQ(c.report("192.168.3.12", 1), BigareaCompletion::Finished);
    // start() begins a new wait, clearing the earlier Finished result.
    c.start({"192.168.3.11", "192.168.3.12"});
    EXPECT_EQ(c.report("192.168.3.12", DW_Bigarea::MarkFailed), BigareaCompletion::Failed);
    // One MarkFailed makes the whole run Failed, and a later success from another card does not
    // undo it.
    EXPECT_EQ(c.report("192.168.3.11", 1), BigareaCompletion::Failed);
}

class BaHost : public mctest::FakeHost {
public:
    // Records each peer that asks for a shutdown and answers with allow, so tests can check both
    // the question and the outcome.
    bool isShutdownPeerAllowed(const QString& peer) override {
        peers << peer;
        return allow;
    }
    void shutdownPc() override { ++shutdowns; }
    void bigareaMarkFailed() override { ++failedMarks; }
    int failedMarks = 0;
    bool allow = false;
    int shutdowns = 0;
    QStringList peers;
};

class BigareaSubcard : public ::testing::Test {
protected:
    // Each test gets a fresh settings folder, with console logging turned off in its ini file, and
    // a loopback link whose server stands for the main card. The test waits until the server has
    // seen the client, so that writes are not lost.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QSettings(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat).setValue("log/console", "0");
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
        ASSERT_TRUE(server.open());
        client.setRemotePort(server.serverPort());
        ASSERT_TRUE(client.open());
        ASSERT_TRUE(baWaitFor([&] { return !server.clientList().isEmpty(); }));
        // Data from the main card is accepted only from this address, and the loopback client's
        // peer is 127.0.0.1.
        mgr->bigareaMainAddress = "127.0.0.1";
        // Whatever the server writes reaches the manager's receive path, just as a sub card
        // receives it from its main card.
        QObject::connect(&client, &VX_Device::readReady, mgr, &DW_ControlcardManager::reciveMainCardData);
        DW_LaserManager::Instance().setPens(DV_System::instance()->defaultPenParams());
    }
    void TearDown() override {
        // The manager is a process-wide singleton, so the link and the main address are restored
        // here to keep one test's state out of the next.
        QObject::disconnect(&client, nullptr, mgr, nullptr);
        mgr->bigareaMainAddress = DW_Bigarea::mainAddress();
    }
    void send(const QByteArray& text) {
        // A failed ASSERT here leaves only send(), not the calling test.
        ASSERT_TRUE(server.write(text));
        // A fixed 150 ms wait lets the bytes arrive and be handled before the caller checks the
        // result.
        baWaitFor([] { return false; }, 150);
    }

    QTemporaryDir dir;
    BaHost host;
    // Port 0 lets the system pick a free port; the client's port is replaced in SetUp by the one
    // the server actually got.
    VX_TCPServer server{"main-test", "127.0.0.1", 0};
    VX_TCPClient client{"sub-test", "127.0.0.1", 1};
    DW_ControlcardManager* mgr = DW_ControlcardManager::Instance();
};

TEST_F(BigareaSubcard, ABlockInPiecesBecomesTheCellAndItsPen) {
    const QStringList block =
        DW_Bigarea::cellBlock(5, DW_LaserManager::Instance().getPen(0), {{DV_Vector(0.1234567891, 2), DV_Vector(3, 4)}});
    const QByteArray all = block.join("").toLatin1();
    QByteArray withPower = all;
    // Inserts a laser_power of 77 ahead of the real value and turns the old value into an unknown
    // "ignored" key. Pen 5 must end with 77, and the unknown key must not spoil the block.
    withPower.replace("[5,laser_power,", "[5,laser_power,77][5,ignored,");
    // Cut in the middle of messages.
    send(withPower.left(37));
    send(withPower.mid(37, 200));
    send(withPower.mid(237));
    // The cell appears only after the last piece delivers "[End]".
    ASSERT_TRUE(baWaitFor([&] { return !mgr->bigareaPoints.empty(); }));
    EXPECT_EQ(mgr->bigareaPen, 5);
    ASSERT_EQ(mgr->bigareaPoints.size(), 1u);
    EXPECT_NEAR(mgr->bigareaPoints[0][0].x, 0.1234567891, 1e-12);
    EXPECT_EQ(DW_LaserManager::Instance().getPen(5).laser_power, "77");
}

TEST_F(BigareaSubcard, ShutDownActsOnlyWithTheLocalOptIn) {
    // The host is asked with the peer's address and refuses, so no shutdown happens.
    send("[ShutDown]");
    EXPECT_EQ(host.shutdowns, 0);
    EXPECT_EQ(host.peers, QStringList{"127.0.0.1"});
    host.allow = true;
    // Once allowed, a "[ShutDown]" split across two writes still acts exactly once.
    send("[Shut");
    send("Down]");
    EXPECT_EQ(host.shutdowns, 1);
}

TEST_F(BigareaSubcard, DataFromAnotherPeerIsIgnoredAndOffsetsAdd) {
    DV_System::instance()->setLaserParam("zazuziviz", "bigarea_offsetx", "0");
    DV_System::instance()->setLaserParam("zazuziviz", "bigarea_offsety", "0");
    DV_System::instance()->setLaserParam("zazuziviz", "bigarea_angle", "0");
    // Each message adds to the offset: x 1 and y -0.5, sent twice, give 2.0 and -1.0 on top of the
    // zeroed parameters.
    send("[CanvasOffset,1,-0.5,0][CanvasOffset,1,-0.5,0]");
    DW_LaserManager& lm = DW_LaserManager::Instance();
    EXPECT_DOUBLE_EQ(lm.bigareaOffsetX, 2.0);
    EXPECT_DOUBLE_EQ(lm.bigareaOffsetY, -1.0);
    EXPECT_DOUBLE_EQ(lm.bigareaAngle, 0.0);
    // The loopback peer no longer matches the main address, so its data must be ignored.
    mgr->bigareaMainAddress = "192.168.3.100";
    send("[CanvasOffset,5,5,5]");
    EXPECT_DOUBLE_EQ(lm.bigareaOffsetX, 2.0) << "not the main card's link";
}

TEST_F(BigareaSubcard, AMarkThatCannotStartIsReportedAsFailed) {
    // Nothing received yet: the mark cannot start, and the main card hears so.
    mgr->bigareaPoints.clear();
    QByteArray got;
    QObject::connect(&server, &VX_Device::readReady, [&](const QByteArray& d) { got += d; });
    send("[subMark]");
    // The sub card answers on the same link, and the wait ends at the first complete message.
    ASSERT_TRUE(baWaitFor([&] { return got.contains("]"); }));
    EXPECT_EQ(got, QByteArray("[Mkstate,-1]"));
    // The host is told of the failure once as well.
    EXPECT_EQ(host.failedMarks, 1) << "a main card hears of its own failure from the host";
}

TEST_F(BigareaSubcard, ASubCardConnectsReportsItsStationAndListens) {
    DV_System* sys = DV_System::instance();
    // Marks this station as an enabled sub card (card type 1), so connectMainCard acts.
    sys->setLaserParam("bigarea", "enable", "1");
    sys->setLaserParam("bigarea", "cardtype", "1");
    sys->setLaserParam("zazuziviz", "bigarea_offsetx", "0");
    VX_TCPServer main("main-conn", "127.0.0.1", 0);
    ASSERT_TRUE(main.open());
    mgr->bigareaMainPort = main.serverPort();
    mgr->bigareaOwnAddress = "127.0.0.2";
    QByteArray got;
    QObject::connect(&main, &VX_Device::readReady, [&](const QByteArray& d) { got += d; });
    mgr->connectMainCard();
    ASSERT_TRUE(baWaitFor([&] { return got.contains("]"); }));
    // The expected state follows station 0: 1 when its state is 0, otherwise 0.
    const int linked = YdkzMgr().stationState(0) == 0 ? 1 : 0;
    EXPECT_EQ(got, QString("[CardStat,%1]").arg(linked).toLatin1());
    // The sub card's link is registered under "sub" plus its own address.
    ASSERT_NE(DeviceRegistry::instance()->GetDevice("sub127.0.0.2"), nullptr);
    // A second call while the link is open must not open another one: the main side still sees one
    // client.
    mgr->connectMainCard();
    baWaitFor([] { return false; }, 100);
    EXPECT_EQ(main.clientList().size(), 1) << "an open link is kept";

    ASSERT_TRUE(main.write(QByteArray("[CanvasOffset,3,0,0]")));
    // The main card's message reaches the laser manager over the real link; with bigarea_offsetx
    // at 0, x becomes 3.
    ASSERT_TRUE(baWaitFor([] { return DW_LaserManager::Instance().bigareaOffsetX == 3.0; }));

    sys->setLaserParam("bigarea", "cardtype", "0");
    // With card type 0 this station is a main card, and sendCardStat refuses to send.
    EXPECT_FALSE(mgr->sendCardStat(1, false)) << "a main card sends no state";
    // Removes the link and restores the port and address, because the manager and the registry
    // outlive the test.
    DeviceRegistry::instance()->removeDevice("sub127.0.0.2");
    mgr->bigareaMainPort = DW_Bigarea::MainPort;
    mgr->bigareaOwnAddress.clear();
}

class BaMainHost : public mctest::FakeHost {
public:
    // Records the requested size and grid as "w x h c x r" and returns the prepared cells,
    // whatever the document.
    std::vector<BigareaCell> bigareaCells(DV_EntityContainer*, double w, double h, int c, int r) override {
        asked = QString("%1x%2 %3x%4").arg(w).arg(h).arg(c).arg(r);
        return cells;
    }
    std::vector<BigareaCell> cells;
    QString asked;
};

// A card on the loopback range at its own address.
struct BaCard {
    QTcpSocket socket;
    QByteArray got;
    bool connectFrom(const QString& address, quint16 port) {
        if (!socket.bind(QHostAddress(address)))
            return false;
        socket.connectToHost(QHostAddress("127.0.0.1"), port);
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { got += socket.readAll(); });
        return socket.waitForConnected(3000);
    }
};

TEST(BigareaMain, CellsGoToTheirExactCardOnceAndTheMainCardKeepsItsOwn) {
    BaMainHost host;
    DV_Graphic drawing;
    drawing.setLaserParams(DV_System::instance()->defaultPenParams());
    host.document = &drawing;
    DW_ControlcardManager* mgr = DW_ControlcardManager::Instance();
    mgr->bigareaMainAddress = "127.0.0.1";
    EXPECT_TRUE(mgr->bigareaMark(100, 50, 2, 1).isEmpty()) << "no server channel";

    auto* server = new VX_TCPServer("main127.0.0.1", "127.0.0.1", 0);
    DeviceRegistry::instance()->registerDevice(server);
    ASSERT_TRUE(server->open());
    BaCard near, far;
    ASSERT_TRUE(near.connectFrom("127.0.0.2", server->serverPort()));
    ASSERT_TRUE(far.connectFrom("127.0.0.21", server->serverPort()));
    ASSERT_TRUE(baWaitFor([&] { return server->clientList().size() == 2; }));

    const std::vector<std::vector<DV_Vector>> square{{DV_Vector(1, 1), DV_Vector(2, 1)}};
    host.cells = {
        {"127.0.0.2", "3", square},     // sent to 127.0.0.2 only, not to 127.0.0.21
        {"127.0.0.2", "4", square},     // a card takes its first cell only
        {"127.0.0.9", "5", square},     // not connected: no work
        {"127.0.0.1", "150", square},   // the main card's own cell, pen limited to 99
        {"", "6", square},              // no card
        {"127.0.0.21", "", square},     // no pen
        {"127.0.0.21", "7", {}},        // empty cell
    };
    const QStringList working = mgr->bigareaMark(100, 50, 2, 1);
    EXPECT_EQ(host.asked, "100x50 2x1");
    EXPECT_EQ(working, (QStringList{"127.0.0.2", "127.0.0.1"}));
    // The expected bytes are the block for pen 3, built from the drawing's own pen 3 and the same
    // paths.
    const QByteArray block = DW_Bigarea::cellBlock(3, drawing.getLaserParams().at(3), square).join("").toLatin1();
    ASSERT_TRUE(baWaitFor([&] { return near.got.size() >= block.size(); }));
    // The extra 100 ms would let the card's second cell arrive if it were sent, and the exact
    // comparison below would then fail.
    baWaitFor([] { return false; }, 100);
    EXPECT_EQ(near.got, block);
    EXPECT_TRUE(far.got.isEmpty());
    // The main card keeps its own cell locally, with pen 150 limited to 99.
    EXPECT_EQ(mgr->bigareaPen, 99);
    EXPECT_EQ(mgr->bigareaPoints, square);
    DeviceRegistry::instance()->removeDevice("main127.0.0.1");
    mgr->bigareaMainAddress = DW_Bigarea::mainAddress();
}

class BaHoldHost : public mctest::FakeHost {
public:
    // While hold is true, the run stays open until the cards report.
    bool bigareaHoldsRun() override { return hold; }
    bool hold = true;
};

TEST(BigareaMain, AMainCardRunStaysOpenUntilTheCardsGivenWorkReport) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QSettings(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat).setValue("log/console", "0");
    ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
    BaHoldHost host;
    DV_Graphic drawing;
    host.document = &drawing;
    // Opens the running dialog that hideWorkingDlg is expected to close.
    host.showWorkingDlg("Running", 0, true, false, QString());
    DW_ControlcardManager* mgr = DW_ControlcardManager::Instance();
    int finished = 0;
    const auto c = QObject::connect(mgr, &DW_ControlcardManager::runFinished, [&] { ++finished; });
    // With the host holding the run, closing is put off: no runFinished, the dialog stays open and
    // no mark is counted.
    mgr->hideWorkingDlg();
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(host.dialogVisible);
    EXPECT_EQ(host.marked, 0) << "nothing counted before the cards reported";
    host.hold = false;
    // Once released, the same call finishes the run exactly once, closes the dialog and counts one
    // mark.
    mgr->hideWorkingDlg();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(host.dialogVisible);
    EXPECT_EQ(host.marked, 1);
    // The lambda captures the local counter, and the singleton manager would outlive it, so the
    // connection is dropped here.
    QObject::disconnect(c);
}

} // namespace
