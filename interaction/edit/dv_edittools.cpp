/*
 * Registers one builder per editing, selection, view, clipboard, file and alignment tool id in
 * NQ_ToolRegistry. Each builder is a captureless lambda that turns the tool context into a new
 * action object. addTool wraps it in a registry closure that refuses to build when the context
 * lacks a document or a view. Several ids share one action class and differ only in a constructor
 * flag or in the id they pass on. The order of the addTool calls matters only in that the first
 * builder given an id is kept.
 */
#include "interaction/edit/dv_edittools.h"

#include "engine/entities/dv_document.h"
#include "interaction/edit/dv_actionedit.h"
#include "interaction/edit/dv_actionorder.h"
#include "interaction/edit/dv_actionselect.h"
#include "interaction/edit/dv_actionzoom.h"
#include "interaction/handler/nq_actiontypetable.h"

namespace {

using Make = DV_ActionInterface* (*)(const NQ_ToolContext&);

// Registers make under id unless the registry already holds a builder for it, so calling
// registerTools twice, or after another module claimed an id, leaves the earlier builder in place.
void addTool(int id, Make make) {
    if (NQ_ToolRegistry::hasTool(id)) return;
    // The function pointer is captured by value. Every builder below is a captureless lambda,
    // which converts to Make, so no builder can carry state of its own.
    NQ_ToolRegistry::registerTool(id, [make](const NQ_ToolContext& ctx) -> DV_ActionInterface* {
        // Every builder dereferences c.document and c.view. This guard returns nullptr instead, so
        // a caller must treat a null result as "tool not available". No other context field is
        // checked here.
        if (!ctx.document || !ctx.view) return nullptr;
        return make(ctx);
    });
}

} // namespace

