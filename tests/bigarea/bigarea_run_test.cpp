// A big-area run end to end: the main card's dialog serves on 192.168.3.100:9022 in a network
// namespace of its own, three sub cards connect from namespaces of theirs over veth pairs on a
// bridge, and a batch over the three marks every cell exactly once. The sub cards read the link
// with the marking control's own receiver; marking is counting what arrived.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <sys/stat.h>

#include "../markcontrol/support/fake_host.h"
#include "comm/vx_device.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "marking/control/dw_bigarea.h"
#include "marking/control/dw_lasermanager.h"
#include "production/bigarea/bigareamarkconfig.h"

namespace {

bool baRunWait(const std::function<bool()>& pred, int ms = 5000) {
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

bool baSh(const std::string& cmd) {
    return std::system((cmd + " >/dev/null 2>&1").c_str()) == 0;
}

// The main card's namespace with a bridge at 192.168.3.100, and one namespace per sub card
// joined to that bridge by a veth pair. Names carry the process id; namespaces left by a test
// process that died are removed first.
class BigareaNets {
public:
    explicit BigareaNets(const QStringList& subAddresses) {
        if (geteuid() != 0) {
            reason = "needs root (network namespaces and veth pairs)";
            return;
        }
        removeStale();
        const std::string pid = std::to_string(getpid());
        mainNs = "vxba" + pid + "m";
        const std::string br = "vxbb" + pid;
        const std::string inMain = "ip netns exec " + mainNs + " ";
        bool ok = baSh("ip netns add " + mainNs);
        if (ok)
            made.push_back(mainNs);
        ok = ok && baSh(inMain + "sysctl -w net.ipv6.conf.all.disable_ipv6=1") &&
             baSh(inMain + "ip link add " + br + " type bridge") &&
             baSh(inMain + "ip link set " + br + " up") &&
             baSh(inMain + "ip addr add 192.168.3.100/24 dev " + br);
        for (int i = 0; ok && i < subAddresses.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            const std::string ns = "vxba" + pid + "s" + n;
            const std::string hostEnd = "vxb" + n + "m" + pid;
            const std::string subEnd = "vxb" + n + "s" + pid;
            const std::string inSub = "ip netns exec " + ns + " ";
            ok = baSh("ip netns add " + ns);
            if (ok)
                made.push_back(ns);
            ok = ok && baSh(inSub + "sysctl -w net.ipv6.conf.all.disable_ipv6=1") &&
                 baSh("ip link add " + hostEnd + " type veth peer name " + subEnd) &&
                 baSh("ip link set " + hostEnd + " netns " + mainNs) &&
                 baSh("ip link set " + subEnd + " netns " + ns) &&
                 baSh(inMain + "ip link set " + hostEnd + " master " + br) &&
                 baSh(inMain + "ip link set " + hostEnd + " up") &&
                 baSh(inSub + "ip addr add " + subAddresses[i].toStdString() + "/24 dev " + subEnd) &&
                 baSh(inSub + "ip link set " + subEnd + " up");
            subNs.push_back(ns);
        }
        if (!ok) {
            reason = "cannot create the namespaces and veth pairs";
            return;
        }
        rootFd = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        if (rootFd < 0)
            reason = "cannot open this thread's network namespace";
    }
    ~BigareaNets() {
        leave();
        if (rootFd >= 0)
            close(rootFd);
        // Deleting a namespace removes its ends of the pairs and the bridge with it.
        for (const std::string& ns : made)
            baSh("ip netns del " + ns);
    }
    bool ready() const { return reason.empty(); }
    // Sockets made by this thread until leave() belong to the namespace.
    bool enter(const std::string& ns) {
        const int fd = open(("/var/run/netns/" + ns).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool ok = setns(fd, CLONE_NEWNET) == 0;
        close(fd);
        return ok;
    }
    void leave() {
        if (rootFd >= 0)
            setns(rootFd, CLONE_NEWNET);
    }

    std::string reason;
    std::string mainNs;
    std::vector<std::string> subNs;

private:
    static void removeStale() {
        FILE* p = popen("ip netns list 2>/dev/null", "r");
        if (!p)
            return;
        char line[256];
        std::vector<std::string> stale;
        while (fgets(line, sizeof line, p)) {
            std::istringstream ls(line);
            std::string name;
            ls >> name;
            if (name.rfind("vxba", 0) != 0)
                continue;
            const std::string pid = name.substr(4, name.find_first_not_of("0123456789", 4) - 4);
            struct stat st;
            if (!pid.empty() && stat(("/proc/" + pid).c_str(), &st) != 0)
                stale.push_back(name);
        }
        pclose(p);
        for (const std::string& n : stale)
            baSh("ip netns del " + n);
    }

    int rootFd = -1;
    std::vector<std::string> made;
};

// A sub card as the link sees it: it reports its board linked, keeps the last whole batch and
// on "[subMark]" marks it (counts it) and reports "[Mkstate,1]".
struct BigareaSubCard {
    explicit BigareaSubCard(const QString& address)
        : link("sub" + address, DW_Bigarea::mainAddress(), DW_Bigarea::MainPort), rx(actions()) {
        QObject::connect(&link, &VX_Device::readReady, [this](const QByteArray& d) { rx.feed(d); });
    }
    BigareaReceiver::Actions actions() {
        BigareaReceiver::Actions a;
        a.subMark = [this] {
            ++marks;
            marked = rx.points;
            markedPen = rx.pen;
            link.write(DW_Bigarea::markStateMessage(DW_Bigarea::MarkFinished).toLatin1());
        };
        a.shutdown = [this] { ++shutdowns; };
        a.cell = [this] { ++cells; };
        return a;
    }
    VX_TCPClient link;
    BigareaReceiver rx;
    int cells = 0;
    int marks = 0;
    int shutdowns = 0;
    int markedPen = -1;
    std::vector<PointPath> marked;
};

class BigareaRunHost : public mctest::FakeHost {
public:
    std::vector<BigareaCell> bigareaCells(DV_EntityContainer* d, double w, double h, int rows,
                                          int cols) override {
        return dialog ? dialog->batchCells(d, w, h, rows, cols) : std::vector<BigareaCell>();
    }
    BigareaMarkConfig* dialog = nullptr;
};

double baLength(const std::vector<PointPath>& paths) {
    double sum = 0;
    for (const PointPath& p : paths)
        for (std::size_t i = 1; i < p.size(); ++i)
            sum += std::hypot(p[i].x - p[i - 1].x, p[i].y - p[i - 1].y);
    return sum;
}

TEST(BigareaRun, ABatchOverThreeNamespacesMarksEveryCellOnce) {
    // .11 and .110 side by side: a target compared by prefix would reach the wrong card.
    const QStringList subs{"192.168.3.110", "192.168.3.11", "192.168.3.12"};
    BigareaNets nets(subs);
    if (!nets.ready())
        GTEST_SKIP() << nets.reason;

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        QSettings ini(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat);
        ini.setValue("log/console", "0");
        ini.setValue("bigarea/enable", "1");
        ini.setValue("bigarea/cardtype", "0");
        ini.setValue("bigarea/row", "3");
        ini.setValue("bigarea/col", "1");
        ini.setValue("bigarea/areawidth", "300");
        ini.setValue("bigarea/areaheight", "100");
        // Saved targets: the cells from left to right go to .110, .11 (with a port, as an older
        // save held it) and .12, each with a pen of its own.
        ini.setValue("bigarea/batch0", "192.168.3.110");
        ini.setValue("bigarea/batch1", "192.168.3.11:5000");
        ini.setValue("bigarea/batch2", "192.168.3.12");
        ini.setValue("bigarea/pen0", "4");
        ini.setValue("bigarea/pen1", "5");
        ini.setValue("bigarea/pen2", "6");
    }
    ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));

