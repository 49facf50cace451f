/*
 * Turns menu slots, typed commands and key codes into tools on the graphic view. Each request
 * first passes gate, which checks the user level. setCurrentAction then looks up the id's row in
 * the action type table, handles kill-all and snap rows directly, runs the row's selection
 * pre-test, and builds the tool through the registered builder, putting the selection step in its
 * place when needed. The snap and restriction slots read the mode the snap tool bar shows, change
 * one field, and push the result to both tool bar and view. setView and setDocument must be called
 * first; until then tool requests are refused with RefusedNoDocument.
 */
#include "interaction/handler/pw_actionhandler.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_layer.h"
#include "interaction/edit/dv_edittools.h"
#include "interaction/info/dv_infotools.h"
#include "interaction/input/dv_actiontypes.h"
#include "interaction/handler/nq_actiontypetable.h"
#include "interaction/handler/nq_shellhooks.h"
#include "interaction/handler/nq_snaptoolbarinterface.h"
#include "interaction/input/dv_actioninterface.h"
#include "interaction/input/dv_commandevent.h"
#include "interaction/input/dv_commands.h"
#include "interaction/input/dv_eventhandler.h"
#include "interaction/marktools/dv_marktools.h"
#include "interaction/modify/dv_modifytools.h"
#include "interaction/view/dv_dialogfactory.h"
#include "interaction/view/dv_graphicview.h"

namespace {

DV_DEBUG* dbg() { return DV_DEBUG::instance(); }

// Read on every call, so a log-on or log-out takes effect with the next request.
int userLevel() { return DV_System::instance()->userLevel; }

// Uses the same context as the table's hint texts, so their translations are found.
QString trHandler(const char* text) {
    return QCoreApplication::translate("PW_ActionHandler", text);
}

// Every visible entity and hidden one alike: a hidden selected entity must not stay
// selected behind the user's back after a kill-all.
void deselectAll(DV_EntityContainer* container) {
    // Nested containers are cleared before the container entity itself, so children of a group
    // lose their selection too.
    for (DV_Entity* e : *container) {
        // Null entries in a container are skipped.
        if (!e) continue;
        if (auto* sub = dynamic_cast<DV_EntityContainer*>(e)) deselectAll(sub);
        e->setSelected(false);
    }
}

// A tool as the operator would name it: "ActionModifyMove" gives "Modify move".
QString toolInWords(const NQ_ActionRow* row) {
    // A missing row or a row without a name gives an empty string, so the refusal message is still
    // built.
    QString name = QLatin1String(row && row->name ? row->name : "");
    // Removes the six letters of the prefix "Action".
    if (name.startsWith(QLatin1String("Action"))) name.remove(0, 6);
    QString words;
    for (int i = 0; i < name.size(); ++i) {
        // A space goes only before a capital that follows a non-capital, so runs of capitals stay
        // together: "DrawCircleCR" gives "Draw circle cr".
        if (i > 0 && name[i].isUpper() && !name[i - 1].isUpper()) words += QLatin1Char(' ');
        // Every letter after the first is lower-cased; the first keeps its case.
        words += i > 0 ? name[i].toLower() : name[i];
    }
    return words;
}

}  // namespace

// registerDrawingTools runs before the subsystem registrations and leaves ids that already have a
// builder alone, so a tool registered earlier by its own subsystem is kept.
PW_ActionHandler::PW_ActionHandler(QObject* parent) : QObject(parent) {
    dbg()->print(DV_DEBUG::D_DEBUGGING, "PW_ActionHandler::PW_ActionHandler");
    // Named here so the linker keeps them; other subsystems register their tools themselves.
    NQ_ToolRegistry::registerDrawingTools();
    DV_EditTools::registerTools();
    DV_InfoTools::registerTools();
    DV_ModifyTools::registerTools();
    DV_MarkTools::registerTools();
    dbg()->print(DV_DEBUG::D_DEBUGGING, "PW_ActionHandler::PW_ActionHandler: OK");
}

PW_ActionHandler::~PW_ActionHandler() = default;

// None of the three is owned; each setter only stores the pointer. A null view or document makes
// tool requests refuse or do nothing, and a null tool bar makes snap changes start from a default
// mode.
void PW_ActionHandler::setView(DV_GraphicView* view) { graphicView = view; }
void PW_ActionHandler::setDocument(DV_Document* doc) { document = doc; }
void PW_ActionHandler::setSnapToolBar(NQ_SnapToolBarInterface* toolBar) { snapToolBar = toolBar; }

// Below level 1 only kill-all and library insert pass; from level 1 up every id passes. Example:
// level 0 with ActionModifyMove gives false, level 0 with ActionEditKillAllActions gives true.
bool PW_ActionHandler::userLevelAllows(int level, int id) {
    return level >= 1 || id == DV2::ActionEditKillAllActions || id == DV2::ActionLibraryInsert;
}

// Returns true to go on. setCurrentAction, command, keycode, undo, the lock button and the layer
// toggles call it before doing anything, so a refused id leaves the running tool as it was.
bool PW_ActionHandler::gate(int id, const char* where) {
    if (userLevelAllows(userLevel(), id)) return true;
    // Silent for the user below level 1, but the log keeps the trace.
    dbg()->print(DV_DEBUG::D_NOTICE, "%s: action %d refused at user level %d", where, id,
                 userLevel());
    emit actionRefused(id, RefusedUserLevel);
    return false;
}

// Only a signal; showing the reason, if at all, is left to whoever is connected.
void PW_ActionHandler::refuse(int id, Refusal reason) { emit actionRefused(id, reason); }

