// Native and DXF files of marking-sized drawings: writing, the readers' own pass with an empty
// receiver, and opening the file into a drawing. Every read and open runs in a fresh process
// (this program started again), so that it pays for its own heap and first touch of pages, and
// reports its own time and peak: peak_MB is the growth of the resident set over the process's
// size before the read. The open benchmarks also report how many times the reader's own pass the
// open takes (open_vs_pass); the targets are at most 1.5 and a peak within 3 times the file size.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"
#include "exchange/drw_nullinterface.h"
#include "exchange/dxfrw.h"
#include "fileio/filter/dv_filtervxq.h"
#include "fileio/filters/dv_filterdxfrw.h"
#include "fileio/vxq/vxq_recordstore.h"
#include "fileio/vxq/vxqrw.h"

namespace {

const char* const kChildVariable = "VX_FILEIO_BENCH_CHILD";

std::string benchPath(const char* name) {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name;
}

double peakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0; // kilobytes on Linux
}

long statusKilobytes(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(key);
    while (std::getline(in, line))
        if (line.compare(0, n, key) == 0)
            return std::atol(line.c_str() + n + 1);
    return 0;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::int64_t fileSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return static_cast<std::int64_t>(in.tellg());
}

// A native drawing of n entities of the kinds a marking drawing is made of: mostly lines and
// polylines, some circles and arcs, every hundredth a variable text.
void fill(vxqRecordStore& s, int n, bool linesOnly) {
    s.entities.reserve(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        const double x = k % 1000, y = k / 1000;
        switch (linesOnly ? 0 : k % 10) {
        case 0:
        case 1:
        case 2:
        case 3: {
            auto e = std::make_shared<DRW_Line>();
            e->basePoint = DRW_Coord(x, y, 0);
            e->secPoint = DRW_Coord(x + 1, y + 0.5, 0);
            e->penNumber = k % 100;
            s.entities.push_back(e);
            break;
        }
        case 4:
        case 5: {
            auto e = std::make_shared<DRW_LWPolyline>();
            for (int v = 0; v < 4; ++v) {
                auto p = e->addVertex();
                p->x = x + (v & 1);
                p->y = y + (v >> 1);
            }
            e->flags = 1;
            s.entities.push_back(e);
            break;
        }
        case 6:
        case 7: {
            auto e = std::make_shared<DRW_Circle>();
            e->basePoint = DRW_Coord(x, y, 0);
            e->radious = 0.4;
            s.entities.push_back(e);
            break;
        }
        case 8: {
            auto e = std::make_shared<DRW_Arc>();
            e->basePoint = DRW_Coord(x, y, 0);
            e->radious = 0.3;
            e->endangle = 1.5;
            s.entities.push_back(e);
            break;
        }
        default: {
            if (k % 100 == 9) {
                auto e = std::make_shared<DRW_MTextVxq>();
                e->basePoint = DRW_Coord(x, y, 0);
                e->text = "SN-" + std::to_string(k);
                e->varItems.push_back({DRW_Variant(10001, 1), DRW_Variant(10002, "SN"),
                                       DRW_Variant(10006, "0001"), DRW_Variant(10033, "")});
                s.entities.push_back(e);
            } else {
                auto e = std::make_shared<DRW_Point>();
                e->basePoint = DRW_Coord(x, y, 0);
                s.entities.push_back(e);
            }
            break;
        }
        }
    }
}

bool writeVxq(const std::string& path, int n, bool linesOnly) {
    vxqRecordStore store;
    fill(store, n, linesOnly);
    vxqRW rw(path.c_str());
    store.setWriter(&rw);
    return rw.write(&store, AC1021, true);
}