    // Cells are 100 mm wide: x in [-150,-50], [-50,50], [50,150].
    DV_Graphic drawing;
    drawing.setLaserParams(DV_System::instance()->defaultPenParams());
    drawing.addEntity(new DV_Line(&drawing, DV_LineData(DV_Vector(-120, -10), DV_Vector(-80, -10))));
    drawing.addEntity(
        new DV_Line(&drawing, DV_LineData(DV_Vector(-70, 20), DV_Vector(-30, 20)))); // crosses -50
    drawing.addEntity(new DV_Line(&drawing, DV_LineData(DV_Vector(60, 30), DV_Vector(60, -30))));
    // The splitter widens the area by 0.1 mm on each side, so the first border lies at -50.1.
    const double expected[3] = {40 + 19.9, 20.1, 60};

    BigareaRunHost host;
    host.document = &drawing;
    BigareaMarkConfig dlg;
    host.dialog = &dlg;
    int finished = 0;
    QObject::connect(&dlg, &BigareaMarkConfig::markFinishedSignal, [&] { ++finished; });

    ASSERT_TRUE(nets.enter(nets.mainNs));
    dlg.startNetwork();
    nets.leave();
    VX_TCPServer* server =
        qobject_cast<VX_TCPServer*>(DeviceRegistry::instance()->GetDevice(BigareaMarkConfig::serverName()));
    ASSERT_NE(server, nullptr);
    ASSERT_TRUE(server->isOpen());

