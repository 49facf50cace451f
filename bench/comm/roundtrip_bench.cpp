// Round trip of a remote command on loopback: a PLC socket writes "[TEST,n]" and waits for the
// echo, through the server channel, the parser thread and the GUI-thread reply.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QSettings>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "comm/pars_controller.h"
#include "comm/vx_device.h"
#include "engine/base/dv_system.h"

namespace {

QCoreApplication* benchApp() {
    static int argc = 1;
    static char name[] = "comm_bench";
    static char* argv[] = {name, nullptr};
    // The app is created once per process. argc and argv are static because QCoreApplication keeps
    // references to them for its lifetime.
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return app;
}

void BM_CommandRoundTrip(benchmark::State& state) {
    benchApp();
    QTemporaryDir dir;
    QSettings(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat).setValue("log/console", "0");
    DV_System* sys = DV_System::instance();
    // The settings above go into the same directory before init reads from it.
    if (!sys->init("VX-CAD", "1.0", "VX-CAD", dir.path())) {
        state.SkipWithError("no settings store");
        return;
    }
    sys->setLaserParam("Communication", "NetMode", "1");
    sys->setLaserParam("serialnetport", "commandparseenable", "1");
    // Port 0 lets the system choose a free port, which serverPort() reports for the connect below.
    auto* server = new VX_TCPServer("bench", "127.0.0.1", 0);
    DeviceRegistry::instance()->registerDevice(server);
    if (!server->open()) {
        state.SkipWithError("cannot listen");
        return;
    }
    QObject::connect(server, &VX_Device::readReady, ParsController::instance(), &ParsController::onDataReceived);
    QTcpSocket plc;
    plc.connectToHost(QHostAddress::LocalHost, server->serverPort());
    if (!plc.waitForConnected(3000)) {
        state.SkipWithError("no connection");
        return;
    }
    std::vector<double> micros;
    int n = 0;
    for (auto _ : state) {
        // The counter makes each frame distinct, so a late echo from an earlier round cannot
        // match. The first frame is "[TEST,1]".
        const QByteArray frame = "[TEST," + QByteArray::number(++n) + "]";
        QElapsedTimer t;
        t.start();
        plc.write(frame);
        plc.flush();
        QByteArray in;
        // The server, the parser and the reply all run through this thread's event loop, so the
        // wait pumps events. Each wait is capped at 5 seconds.
        while (in.size() < frame.size() && t.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            in += plc.readAll();
        }
        // A timeout, a short reply or different bytes all end the run.
        if (in != frame) {
            state.SkipWithError("wrong reply");
            break;
        }
        micros.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    if (!micros.empty()) {
        std::sort(micros.begin(), micros.end());
        state.counters["median_us"] = micros[micros.size() / 2];
        // With 2,000 samples the index is 1,980. The min keeps small sample counts inside the
        // vector.
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    }
    // The server is unregistered by its name "bench".
    DeviceRegistry::instance()->removeDevice("bench");
}
BENCHMARK(BM_CommandRoundTrip)->Unit(benchmark::kMicrosecond)->Iterations(2000);

} // namespace
