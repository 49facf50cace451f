#include "marking/objects/dv_markobjects.h"

#include <QtGlobal>

#include <mutex>

#include "engine/entities/dv_insert.h"
#include "engine/entities/dv_markobjecthooks.h"
#include "marking/objects/dv_luoxuanxian.h"
#include "marking/objects/dv_rectilinearoffset.h"
#include "marking/objects/dv_scaleplate.h"

// Resources of a static library are registered by hand; Q_INIT_RESOURCE may not stand in a
// namespace.
static void initMarkObjectResources() { Q_INIT_RESOURCE(vxqico); }

namespace {
class MarkObjectAnswers : public DV_MarkObjectHooks {
public:
    QList<DV_Entity*> spiralSourceEntities(const DV_Entity* spiral) override {
        const auto* s = dynamic_cast<const DV_Luoxuanxian*>(spiral);
        return s ? s->sources() : QList<DV_Entity*>();
    }
    double scalePlateWidth(const DV_Entity* plate) override {
        const auto* p = dynamic_cast<const DV_ScalePlate*>(plate);
        return p ? p->data().tickWidth : 0.0;
    }
};
} // namespace

void DV_MarkObjects::install() {
    static std::once_flag once;
    std::call_once(once, [] {
        initMarkObjectResources();
        static MarkObjectAnswers answers;
        DV_MarkObjectHooks::install(&answers);
        // Inserts of straight strokes offset their outlines through the rectilinear offset.
        if (!DV_Insert::segmentOutlineBuilder())
            DV_Insert::segmentOutlineBuilder() = &DV_RectilinearOffset::offsetSegments;
    });
}
