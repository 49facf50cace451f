#include "interaction/modify/dv_modifytools.h"

#include "engine/entities/dv_document.h"
#include "interaction/handler/nq_actiontypetable.h"
#include "interaction/modify/dv_actionmodifyshear.h"

void DV_ModifyTools::registerTools() {
    // The handler's selection test has already refused an empty selection.
    if (!NQ_ToolRegistry::hasTool(DV2::ActionModifyShear))
        NQ_ToolRegistry::registerTool(DV2::ActionModifyShear,
                                      [](const NQ_ToolContext& ctx) -> DV_ActionInterface* {
                                          if (!ctx.document || !ctx.view)
                                              return nullptr;
                                          return new DV_ActionModifyShear(*ctx.document, *ctx.view);
                                      });
}
