// Select-all and select-none on a drawing of 10,000 entities: the object list is refilled and
// its selection synchronised through the UI manager, as the canvas manager does after every
// change of the entity list.

#include "../support/gui_bench.h"
#include <benchmark/benchmark.h>

#include <QApplication>

#include <vector>

#include "app/shell/uimanager/dw_uimanager.h"
#include "engine/base/dv_debug.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "ui/widgets/pw_objectlist.h"

namespace {

void objectListApp() {
    vxbench::ensureGuiApp("canvas_bench");
    DV_DEBUG::instance()->setLevel(DV_DEBUG::D_NOTHING);
}

void BM_ObjectListSelectAll(benchmark::State& state) {
    objectListApp();
    const int n = int(state.range(0));
    DV_Graphic g;
    for (int i = 0; i < n; ++i)
        g.addEntity(new DV_Line(&g, DV_Vector(i, 0), DV_Vector(i, 1)));
    PW_ObjectList list;
    list.resize(300, 800);
    list.show();
    DW_UIManager* ui = DW_UIManager::instance();
    ui->setObjectList(&list);
    bool all = false;
    for (auto _ : state) {
        all = !all;
        std::vector<DV_Entity*> entities;
        std::vector<int> selected, unselected;
        int index = 0;
        for (DV_Entity* e : g) {
            e->setSelected(all);
            entities.push_back(e);
            (all ? selected : unselected).push_back(index++);
        }
        ui->setObjectListDocument(&g);
        ui->setObjectListEntities(entities);
        ui->syncObjectListSelection(selected, unselected);
        QCoreApplication::processEvents();
    }
    ui->setObjectList(nullptr);
}
BENCHMARK(BM_ObjectListSelectAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
