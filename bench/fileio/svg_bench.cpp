// SVG import and export speed: a file of 20,000 cubic curves through the whole import with the
// points per curve it yields (the flattening tolerance is absolute, so bigger curves give more), 10 MB of
// path data through the path reader, and 100,000 lines through the plain SVG writer.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QPainterPath>
#include <QString>

#include <cstdlib>
#include <random>

#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"
#include "fileio/svg/dv_makercamsvg.h"
#include "fileio/svg/dv_svgnode.h"
#include "fileio/svg/dv_svgpathdata.h"
#include "fileio/svg/dv_svgshapecollection.h"
#include "fileio/svg/dv_svgtoentities.h"
#include "fileio/svg/nq_xmlwriter.h"

namespace {

// Paths of 100 joined curves each, every curve stepping up to `reach` units on from the
// last; each path element also carries the attributes an editor writes.
QByteArray svgBenchCurves(int curves, double reach) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> d(-reach, reach);
    std::uniform_real_distribution<double> start(0, 1000);
    QByteArray out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" height=\"1000\">\n";
    for (int i = 0; i < curves; i += 100) {
        out += "<path style=\"fill:none;stroke:#000000;stroke-width:0.26458332\" id=\"path" +
               QByteArray::number(i) + "\" d=\"M " + QByteArray::number(start(rng), 'f', 4) + "," +
               QByteArray::number(start(rng), 'f', 4) + " c";
        for (int k = 0; k < 100 && i + k < curves; ++k)
            for (int n = 0; n < 6; ++n)
                out += " " + QByteArray::number(d(rng), 'f', 4);
        out += "\"/>\n";
    }
    return out + "</svg>\n";
}

void BM_SvgImportCurves(benchmark::State& state) {
    const QByteArray bytes = svgBenchCurves(int(state.range(0)), double(state.range(1)));
    double points = 0;
    for (auto _ : state) {
        DV_SvgShapeCollection c(DV_SvgTinyDocument::load(bytes));
        DV_Graphic g;
        const QList<DV_Entity*> entities = DV_SvgToEntities::svgShapesToEntities(c.shapes(), &g);
        points = 0;
        for (DV_Entity* e : entities) {
            points += e->count() + 1;
            g.addEntity(e);
        }
    }
    state.counters["MB"] = bytes.size() / 1e6;
    state.counters["points_per_curve"] = points / double(state.range(0));
}
// Curves of marking size (up to 10 units a step) and of poster size (up to 500).
BENCHMARK(BM_SvgImportCurves)
    ->Args({20000, 10})
    ->Args({20000, 500})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

void BM_SvgPathData(benchmark::State& state) {
    QString d;
    d.reserve(int(state.range(0)) + 64);
    int i = 0;
    while (d.size() < state.range(0)) {
        d += QStringLiteral("M%1,%2 c1.5,2.25 3,-4 5.125,6 l-3.5e1,.75 q1 2 3 4 a5 5 0 0 1 10 0 z ")
                 .arg(i % 997)
                 .arg(i % 991);
        ++i;
    }
    for (auto _ : state) {
        QPainterPath p;
        DV_SvgPathData::readPathData(d, p);
        benchmark::DoNotOptimize(p.elementCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * d.size());
}
BENCHMARK(BM_SvgPathData)->Arg(10 * 1000 * 1000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SvgExportLines(benchmark::State& state) {
    DV_Graphic g;
    for (int i = 0; i < state.range(0); ++i)
        g.addEntity(
            new DV_Line(&g, DV_Vector(i % 1000, i / 1000), DV_Vector(i % 1000 + 0.5, i / 1000 + 0.5)));
    size_t bytes = 0;
    for (auto _ : state) {
        DV_MakerCamSVG w(new NQ_XMLWriterQXmlStreamWriter(), false, false, true, true, false, 1.0);
        w.exportDrawing(g);
        bytes = w.documentText().size();
    }
    state.counters["MB"] = bytes / 1e6;
}
BENCHMARK(BM_SvgExportLines)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
