// A job of a million points marked through the marking-control manager on the board emulator,
// which runs in a child process on the far end of a veth pair (needs root; skipped otherwise) at
// a set speed. While the mark thread fills the list and the board runs it, the bench samples
// every millisecond how far the host is ahead of the board (points appended minus points run).
// The list never runs dry when that lead stays above zero until the host has appended the
// whole job; the emulator also counts the polls in which a running slot waited for entries.

#include <benchmark/benchmark.h>

// The emulator, the wire and the stand-in shell are the tests' own; compiled in here so that
// the bench needs no test library.
#include "../../tests/boardlib/support/board_emulator.cpp"
#include "../../tests/markcontrol/support/fake_host.cpp"
#include "../../tests/support/netns_rig.cpp"
#include "../../tests/support/rig_socket.cpp"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <csignal>
#include <memory>
#include <mutex>

#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "marking/control/bigentitymarkthread.h"
#include "marking/control/dw_controlcardmanager.h"
#include "marking/corelib/vxcorelib.h"

namespace {

// Shared with the emulator's process.
struct StreamShared {
    std::atomic<int> entriesPerMs{100};
    std::atomic<int> resetRequest{0};
    std::atomic<uint64_t> executedMoves{0};
    std::atomic<uint64_t> starvedPolls{0};
};

struct StreamRig {
    bool ok = false;
    std::string why;
    pid_t child = -1;
    StreamShared* shared = nullptr;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<mctest::FakeHost> host;
};

void streamStop();

StreamRig& streamRig() {
    static StreamRig r;
    static std::once_flag once;
    std::call_once(once, [] {
        static int argc = 1;
        static char name[] = "markrun_bench";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
        vxtest::NetnsRig* rig = vxtest::NetnsRig::get();
        if (!rig) {
            r.why = vxtest::NetnsRig::skipReason();
            return;
        }
        void* mem = mmap(nullptr, sizeof(StreamShared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (mem == MAP_FAILED) {
            r.why = "no shared memory";
            return;
        }
        r.shared = new (mem) StreamShared;
        const pid_t parent = getpid();
        r.child = fork();
        if (r.child == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent)
                _exit(0);
            vxtest::BoardEmulator board(*rig);
            for (;;) {
                if (r.shared->resetRequest.exchange(0)) {
                    board.clearLogs();
                    board.executedMoves = 0;
                    board.starvedPolls = 0;
                }
                board.entriesPerMs = r.shared->entriesPerMs.load();
                r.shared->executedMoves = board.executedMoves.load();
                r.shared->starvedPolls = board.starvedPolls.load();
                // The log of executed entries is not needed here: keep it from growing.
                if (board.executedMoves.load() % 200000 < 1000)
                    board.clearLogs();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        std::atexit(streamStop);
        DV_DEBUG::instance()->setLevel(DV_DEBUG::D_ERROR);
        r.dir = std::make_unique<QTemporaryDir>();
        QSettings(r.dir->path() + "/dazivezurparam.ini", QSettings::IniFormat).setValue("log/console", "0");
        DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", r.dir->path());
        for (const char* key : {"xaxis_scale", "yaxis_scale"})
            DV_System::instance()->setLaserParam("zazuziviz", key, "100");
        setenv("VXLIB_ADAPTER", rig->hostIf.c_str(), 1);
        r.host = std::make_unique<mctest::FakeHost>();
        QStringList messages;
        for (int attempt = 0; attempt < 50 && !r.ok; ++attempt) {
            r.ok = DW_ControlcardManager::Instance()->initCard(messages);
            if (!r.ok)
                QThread::msleep(20);
        }
        if (!r.ok) {
            r.why = "the board emulator did not answer: " + messages.join(' ').toStdString();
            return;
        }
        DW_ControlcardManager::Instance()->createMarkThreads();
        DW_ControlcardManager::Instance()->createStateTimers();
    });
    return r;
}

void streamStop() {
    StreamRig& r = streamRig();
    DW_ControlcardManager::Instance()->closeCard();
    if (r.child > 0) {
        kill(r.child, SIGKILL);
        waitpid(r.child, nullptr, 0);
        r.child = -1;
    }
}

// A hundred lines across the field, each stepped at 0.01 mm: 10^6 points.
std::unique_ptr<DV_Graphic> millionPoints() {
    auto g = std::make_unique<DV_Graphic>();
    g->newDocument();
    DV_PenParamsList pens = g->getLaserParams();
    pens[0].mark_step = "0.01";
    pens[0].mark_speed = "1000";
    g->setLaserParams(pens);
    for (int i = 0; i < 100; ++i) {
        const double y = -49.5 + i;
        g->addEntity(new DV_Line(g.get(), DV_Vector(-49.995, y), DV_Vector(49.995, y)));
    }
    return g;
}

// Argument: the board's speed in points a millisecond.
void BM_MillionPointJobStreamedToTheBoard(benchmark::State& state) {
    StreamRig& r = streamRig();
    if (!r.ok) {
        state.SkipWithError(("needs the board emulator: " + r.why).c_str());
        return;
    }
    r.shared->entriesPerMs = int(state.range(0));
    std::unique_ptr<DV_Graphic> job = millionPoints();
    r.host->document = job.get();
    DW_ControlcardManager* manager = DW_ControlcardManager::Instance();
    BigEntityMarkThread* thread = manager->bigEntityThread();
    double boardRate = 0, hostRate = 0, minLeadPoints = 0, minLeadMs = 0, starved = 0, points = 0;
    for (auto _ : state) {
        r.shared->resetRequest = 1;
        QThread::msleep(20);
        r.host->accepted = 0;
        if (manager->slotDazivEzur(job.get()) != 0) {
            state.SkipWithError("the mark did not start");
            return;
        }
        QElapsedTimer clock;
        clock.start();
        qint64 lead = std::numeric_limits<qint64>::max();
        qint64 firstRun = -1, hostDone = -1;
        uint64_t starvedAtStart = 0, starvedAtHostDone = 0;
        qint64 appendedAtHostDone = 0;
        while (r.host->accepted == 0 && clock.elapsed() < 120000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            QThread::usleep(500);
            const qint64 appended = thread->isRunning() || hostDone < 0 ? thread->pointCount() : appendedAtHostDone;
            const qint64 run = qint64(r.shared->executedMoves.load());
            if (firstRun < 0 && run > 0) {
                firstRun = clock.elapsed();
                starvedAtStart = r.shared->starvedPolls.load();
            }
            if (hostDone < 0 && firstRun >= 0) {
                lead = std::min(lead, appended - run);
                if (appended >= 999000) {
                    hostDone = clock.elapsed();
                    appendedAtHostDone = appended;
                    starvedAtHostDone = r.shared->starvedPolls.load();
                    hostRate = double(appended) / (double(hostDone) / 1000.0);
                }
            }
        }
        const double seconds = double(clock.elapsed() - std::max<qint64>(firstRun, 0)) / 1000.0;
        points = double(r.shared->executedMoves.load());
        boardRate = seconds > 0 ? points / seconds : 0;
        minLeadPoints = double(lead);
        minLeadMs = boardRate > 0 ? 1000.0 * double(lead) / boardRate : 0;
        starved = double(starvedAtHostDone - starvedAtStart);
    }
    state.counters["points"] = points;
    state.counters["board_entries_per_s"] = boardRate;
    state.counters["host_entries_per_s"] = hostRate;
    state.counters["min_lead_points"] = minLeadPoints;
    state.counters["min_lead_ms"] = minLeadMs;
    state.counters["starved_polls_while_filling"] = starved;
}
BENCHMARK(BM_MillionPointJobStreamedToTheBoard)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
