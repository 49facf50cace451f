/*
 * Fills the tool registry with factories for the modify, polyline, block, layer and library-insert
 * actions, keyed by action id. Every factory goes through addModifyTool, which registers it only
 * when the id has no tool yet. It also wraps the factory so that it yields null unless the context
 * carries both a document and a view. The factories themselves can then dereference those two
 * pointers without checks. Several ids share one factory, and only the rotate and mirror factories
 * pass the action id on to the action they build.
 */
#include "interaction/modify/dv_modifytools.h"

#include "engine/entities/dv_document.h"
#include "interaction/handler/nq_actiontypetable.h"
#include "interaction/modify/dv_actionblocks.h"
#include "interaction/modify/dv_actionlayers.h"
#include "interaction/modify/dv_actionlibraryinsert.h"
#include "interaction/modify/dv_actionmodifyarray.h"
#include "interaction/modify/dv_actionmodifyedit.h"
#include "interaction/modify/dv_actionmodifyshear.h"
#include "interaction/modify/dv_actionpolyline.h"
#include "interaction/modify/dv_actionmodifytransform.h"
#include "interaction/modify/dv_actionmodifytrim.h"

namespace {

using ModifyMake = DV_ActionInterface* (*)(const NQ_ToolContext&);

// First registration wins: if the registry already holds a tool for id, this call does nothing, so
// calling registerTools twice, or after another module claimed the same id, leaves the earlier
// factory in place.
void addModifyTool(int id, ModifyMake make) {
    if (NQ_ToolRegistry::hasTool(id)) return;
    // make is a plain function pointer copied into the closure; the lambdas handed in below must
    // stay capture-free, because only a capture-free lambda converts to ModifyMake.
    NQ_ToolRegistry::registerTool(id, [make](const NQ_ToolContext& ctx) -> DV_ActionInterface* {
        // This guard is what allows every factory below to write *c.document and *c.view; a
        // context missing either one produces no action at all. c.activeLayer is not checked here
        // and reaches the layer toggles as is.
        if (!ctx.document || !ctx.view) return nullptr;
        return make(ctx);
    });
}

// The rotate tool gets its own id only for the two fixed 90-degree variants and 0 otherwise. For
// example, ActionModifyRotateLeft90 constructs with that id, while ActionModifyRotate and
// ActionModifyRotateDirect both construct with 0.
DV_ActionInterface* makeRotate(const NQ_ToolContext& c) {
    const bool immediate = c.id == DV2::ActionModifyRotateLeft90 || c.id == DV2::ActionModifyRotateRight90;
    return new DV_ActionModifyRotate(*c.document, *c.view, immediate ? c.id : 0);
}

// Same scheme as makeRotate: ActionModifyMirrorHorizontal and ActionModifyMirrorVertical pass
// their own id, while ActionModifyMirror and ActionModifyMirrorDirect pass 0.
DV_ActionInterface* makeMirror(const NQ_ToolContext& c) {
    const bool immediate = c.id == DV2::ActionModifyMirrorHorizontal || c.id == DV2::ActionModifyMirrorVertical;
    return new DV_ActionModifyMirror(*c.document, *c.view, immediate ? c.id : 0);
}

} // namespace

