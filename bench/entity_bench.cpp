// Bulk edits of a large container: adding, removing and recording them in one undo cycle
// must grow linearly (or n log n) with the number of entities.
#include <benchmark/benchmark.h>

#include "engine/base/dv_undo.h"
#include "tests/engine/entity_fixture.h"

namespace {

// A container that is also its own undo stack, so undo cycles can be recorded against the entities
// it holds.
class BenchDoc : public TestGroup, public DV_Undo {
public:
    BenchDoc() { document = true; }
    // Removes an entity from the container only if it is currently undone. The static_cast holds
    // because only entities are ever added as undoables in this file.
    void removeUndoable(DV_Undoable* u) override {
        auto* e = static_cast<DV_Entity*>(u);
        if (e->isUndone())
            removeEntity(e);
    }
};

// Segment i runs from (i,0) to (i,1). Each segment names the container as its parent but is not
// added to it, so the caller must call addEntity.
std::vector<DV_Entity*> makeSegs(DV_EntityContainer* parent, int n) {
    std::vector<DV_Entity*> v;
    v.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i)
        v.push_back(new TestSeg(parent, DV_Vector(i, 0), DV_Vector(i, 1)));
    return v;
}

void BM_AddEntities(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        TestGroup g;
        for (DV_Entity* e : makeSegs(&g, n))
            g.addEntity(e);
        benchmark::DoNotOptimize(g.count());
    }
    state.SetComplexityN(n);
}
// The sizes are 1024, 4096, 16384 and 65536. Complexity() fits the times against the n passed to
// SetComplexityN.
BENCHMARK(BM_AddEntities)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();

void BM_RemoveEntitiesBulk(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        // Building and filling the group is paused, so only removeEntities is timed.
        state.PauseTiming();
        TestGroup g;
        QList<DV_Entity*> all;
        for (DV_Entity* e : makeSegs(&g, n)) {
            g.addEntity(e);
            all.append(e);
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(g.removeEntities(all));
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_RemoveEntitiesBulk)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();

// One removal at a time from the end, the box recomputed once at the end.
void BM_RemoveEntitiesOneByOne(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        TestGroup g;
        for (DV_Entity* e : makeSegs(&g, n))
            g.addEntity(e);
        state.ResumeTiming();
        // The switch is static and so global. Turning it off stops each removal from recomputing
        // the bounds, and it must be turned back on before computeBounds and before any later
        // benchmark.
        DV_EntityContainer::setAutoUpdateBorders(false);
        while (g.count() > 0)
            g.removeEntity(g.lastEntity());
        DV_EntityContainer::setAutoUpdateBorders(true);
        g.computeBounds();
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_RemoveEntitiesOneByOne)->RangeMultiplier(4)->Range(1 << 10, 1 << 14)->Complexity();

// Replace every entity in one undo cycle, then undo and redo it.
void BM_ReplaceInOneUndoCycle(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        BenchDoc doc;
        for (DV_Entity* e : makeSegs(&doc, n))
            doc.addEntity(e);
        // The list is copied before the loop, so the copies added inside it are not iterated
        // again.
        const auto originals = doc.getEntityList();
        state.ResumeTiming();
        {
            // The braces end the scope's lifetime before undo() is called.
            DV_UndoScope scope(&doc, true);
            for (DV_Entity* e : originals) {
                DV_Entity* copy = e->clone();
                // Each pass adds two undoables: the original, marked undone, and its clone, which
                // is added to the document. A cycle therefore holds 2n undoables.
                e->setUndoState(true);
                scope.addUndoable(e);
                doc.addEntity(copy);
                scope.addUndoable(copy);
            }
        }
        // Both undo and redo are timed, each working on the whole 2n-element cycle.
        doc.undo();
        doc.redo();
        benchmark::DoNotOptimize(doc.count());
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_ReplaceInOneUndoCycle)->RangeMultiplier(4)->Range(1 << 10, 1 << 14)->Complexity();

} // namespace
