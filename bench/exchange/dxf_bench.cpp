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
#include "exchange/drw_objects.h"
#include "exchange/dxfrw.h"

namespace {

const int kEntities = 1000000;

// Accepts everything, keeps only counts.
class Sink : public DRW_Interface {
public:
    long records = 0;
    dxfRW* rw = nullptr;
    int entities = kEntities;

    void addHeader(const DRW_HeaderVars&) override {}
    void addLType(const DRW_LType&) override {}
    void addLayer(const DRW_Layer&) override {}
    void addDimStyle(const DRW_Dimstyle&) override {}
    void addVport(const DRW_Vport&) override {}
    void addTextStyle(const DRW_Textstyle&) override {}
    void addAppId(const DRW_AppId&) override {}
    void addBlock(const DRW_Block&) override {}
    void setBlock(const int) override {}
    void endBlock() override {}
    void addPoint(const DRW_Point&) override { ++records; }
    void addLine(const DRW_Line&) override { ++records; }
    void addRay(const DRW_Ray&) override { ++records; }
    void addXline(const DRW_Xline&) override { ++records; }
    void addArc(const DRW_Arc&) override { ++records; }
    void addCircle(const DRW_Circle&) override { ++records; }
    void addMultiArc(const DRW_MultiArc&) override { ++records; }
    void addIOControl(const DRW_IOControl&) override {}
    void addScrew(const DRW_Screw&) override {}
    void addScalePlate(const DRW_ScalePlate&) override {}
    void addClock(const DRW_Clock&) override {}
    void addEllipse(const DRW_Ellipse&) override { ++records; }
    void addLWPolyline(const DRW_LWPolyline&) override { ++records; }
    void addPolyline(const DRW_Polyline&) override { ++records; }
    void addSpline(const DRW_Spline&) override { ++records; }
    void addReserved() override {}
    void addInsertVxq(const DRW_InsertVxq&) override {}
    void addInsert(const DRW_Insert&) override { ++records; }
    void addTrace(const DRW_Trace&) override { ++records; }
    void add3dFace(const DRW_3Dface&) override { ++records; }
    void addSolid(const DRW_Solid&) override { ++records; }
    void addMTextVxq(const DRW_MTextVxq&) override {}
    void addMText(const DRW_MText&) override { ++records; }
    void addCombine(const DRW_Combine&) override {}
    void addLaserParam(const DRW_LaserParam&) override {}
    void addText(const DRW_Text&) override { ++records; }
    void addDimAligned(const DRW_DimAligned&) override { ++records; }
    void addDimLinear(const DRW_DimLinear&) override { ++records; }
    void addDimRadial(const DRW_DimRadial&) override { ++records; }
    void addDimDiametric(const DRW_DimDiametric&) override { ++records; }
    void addDimAngular(const DRW_DimAngular&) override { ++records; }
    void addDimAngular3P(const DRW_DimAngular3p&) override { ++records; }
    void addDimOrdinate(const DRW_DimOrdinate&) override { ++records; }
    void addDimLeader(const DRW_Leader&) override { ++records; }
    void addHatchVxq(const DRW_HatchVxq&) override {}
    void addHatch(const DRW_Hatch&) override { ++records; }
    void addLuoxuanxian(const DRW_Luoxuanxian&) override {}
    void addViewport(const DRW_Viewport&) override {}
    void addImageVxq(const DRW_ImageVxq&) override {}
    void addImage(const DRW_Image&) override { ++records; }
    void linkImage(const DRW_ImageDef&) override {}
    void addComment(const char*) override {}
    void addPlotSettings(const DRW_PlotSettings&) override {}

    void writeHeader(DRW_HeaderVars&) override {}
    void writeBlocks() override {}
    void writeBlockRecords() override {}
    void writeLTypes() override {}
    void writeLayers() override {
        DRW_Layer l;
        l.name = "Parts";
        rw->writeLayer(l);
    }
    void writeTextstyles() override {}
    void writeVports() override {}
    void writeDimstyles() override {}
    void writeObjects() override {}
    void writeAppId() override {}
    void writeLaserParam() override {}

    void writeEntities() override {
        DRW_Line line;
        DRW_Circle circle;
        DRW_Arc arc;
        DRW_LWPolyline pl;
        for (int i = 0; i < 4; ++i)
            pl.addVertex();
        line.layer = circle.layer = arc.layer = pl.layer = "Parts";
        for (int i = 0; i < entities; ++i) {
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
                arc.staangle = 0.1 * (i % 31);
                arc.endangle = arc.staangle + 1.0;
                rw->writeArc(arc);
                break;
            default:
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
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

void BM_WriteR2000(benchmark::State& state) {
    const bool binary = state.range(0) != 0;
    const std::string path = benchFile(binary);
    long bytes = 0;
    for (auto _ : state) {
        Sink sink;
        dxfRW rw(path.c_str());
        sink.rw = &rw;
        if (!rw.write(&sink, AC1015, binary))
            state.SkipWithError("write failed");
        bytes += fileSize(path);
    }
    state.counters["MB/s"] =
        benchmark::Counter(static_cast<double>(bytes) / 1e6, benchmark::Counter::kIsRate);
    state.counters["file_MB"] = static_cast<double>(fileSize(path)) / 1e6;
    state.counters["peak_MB"] = peakMemoryMB();
}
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
        records = sink.records;
        bytes += fileSize(path);
    }
    state.counters["MB/s"] =
        benchmark::Counter(static_cast<double>(bytes) / 1e6, benchmark::Counter::kIsRate);
    state.counters["entities"] = static_cast<double>(records);
    state.counters["peak_MB"] = peakMemoryMB();
    std::remove(path.c_str());
}
BENCHMARK(BM_ReadR2000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
