// Writing and reading a native file of a million entities: throughput in MB/s and the peak
// resident memory of the process; the write benchmark also checks that a second write of the same
// records gives the same bytes.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "fileio/vxq/vxq_recordstore.h"
#include "fileio/vxq/vxqrw.h"

namespace {

std::string benchPath(const char* name) {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name;
}

double peakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0; // kilobytes on Linux
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A drawing of n entities of the kinds a marking drawing is made of: mostly lines and polylines,
// some circles and arcs, every hundredth a variable text.
void fill(vxqRecordStore& s, int n) {
    s.entities.reserve(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        const double x = k % 1000, y = k / 1000;
        switch (k % 10) {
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

void BM_VxqWrite(benchmark::State& state) {
    vxqRecordStore store;
    fill(store, static_cast<int>(state.range(0)));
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
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        bytes += static_cast<std::int64_t>(in.tellg());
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
}
BENCHMARK(BM_VxqWrite)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_VxqRead(benchmark::State& state) {
    const std::string path = benchPath("vxq_bench_read.vxq");
    {
        vxqRecordStore store;
        fill(store, static_cast<int>(state.range(0)));
        vxqRW rw(path.c_str());
        store.setWriter(&rw);
        if (!rw.write(&store, AC1021, true)) {
            state.SkipWithError(rw.errorText().c_str());
            return;
        }
    }
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::int64_t size = static_cast<std::int64_t>(in.tellg());
    std::size_t records = 0;
    for (auto _ : state) {
        vxqRecordStore store;
        vxqRW rw(path.c_str());
        if (!rw.read(&store, true)) {
            state.SkipWithError(rw.errorText().c_str());
            return;
        }
        records = store.entities.size();
        state.PauseTiming();
        store = vxqRecordStore(); // freeing the records is not reading
        state.ResumeTiming();
    }
    state.SetBytesProcessed(size * static_cast<std::int64_t>(state.iterations()));
    state.counters["entities"] = static_cast<double>(records);
    state.counters["peak_MB"] = peakMegabytes();
    std::remove(path.c_str());
}
BENCHMARK(BM_VxqRead)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
