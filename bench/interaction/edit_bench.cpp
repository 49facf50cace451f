// The everyday editing loop on big drawings: one mouse move of the move tool
// over a 50,000-entity selection, one Apply of the laser array dialog making 10,000 copies,
// one mouse move of the offset tool over 500 selected polylines, and the contour selection
// and polyline join of a 10,000-segment chain. Each tool runs as the user drives it: events
// through the view's event handler, previews drawn into an off-screen image.

#include "../support/gui_bench.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"
#include "interaction/edit/dv_actionselect.h"
#include "interaction/input/dv_eventhandler.h"
#include "interaction/modify/dv_actionmodifyarray.h"
#include "interaction/modify/dv_actionmodifytransform.h"
#include "interaction/modify/dv_actionmodifytrim.h"
#include "interaction/modify/dv_actionpolyline.h"
#include "interaction/view/dv_dialogfactory.h"
#include "interaction/view/dv_dialogfactoryadapter.h"
#include "interaction/view/dv_painterqt.h"
#include "interaction/view/dv_staticgraphicview.h"

namespace {

void editBenchApp() {
    vxbench::ensureGuiApp("edit_bench");
    // The settings store is initialised once per process, however many benchmarks call this. The
    // debug level and user level are set again on every call.
    static bool settings = false;
    if (!settings) {
        DV_SettingsStore::instance()->init("VX-CAD-edit-bench", "tools");
        settings = true;
    }
    DV_DEBUG::instance()->setLevel(DV_DEBUG::D_NOTHING);
    DV_System::instance()->userLevel = 1;
}

// A view that paints the overlay (the tools' previews) on every redraw, as the window does.
class BenchView : public DV_StaticGraphicView {
public:
    static constexpr int W = 1000;
    static constexpr int H = 1000;
    // The image matches the view's size. With factor 1 and offset 0 set here, px maps a drawing
    // point to the same pixel in every benchmark that keeps them.
    explicit BenchView(DV_EntityContainer* c) : DV_StaticGraphicView(W, H), image(W, H, QImage::Format_ARGB32_Premultiplied) {
        setContainer(c);
        setFactor(1.0);
        setOffset(0, 0);
    }
    // Actions are ended here, while the object is still a BenchView. During the base destructor, a
    // redraw they trigger would no longer reach this override or the image.
    ~BenchView() override {
        killAllActions();
        setDefaultAction(nullptr);
    }
    // The int argument is ignored. Each redraw clears the whole image to black and paints only
    // layer 3, so a preview's cost includes painting it.
    void redraw(int) override {
        image.fill(Qt::black);
        DV_PainterQt painter(&image);
        drawLayer3(&painter);
    }
    QPointF px(double x, double y) const {
        const DV_Vector p = graphToScreen(DV_Vector(x, y));
        return QPointF(p.x, p.y);
    }
    void click(double x, double y) {
        // The press carries LeftButton as both the changed and the held button. The release
        // carries no held buttons, as Qt reports them once the button is up.
        QMouseEvent press(QEvent::MouseButtonPress, px(x, y), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        getEventHandler()->mousePressEvent(&press);
        QMouseEvent release(QEvent::MouseButtonRelease, px(x, y), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        getEventHandler()->mouseReleaseEvent(&release);
    }
    void move(double x, double y) {
        QMouseEvent e(QEvent::MouseMove, px(x, y), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        getEventHandler()->mouseMoveEvent(&e);
    }

    QImage image;
};

// The array dialog: each Apply is one timed preview; the dialog is then cancelled.
class ArrayFactory : public DV_DialogFactoryAdapter {
public:
    // Set by the benchmark. It receives the apply callback and may call it as often as it likes
    // while the request is still open; left empty, the request returns at once without applying.
    std::function<void(const std::function<void()>&)> onArray;
    bool requestLaserArrayDialog(DV_RotateArrayData& d, const std::function<void()>& applied) override {
        d.arrayType = 0;
        d.number = 0;
        // A 100 by 100 grid at spacing 10 gives the 10,000 copies.
        d.xCount = 100;
        d.yCount = 100;
        d.xSpacing = 10;
        d.ySpacing = 10;
        if (onArray)
            onArray(applied);
        return false;
    }
};

// Scoped installation of a factory object.
struct FactoryScope {
    // Installs f in the global dialog factory for as long as this object lives and clears it on
    // destruction, so the global never keeps the pointer past this scope.
    explicit FactoryScope(DV_DialogFactoryInterface* f) { DV_DialogFactory::instance()->setFactoryObject(f); }
    ~FactoryScope() { DV_DialogFactory::instance()->setFactoryObject(nullptr); }
};

// n short lines spread over the 1000 x 1000 view, all selected.
void fillSelected(DV_Graphic& g, int n) {
    // The seed is fixed, so every run builds the same drawing. Each line's components range from
    // -5 to 5, so a line is at most about 7.07 units long.
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> pos(0.0, 1000.0), len(-5.0, 5.0);
    g.reserve(n);
    for (int i = 0; i < n; ++i) {
        const DV_Vector p(pos(rng), pos(rng));
        auto* l = new DV_Line(&g, p, p + DV_Vector(len(rng), len(rng)));
        l->setSelected(true);
        g.addEntity(l);
    }
}

// A zigzag chain of n segments stored in scrambled order, every third drawn backwards.
std::vector<DV_Line*> fillChain(DV_Graphic& g, int n) {
    std::vector<DV_Line*> lines(std::size_t(n), nullptr);
    std::vector<int> order(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        order[std::size_t(i)] = i;
    // Shuffling with a fixed seed stores the segments out of chain order, so neighbours along the
    // chain are seldom neighbours in the container.
    std::shuffle(order.begin(), order.end(), std::mt19937(5));
    g.reserve(n);
    for (int k : order) {
        // Segment k runs from (0.1k, 0.3 if k is odd else 0) to the same point for k + 1, so
        // consecutive segments share an end: k = 1 goes from (0.1, 0.3) to (0.2, 0), and k = 2
        // starts at (0.2, 0).
        const DV_Vector p(k * 0.1, (k % 2) * 0.3), q((k + 1) * 0.1, ((k + 1) % 2) * 0.3);
        // When k is a multiple of 3, start and end are swapped; for example, segment 0 runs from
        // (0.1, 0.3) back to (0, 0).
        auto* l = new DV_Line(&g, k % 3 == 0 ? q : p, k % 3 == 0 ? p : q);
        g.addEntity(l);
        lines[std::size_t(k)] = l;
    }
    return lines;
}

void BM_MoveToolMouseMoveOverSelection(benchmark::State& state) {
    editBenchApp();
    DV_Graphic g;
    fillSelected(g, int(state.range(0)));
    BenchView view(&g);
    auto* tool = new DV_ActionModifyMove(g, view);
    view.setCurrentAction(tool);
    view.click(500, 500); // the reference point
    int i = 0;
    for (auto _ : state) {
        // Each move lands somewhere new: x cycles through 400 to 599 and y through 300 to 449, so
        // iteration 250 moves to (450, 400).
        view.move(400.0 + (i % 200), 300.0 + (i % 150));
        ++i;
    }
    state.counters["previewed"] = double(view.getOverlayContainer(DV_GraphicView::OverlayPreview)->countDeep());
}
BENCHMARK(BM_MoveToolMouseMoveOverSelection)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_ArrayPreviewOfTenThousandCopies(benchmark::State& state) {
    editBenchApp();
    DV_Graphic g;
    auto* rect = new DV_Polyline(&g);
    rect->appendPoints(DV_VectorSolutions({{0, 0}, {4, 0}, {4, 4}, {0, 4}}));
    rect->setClosed(true);
    rect->setSelected(true);
    g.addEntity(rect);
    BenchView view(&g);
    view.setFactor(0.9);
    ArrayFactory factory;
    // Declared after the factory, so it is destroyed first and the global pointer is cleared
    // before the factory goes away.
    FactoryScope scope(&factory);
    // The whole timing loop runs inside the dialog request, with each call of applied() one timed
    // Apply. The preview count is read before the request returns.
    factory.onArray = [&](const std::function<void()>& applied) {
        for (auto _ : state)
            applied();
        state.counters["previewed"] =
            double(view.getOverlayContainer(DV_GraphicView::OverlayPreview)->countDeep());
    };
    // The state loop runs only if this action asks the factory for the laser array dialog while it
    // is being made current; nothing else follows this line.
    view.setCurrentAction(new DV_ActionModifyRotate2(g, view));
}
BENCHMARK(BM_ArrayPreviewOfTenThousandCopies)->Unit(benchmark::kMillisecond);

// 500 selected polylines, open and closed, for the offset tool.
void fillOffsetPolylines(DV_Graphic& g, int n) {
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> jitter(-3.0, 3.0);
    // Open and closed polylines of 20 vertices each, on a 25 x 20 grid of 40-unit cells.
    for (int i = 0; i < n; ++i) {
        // Column i % 25 and row i / 25 give the cell's corner: polyline 27 sits in column 2, row
        // 1, so x0 = 85 and y0 = 45.
        const double x0 = (i % 25) * 40.0 + 5, y0 = (i / 25) * 40.0 + 5;
        DV_VectorSolutions pts;
        // The 20 points lie 0.314 rad apart on a radius of 12 around the cell's middle, each
        // coordinate shifted by at most 0.9. Together they span 5.97 rad, just short of a full
        // turn.
        for (int k = 0; k < 20; ++k)
            pts.push_back(DV_Vector(x0 + 15 + 12 * std::cos(k * 0.314) + jitter(rng) * 0.3,
                                    y0 + 15 + 12 * std::sin(k * 0.314) + jitter(rng) * 0.3));
        auto* p = new DV_Polyline(&g);
        p->appendPoints(pts);
        p->setClosed(i % 2 == 0);
        p->setSelected(true);
        g.addEntity(p);
    }
}

void BM_OffsetToolMouseMoveOverPolylines(benchmark::State& state) {
    editBenchApp();
    DV_Graphic g;
    fillOffsetPolylines(g, int(state.range(0)));
    BenchView view(&g);
    auto* tool = new DV_ActionModifyOffset(g, view);
    view.setCurrentAction(tool);
    tool->getData().distance = 1.5;
    int i = 0;
    for (auto _ : state) {
        view.move(20.0 + (i % 900), 20.0 + (i % 700));
        ++i;
    }
    state.counters["previewed"] = double(view.getOverlayContainer(DV_GraphicView::OverlayPreview)->countDeep());
}
BENCHMARK(BM_OffsetToolMouseMoveOverPolylines)->Arg(500)->Unit(benchmark::kMillisecond);

// The worst case: every move crosses the first closed polyline, so no preview can be kept.
void BM_OffsetToolMouseMoveAcrossASide(benchmark::State& state) {
    editBenchApp();
    DV_Graphic g;
    fillOffsetPolylines(g, int(state.range(0)));
    BenchView view(&g);
    auto* tool = new DV_ActionModifyOffset(g, view);
    view.setCurrentAction(tool);
    tool->getData().distance = 1.5;
    int i = 0;
    for (auto _ : state) {
        // Polyline 0 is centred at (20, 20) with a radius of about 12, so the pointer alternates
        // between its centre and a point about 7 units below its lowest side.
        view.move(20.0, i % 2 == 0 ? 20.0 : 1.0);
        ++i;
    }
}
BENCHMARK(BM_OffsetToolMouseMoveAcrossASide)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_ContourSelectionOfAChain(benchmark::State& state) {
    editBenchApp();
    for (auto _ : state) {
        // Building the drawing and the view is paused out, so only creating the tool and the click
        // are timed.
        state.PauseTiming();
        auto g = std::make_unique<DV_Graphic>();
        std::vector<DV_Line*> lines = fillChain(*g, int(state.range(0)));
        auto view = std::make_unique<BenchView>(g.get());
        view->zoomAuto(false, true);
        DV_Line* pick = lines[lines.size() / 2];
        // The midpoint of segment 5,000 of 10,000, so the click hits the middle of the chain, not
        // an end.
        const DV_Vector at = (pick->startPoint() + pick->endPoint()) * 0.5;
        state.ResumeTiming();
        view->setCurrentAction(new DV_ActionSelectContour(*g, *view));
        view->click(at.x, at.y);
        state.PauseTiming();
        int selected = 0;
        for (DV_Line* l : lines)
            selected += l->isSelected() ? 1 : 0;
        if (selected != int(lines.size()))
            state.SkipWithError("the chain was not selected whole");
        view.reset();
        g.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ContourSelectionOfAChain)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PolylineJoinOfAChain(benchmark::State& state) {
    editBenchApp();
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<DV_Graphic>();
        std::vector<DV_Line*> lines = fillChain(*g, int(state.range(0)));
        auto view = std::make_unique<BenchView>(g.get());
        view->zoomAuto(false, true);
        DV_Line* pick = lines[lines.size() / 2];
        const DV_Vector at = (pick->startPoint() + pick->endPoint()) * 0.5;
        state.ResumeTiming();
        view->setCurrentAction(new DV_ActionPolylineSegment(*g, *view));
        view->click(at.x, at.y);
        state.PauseTiming();
        int polylines = 0, vertices = 0;
        // Entities marked undone are skipped. What remains must be exactly one polyline whose
        // count() equals the number of segments, which the check below states as 10,001 against
        // 10,000 + 1.
        for (DV_Entity* e : *g)
            if (!e->isUndone() && e->entityType() == DV2::EntityPolyline) {
                ++polylines;
                vertices = int(static_cast<DV_Polyline*>(e)->count()) + 1;
            }
        if (polylines != 1 || vertices != int(lines.size()) + 1)
            state.SkipWithError("the chain was not joined into one polyline");
        view.reset();
        g.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PolylineJoinOfAChain)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
