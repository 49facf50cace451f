// Throughput of the DXF writer and reader on an R2000 drawing of a million entities (lines,
// circles, arcs and lightweight polylines), in text and binary form. Counters: MB/s of the file
// and the process's peak resident memory (MB).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "exchange/drw_entities.h"
#include "exchange/drw_header.h"
#include "exchange/drw_interface.h"
#include "bench/exchange/record_sink.h"
#include "exchange/drw_objects.h"
#include "exchange/dxfrw.h"

namespace {

// One million entities, 250,000 of each of the four kinds written by Sink.
const int kEntities = 1000000;

// Accepts everything, keeps only counts; writes the benchmark drawing.
class Sink : public RecordSink {
public:
    // Must point at the writer before write() is called, because writeLayers and writeEntities
    // call through it. The read sinks leave it null, since only those two methods use it.
    dxfRW* rw = nullptr;
    // The number of entities writeEntities emits.
    int entities = kEntities;

    // Writes the single layer Parts, which every entity below uses.
    void writeLayers() override {
        DRW_Layer l;
        l.name = "Parts";
        rw->writeLayer(l);
    }

    // One object per kind is reused and only its fields change, so no entity is allocated per
    // record. The polyline gets its four vertices once.
    void writeEntities() override {
        DRW_Line line;
        DRW_Circle circle;
        DRW_Arc arc;
        DRW_LWPolyline pl;
        for (int i = 0; i < 4; ++i)
            pl.addVertex();
        line.layer = circle.layer = arc.layer = pl.layer = "Parts";
        for (int i = 0; i < entities; ++i) {
            // The same grid as the DWG drawing: for example, i = 1001 gives x = 1.25 and y = 0.75.
            const double x = (i % 1000) * 1.25, y = (i / 1000) * 0.75;
            switch (i % 4) {
            case 0:
                line.basePoint = DRW_Coord(x, y, 0);
                line.secPoint = DRW_Coord(x + 1.0 / 3.0, y + 0.5, 0);
                rw->writeLine(line);
                break;
            case 1:
                circle.basePoint = DRW_Coord(x, y, 0);
                circle.radious = 0.123456789;
                rw->writeCircle(circle);
                break;
            case 2:
                arc.basePoint = DRW_Coord(x, y, 0);
                arc.radious = 0.5;
                // Start angles take the 31 values 0, 0.1, …, 3.0, and each arc spans 1.0.
                arc.staangle = 0.1 * (i % 31);
                arc.endangle = arc.staangle + 1.0;
                rw->writeArc(arc);
                break;
            default:
                // The vertices are (x,y), (x+1,y), (x+1,y+0.5) and (x,y+0.5): the corners of a 1 ×
                // 0.5 rectangle, in order.
                for (int k = 0; k < 4; ++k) {
                    pl.vertlist[k]->x = x + (k == 1 || k == 2 ? 1.0 : 0.0);
                    pl.vertlist[k]->y = y + (k >= 2 ? 0.5 : 0.0);
                }
                rw->writeLWPolyline(pl);
                break;
            }
        }
    }
};

double peakMemoryMB() {
    struct rusage ru;
    ::getrusage(RUSAGE_SELF, &ru);
    return static_cast<double>(ru.ru_maxrss) / 1024.0; // kilobytes on Linux
}

std::string benchFile(bool binary) {
    return std::string("/tmp/vx_dxf_bench_") + std::to_string(::getpid()) + (binary ? "_bin" : "_txt") +
           ".dxf";
}

long fileSize(const std::string& path) {
    struct stat st;
    // Returns 0 when stat fails, so a missing file adds nothing to the byte totals.
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

void BM_WriteR2000(benchmark::State& state) {
    // Arg 0 writes text and arg 1 binary. Each form has its own path.
    const bool binary = state.range(0) != 0;
    const std::string path = benchFile(binary);
    long bytes = 0;
    for (auto _ : state) {
        Sink sink;
        dxfRW rw(path.c_str());
        sink.rw = &rw;
        if (!rw.write(&sink, AC1015, binary))
            state.SkipWithError("write failed");
        // The file size after each write is summed. The kIsRate counter below divides it by the
        // measured time to give MB/s.
        bytes += fileSize(path);
    }
    state.counters["MB/s"] =
        benchmark::Counter(static_cast<double>(bytes) / 1e6, benchmark::Counter::kIsRate);
    state.counters["file_MB"] = static_cast<double>(fileSize(path)) / 1e6;
    state.counters["peak_MB"] = peakMemoryMB();
}
// Iterations(1) writes the million entities once for each form.
BENCHMARK(BM_WriteR2000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_ReadR2000(benchmark::State& state) {
    const bool binary = state.range(0) != 0;
    const std::string path = benchFile(binary);
    {
        Sink sink;
        dxfRW rw(path.c_str());
        sink.rw = &rw;
        if (!rw.write(&sink, AC1015, binary)) {
            state.SkipWithError("could not write the input");
            return;
        }
    }
    long bytes = 0;
    long records = 0;
    for (auto _ : state) {
        Sink sink;
        dxfRW rw(path.c_str());
        if (!rw.read(&sink, true))
            state.SkipWithError("read failed");
        // A complete read gives kEntities. The count is reported as the entities counter.
        records = sink.records;
        bytes += fileSize(path);
    }
    state.counters["MB/s"] =
        benchmark::Counter(static_cast<double>(bytes) / 1e6, benchmark::Counter::kIsRate);
    state.counters["entities"] = static_cast<double>(records);
    state.counters["peak_MB"] = peakMemoryMB();
    // The file is removed only here, after the reads.
    std::remove(path.c_str());
}
BENCHMARK(BM_ReadR2000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