void DV_ModifyTools::registerTools() {
    // The handler's selection test has already refused an empty selection.
    addModifyTool(DV2::ActionModifyShear, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionModifyShear(*c.document, *c.view);
    });

    // ---- transforms ----
    for (int id : {DV2::ActionModifyMove, DV2::ActionModifyMoveDirect})
        addModifyTool(id, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
            // The constructor gets no id, so ActionModifyMove and ActionModifyMoveDirect build
            // identical actions; the same holds for every other loop that lists a plain id and its
            // Direct twin.
            return new DV_ActionModifyMove(*c.document, *c.view);
        });
    // All four ids share makeRotate, which reads c.id to tell the fixed-angle variants apart.
    for (int id : {DV2::ActionModifyRotate, DV2::ActionModifyRotateDirect, DV2::ActionModifyRotateLeft90,
                   DV2::ActionModifyRotateRight90})
        addModifyTool(id, makeRotate);
    for (int id : {DV2::ActionModifyScale, DV2::ActionModifyScaleDirect})
        addModifyTool(id, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
            return new DV_ActionModifyScale(*c.document, *c.view);
        });
    // All four ids share makeMirror, which reads c.id in the same way as makeRotate.
    for (int id : {DV2::ActionModifyMirror, DV2::ActionModifyMirrorDirect, DV2::ActionModifyMirrorHorizontal,
                   DV2::ActionModifyMirrorVertical})
        addModifyTool(id, makeMirror);
    for (int id : {DV2::ActionModifyMoveRotate, DV2::ActionModifyMoveRotateDirect})
        addModifyTool(id, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
            return new DV_ActionModifyMoveRotate(*c.document, *c.view);
        });

    // ---- delete and edit ----
    addModifyTool(DV2::ActionModifyDeleteQuick, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionModifyDelete(*c.document, *c.view);
    });
    addModifyTool(DV2::ActionModifyDeleteFree, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionModifyDeleteFree(*c.document, *c.view);
    });
    for (int id : {DV2::ActionModifyAttributes, DV2::ActionModifyAttributesDirect})
        addModifyTool(id, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
            return new DV_ActionModifyAttributes(*c.document, *c.view);
        });
    addModifyTool(DV2::ActionModifyEntity, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionModifyEntity(*c.document, *c.view);
    });
    for (int id : {DV2::ActionModifyRevertDirection, DV2::ActionModifyRevertDirectionDirect})
        addModifyTool(id, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
            return new DV_ActionModifyRevertDirection(*c.document, *c.view);
        });
    for (int id : {DV2::ActionModifyExplodeText, DV2::ActionModifyExplodeTextDirect})
        addModifyTool(id, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
            return new DV_ActionModifyExplodeText(*c.document, *c.view);
        });

    // ---- trim, cut, stretch, offset, bevel, round ----
    addModifyTool(DV2::ActionModifyTrim, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        // ActionModifyTrim and ActionModifyTrim2 build the same class and differ only in the bool
        // passed here, false for this one and true for the next.
        return new DV_ActionModifyTrim(*c.document, *c.view, false);
    });
    addModifyTool(DV2::ActionModifyTrim2, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionModifyTrim(*c.document, *c.view, true);
    });
    addModifyTool(DV2::ActionModifyTrimAmount, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionModifyTrimAmount(*c.document, *c.view);
    });
    addModifyTool(DV2::ActionModifyCut, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionModifyCut(*c.document, *c.view);
    });
    addModifyTool(DV2::ActionModifyStretch, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionModifyStretch(*c.document, *c.view);
    });
    addModifyTool(DV2::ActionModifyBevel, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionModifyBevel(*c.document, *c.view);
    });
    addModifyTool(DV2::ActionModifyRound, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionModifyRound(*c.document, *c.view);
    });
    for (int id : {DV2::ActionModifyOffset, DV2::ActionModifyOffsetDirect})
        addModifyTool(id, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
            return new DV_ActionModifyOffset(*c.document, *c.view);
        });

    // ---- laser array ----
    for (int id : {DV2::ActionModifyRotate2, DV2::ActionModifyRotate2Direct})
        addModifyTool(id, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
            return new DV_ActionModifyRotate2(*c.document, *c.view);
        });

    // ---- polylines ----
    addModifyTool(DV2::ActionPolylineAdd, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionPolylineAdd(*c.document, *c.view);
    });
    addModifyTool(DV2::ActionPolylineAppend, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionPolylineAppend(*c.document, *c.view);
    });
    addModifyTool(DV2::ActionPolylineDel, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionPolylineDel(*c.document, *c.view);
    });
    addModifyTool(DV2::ActionPolylineDelBetween, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionPolylineDelBetween(*c.document, *c.view);
    });
    addModifyTool(DV2::ActionPolylineTrim, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionPolylineTrim(*c.document, *c.view);
    });
    addModifyTool(DV2::ActionPolylineEquidistant, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionPolylineEquidistant(*c.document, *c.view);
    });
    addModifyTool(DV2::ActionPolylineSegment, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionPolylineSegment(*c.document, *c.view);
    });

    // ---- blocks ----
    addModifyTool(DV2::ActionBlocksAdd, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionBlocksAdd(*c.document, *c.view);
    });
    addModifyTool(DV2::ActionBlocksAttributes, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionBlocksAttributes(*c.document, *c.view);
    });
    addModifyTool(DV2::ActionBlocksCreate, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        // This is the only block factory that passes a number to its constructor, and it passes
        // the same value for every context.
        return new DV_ActionBlocksCreate(*c.document, *c.view, 204);
    });
    addModifyTool(DV2::ActionBlocksEdit, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionBlocksEdit(*c.document, *c.view);
    });
    for (int id : {DV2::ActionBlocksExplode, DV2::ActionBlocksExplodeDirect})
        addModifyTool(id, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
            return new DV_ActionBlocksExplode(*c.document, *c.view);
        });
    addModifyTool(DV2::ActionBlocksInsert, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionBlocksInsert(*c.document, *c.view);
    });
    addModifyTool(DV2::ActionBlocksDefreezeAll, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        // One class serves both freeze directions: false here for ActionBlocksDefreezeAll, true
        // below for ActionBlocksFreezeAll.
        return new DV_ActionBlocksFreezeAll(false, *c.document, *c.view);
    });
    addModifyTool(DV2::ActionBlocksFreezeAll, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionBlocksFreezeAll(true, *c.document, *c.view);
    });
    addModifyTool(DV2::ActionBlocksRemove, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionBlocksRemove(*c.document, *c.view);
    });
    addModifyTool(DV2::ActionBlocksToggleView, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionBlocksToggleView(*c.document, *c.view);
    });

    // ---- layers ----
    addModifyTool(DV2::ActionLayersAdd, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionLayersAdd(*c.document, *c.view);
    });
    addModifyTool(DV2::ActionLayersEdit, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionLayersEdit(*c.document, *c.view);
    });
    addModifyTool(DV2::ActionLayersRemove, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionLayersRemove(*c.document, *c.view);
    });
    addModifyTool(DV2::ActionLayersDefreezeAll, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        // The layer freeze and lock factories follow the block pattern, with the flag first and
        // false for the defreeze and unlock ids.
        return new DV_ActionLayersFreezeAll(false, *c.document, *c.view);
    });
    addModifyTool(DV2::ActionLayersFreezeAll, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionLayersFreezeAll(true, *c.document, *c.view);
    });
    addModifyTool(DV2::ActionLayersUnlockAll, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionLayersLockAll(false, *c.document, *c.view);
    });
    addModifyTool(DV2::ActionLayersLockAll, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionLayersLockAll(true, *c.document, *c.view);
    });
    addModifyTool(DV2::ActionLayersToggleView, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        // The four layer toggles act on the layer the context names as active rather than on any
        // selection, and they receive it exactly as the context supplies it.
        return new DV_ActionLayersToggleView(*c.document, *c.view, c.activeLayer);
    });
    addModifyTool(DV2::ActionLayersToggleLock, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionLayersToggleLock(*c.document, *c.view, c.activeLayer);
    });
    addModifyTool(DV2::ActionLayersTogglePrint, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionLayersTogglePrint(*c.document, *c.view, c.activeLayer);
    });
    addModifyTool(DV2::ActionLayersToggleConstruction, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        // This toggle builds an NQ_ class while its siblings build DV_ classes, but it is
        // registered through the same wrapper and takes the same arguments.
        return new NQ_ActionLayersToggleConstruction(*c.document, *c.view, c.activeLayer);
    });

    // ---- library insert ----
    addModifyTool(DV2::ActionLibraryInsert, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        // This is the last registration; any id not listed in this function gets no factory from
        // here, so it keeps whatever the registry already held, or nothing.
        return new DV_ActionLibraryInsert(*c.document, *c.view);
    });
}
