// Start-up of the program offscreen, from process start to the running event loop (the
// program leaves at once when VXCAD_EXIT_AFTER_START is set), with and without a drawing.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Created on the first call and kept for the life of the process; argc and argv are static because
// QCoreApplication keeps referring to them.
QCoreApplication* app() {
    static int argc = 1;
    static char name[] = "startup_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* a = new QCoreApplication(argc, argv);
    return a;
}

void startOnce(benchmark::State& state, const QStringList& args) {
    app();
    // A fresh home for each benchmark, removed when startOnce returns, so the program reads no
    // user settings or data.
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/config");
    env.insert("XDG_DATA_HOME", home.path() + "/data");
    env.insert("XDG_RUNTIME_DIR", home.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VXCAD_EXIT_AFTER_START", "1");
    // The program is looked for next to the benchmark binary.
    const QString program = QCoreApplication::applicationDirPath() + "/vxcad";
    for (auto _ : state) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(program, args);
        // Not starting within 10 s, not ending within 60 s, or a nonzero exit code skips the
        // benchmark and ends its loop.
        if (!p.waitForStarted(10000) || !p.waitForFinished(60000) || p.exitCode() != 0) {
            state.SkipWithError("vxcad did not start and end cleanly");
            break;
        }
    }
}

void BM_StartToEventLoop(benchmark::State& state) { startOnce(state, {}); }
BENCHMARK(BM_StartToEventLoop)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_StartWithMissingDrawing(benchmark::State& state) {
    // A path in the temporary directory that the benchmark never creates.
    startOnce(state, {QDir::tempPath() + "/vxcad-bench-missing.vxq"});
}
BENCHMARK(BM_StartWithMissingDrawing)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
