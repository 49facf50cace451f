// Intersections as the snapping, trimming and hatch tools ask for them: single pairs of
// each kind, and the point-in-contour test against a long closed chain with arcs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_ellipse.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"
#include "engine/entities/nq_splinepoints.h"
#include "engine/geometry/dv_information.h"

namespace {

// The conic solver traces every call at the debugging level: measure the geometry, not the log.
void quietLog() {
    DV_DEBUG::instance()->setLevel(DV_DEBUG::D_WARNING);
}

void runPair(benchmark::State& state, const DV_Entity& a, const DV_Entity& b, bool onEntities) {
    quietLog();
    std::size_t points = 0;
    for (auto _ : state) {
        const DV_VectorSolutions s = DV_Information::getIntersection(&a, &b, onEntities);
        points += s.size();
        benchmark::DoNotOptimize(points);
    }
    state.counters["points/pair"] = double(points) / double(state.iterations());
}

void BM_LineLine(benchmark::State& state) {
    DV_Line a(DV_Vector(0, 0), DV_Vector(2, 2)), b(DV_Vector(0, 2), DV_Vector(2, 0));
    runPair(state, a, b, true);
}

// Boxes apart: the pre-test answers before any solving.
void BM_LineLineRejected(benchmark::State& state) {
    DV_Line a(DV_Vector(0, 0), DV_Vector(1, 1)), b(DV_Vector(5, 5), DV_Vector(6, 7));
    runPair(state, a, b, true);
}

void BM_LineCircle(benchmark::State& state) {
    DV_Line a(DV_Vector(-2, 0.3), DV_Vector(2, 0.3));
    DV_Circle b(nullptr, DV_CircleData(DV_Vector(0, 0), 1));
    runPair(state, a, b, true);
}

void BM_ArcArc(benchmark::State& state) {
    DV_Arc a(nullptr, DV_ArcData(DV_Vector(0, 0), 1, 0, DV_Math::Pi, false));
    DV_Arc b(nullptr, DV_ArcData(DV_Vector(1, 0), 1, 0, DV_Math::Pi, false));
    runPair(state, a, b, true);
}

void BM_EllipseEllipse(benchmark::State& state) {
    DV_Ellipse a(nullptr, DV_EllipseData(DV_Vector(0, 0), DV_Vector(2, 0), 0.5, 0, 2 * DV_Math::Pi, false));
    DV_Ellipse b(nullptr,
                 DV_EllipseData(DV_Vector(0.3, 0.1), DV_Vector(0, 2), 0.5, 0, 2 * DV_Math::Pi, false));
    runPair(state, a, b, true);
}

void BM_SplinePointsLine(benchmark::State& state) {
    NQ_SplinePointsData d(false, false);
    for (int i = 0; i <= 20; ++i)
        d.fitPoints.emplace_back(i, (i % 2) ? 1.0 : 0.0);
    NQ_SplinePoints s(nullptr, d);
    s.update();
    DV_Line l(DV_Vector(-1, 0.5), DV_Vector(21, 0.5));
    runPair(state, s, l, true);
}

// A closed wavy ring of n vertices, every other segment an arc; points on a grid over
// its box, so that rays meet many segments.
void BM_PointInsideContour(benchmark::State& state) {
    quietLog();
    const int n = int(state.range(0));
    std::vector<DV_PolylineVertex> v;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * DV_Math::Pi * i / n;
        const double r = 100.0 + 3.0 * std::sin(40.0 * a);
        v.push_back({DV_Vector(r * std::cos(a), r * std::sin(a)), (i % 2) ? 0.05 : 0.0});
    }
    DV_Polyline ring(nullptr);
    ring.appendVertexList(v);
    ring.setClosed(true);
    ring.computeBounds();
    std::vector<DV_Vector> points;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
            points.emplace_back(-99.0 + i * 21.7, -99.0 + j * 21.9);
    std::size_t inside = 0;
    for (auto _ : state) {
        for (const DV_Vector& p : points)
            inside += DV_Information::isPointInsideContour(p, &ring);
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(points.size()));
}

} // namespace

BENCHMARK(BM_LineLine);
BENCHMARK(BM_LineLineRejected);
BENCHMARK(BM_LineCircle);
BENCHMARK(BM_ArcArc);
BENCHMARK(BM_EllipseEllipse);
BENCHMARK(BM_SplinePointsLine);
BENCHMARK(BM_PointInsideContour)->Arg(100)->Arg(1000);