// A drawing of n entities: lines, circles, arcs and four-sided polylines.
void fillDrawing(DV_Graphic& g, int n) {
    g.newDocument();
    for (int k = 0; k < n; ++k) {
        const double x = k % 1000, y = k / 1000;
        DV_Entity* e = nullptr;
        switch (k % 5) {
        case 0:
        case 1: e = new DV_Line(&g, DV_Vector(x, y), DV_Vector(x + 1, y + 0.5)); break;
        case 2: e = new DV_Circle(&g, DV_CircleData(DV_Vector(x, y), 0.4)); break;
        case 3: e = new DV_Arc(&g, DV_ArcData(DV_Vector(x, y), 0.3, 0.0, 1.5, false)); break;
        default: {
            auto* pl = new DV_Polyline(&g);
            pl->appendVertexList({{DV_Vector(x, y), 0.0},
                                  {DV_Vector(x + 1, y), 0.0},
                                  {DV_Vector(x + 1, y + 1), 0.0},
                                  {DV_Vector(x, y + 1), 0.0}});
            pl->setClosed(true);
            e = pl;
            break;
        }
        }
        g.addEntity(e);
    }
}

bool writeDxf(const std::string& path, int n) {
    DV_Graphic g;
    fillDrawing(g, n);
    DV_FilterDXFRW f;
    return f.fileExport(g, QString::fromStdString(path), DV2::FormatDXFRW2000);
}

// ---- the child: one read in a process of its own ----

struct ChildResult {
    bool ok = false;
    double seconds = 0.0;
    double peakMB = 0.0;
    long entities = 0;
};

bool runJob(const std::string& kind, const std::string& path, long* entities) {
    if (kind == "vxqpass" || kind == "dxfpass") {
        DRW_NullInterface receiver; // the reader's own cost
        if (kind == "vxqpass") {
            vxqRW rw(path.c_str());
            return rw.read(&receiver, true);
        }
        dxfRW rw(path.c_str());
        return rw.read(&receiver, true);
    }
    // The drawing is left to the end of the process, as a user's open drawing is.
    auto* g = new DV_Graphic;
    g->newDocument();
    bool ok = false;
    if (kind == "vxqopen") {
        DV_FilterVXQ f;
        ok = f.fileImport(*g, QString::fromStdString(path), DV2::FormatVXQ);
        if (!ok)
            std::fprintf(stderr, "%s\n", f.lastErrorText().toUtf8().constData());
    } else {
        DV_FilterDXFRW f;
        ok = f.fileImport(*g, QString::fromStdString(path), DV2::FormatDXFRW);
    }
    *entities = long(g->count());
    return ok;
}

// The child's part: one job, its time and its own peak on stdout.
int runChildJob(const char* job) {
    const std::string spec(job);
    const std::size_t colon = spec.find(':');
    const std::string kind = spec.substr(0, colon), path = spec.substr(colon + 1);
    // As the program runs: its system set up, progress lines not written.
    std::string appDir = benchPath("vxq_bench_app_XXXXXX");
    if (mkdtemp(&appDir[0]))
        DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", QString::fromStdString(appDir));
    DV_DEBUG::instance()->setLevel(DV_DEBUG::D_INFORMATIONAL);
    const long before = statusKilobytes("VmRSS:");
    long entities = 0;
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = runJob(kind, path, &entities);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const long peak = statusKilobytes("VmHWM:");
    std::printf("%d %.6f %.3f %ld\n", ok ? 1 : 0, seconds, (peak - before) / 1024.0, entities);
    std::fflush(stdout);
    std::_Exit(0);
}

ChildResult runChild(const std::string& kind, const std::string& path) {
    ChildResult r;
    const std::string env = std::string(kChildVariable) + "=" + kind + ":" + path;
    const std::string command = "env '" + env + "' /proc/" + std::to_string(getpid()) + "/exe";
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return r;
    int ok = 0;
    if (std::fscanf(p, "%d %lf %lf %ld", &ok, &r.seconds, &r.peakMB, &r.entities) == 4)
        r.ok = ok == 1;
    pclose(p);
    return r;
}

