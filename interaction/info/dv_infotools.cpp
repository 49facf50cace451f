#include "interaction/info/dv_infotools.h"

#include "engine/entities/dv_document.h"
#include "interaction/handler/nq_actiontypetable.h"
#include "interaction/info/dv_actioninfo.h"

namespace {

using InfoMake = DV_ActionInterface* (*)(const NQ_ToolContext&);

void addInfoTool(int id, InfoMake make) {
    if (NQ_ToolRegistry::hasTool(id)) return;
    NQ_ToolRegistry::registerTool(id, [make](const NQ_ToolContext& ctx) -> DV_ActionInterface* {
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
    for (int id : {DV2::ActionInfoTotalLength, DV2::ActionInfoTotalLengthDirect})
        addInfoTool(id, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
            return new DV_ActionInfoTotalLength(*c.document, *c.view);
        });
}