// Returns the tool that is now current. Returns null when the request was refused, when it was
// handled without a tool (kill-all, snap rows), or when the tool ended during its own start.
DV_ActionInterface* PW_ActionHandler::setCurrentAction(int id) {
    dbg()->print(DV_DEBUG::D_DEBUGGING, "PW_ActionHandler::setCurrentAction()");
    if (!gate(id, "PW_ActionHandler::setCurrentAction")) return nullptr;

    dbg()->print(DV_DEBUG::D_DEBUGGING,
                 "DW_ActionHandler::setCurrentAction: view = %p, document = %p",
                 static_cast<void*>(graphicView), static_cast<void*>(document));
    // Checked after the gate, so a refusal for user level is reported as such even without a
    // document.
    if (!graphicView || !document) {
        dbg()->print(DV_DEBUG::D_WARNING,
                     "PW_ActionHandler::setCurrentAction: graphic view or document is NULL");
        refuse(id, RefusedNoDocument);
        return nullptr;
    }

    const NQ_ActionRow* row = NQ_ActionRow::find(id);
    if (!row) {
        dbg()->print(DV_DEBUG::D_WARNING, "PW_ActionHandler::setCurrentAction():No such action found.");
        refuse(id, RefusedUnknownId);
        return nullptr;
    }

    // Kill-all and snap rows never reach a builder; they act on the view directly and return null.
    if (row->kind == NQ_ActionRow::ToolKillAll) return killAll();
    if (row->kind == NQ_ActionRow::ToolSnap) {
        runSnapId(id);
        dbg()->print(DV_DEBUG::D_DEBUGGING, "PW_ActionHandler::setCurrentAction(): OK");
        return nullptr;
    }

    NQ_ToolContext ctx;
    ctx.id = id;
    ctx.document = document;
    ctx.view = graphicView;
    ctx.handler = this;
    // A document without a layer list leaves activeLayer null, and builders get it that way.
    if (DV_LayerList* layers = document->getLayerList()) ctx.activeLayer = layers->getActive();

    // Rows with storesOrderType record their id in orderType. Every later tool receives the last
    // recorded value, so an order choice outlives the tool that made it.
    if (row->storesOrderType) orderType = id;
    ctx.orderType = orderType;
    // Done before currentAction is read, so a selection tool killed here is not taken as current
    // by the pre-test below.
    if (row->killsSelectTools) graphicView->killSelectActions();
    ctx.currentAction = graphicView->getCurrentAction();

    // The selection pre-test: decides between the tool, a selection step, a hint or nothing.
    bool selectFirst = false;
    switch (row->test) {
    case NQ_ActionRow::TestNone:
        break;
    case NQ_ActionRow::TestSelectAlways:
        selectFirst = true;
        break;
    case NQ_ActionRow::TestSelectWhenEmpty:
        // Counts only selected entities of the row's filter types. With nothing suitable selected,
        // the selection step is built instead of the tool.
        selectFirst = document->countSelected(true, row->filterTypes()) == 0;
        break;
    case NQ_ActionRow::TestNothingBelow:
        // Example: count 2 with one entity selected refuses without any message. The count is cast
        // to unsigned to match countSelected.
        if (document->countSelected() < unsigned(row->count)) {
            refuse(id, RefusedSelection);
            return nullptr;
        }
        break;
    case NQ_ActionRow::TestHintBelow:
    case NQ_ActionRow::TestHintChildrenBelow: {
        // The children test counts the entries of selectedIds instead of every selected entity, so
        // nested selections do not add to it.
        const int n = row->test == NQ_ActionRow::TestHintBelow
                          ? int(document->countSelected())
                          : int(document->selectedIds().size());
        if (n < row->count) {
            // The hint goes to the mouse widget, translated in the handler's context, and the
            // refusal is still signalled after it.
            DV_DialogFactory::instance()->getFactoryObject()->updateMouseWidget(
                trHandler(row->hint), QString());
            refuse(id, RefusedSelection);
            return nullptr;
        }
        break;
    }
    case NQ_ActionRow::TestExactlyOneEditable:
        // Zero or two editable entities both refuse.
        if (document->countSelectedEditable() != 1) {
            refuse(id, RefusedSelection);
            return nullptr;
        }
        break;
    case NQ_ActionRow::TestNotWhenSelectSingle:
        // Compared by rtti, so any current tool reporting ActionSelectSingle refuses, whatever its
        // class.
        if (ctx.currentAction && ctx.currentAction->rtti() == DV2::ActionSelectSingle) {
            refuse(id, RefusedSelection);
            return nullptr;
        }
        break;
    }

    int builderId = id;
    // The selection step is built under DV2::ActionSelect instead of the row's tool, and carries
    // the row's followUp.
    if (selectFirst) {
        builderId = DV2::ActionSelect;
        ctx.followUp = row->followUp;
        // Only the offset row hands its filter on; the text explode row counts with one.
        if (row->filter == NQ_ActionRow::FilterCurves) ctx.typeFilter = row->filterTypes();
    }

    // A missing builder and a builder that returns null are handled the same way.
    const NQ_ToolBuilder build = NQ_ToolRegistry::builder(builderId);
    DV_ActionInterface* tool = build ? build(ctx) : nullptr;
    if (!tool) {
        // The message names the row's tool from its enumerator name, even when the selection step
        // was the tool that could not be built.
        NQ_ShellHooks::refuse("PW_ActionHandler::setCurrentAction",
                              trHandler("Tool not available: %1").arg(toolInWords(row)));
        refuse(id, RefusedToolMissing);
        return nullptr;
    }
    // A selection step is not given the row's id; only the row's own tool gets it, and only when
    // the row asks for it.
    if (!selectFirst && row->setsActionType) tool->setActionType(id);

    graphicView->setCurrentAction(tool);
    dbg()->print(DV_DEBUG::D_DEBUGGING, "PW_ActionHandler::setCurrentAction(): OK");
    // A tool that finished inside its own init has been deleted by the event handler.
    DV_EventHandler* events = graphicView->getEventHandler();
    // Without an event handler the tool is returned without this check.
    if (events && !events->isValid(tool)) return nullptr;
    return tool;
}

