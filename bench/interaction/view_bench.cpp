// One full redraw of a million lines in a 1920 x 1080 off-screen view, as an image export
// or print of a dense drawing does it.

#include "../support/gui_bench.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <random>

#include "engine/base/dv_debug.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "interaction/view/dv_painterqt.h"
#include "interaction/view/dv_staticgraphicview.h"

namespace {

void ensureApp() {
    vxbench::ensureGuiApp("view_bench");
}

void BM_RedrawMillionLines(benchmark::State& state) {
    ensureApp();
    DV_DEBUG::instance()->setLevel(DV_DEBUG::D_NOTHING);
    // Lines start inside a 100 by 100 square centred on the origin, and each component extends by
    // at most ±2.
    const int n = int(state.range(0));
    DV_Graphic g;
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> pos(-50.0, 50.0);
    std::uniform_real_distribution<double> step(-2.0, 2.0);
    for (int i = 0; i < n; ++i) {
        const DV_Vector a(pos(rng), pos(rng));
        g.addEntity(new DV_Line(&g, a, a + DV_Vector(step(rng), step(rng))));
    }
    // Bounds are computed before the view is zoomed to fit the drawing.
    g.computeBounds();
    QImage img(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    DV_StaticGraphicView view(img.width(), img.height());
    view.setContainer(&g);
    view.zoomAuto(false, true);
    for (auto _ : state) {
        // Each pass clears to white and uses a new painter, destroyed at the end of the pass.
        img.fill(Qt::white);
        DV_PainterQt painter(&img);
        view.drawLayer2(&painter);
        // ClobberMemory keeps the compiler from treating the image writes as unused.
        benchmark::ClobberMemory();
    }
    // Reports the lines drawn: iterations times n.
    state.SetItemsProcessed(state.iterations() * n);
}

// Three iterations, each a full pass over a million lines.
BENCHMARK(BM_RedrawMillionLines)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
