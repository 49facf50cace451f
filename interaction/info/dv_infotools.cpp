/*
 * Fills the tool registry with builders for the measuring and dimension tools, keyed by action
 * type id. Every builder goes through addInfoTool. That wrapper returns null when the context has
 * no document or no view, and it leaves alone any id that already has a builder. So calling
 * registerTools twice, or after another module has claimed an id, changes nothing. Each builder
 * returns a newly allocated action built on the context's document and view.
 */
#include "interaction/info/dv_infotools.h"

#include "engine/entities/dv_document.h"
#include "interaction/handler/nq_actiontypetable.h"
#include "engine/base/dv_math.h"
#include "interaction/info/dv_actiondimension.h"
#include "interaction/info/dv_actioninfo.h"

namespace {

using InfoMake = DV_ActionInterface* (*)(const NQ_ToolContext&);

void addInfoTool(int id, InfoMake make) {
    // The first registration of an id wins; later ones are silently skipped.
    if (NQ_ToolRegistry::hasTool(id)) return;
    NQ_ToolRegistry::registerTool(id, [make](const NQ_ToolContext& ctx) -> DV_ActionInterface* {
        // This check comes before the *c.document and *c.view dereferences that every builder
        // does. A null result tells the caller that no tool was built.
        if (!ctx.document || !ctx.view) return nullptr;
        return make(ctx);
    });
}

} // namespace

void DV_InfoTools::registerTools() {
    addInfoTool(DV2::ActionInfoAngle, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionInfoAngle(*c.document, *c.view);
    });
    addInfoTool(DV2::ActionInfoArea, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionInfoArea(*c.document, *c.view);
    });
    addInfoTool(DV2::ActionInfoInside, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionInfoInside(*c.document, *c.view);
    });
    addInfoTool(DV2::ActionInfoDist, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionInfoDist(*c.document, *c.view);
    });
    addInfoTool(DV2::ActionInfoDist2, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionInfoDist2(*c.document, *c.view);
    });
    // Both ids share one builder, so either id starts the same DV_ActionInfoTotalLength.
    for (int id : {DV2::ActionInfoTotalLength, DV2::ActionInfoTotalLengthDirect})
        addInfoTool(id, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
            return new DV_ActionInfoTotalLength(*c.document, *c.view);
        });

    // ---- dimensions ----
    addInfoTool(DV2::ActionDimAligned, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionDimAligned(*c.document, *c.view);
    });
    addInfoTool(DV2::ActionDimLinear, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        // The last two arguments are an angle and a flag. They are 0.0/false here, HalfPi/true for
        // the vertical id and 0.0/true for the horizontal id, so the three linear ids differ only
        // in these values.
        return new DV_ActionDimLinear(*c.document, *c.view, 0.0, false);
    });
    addInfoTool(DV2::ActionDimLinearVer, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionDimLinear(*c.document, *c.view, DV_Math::HalfPi, true);
    });
    addInfoTool(DV2::ActionDimLinearHor, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionDimLinear(*c.document, *c.view, 0.0, true);
    });
    addInfoTool(DV2::ActionDimRadial, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionDimRadial(*c.document, *c.view);
    });
    addInfoTool(DV2::ActionDimDiametric, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionDimDiametric(*c.document, *c.view);
    });
    addInfoTool(DV2::ActionDimAngular, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionDimAngular(*c.document, *c.view);
    });
    addInfoTool(DV2::ActionDimLeader, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionDimLeader(*c.document, *c.view);
    });
    addInfoTool(DV2::ActionToolRegenerateDimensions, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionToolRegenerateDimensions(*c.document, *c.view);
    });
}
