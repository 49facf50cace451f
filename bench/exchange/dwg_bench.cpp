// The DWG reader on a drawing of 100,000 entities (lines, circles, arcs, lightweight polylines)
// as an R2000 file and as the same drawing in DXF text, and the 2004 decompressor on a stream of
// back-references and literals. Counters: MB/s and the process's peak resident memory (MB).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "exchange/drw_entities.h"
#include "exchange/drw_header.h"
#include "exchange/drw_interface.h"
#include "bench/exchange/record_sink.h"
#include "exchange/drw_objects.h"
#include "exchange/dwg/dwgutil.h"
#include "exchange/dwg/libdwgr.h"
#include "exchange/dxfrw.h"
#include "tests/exchange/dwg_fixture.h"

namespace {

// The sink counts every entity, so a read that reports any other total is marked as an error.
const int kDwgEntities = 100000;

// Accepts everything, keeps only counts.
using Sink = RecordSink;

// ru_maxrss is the high-water mark of the whole process, in kilobytes on Linux. It never falls
// between benchmarks.
double dwgPeakMemoryMB() {
    struct rusage ru;
    ::getrusage(RUSAGE_SELF, &ru);
    return static_cast<double>(ru.ru_maxrss) / 1024.0;
}

// The process id in the name keeps concurrent runs from sharing a file.
std::string dwgBenchPath(const char* ext) {
    return std::string("/tmp/vx_dwg_bench_") + std::to_string(::getpid()) + ext;
}

// The drawing in both forms: the R2000 file through the test-side writer, the DXF text by hand.
void writeDrawings(const std::string& dwgPath, const std::string& dxfPath) {
    using namespace dwgtest;
    // The tables link by handle. The linetype control lists 0x14–0x16 and the layer control lists
    // 0x10. Layer Shapes refers to 0x16 (Continuous), and every entity refers to layer 0x10, which
    // the DXF text names Shapes.
    R2000File f;
    f.controls = {{"layer", 2}, {"ltype", 5}};
    f.add(control(0x38, 5, {0x16, 0x15, 0x14}, 2));
    f.add(lineType(0x14, 5, "ByBlock", ""));
    f.add(lineType(0x15, 5, "ByLayer", ""));
    f.add(lineType(0x16, 5, "Continuous", ""));
    f.add(control(0x32, 2, {0x10}));
    f.add(layer(0x10, 2, "Shapes", 7, 0x16));
    // Class number 500 is the value passed to lwPolyline for the fourth kind.
    f.classes = {{500, "LWPOLYLINE", "AcDbPolyline", true}};
    std::string dxf = "0\nSECTION\n2\nENTITIES\n";
    char buf[512];
    // Entities sit on a grid 1000 columns wide. For example, i = 2345 gives x = 345 × 1.25 =
    // 431.25 and y = 2 × 0.75 = 1.5. Handles start at 0x100, above every table handle used.
    for (int i = 0; i < kDwgEntities; ++i) {
        const double x = (i % 1000) * 1.25, y = (i / 1000) * 0.75;
        const std::uint32_t h = 0x100 + static_cast<std::uint32_t>(i);
        // i % 4 cycles through line, circle, arc and polyline, giving 25,000 of each.
        switch (i % 4) {
        case 0:
            f.add(line(h, 0x10, x, y, x + 1.0 / 3.0, y + 0.5));
            // %.17g prints enough digits to reproduce each double, so both files carry the same
            // coordinates.
            std::snprintf(buf, sizeof(buf),
                          "0\nLINE\n8\nShapes\n10\n%.17g\n20\n%.17g\n30\n0\n11\n%.17g\n21\n%.17g\n31\n0\n", x,
                          y, x + 1.0 / 3.0, y + 0.5);
            break;
        case 1:
            f.add(circle(h, 0x10, x, y, 0.123456789));
            std::snprintf(buf, sizeof(buf),
                          "0\nCIRCLE\n8\nShapes\n10\n%.17g\n20\n%.17g\n30\n0\n40\n0.123456789\n", x, y);
            break;
        case 2:
            // The DWG arc gets angles 0.1 × (i % 31) and that plus 1.0. The DXF text writes the
            // same angles multiplied by 180/π, that is, in degrees.
            f.add(arc(h, 0x10, x, y, 0.5, 0.1 * (i % 31), 0.1 * (i % 31) + 1.0));
            std::snprintf(buf, sizeof(buf),
                          "0\nARC\n8\nShapes\n10\n%.17g\n20\n%.17g\n30\n0\n40\n0.5\n50\n%.17g\n51\n%.17g\n",
                          x, y, 5.729577951308232 * (i % 31),
                          5.729577951308232 * (i % 31) + 57.29577951308232);
            break;
        default:
            f.add(lwPolyline(500, h, 0x10, {{x, y}, {x + 1, y}, {x + 1, y + 0.5}, {x, y + 0.5}}, {}, true));
            std::snprintf(
                buf, sizeof(buf),
                "0\nLWPOLYLINE\n8\nShapes\n90\n4\n70\n1\n10\n%.17g\n20\n%.17g\n10\n%.17g\n20\n%.17g\n"
                "10\n%.17g\n20\n%.17g\n10\n%.17g\n20\n%.17g\n",
                x, y, x + 1, y, x + 1, y + 0.5, x, y + 0.5);
            break;
        }
        dxf += buf;
    }
    dxf += "0\nENDSEC\n0\nEOF\n";
    // Binary mode keeps the DXF newlines as single '\n' bytes.
    std::ofstream(dwgPath, std::ios::binary) << f.file();
    std::ofstream(dxfPath, std::ios::binary) << dxf;
}

void BM_DwgOpenR2000(benchmark::State& state) {
    // Arg 1 reads the DWG file and arg 0 the DXF text of the same drawing. Both files are written
    // before the timed loop.
    const bool asDwg = state.range(0) != 0;
    const std::string dwgPath = dwgBenchPath(".dwg"), dxfPath = dwgBenchPath(".dxf");
    writeDrawings(dwgPath, dxfPath);
    long records = 0;
    for (auto _ : state) {
        Sink sink;
        if (asDwg) {
            dwgR r(dwgPath.c_str());
            r.read(&sink, true);
        } else {
            dxfRW r(dxfPath.c_str());
            r.read(&sink, true);
        }
        // Only the last iteration's count is kept and checked after the loop.
        records = sink.records;
    }
    if (records != kDwgEntities)
        state.SkipWithError("not every entity was read");
    // The peak is read after the loop, so it also covers the in-memory DXF string and every
    // earlier benchmark in this process.
    state.counters["peak_MB"] = dwgPeakMemoryMB();
    std::remove(dwgPath.c_str());
    std::remove(dxfPath.c_str());
}
BENCHMARK(BM_DwgOpenR2000)->ArgName("dwg")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// 16 MB of output: a literal of 16 bytes, then copies of 20 bytes 16 back, each followed by two literals.
void BM_DwgDecompress2004(benchmark::State& state) {
    std::vector<std::uint8_t> in = {0x0D};
    for (int i = 0; i < 16; ++i)
        in.push_back(static_cast<std::uint8_t>('a' + i));
    // The 16 letters 'a' to 'p' form the opening literal, so the output starts at 16 bytes.
    std::uint64_t out = 16;
    // Each five-byte group yields 22 output bytes: 20 copied plus two literals taken from out's
    // low 16 bits. 762,600 groups bring out from 16 to exactly 16,777,216, the limit.
    while (out + 22 <= (16u << 20)) {
        in.insert(in.end(),
                  {0x32, 0x3E, 0x00, static_cast<std::uint8_t>(out), static_cast<std::uint8_t>(out >> 8)});
        out += 22;
    }
    in.push_back(0x11);
    // The destination is sized to exactly the expected output.
    std::vector<std::uint8_t> dst(out);
    for (auto _ : state) {
        const bool ok = dwgCompressor::decompress(in.data(), dst.data(), in.size(), dst.size());
        benchmark::DoNotOptimize(ok);
        if (!ok)
            state.SkipWithError("stream did not decompress");
    }
    // The byte count is output bytes, so the reported rate is decompressed throughput.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(out));
}
BENCHMARK(BM_DwgDecompress2004)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