    std::vector<std::unique_ptr<BigareaSubCard>> cards;
    for (int i = 0; i < subs.size(); ++i) {
        cards.push_back(std::make_unique<BigareaSubCard>(subs[i]));
        ASSERT_TRUE(nets.enter(nets.subNs[i]));
        const bool open = cards.back()->link.open();
        nets.leave();
        ASSERT_TRUE(open) << subs[i].toStdString();
        cards.back()->link.write(DW_Bigarea::cardStateMessage(1).toLatin1());
    }
    ASSERT_TRUE(baRunWait([&] {
        return dlg.cardStates.size() == 3 && dlg.cardStates.values() == QList<int>{1, 1, 1};
    }));
    EXPECT_EQ(dlg.cardStates.keys(), (QStringList{"192.168.3.11", "192.168.3.110", "192.168.3.12"}));

    dlg.findChild<QPushButton*>("pb_setbatchsize")->click();
    ASSERT_EQ(dlg.batchCount(), 3);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(DW_Bigarea::addressOf(dlg.batchTarget(n)), subs[n - 1]);

    dlg.findChild<QPushButton*>("pb_mark")->click();
    EXPECT_TRUE(dlg.batchesSent);
    EXPECT_EQ(dlg.workingCards, subs);
    ASSERT_TRUE(baRunWait([&] { return cards[0]->cells && cards[1]->cells && cards[2]->cells; }));

    bool markSelf = true;
    ASSERT_TRUE(dlg.triggerMark(&markSelf));
    EXPECT_FALSE(markSelf) << "the main card was given no cell";
    ASSERT_TRUE(baRunWait([&] { return finished > 0; }));
    baRunWait([] { return false; }, 200);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(dlg.lastRunFailed());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(subs[i].toStdString());
        EXPECT_EQ(cards[i]->cells, 1);
        EXPECT_EQ(cards[i]->marks, 1);
        EXPECT_EQ(cards[i]->markedPen, 4 + i);
        EXPECT_NEAR(baLength(cards[i]->marked), expected[i], 1e-6);
        // In the cell's own frame: within half a cell of its centre.
        for (const PointPath& p : cards[i]->marked)
            for (const DV_Vector& v : p)
                EXPECT_LE(std::fabs(v.x), 50.2);
    }
    EXPECT_NEAR(baLength(cards[0]->marked) + baLength(cards[1]->marked) + baLength(cards[2]->marked),
                40 + 40 + 60, 1e-6)
        << "every piece of the drawing marked once";

    // Powering the sub cards off asks first; declined, nothing is sent.
    host.answer = false;
    dlg.findChild<QPushButton*>("pb_shutdown")->click();
    EXPECT_EQ(host.questions.size(), 1);
    baRunWait([] { return false; }, 200);
    for (const auto& c : cards)
        EXPECT_EQ(c->shutdowns, 0);
    host.answer = true;
    dlg.findChild<QPushButton*>("pb_shutdown")->click();
    ASSERT_TRUE(baRunWait([&] { return cards[0]->shutdowns && cards[1]->shutdowns && cards[2]->shutdowns; }));

    cards.clear();
    DeviceRegistry::instance()->removeDevice(BigareaMarkConfig::serverName());
}

} // namespace
