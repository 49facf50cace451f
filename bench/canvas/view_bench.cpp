// The drawing window's view with many lines: a mouse move while a drawing tool shows its
// preview repaints only the overlay layer; a full repaint draws every layer again.

#include "../support/gui_bench.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>

#include <memory>
#include <random>

#include "app/shell/canvas/pw_graphicview.h"
#include "engine/base/dv_debug.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "interaction/actions/dv_actiondrawlines.h"

namespace {

void canvasViewApp() {
    vxbench::ensureGuiApp("canvas_bench");
    DV_DEBUG::instance()->setLevel(DV_DEBUG::D_NOTHING);
}

struct ViewBenchDrawing {
    DV_Graphic graphic;
    std::unique_ptr<PW_GraphicView> view;

    explicit ViewBenchDrawing(int lines) {
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> pos(-50.0, 50.0);
        std::uniform_real_distribution<double> step(-2.0, 2.0);
        for (int i = 0; i < lines; ++i) {
            const DV_Vector a(pos(rng), pos(rng));
            graphic.addEntity(new DV_Line(&graphic, a, a + DV_Vector(step(rng), step(rng))));
        }
        graphic.computeBounds();
        view = std::make_unique<PW_GraphicView>(nullptr, Qt::WindowFlags(), &graphic);
        view->resize(1600, 900);
        view->addScrollbars();
        view->show();
        // repaint() paints at once only into an exposed window.
        for (int i = 0; i < 200 && !(view->windowHandle() && view->windowHandle()->isExposed()); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        view->zoomAuto(false, true);
        view->repaint();
    }
    ~ViewBenchDrawing() { graphic.setGraphicView(nullptr); }
};

void moveMouse(QWidget* w, const QPointF& p) {
    QMouseEvent move(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

void BM_ViewMouseMoveWithTool(benchmark::State& state) {
    canvasViewApp();
    ViewBenchDrawing d(int(state.range(0)));
    // A line tool with its first point taken: every move redraws its rubber line.
    d.view->setCurrentAction(new DV_ActionDrawLine(d.graphic, *d.view));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(400, 300), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(400, 300), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(d.view.get(), &press);
    QCoreApplication::sendEvent(d.view.get(), &release);
    d.view->repaint();
    int i = 0;
    for (auto _ : state) {
        moveMouse(d.view.get(), QPointF(600 + (i % 200), 500 + (i % 100)));
        d.view->repaint();
        ++i;
    }
}
BENCHMARK(BM_ViewMouseMoveWithTool)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ViewFullRepaint(benchmark::State& state) {
    canvasViewApp();
    ViewBenchDrawing d(int(state.range(0)));
    for (auto _ : state) {
        d.view->redraw(DV_GraphicView::RedrawAll);
        d.view->repaint();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Linear growth: the per-line rate stays level from 10,000 to 100,000 lines.
BENCHMARK(BM_ViewFullRepaint)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
