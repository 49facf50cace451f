// A plate minus 100 circles: the entity operation against one combined entity of circles,
// and the boolean tool's fold over 101 selected entities in a drawing.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_combine.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_polyline.h"
#include "engine/geometry/dv_booleanops.h"

namespace {

// A closed 200 by 200 square with one corner at the origin. The parent may be null, as in the
// first benchmark, or the drawing that then holds it.
DV_Polyline* plate(DV_EntityContainer* parent) {
    auto* p = new DV_Polyline(parent);
    p->addVertex(DV_Vector(0, 0));
    p->addVertex(DV_Vector(200, 0));
    p->addVertex(DV_Vector(200, 200));
    p->addVertex(DV_Vector(0, 200));
    p->setClosed(true);
    return p;
}

// Holes lie on a 10 by 10 grid at a pitch of 20 with radius 6. For example, i = 23 gives the
// centre (70, 50). Neighbours stay 8 apart and the outer ring stays 4 from the plate's edge, so
// the holes are disjoint and inside the plate.
DV_CircleData hole(int i) {
    return DV_CircleData(DV_Vector(10 + 20 * (i % 10), 10 + 20 * (i / 10)), 6);
}

void BM_PlateMinusCombinedCircles(benchmark::State& state) {
    std::unique_ptr<DV_Polyline> p(plate(nullptr));
    DV_Combine circles(nullptr);
    for (int i = 0; i < 100; ++i) {
        DV_Circle c(nullptr, hole(i));
        circles.addEntity(&c, false);
    }
    for (auto _ : state) {
        // The caller owns the returned polylines, so each pass deletes them below.
        std::vector<DV_Polyline*> out = DV_BooleanOps::subtract(p.get(), &circles);
        benchmark::DoNotOptimize(out.data());
        // 101 is the plate's outline plus one outline for each disjoint hole.
        if (out.size() != 101)
            state.SkipWithError("expected the plate and 100 holes");
        for (DV_Polyline* pl : out)
            delete pl;
    }
}
BENCHMARK(BM_PlateMinusCombinedCircles)->Unit(benchmark::kMillisecond);

void BM_PlateMinusCirclesSelectionFold(benchmark::State& state) {
    for (auto _ : state) {
        // Building the drawing and selecting all 101 entities stays untimed. Only the fold is
        // measured.
        state.PauseTiming();
        DV_Graphic g;
        DV_Polyline* p = plate(&g);
        g.addEntity(p);
        p->setSelected(true);
        for (int i = 0; i < 100; ++i) {
            auto* c = new DV_Circle(&g, hole(i));
            g.addEntity(c);
            c->setSelected(true);
        }
        state.ResumeTiming();
        const DV_BooleanReport r = DV_BooleanOps::applyToSelection(&g, DV_BooleanOps::Difference, true);
        if (!r.ok())
            state.SkipWithError("fold failed");
        state.PauseTiming(); // the drawing's teardown is not part of the operation
        g.newDocument();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlateMinusCirclesSelectionFold)->Unit(benchmark::kMillisecond);

} // namespace
