#include "marking/objects/dv_markobjects.h"

#include <QtGlobal>

#include <mutex>

#include "engine/entities/dv_document.h"
#include "marking/objects/dv_luoxuanxian.h"

// Resources of a static library are registered by hand; Q_INIT_RESOURCE may not stand in a
// namespace.
static void initMarkObjectResources() { Q_INIT_RESOURCE(vxqico); }

void DV_MarkObjects::install() {
    static std::once_flag once;
    std::call_once(once, [] {
        initMarkObjectResources();
        DV_Document::documentHooks().spiralSourceEntities = [](const DV_Entity* spiral) {
            const auto* s = dynamic_cast<const DV_Luoxuanxian*>(spiral);
            return s ? s->sources() : QList<DV_Entity*>();
        };
    });
}