// Kills every tool and clears the selection across the whole document, hidden and nested entities
// included. Then it tells the view the entity list changed, redraws, and refreshes the selection
// widget from the new count and length. Always returns null.
DV_ActionInterface* PW_ActionHandler::killAll() {
    graphicView->killAllActions();
    deselectAll(document);
    graphicView->notifyEntityListChanged(false);
    graphicView->redraw(DV_GraphicView::RedrawDrawing);
    DV_DialogFactory::instance()->getFactoryObject()->updateSelectionWidget(
        int(document->countSelected()), document->selectedLength());
    dbg()->print(DV_DEBUG::D_DEBUGGING, "PW_ActionHandler::setCurrentAction(): OK");
    return nullptr;
}

// With no view or no current tool the command line offers only "line" and "rectangle".
QStringList PW_ActionHandler::getAvailableCommands() {
    if (graphicView) {
        if (DV_ActionInterface* current = graphicView->getCurrentAction())
            return current->getAvailableCommands();
    }
    return {QStringLiteral("line"), QStringLiteral("rectangle")};
}

bool PW_ActionHandler::command(const QString& cmd) {
    // Without a view nothing is handled and the caller gets false, even for an empty command.
    if (!graphicView) return false;

    // An empty command toggles free snap when /Keyboard/ToggleFreeSnapOnSpace is non-zero (default
    // 1). It is reported as handled whether or not the toggle ran.
    if (cmd.isEmpty()) {
        DV_SettingsStore* store = DV_SettingsStore::instance();
        store->beginGroup("/Keyboard");
        const int toggle = store->readNumEntry("/ToggleFreeSnapOnSpace", 1);
        store->endGroup();
        if (toggle != 0 && gate(DV2::ActionSnapFree, "PW_ActionHandler::command")) slotSnapFree();
        return true;
    }

    dbg()->print(DV_DEBUG::D_DEBUGGING, "PW_ActionHandler::command: %s",
                 cmd.toLatin1().constData());
    // The escape word is compared in the translated form, and lower-casing the input lets "Escape"
    // match.
    const QString escape = QCoreApplication::translate("PW_ActionHandler", "escape",
                                                       "escape, go back from action steps");
    if (cmd.toLower() == escape) {
        graphicView->back();
        dbg()->print(DV_DEBUG::D_DEBUGGING, "PW_ActionHandler::command: back");
        return true;
    }

    DV_CommandEvent event(cmd);
    dbg()->print(DV_DEBUG::D_DEBUGGING,
                 "PW_ActionHandler::command: trigger command event in  graphic view");
    // The current tool sees the command first; only text it does not accept is looked up as a new
    // action.
    graphicView->commandEvent(&event);
    if (event.isAccepted()) return true;

    dbg()->print(DV_DEBUG::D_DEBUGGING, "PW_ActionHandler::command: convert cmd to action type");
    // 0 means the text names no action, and the command is then reported as not handled.
    const int id = DV_Commands::instance()->cmdToAction(cmd, true);
    if (id == 0) {
        dbg()->print(DV_DEBUG::D_DEBUGGING, "PW_ActionHandler::command: current action not set");
        return false;
    }
    dbg()->print(DV_DEBUG::D_DEBUGGING, "PW_ActionHandler::command: setting current action");
    // The gate runs before the snap switches too, so a typed word never acts below level 1.
    if (gate(id, "PW_ActionHandler::command") && !commandLineSnap(id)) setCurrentAction(id);
    dbg()->print(DV_DEBUG::D_DEBUGGING, "PW_ActionHandler::command: current action set");
    // True once the text named an action, even if the gate or the pre-test refused it.
    return true;
}

// Free snap returns false here, so a typed free-snap command goes on to setCurrentAction, which
// needs a view and a document.
bool PW_ActionHandler::commandLineSnap(int id) {
    dbg()->print(DV_DEBUG::D_DEBUGGING, "PW_ActionHandler::commandLineSnap()");
    if (id == DV2::ActionSnapFree) return false;
    return runSnapId(id);
}

// True when id is one of the eight snap or four restriction ids and has been applied. False leaves
// the id to setCurrentAction.
bool PW_ActionHandler::runSnapId(int id) {
    switch (id) {
    case DV2::ActionSnapFree: slotSnapFree(); return true;
    case DV2::ActionSnapGrid: slotSnapGrid(); return true;
    case DV2::ActionSnapEndpoint: slotSnapEndpoint(); return true;
    case DV2::ActionSnapOnEntity: slotSnapOnEntity(); return true;
    case DV2::ActionSnapCenter: slotSnapCenter(); return true;
    case DV2::ActionSnapMiddle: slotSnapMiddle(); return true;
    case DV2::ActionSnapDist: slotSnapDist(); return true;
    case DV2::ActionSnapIntersection: slotSnapIntersection(); return true;
    case DV2::ActionRestrictNothing: slotRestrictNothing(); return true;
    case DV2::ActionRestrictOrthogonal: slotRestrictOrthogonal(); return true;
    case DV2::ActionRestrictHorizontal: slotRestrictHorizontal(); return true;
    case DV2::ActionRestrictVertical: slotRestrictVertical(); return true;
    default: return false;
    }
}

// False only when the code maps to no action; a refusal from the gate still counts as handled.
bool PW_ActionHandler::keycode(const QString& code) {
    dbg()->print(DV_DEBUG::D_DEBUGGING, "PW_ActionHandler::keycode()");
    const int id = DV_Commands::instance()->keycodeToAction(code);
    if (id == 0) return false;
    if (!gate(id, "PW_ActionHandler::keycode")) return true;
    // Unlike command, free snap is applied here directly through runSnapId.
    if (!runSnapId(id)) setCurrentAction(id);
    return true;
}