// The reader's pass and the open of the same file, each the best of the runs.
void measureOpen(benchmark::State& state, const std::string& path, const char* passKind, const char* openKind) {
    const double fileMB = double(fileSize(path)) / (1024.0 * 1024.0);
    ChildResult bestPass, bestOpen;
    for (auto _ : state) {
        const ChildResult pass = runChild(passKind, path);
        const ChildResult open = runChild(openKind, path);
        if (!pass.ok || !open.ok) {
            state.SkipWithError("read failed");
            return;
        }
        if (bestPass.seconds == 0.0 || pass.seconds < bestPass.seconds)
            bestPass = pass;
        if (bestOpen.seconds == 0.0 || open.seconds < bestOpen.seconds)
            bestOpen = open;
        state.SetIterationTime(open.seconds);
    }
    state.counters["file_MB"] = fileMB;
    state.counters["pass_s"] = bestPass.seconds;
    state.counters["open_s"] = bestOpen.seconds;
    state.counters["open_vs_pass"] = bestOpen.seconds / bestPass.seconds;
    state.counters["pass_peak_MB"] = bestPass.peakMB;
    state.counters["peak_MB"] = bestOpen.peakMB;
    state.counters["peak_vs_file"] = bestOpen.peakMB / fileMB;
    state.counters["entities"] = double(bestOpen.entities);
}

void BM_VxqWrite(benchmark::State& state) {
    vxqRecordStore store;
    fill(store, static_cast<int>(state.range(0)), false);
    const std::string path = benchPath("vxq_bench_write.vxq");
    std::int64_t bytes = 0;
    for (auto _ : state) {
        vxqRW rw(path.c_str());
        store.setWriter(&rw);
        if (!rw.write(&store, AC1021, true)) {
            state.SkipWithError(rw.errorText().c_str());
            return;
        }
        state.PauseTiming();
        bytes += fileSize(path);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(bytes);

    // A second write of the same records gives the same bytes.
    const std::string first = readAll(path);
    const std::string again = benchPath("vxq_bench_write2.vxq");
    vxqRW rw(again.c_str());
    store.setWriter(&rw);
    rw.write(&store, AC1021, true);
    state.counters["identical"] = first == readAll(again) ? 1 : 0;
    state.counters["file_MB"] = static_cast<double>(first.size()) / 1e6;
    state.counters["peak_MB"] = peakMegabytes();
    std::remove(again.c_str());
    std::remove(path.c_str());
}
BENCHMARK(BM_VxqWrite)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);

// Opening a native file of 10^6 lines, and of 10^6 entities of mixed kinds.
void BM_VxqOpen(benchmark::State& state) {
    const bool linesOnly = state.range(0) == 0;
    const std::string path = benchPath(linesOnly ? "vxq_bench_lines.vxq" : "vxq_bench_mixed.vxq");
    if (!writeVxq(path, 1000000, linesOnly)) {
        state.SkipWithError("cannot write the file");
        return;
    }
    measureOpen(state, path, "vxqpass", "vxqopen");
    if (!std::getenv("VX_BENCH_KEEP"))
        std::remove(path.c_str());
}
BENCHMARK(BM_VxqOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// Opening an R2000 DXF file of 200,000 entities.
void BM_DxfOpen(benchmark::State& state) {
    const std::string path = benchPath("dxf_bench_open.dxf");
    if (!writeDxf(path, 200000)) {
        state.SkipWithError("cannot write the file");
        return;
    }
    measureOpen(state, path, "dxfpass", "dxfopen");
    if (!std::getenv("VX_BENCH_KEEP"))
        std::remove(path.c_str());
}
BENCHMARK(BM_DxfOpen)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// Saving a drawing of 200,000 entities as DXF 2007 (target: under 3 s).
void BM_DxfExport(benchmark::State& state) {
    DV_Graphic g;
    fillDrawing(g, 200000);
    const std::string path = benchPath("dxf_bench_export.dxf");
    for (auto _ : state) {
        DV_FilterDXFRW f;
        if (!f.fileExport(g, QString::fromStdString(path), DV2::FormatDXFRW)) {
            state.SkipWithError("cannot write the file");
            return;
        }
    }
    state.counters["file_MB"] = double(fileSize(path)) / (1024.0 * 1024.0);
    std::remove(path.c_str());
}
BENCHMARK(BM_DxfExport)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace

// Started again as a child (see runChild), the program runs one job instead of the benchmarks.
int main(int argc, char** argv) {
    if (const char* job = std::getenv(kChildVariable))
        return runChildJob(job);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