// Each addTool call hands a new, caller-owned action to the registry's callers; nothing here keeps
// the returned pointer.
void DV_EditTools::registerTools() {
    // ---- view ----
    addTool(DV2::ActionZoomIn, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        // Zoom in and zoom out share DV_ActionZoomIn and differ only in the direction argument.
        // Both pass no center and the factor 1.25, the same values as the constructor's defaults.
        return new DV_ActionZoomIn(*c.document, *c.view, DV_ActionZoomIn::In, DV_ActionZoomIn::Both, nullptr, 1.25);
    });
    addTool(DV2::ActionZoomOut, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionZoomIn(*c.document, *c.view, DV_ActionZoomIn::Out, DV_ActionZoomIn::Both, nullptr, 1.25);
    });
    addTool(DV2::ActionZoomAuto, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionZoomAuto(*c.document, *c.view);
    });
    addTool(DV2::ActionZoomWindow, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionZoomWindow(*c.document, *c.view, true);
    });
    addTool(DV2::ActionZoomPan, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionZoomPan(*c.document, *c.view);
    });
    addTool(DV2::ActionZoomRedraw, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionZoomRedraw(*c.document, *c.view);
    });
    addTool(DV2::ActionZoomPrevious, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionZoomPrevious(*c.document, *c.view);
    });

    // ---- selection ----
    addTool(DV2::ActionSelect, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        // DV_ActionSelect is the only builder here that reads handler, followUp and typeFilter
        // from the context. Those fields are passed on as they are, without the null guard
        // document and view get.
        return new DV_ActionSelect(c.handler, *c.document, *c.view, c.followUp, c.typeFilter);
    });
    addTool(DV2::ActionSelectSingle, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        // The context's current action is handed over with the rest of the context.
        return new DV_ActionSelectSingle(*c.document, *c.view, c.currentAction);
    });
    addTool(DV2::ActionSelectContour, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionSelectContour(*c.document, *c.view);
    });
    addTool(DV2::ActionSelectWindow, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        // Selection and deselection by window use one class with true or false as the last
        // argument. Select all, select intersected and their deselect twins follow the same
        // pattern below.
        return new DV_ActionSelectWindow(*c.document, *c.view, true);
    });
    addTool(DV2::ActionDeselectWindow, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionSelectWindow(*c.document, *c.view, false);
    });
    addTool(DV2::ActionSelectAll, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionSelectAll(*c.document, *c.view, true);
    });
    addTool(DV2::ActionDeselectAll, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionSelectAll(*c.document, *c.view, false);
    });
    addTool(DV2::ActionSelectIntersected, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionSelectIntersected(*c.document, *c.view, true);
    });
    addTool(DV2::ActionDeselectIntersected, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionSelectIntersected(*c.document, *c.view, false);
    });
    addTool(DV2::ActionSelectInvert, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionSelectInvert(*c.document, *c.view);
    });
    addTool(DV2::ActionSelectLayer, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionSelectLayer(*c.document, *c.view);
    });

    // ---- clipboard, undo, files, options, relative zero ----
    addTool(DV2::ActionEditUndo, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        // Undo and redo share DV_ActionEditUndo: true selects undo, false redo. Unlike most
        // builders, the flag comes first.
        return new DV_ActionEditUndo(true, *c.document, *c.view);
    });
    addTool(DV2::ActionEditRedo, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionEditUndo(false, *c.document, *c.view);
    });
    // Each loop registers the same builder under two ids, so the plain and the direct variant
    // produce identical actions. Cut and copy share DV_ActionEditCopy: false for the cut ids, true
    // for the copy ids.
    for (int id : {DV2::ActionEditCut, DV2::ActionEditCutDirect})
        addTool(id, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
            return new DV_ActionEditCopy(false, *c.document, *c.view);
        });
    for (int id : {DV2::ActionEditCopy, DV2::ActionEditCopyDirect})
        addTool(id, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
            return new DV_ActionEditCopy(true, *c.document, *c.view);
        });
    addTool(DV2::ActionEditPaste, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionEditPaste(*c.document, *c.view);
    });
    addTool(DV2::ActionFileNewTemplate, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        // The tool passes its own id, ActionFileNewTemplate, as the third argument to
        // DV_ActionFileNew.
        return new DV_ActionFileNew(*c.document, *c.view, DV2::ActionFileNewTemplate);
    });
    addTool(DV2::ActionFileOpen, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionFileOpen(*c.document, *c.view);
    });
    addTool(DV2::ActionFileSaveAs, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionFileSaveAs(*c.document, *c.view);
    });
    addTool(DV2::ActionOptionsDrawing, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionOptionsDrawing(*c.document, *c.view);
    });
    addTool(DV2::ActionSetRelativeZero, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionSetRelativeZero(*c.document, *c.view);
    });
    addTool(DV2::ActionLockRelativeZero, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionLockRelativeZero(*c.document, *c.view, true);
    });
    addTool(DV2::ActionUnlockRelativeZero, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        return new DV_ActionLockRelativeZero(*c.document, *c.view, false);
    });

    // ---- marking order and alignment ----
    addTool(DV2::ActionOrderDirect, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
        // The direct order tool takes its order type from the context's orderType field.
        return new DV_ActionOrder(*c.document, *c.view, c.orderType);
    });
    for (int id : {DV2::ActionOrderBottom, DV2::ActionOrderTop, DV2::ActionOrderLeft, DV2::ActionOrderRight,
                   DV2::ActionOrderZeroPoint, DV2::ActionOrderCenter, DV2::ActionOrderHorizontalCenter,
                   DV2::ActionOrderVerticalCenter, DV2::ActionOrderIsometricHorizontal,
                   DV2::ActionOrderIsometricVertical, DV2::ActionOrderIsometricWidth,
                   DV2::ActionOrderIsometricHeight})
        addTool(id, [](const NQ_ToolContext& c) -> DV_ActionInterface* {
            // For every id in the list the registry id itself is handed over as the order type, so
            // each id must also be a value DV_ActionOrder accepts.
            return new DV_ActionOrder(*c.document, *c.view, c.id);
        });
}
