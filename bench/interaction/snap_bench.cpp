// Snapping the mouse on a drawing of 10^5 entities: one snapPoint per mouse move.

#include "../support/gui_bench.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>

#include <random>

#include "engine/base/dv_debug.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "interaction/input/dv_snapper.h"
#include "interaction/view/dv_staticgraphicview.h"
#include "interaction/view/dv_viewgrid.h"

namespace {

void snapBenchApp() {
    vxbench::ensureGuiApp("snap_bench");
    // Debug lines of the entity queries would measure the terminal, not the snapping.
    DV_DEBUG::instance()->setLevel(DV_DEBUG::D_WARNING);
}

// Short lines, arcs and circles spread over 1000 x 1000 drawing units.
void fill(DV_Graphic& g, int n) {
    // The seed is fixed, so each run gets the same drawing. Of every four entities, two are lines,
    // one a circle and one an arc.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> pos(0.0, 1000.0), len(0.5, 5.0), ang(0.0, 6.283);
    g.reserve(n);
    for (int i = 0; i < n; ++i) {
        const DV_Vector p(pos(rng), pos(rng));
        switch (i % 4) {
        case 0:
        case 1:
            // Length 0.5 to 5, in a direction of 0 to about 2π.
            g.addEntity(new DV_Line(&g, p, p + DV_Vector::polar(len(rng), ang(rng))));
            break;
        case 2:
            g.addEntity(new DV_Circle(&g, DV_CircleData(p, len(rng))));
            break;
        default: {
            const double a = ang(rng);
            // Each arc spans 1.5 rad from its random start angle.
            g.addEntity(new DV_Arc(&g, DV_ArcData(p, len(rng), a, a + 1.5, false)));
        }
        }
    }
}

void runSnap(benchmark::State& state, void (*setMode)(DV_SnapMode&)) {
    snapBenchApp();
    DV_Graphic g;
    fill(g, int(state.range(0)));
    DV_StaticGraphicView view(1000, 1000);
    view.setContainer(&g);
    view.setFactor(1.0);
    view.setOffset(0, 0);
    // The grid is updated before the snapper is set up and before grid snapping is asked for.
    view.getGrid()->update();
    DV_Snapper snapper(&g, &view);
    snapper.init();
    DV_SnapMode m;
    setMode(m);
    snapper.setSnapMode(m);
    std::mt19937 rng(11);
    // Pointer positions cover every pixel of the 1000 by 1000 view, drawn from a fixed seed. A new
    // move event is built for each snap.
    std::uniform_int_distribution<int> px(0, 999);
    for (auto _ : state) {
        QMouseEvent e(QEvent::MouseMove, QPointF(px(rng), px(rng)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        // The snapped point goes to DoNotOptimize so the call cannot be dropped.
        benchmark::DoNotOptimize(snapper.snapPoint(&e));
    }
}

void BM_SnapEndpointCenterMiddleEntity(benchmark::State& state) {
    // A lambda without captures converts to the plain function pointer runSnap takes.
    runSnap(state, [](DV_SnapMode& m) {
        m.snapEndpoint = m.snapCenter = m.snapMiddle = m.snapOnEntity = true;
    });
}

void BM_SnapAllKinds(benchmark::State& state) {
    runSnap(state, [](DV_SnapMode& m) {
        m.snapEndpoint = m.snapCenter = m.snapMiddle = m.snapOnEntity = m.snapIntersection = true;
        // Adds distance and grid snapping to the first benchmark's four kinds.
        m.snapDistance = m.snapGrid = true;
    });
}

}  // namespace

BENCHMARK(BM_SnapEndpointCenterMiddleEntity)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapAllKinds)->Arg(100000)->Unit(benchmark::kMillisecond);
