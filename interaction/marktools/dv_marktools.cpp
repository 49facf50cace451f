/*
 * Registers a builder for each marking tool id with the tool registry, so the action handler can
 * create the tool from a context that holds a document and a view. The helper add wraps each
 * builder: it returns no tool when either the document or the view is missing, and it installs the
 * marking object types before building. Ids passed with replace set overwrite any earlier builder.
 * The others are only filled in while the id is still free, so calling registerTools twice changes
 * nothing for them.
 */
#include "interaction/marktools/dv_marktools.h"

#include "engine/entities/dv_document.h"
#include "interaction/input/dv_actiontypes.h"
#include "interaction/handler/nq_actiontypetable.h"
#include "interaction/marktools/dv_actioncombine.h"
#include "interaction/marktools/dv_actiondrawinversecode.h"
#include "interaction/marktools/dv_actiondrawmarkstep.h"
#include "interaction/marktools/dv_actionplacegenerator.h"
#include "interaction/marktools/dv_actionscrewalien.h"
#include "interaction/marktools/dv_actionselectsamepennum.h"
#include "interaction/marktools/dv_actionstitch.h"
#include "marking/objects/dv_markobjects.h"

namespace {

// make is captured by value into the registered builder, together with whatever make captured
// itself.
template <typename Make> void add(int id, bool replace, Make make) {
    if (!replace && NQ_ToolRegistry::hasTool(id))
        return;
    NQ_ToolRegistry::registerTool(id, [make](const NQ_ToolContext& ctx) -> DV_ActionInterface* {
        if (!ctx.document || !ctx.view)
            return nullptr;
        // Runs on every build, before the tool exists, so the marking object types are in place
        // whenever a marking tool starts.
        DV_MarkObjects::install();
        return make(ctx);
    });
}

} // namespace

void DV_MarkTools::registerTools() {
    // One builder serves both screw-alien ids, so either id opens the same tool.
    const auto screw = [](const NQ_ToolContext& ctx) -> DV_ActionInterface* {
        return new DV_ActionScrewAlien(*ctx.document, *ctx.view);
    };
    // The drawing family names these ids but builds nothing for them.
    add(DV2::ActionScrewAlien, true, screw);
    add(DV2::ActionScrewAlienDirect, true, screw);
    add(DV2::ActionDrawInversecode, true, [](const NQ_ToolContext& ctx) -> DV_ActionInterface* {
        return new DV_ActionDrawInversecode(*ctx.document, *ctx.view);
    });
    add(DV2::ActionEntityStitch, false, [](const NQ_ToolContext& ctx) -> DV_ActionInterface* {
        return new DV_ActionStitch(*ctx.document, *ctx.view);
    });
    add(DV2::ActionDrawClock, false, [](const NQ_ToolContext& ctx) -> DV_ActionInterface* {
        return new DV_ActionDrawClock(*ctx.document, *ctx.view);
    });
    add(DV2::ActionSelectSamePennum, false, [](const NQ_ToolContext& ctx) -> DV_ActionInterface* {
        return new DV_ActionSelectSamePennum(*ctx.document, *ctx.view);
    });
    add(DV2::ActionDrawScrew, false, [](const NQ_ToolContext& ctx) -> DV_ActionInterface* {
        return new DV_ActionScrewAdd(*ctx.document, *ctx.view);
    });
    add(DV2::ActionDrawScalePlate, false, [](const NQ_ToolContext& ctx) -> DV_ActionInterface* {
        return new DV_ActionScalePlateAdd(*ctx.document, *ctx.view);
    });
    add(DV2::ActionCombinationCreate, false, [](const NQ_ToolContext& ctx) -> DV_ActionInterface* {
        return new DV_ActionCombineAdd(*ctx.document, *ctx.view);
    });
    add(DV2::ActionCombinationRemove, false, [](const NQ_ToolContext& ctx) -> DV_ActionInterface* {
        return new DV_ActionCombineExplode(*ctx.document, *ctx.view);
    });
    // Kinds 0 to 3 give four ids from actionTypeOfKind; each builder keeps its own copy of kind
    // and passes it to the tool.
    for (int kind = 0; kind <= 3; ++kind)
        add(DV_ActionDrawIOControl::actionTypeOfKind(kind), false,
            [kind](const NQ_ToolContext& ctx) -> DV_ActionInterface* {
                return new DV_ActionDrawIOControl(*ctx.document, *ctx.view, kind);
            });
}