// ---- snap and restriction switches ----

DV_SnapMode PW_ActionHandler::startMode() const {
    // The tool bar's buttons hold the current mode. Without a tool bar each change starts from a
    // default-constructed mode, not from the view's mode.
    if (snapToolBar) return snapToolBar->getSnaps();
    return DV_SnapMode();
}

// Tool bar first, then view; the tool bar does nothing when it already shows the mode.
void PW_ActionHandler::applySnapMode(const DV_SnapMode& mode) {
    if (snapToolBar)
        snapToolBar->setSnaps(mode);
    else
        dbg()->print(DV_DEBUG::D_DEBUGGING, "PW_ActionHandler::slotSetSnaps(): snapToolBar is NULL");
    if (graphicView) graphicView->setSnapMode(mode);
}

// Takes a pointer to a bool member, so one body flips any flag: snapGrid false becomes true, and
// the rest of the mode stays as the tool bar showed it.
void PW_ActionHandler::toggleSnap(bool DV_SnapMode::*flag) {
    DV_SnapMode mode = startMode();
    mode.*flag = !(mode.*flag);
    applySnapMode(mode);
}

// Only the restriction changes; the snap flags keep what the tool bar shows.
void PW_ActionHandler::setRestriction(int restriction) {
    DV_SnapMode mode = startMode();
    mode.restriction = restriction;
    applySnapMode(mode);
}

void PW_ActionHandler::slotSnapFree() { toggleSnap(&DV_SnapMode::snapFree); }
void PW_ActionHandler::slotSnapGrid() { toggleSnap(&DV_SnapMode::snapGrid); }
void PW_ActionHandler::slotSnapEndpoint() { toggleSnap(&DV_SnapMode::snapEndpoint); }
void PW_ActionHandler::slotSnapOnEntity() { toggleSnap(&DV_SnapMode::snapOnEntity); }
void PW_ActionHandler::slotSnapCenter() { toggleSnap(&DV_SnapMode::snapCenter); }
void PW_ActionHandler::slotSnapMiddle() { toggleSnap(&DV_SnapMode::snapMiddle); }
void PW_ActionHandler::slotSnapDist() { toggleSnap(&DV_SnapMode::snapDistance); }
void PW_ActionHandler::slotSnapIntersection() { toggleSnap(&DV_SnapMode::snapIntersection); }
void PW_ActionHandler::slotSnapIntersectionManual() {}
void PW_ActionHandler::slotRestrictNothing() { setRestriction(DV2::RestrictNothing); }
void PW_ActionHandler::slotRestrictOrthogonal() { setRestriction(DV2::RestrictOrthogonal); }
void PW_ActionHandler::slotRestrictHorizontal() { setRestriction(DV2::RestrictHorizontal); }
void PW_ActionHandler::slotRestrictVertical() { setRestriction(DV2::RestrictVertical); }
// Touches only the restriction. disableSnaps below pushes a whole default mode instead, resetting
// the snap flags and the restriction together.
void PW_ActionHandler::disableRestrictions() { slotRestrictNothing(); }
void PW_ActionHandler::disableSnaps() { applySnapMode(DV_SnapMode()); }
void PW_ActionHandler::slotSetSnaps(const DV_SnapMode& mode) { applySnapMode(mode); }

// ---- slots with more than one step ----

void PW_ActionHandler::slotEditUndo() {
    // Tools hold entity pointers that undo may invalidate, so they go first; but only for a
    // request the gate admits, so a refused undo leaves the running tool alone.
    if (!gate(DV2::ActionEditUndo, "PW_ActionHandler::slotEditUndo")) return;
    if (graphicView) graphicView->killAllActions();
    // Passes through the gate a second time, with the same id, so at the same level it passes
    // again.
    setCurrentAction(DV2::ActionEditUndo);
}

// Re-entry guard: setting the button's check state from this slot may call the slot again, and the
// flag makes that call return at once.
void PW_ActionHandler::slotLockRelativeZero(bool on) {
    if (revertingLockButton) return;
    const int id = on ? DV2::ActionLockRelativeZero : DV2::ActionUnlockRelativeZero;
    if (!gate(id, "PW_ActionHandler::slotLockRelativeZero")) {
        // The button toggled itself before calling here; put it back so it shows the truth.
        if (snapToolBar) {
            revertingLockButton = true;
            snapToolBar->setLockRelativeZeroChecked(!on);
            revertingLockButton = false;
        }
        return;
    }
    // The button is set on success too, so a call that did not come from the button still leaves
    // it showing the new state.
    if (snapToolBar) {
        revertingLockButton = true;
        snapToolBar->setLockRelativeZeroChecked(on);
        revertingLockButton = false;
    }
    setCurrentAction(id);
}

// Like setCurrentAction without a row lookup, pre-test or order type. The given layer is passed as
// activeLayer instead of the document's active one, and the tool is not checked afterwards for
// having ended during its start.
void PW_ActionHandler::toggleLayer(int id, DV_Layer* layer) {
    if (!gate(id, "PW_ActionHandler::toggleLayer")) return;
    if (!graphicView || !document) return;
    NQ_ToolContext ctx;
    ctx.id = id;
    ctx.document = document;
    ctx.view = graphicView;
    ctx.handler = this;
    ctx.activeLayer = layer;
    ctx.currentAction = graphicView->getCurrentAction();
    const NQ_ToolBuilder build = NQ_ToolRegistry::builder(id);
    DV_ActionInterface* tool = build ? build(ctx) : nullptr;
    if (!tool) {
        // find may give null here, and toolInWords then gives an empty name.
        const NQ_ActionRow* row = NQ_ActionRow::find(id);
        NQ_ShellHooks::refuse("PW_ActionHandler::toggleLayer",
                              trHandler("Tool not available: %1").arg(toolInWords(row)));
        refuse(id, RefusedToolMissing);
        return;
    }
    graphicView->setCurrentAction(tool);
}

// The four layer toggles differ only in the id; each acts on the layer the caller passes.
void PW_ActionHandler::toggleVisibility(DV_Layer* layer) { toggleLayer(DV2::ActionLayersToggleView, layer); }
void PW_ActionHandler::toggleLock(DV_Layer* layer) { toggleLayer(DV2::ActionLayersToggleLock, layer); }
void PW_ActionHandler::togglePrint(DV_Layer* layer) { toggleLayer(DV2::ActionLayersTogglePrint, layer); }
void PW_ActionHandler::toggleConstruction(DV_Layer* layer) {
    toggleLayer(DV2::ActionLayersToggleConstruction, layer);
}

// ---- one slot per id: each asks for its own id ----

void PW_ActionHandler::slotFileNewTemplate() { setCurrentAction(DV2::ActionFileNewTemplate); }
// Each slot below only names its id. Pre-test, selection step and tool all come from the id's
// table row and registered builder, so an id without a builder ends in the "Tool not available"
// refusal.
void PW_ActionHandler::slotFileOpen() { setCurrentAction(DV2::ActionFileOpen); }
void PW_ActionHandler::slotFileSaveAs() { setCurrentAction(DV2::ActionFileSaveAs); }
void PW_ActionHandler::slotFileExportMakerCam() { setCurrentAction(DV2::ActionFileExportMakerCam); }
// Goes through the ToolKillAll row path, and is one of the two ids the gate admits below level 1.
void PW_ActionHandler::slotEditKillAllActions() { setCurrentAction(DV2::ActionEditKillAllActions); }
void PW_ActionHandler::slotEditRedo() { setCurrentAction(DV2::ActionEditRedo); }
void PW_ActionHandler::slotEditCut() { setCurrentAction(DV2::ActionEditCut); }
void PW_ActionHandler::slotEditCopy() { setCurrentAction(DV2::ActionEditCopy); }
void PW_ActionHandler::slotEditPaste() { setCurrentAction(DV2::ActionEditPaste); }
void PW_ActionHandler::slotOrderBottom() { setCurrentAction(DV2::ActionOrderBottom); }
void PW_ActionHandler::slotOrderLower() { setCurrentAction(DV2::ActionOrderLower); }
void PW_ActionHandler::slotOrderRaise() { setCurrentAction(DV2::ActionOrderRaise); }
void PW_ActionHandler::slotOrderTop() { setCurrentAction(DV2::ActionOrderTop); }
void PW_ActionHandler::slotZoomIn() { setCurrentAction(DV2::ActionZoomIn); }
void PW_ActionHandler::slotZoomOut() { setCurrentAction(DV2::ActionZoomOut); }
void PW_ActionHandler::slotZoomAuto() { setCurrentAction(DV2::ActionZoomAuto); }
void PW_ActionHandler::slotZoomWindow() { setCurrentAction(DV2::ActionZoomWindow); }
void PW_ActionHandler::slotZoomPan() { setCurrentAction(DV2::ActionZoomPan); }
void PW_ActionHandler::slotZoomRedraw() { setCurrentAction(DV2::ActionZoomRedraw); }
void PW_ActionHandler::slotZoomPrevious() { setCurrentAction(DV2::ActionZoomPrevious); }
// While this tool is current, rows with TestNotWhenSelectSingle are refused.
void PW_ActionHandler::slotSelectSingle() { setCurrentAction(DV2::ActionSelectSingle); }
void PW_ActionHandler::slotSelectSamePennum() { setCurrentAction(DV2::ActionSelectSamePennum); }
void PW_ActionHandler::slotSelectContour() { setCurrentAction(DV2::ActionSelectContour); }
void PW_ActionHandler::slotSelectWindow() { setCurrentAction(DV2::ActionSelectWindow); }
void PW_ActionHandler::slotDeselectWindow() { setCurrentAction(DV2::ActionDeselectWindow); }
void PW_ActionHandler::slotSelectAll() { setCurrentAction(DV2::ActionSelectAll); }
void PW_ActionHandler::slotDeselectAll() { setCurrentAction(DV2::ActionDeselectAll); }
void PW_ActionHandler::slotSelectIntersected() { setCurrentAction(DV2::ActionSelectIntersected); }
void PW_ActionHandler::slotDeselectIntersected() { setCurrentAction(DV2::ActionDeselectIntersected); }
void PW_ActionHandler::slotSelectInvert() { setCurrentAction(DV2::ActionSelectInvert); }
void PW_ActionHandler::slotSelectLayer() { setCurrentAction(DV2::ActionSelectLayer); }
void PW_ActionHandler::slotDrawArc() { setCurrentAction(DV2::ActionDrawArc); }
void PW_ActionHandler::slotDrawArc3P() { setCurrentAction(DV2::ActionDrawArc3P); }
void PW_ActionHandler::slotDrawArcParallel() { setCurrentAction(DV2::ActionDrawArcParallel); }
void PW_ActionHandler::slotDrawArcTangential() { setCurrentAction(DV2::ActionDrawArcTangential); }
void PW_ActionHandler::slotDrawCircle() { setCurrentAction(DV2::ActionDrawCircle); }
void PW_ActionHandler::slotDrawCircle2P() { setCurrentAction(DV2::ActionDrawCircle2P); }
void PW_ActionHandler::slotDrawCircle2PR() { setCurrentAction(DV2::ActionDrawCircle2PR); }
void PW_ActionHandler::slotDrawCircle3P() { setCurrentAction(DV2::ActionDrawCircle3P); }
void PW_ActionHandler::slotDrawCircleCR() { setCurrentAction(DV2::ActionDrawCircleCR); }
void PW_ActionHandler::slotDrawCircleParallel() { setCurrentAction(DV2::ActionDrawCircleParallel); }
void PW_ActionHandler::slotDrawCircleInscribe() { setCurrentAction(DV2::ActionDrawCircleInscribe); }
void PW_ActionHandler::slotDrawCircleTan2_1P() { setCurrentAction(DV2::ActionDrawCircleTan2_1P); }
void PW_ActionHandler::slotDrawCircleTan1_2P() { setCurrentAction(DV2::ActionDrawCircleTan1_2P); }
void PW_ActionHandler::slotDrawCircleTan2() { setCurrentAction(DV2::ActionDrawCircleTan2); }
void PW_ActionHandler::slotDrawCircleTan3() { setCurrentAction(DV2::ActionDrawCircleTan3); }
void PW_ActionHandler::slotDrawMultiArc() { setCurrentAction(DV2::ActionDrawMultiArc); }
void PW_ActionHandler::slotDrawEllipseArcAxis() { setCurrentAction(DV2::ActionDrawEllipseArcAxis); }
void PW_ActionHandler::slotDrawEllipseAxis() { setCurrentAction(DV2::ActionDrawEllipseAxis); }
void PW_ActionHandler::slotDrawEllipseFociPoint() { setCurrentAction(DV2::ActionDrawEllipseFociPoint); }
void PW_ActionHandler::slotDrawEllipse4Points() { setCurrentAction(DV2::ActionDrawEllipse4Points); }
void PW_ActionHandler::slotDrawEllipseCenter3Points() { setCurrentAction(DV2::ActionDrawEllipseCenter3Points); }
void PW_ActionHandler::slotDrawEllipseInscribe() { setCurrentAction(DV2::ActionDrawEllipseInscribe); }
void PW_ActionHandler::slotDrawHatch() { setCurrentAction(DV2::ActionDrawHatch); }
void PW_ActionHandler::slotDrawImage() { setCurrentAction(DV2::ActionDrawImage); }
void PW_ActionHandler::slotDrawLine() { setCurrentAction(DV2::ActionDrawLine); }
void PW_ActionHandler::slotDrawLineAngle() { setCurrentAction(DV2::ActionDrawLineAngle); }
void PW_ActionHandler::slotDrawLineBisector() { setCurrentAction(DV2::ActionDrawLineBisector); }
void PW_ActionHandler::slotDrawLineFree() { setCurrentAction(DV2::ActionDrawLineFree); }
void PW_ActionHandler::slotDrawLineHorVert() { setCurrentAction(DV2::ActionDrawLineHorVert); }
void PW_ActionHandler::slotDrawLineHorizontal() { setCurrentAction(DV2::ActionDrawLineHorizontal); }
void PW_ActionHandler::slotDrawLineOrthogonal() { setCurrentAction(DV2::ActionDrawLineOrthogonal); }
void PW_ActionHandler::slotDrawLineOrthTan() { setCurrentAction(DV2::ActionDrawLineOrthTan); }
void PW_ActionHandler::slotDrawLineParallel() { setCurrentAction(DV2::ActionDrawLineParallel); }
void PW_ActionHandler::slotDrawLineParallelThrough() { setCurrentAction(DV2::ActionDrawLineParallelThrough); }
void PW_ActionHandler::slotDrawLinePolygon() { setCurrentAction(DV2::ActionDrawLinePolygon); }
void PW_ActionHandler::slotDrawLinePolygon3() { setCurrentAction(DV2::ActionDrawLinePolygon3); }
void PW_ActionHandler::slotDrawLinePolygon2() { setCurrentAction(DV2::ActionDrawLinePolygon2); }
void PW_ActionHandler::slotDrawLineRectangle() { setCurrentAction(DV2::ActionDrawLineRectangle); }
void PW_ActionHandler::slotDrawLineRelAngle() { setCurrentAction(DV2::ActionDrawLineRelAngle); }
void PW_ActionHandler::slotDrawLineTangent1() { setCurrentAction(DV2::ActionDrawLineTangent1); }
void PW_ActionHandler::slotDrawLineTangent2() { setCurrentAction(DV2::ActionDrawLineTangent2); }
void PW_ActionHandler::slotDrawLineVertical() { setCurrentAction(DV2::ActionDrawLineVertical); }
void PW_ActionHandler::slotDrawMText() { setCurrentAction(DV2::ActionDrawMText); }
void PW_ActionHandler::slotDrawLineCodeMText() { setCurrentAction(DV2::ActionDrawLineCodeMText); }
void PW_ActionHandler::slotDrawUDIMText() { setCurrentAction(DV2::ActionDrawUDIMText); }
void PW_ActionHandler::slotDrawPoint() { setCurrentAction(DV2::ActionDrawPoint); }
void PW_ActionHandler::slotDrawSpline() { setCurrentAction(DV2::ActionDrawSpline); }
void PW_ActionHandler::slotDrawSplinePoints() { setCurrentAction(DV2::ActionDrawSplinePoints); }
void PW_ActionHandler::slotDrawPolyline() { setCurrentAction(DV2::ActionDrawPolyline); }
void PW_ActionHandler::slotDrawText() { setCurrentAction(DV2::ActionDrawText); }
void PW_ActionHandler::slotDrawScrew() { setCurrentAction(DV2::ActionDrawScrew); }
void PW_ActionHandler::slotDrawScalePlate() { setCurrentAction(DV2::ActionDrawScalePlate); }
void PW_ActionHandler::slotPolylineAdd() { setCurrentAction(DV2::ActionPolylineAdd); }
void PW_ActionHandler::slotPolylineAppend() { setCurrentAction(DV2::ActionPolylineAppend); }
void PW_ActionHandler::slotPolylineDel() { setCurrentAction(DV2::ActionPolylineDel); }
void PW_ActionHandler::slotPolylineDelBetween() { setCurrentAction(DV2::ActionPolylineDelBetween); }
void PW_ActionHandler::slotPolylineTrim() { setCurrentAction(DV2::ActionPolylineTrim); }
void PW_ActionHandler::slotPolylineEquidistant() { setCurrentAction(DV2::ActionPolylineEquidistant); }
void PW_ActionHandler::slotPolylineSegment() { setCurrentAction(DV2::ActionPolylineSegment); }
void PW_ActionHandler::slotDimAligned() { setCurrentAction(DV2::ActionDimAligned); }
void PW_ActionHandler::slotDimLinear() { setCurrentAction(DV2::ActionDimLinear); }
void PW_ActionHandler::slotDimLinearVer() { setCurrentAction(DV2::ActionDimLinearVer); }
void PW_ActionHandler::slotDimLinearHor() { setCurrentAction(DV2::ActionDimLinearHor); }
void PW_ActionHandler::slotDimRadial() { setCurrentAction(DV2::ActionDimRadial); }
void PW_ActionHandler::slotDimDiametric() { setCurrentAction(DV2::ActionDimDiametric); }
void PW_ActionHandler::slotDimAngular() { setCurrentAction(DV2::ActionDimAngular); }
void PW_ActionHandler::slotDimLeader() { setCurrentAction(DV2::ActionDimLeader); }
void PW_ActionHandler::slotModifyAttributes() { setCurrentAction(DV2::ActionModifyAttributes); }
void PW_ActionHandler::slotModifyDelete() { setCurrentAction(DV2::ActionModifyDelete); }
void PW_ActionHandler::slotModifyDeleteQuick() { setCurrentAction(DV2::ActionModifyDeleteQuick); }
void PW_ActionHandler::slotModifyDeleteFree() { setCurrentAction(DV2::ActionModifyDeleteFree); }
void PW_ActionHandler::slotModifyMove() { setCurrentAction(DV2::ActionModifyMove); }
void PW_ActionHandler::slotModifyRotate() { setCurrentAction(DV2::ActionModifyRotate); }
void PW_ActionHandler::slotModifyScale() { setCurrentAction(DV2::ActionModifyScale); }
void PW_ActionHandler::slotModifyMirror() { setCurrentAction(DV2::ActionModifyMirror); }
void PW_ActionHandler::slotModifyMoveRotate() { setCurrentAction(DV2::ActionModifyMoveRotate); }
void PW_ActionHandler::slotModifyRevertDirection() { setCurrentAction(DV2::ActionModifyRevertDirection); }
void PW_ActionHandler::slotModifyRotate2() { setCurrentAction(DV2::ActionModifyRotate2); }
void PW_ActionHandler::slotModifyEntity() { setCurrentAction(DV2::ActionModifyEntity); }
void PW_ActionHandler::slotModifyTrim() { setCurrentAction(DV2::ActionModifyTrim); }
void PW_ActionHandler::slotModifyTrim2() { setCurrentAction(DV2::ActionModifyTrim2); }
void PW_ActionHandler::slotModifyTrimAmount() { setCurrentAction(DV2::ActionModifyTrimAmount); }
void PW_ActionHandler::slotModifyCut() { setCurrentAction(DV2::ActionModifyCut); }
void PW_ActionHandler::slotModifyStretch() { setCurrentAction(DV2::ActionModifyStretch); }
void PW_ActionHandler::slotModifyBevel() { setCurrentAction(DV2::ActionModifyBevel); }
void PW_ActionHandler::slotModifyRound() { setCurrentAction(DV2::ActionModifyRound); }
void PW_ActionHandler::slotModifyOffset() { setCurrentAction(DV2::ActionModifyOffset); }
void PW_ActionHandler::slotSetRelativeZero() { setCurrentAction(DV2::ActionSetRelativeZero); }
void PW_ActionHandler::slotInfoInside() { setCurrentAction(DV2::ActionInfoInside); }
void PW_ActionHandler::slotInfoDist() { setCurrentAction(DV2::ActionInfoDist); }
void PW_ActionHandler::slotInfoDist2() { setCurrentAction(DV2::ActionInfoDist2); }
void PW_ActionHandler::slotInfoAngle() { setCurrentAction(DV2::ActionInfoAngle); }
void PW_ActionHandler::slotInfoTotalLength() { setCurrentAction(DV2::ActionInfoTotalLength); }
void PW_ActionHandler::slotInfoArea() { setCurrentAction(DV2::ActionInfoArea); }
void PW_ActionHandler::slotLayersDefreezeAll() { setCurrentAction(DV2::ActionLayersDefreezeAll); }
void PW_ActionHandler::slotLayersFreezeAll() { setCurrentAction(DV2::ActionLayersFreezeAll); }
void PW_ActionHandler::slotLayersUnlockAll() { setCurrentAction(DV2::ActionLayersUnlockAll); }
void PW_ActionHandler::slotLayersLockAll() { setCurrentAction(DV2::ActionLayersLockAll); }
void PW_ActionHandler::slotLayersAdd() { setCurrentAction(DV2::ActionLayersAdd); }
void PW_ActionHandler::slotLayersRemove() { setCurrentAction(DV2::ActionLayersRemove); }
void PW_ActionHandler::slotLayersEdit() { setCurrentAction(DV2::ActionLayersEdit); }
// These take the table path with the document's active layer. toggleVisibility and the other
// toggles above act on a layer given by the caller.
void PW_ActionHandler::slotLayersToggleView() { setCurrentAction(DV2::ActionLayersToggleView); }
void PW_ActionHandler::slotLayersToggleLock() { setCurrentAction(DV2::ActionLayersToggleLock); }
void PW_ActionHandler::slotLayersTogglePrint() { setCurrentAction(DV2::ActionLayersTogglePrint); }
void PW_ActionHandler::slotLayersToggleConstruction() { setCurrentAction(DV2::ActionLayersToggleConstruction); }
void PW_ActionHandler::slotBlocksDefreezeAll() { setCurrentAction(DV2::ActionBlocksDefreezeAll); }
void PW_ActionHandler::slotBlocksFreezeAll() { setCurrentAction(DV2::ActionBlocksFreezeAll); }
void PW_ActionHandler::slotBlocksAdd() { setCurrentAction(DV2::ActionBlocksAdd); }
void PW_ActionHandler::slotBlocksRemove() { setCurrentAction(DV2::ActionBlocksRemove); }
void PW_ActionHandler::slotBlocksAttributes() { setCurrentAction(DV2::ActionBlocksAttributes); }
void PW_ActionHandler::slotBlocksEdit() { setCurrentAction(DV2::ActionBlocksEdit); }
void PW_ActionHandler::slotBlocksInsert() { setCurrentAction(DV2::ActionBlocksInsert); }
void PW_ActionHandler::slotBlocksToggleView() { setCurrentAction(DV2::ActionBlocksToggleView); }
void PW_ActionHandler::slotBlocksCreate() { setCurrentAction(DV2::ActionBlocksCreate); }
void PW_ActionHandler::slotBlocksExplode() { setCurrentAction(DV2::ActionBlocksExplode); }
void PW_ActionHandler::slotModifyExplodeText() { setCurrentAction(DV2::ActionModifyExplodeText); }
void PW_ActionHandler::slotOptionsDrawing() { setCurrentAction(DV2::ActionOptionsDrawing); }
void PW_ActionHandler::slotToolRegenerateDimensions() { setCurrentAction(DV2::ActionToolRegenerateDimensions); }
void PW_ActionHandler::slotOrderLeft() { setCurrentAction(DV2::ActionOrderLeft); }
void PW_ActionHandler::slotOrderRight() { setCurrentAction(DV2::ActionOrderRight); }
void PW_ActionHandler::slotOrderZeroPoint() { setCurrentAction(DV2::ActionOrderZeroPoint); }
void PW_ActionHandler::slotOrderCenter() { setCurrentAction(DV2::ActionOrderCenter); }
void PW_ActionHandler::slotOrderHorizontalCenter() { setCurrentAction(DV2::ActionOrderHorizontalCenter); }
void PW_ActionHandler::slotOrderVerticalCenter() { setCurrentAction(DV2::ActionOrderVerticalCenter); }
void PW_ActionHandler::slotOrderIsometricHorizontal() { setCurrentAction(DV2::ActionOrderIsometricHorizontal); }
void PW_ActionHandler::slotOrderIsometricVertical() { setCurrentAction(DV2::ActionOrderIsometricVertical); }
void PW_ActionHandler::slotOrderIsometricWidth() { setCurrentAction(DV2::ActionOrderIsometricWidth); }
void PW_ActionHandler::slotOrderIsometricHeight() { setCurrentAction(DV2::ActionOrderIsometricHeight); }
void PW_ActionHandler::slotModifyRotateLeft90() { setCurrentAction(DV2::ActionModifyRotateLeft90); }
void PW_ActionHandler::slotModifyRotateRight90() { setCurrentAction(DV2::ActionModifyRotateRight90); }
void PW_ActionHandler::slotModifyMirrorHorizontal() { setCurrentAction(DV2::ActionModifyMirrorHorizontal); }
void PW_ActionHandler::slotModifyMirrorVertical() { setCurrentAction(DV2::ActionModifyMirrorVertical); }
void PW_ActionHandler::slotCombinationCreate() { setCurrentAction(DV2::ActionCombinationCreate); }
void PW_ActionHandler::slotCombinationRemove() { setCurrentAction(DV2::ActionCombinationRemove); }
void PW_ActionHandler::slotModifyShear() { setCurrentAction(DV2::ActionModifyShear); }
void PW_ActionHandler::slotRemoveDup() { setCurrentAction(DV2::ActionRemoveDup); }
void PW_ActionHandler::slotScrewAlien() { setCurrentAction(DV2::ActionScrewAlien); }
void PW_ActionHandler::slotAutoConn() { setCurrentAction(DV2::ActionAutoConn); }
void PW_ActionHandler::slotDrawClock() { setCurrentAction(DV2::ActionDrawClock); }
void PW_ActionHandler::slotDrawIOControlInput() { setCurrentAction(DV2::ActionDrawIOControlInput); }
void PW_ActionHandler::slotDrawIOControlOutput() { setCurrentAction(DV2::ActionDrawIOControlOutput); }
void PW_ActionHandler::slotDrawIOControlAxis() { setCurrentAction(DV2::ActionDrawIOControlAxis); }
void PW_ActionHandler::slotDrawIOControlAxisXY() { setCurrentAction(DV2::ActionDrawIOControlAxisXY); }
void PW_ActionHandler::slotEntityStitch() { setCurrentAction(DV2::ActionEntityStitch); }
void PW_ActionHandler::slotDrawInversecode() { setCurrentAction(DV2::ActionDrawInversecode); }
// Like every slot here, an id with no table row is refused with RefusedUnknownId before any
// builder is looked up.
void PW_ActionHandler::slotUnion() { setCurrentAction(DV2::ActionUnion); }
void PW_ActionHandler::slotIntersection() { setCurrentAction(DV2::ActionIntersection); }
void PW_ActionHandler::slotDifference() { setCurrentAction(DV2::ActionDifference); }
void PW_ActionHandler::slotSymmetricDifference() { setCurrentAction(DV2::ActionSymmetricDifference); }
