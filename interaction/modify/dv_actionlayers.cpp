/*
 * Carries out the layer tools, each of which does all its work in trigger as soon as init gets a
 * non-negative status, and then finishes. Add, edit and remove go through dialogs of the
 * toolsupport UI and apply the result to the drawing's layer list, while freeze all and lock all
 * pass one flag to the drawing. The toggles switch one flag on every layer that is both
 * bulk-editable and marked, or on the tool's own layer when there is none. Each trigger first logs
 * its text through the debug instance.
 */
#include "interaction/modify/dv_actionlayers.h"

#include "engine/base/dv_debug.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_layer.h"
#include "interaction/input/dv_toolsupport.h"
#include "interaction/view/dv_graphicview.h"

namespace {

namespace ls = DV_ToolSupport;

// The text is passed as the argument of "%s", so a percent sign in it is printed and not read as a
// format.
void layerLog(const char* text) { DV_DEBUG::instance()->printDebug("%s", text); }

// Listed and picked are the layer panel's bulk-edit and mark switches.
QList<DV_Layer*> chosenLayers(DV_Graphic* g) {
    QList<DV_Layer*> out;
    for (int i = 0; i < g->countLayers(); ++i) {
        DV_Layer* l = g->layerAt(i);
        if (l && l->isBulkEditable() && l->isMarked()) out.append(l);
    }
    return out;
}

} // namespace

DV_ActionLayersImmediate::DV_ActionLayersImmediate(const char* name, DV_EntityContainer& container,
                                                   DV_GraphicView& graphicView)
    : DV_ActionInterface(name, container, graphicView) {}

// A negative status only reaches the base init; zero or more runs the tool at once.
void DV_ActionLayersImmediate::init(int s) {
    DV_ActionInterface::init(s);
    if (s >= 0) trigger();
}

// ---- add and edit ----

DV_ActionLayersAdd::DV_ActionLayersAdd(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionLayersImmediate("Add Layer", container, graphicView) {}

void DV_ActionLayersAdd::trigger() {
    layerLog("add layer");
    if (graphic) {
        // A cancelled dialog gives null, and nothing is added; finish runs either way.
        if (DV_Layer* layer = ls::ui()->requestNewLayerDialog(graphic->getLayerList())) graphic->addLayer(layer);
    }
    finish(false);
}

DV_ActionLayersEdit::DV_ActionLayersEdit(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionLayersImmediate("Edit Layer", container, graphicView) {}

void DV_ActionLayersEdit::trigger() {
    layerLog("DV_ActionLayersEdit::trigger");
    if (graphic) {
        // The dialog's layer only carries the new attributes. They go onto the active layer, every
        // entity is updated, and the returned layer is then deleted here, which does nothing when
        // the dialog gave null.
        DV_Layer* edited = ls::ui()->requestEditLayerDialog(graphic->getLayerList());
        DV_Layer* active = graphic->getActiveLayer();
        if (edited && active) {
            graphic->editLayer(active, *edited);
            for (DV_Entity* e : *graphic)
                if (e) e->update();
        }
        delete edited;
    }
    finish(false);
    // The redraw and list notice come after finish, so they also run when there is no drawing or
    // the edit was cancelled.
    if (graphicView) {
        graphicView->redraw(DV_GraphicView::RedrawDrawing);
        graphicView->notifyEntityListChanged(true);
    }
}

// ---- freeze and lock all ----

DV_ActionLayersFreezeAll::DV_ActionLayersFreezeAll(bool freeze, DV_EntityContainer& container,
                                                   DV_GraphicView& graphicView)
    : DV_ActionLayersImmediate("Freeze all Layers", container, graphicView), freeze(freeze) {}

void DV_ActionLayersFreezeAll::trigger() {
    layerLog("DV_ActionLayersFreezeAll::trigger");
    if (graphic) graphic->freezeAllLayers(freeze);
    finish(false);
}

DV_ActionLayersLockAll::DV_ActionLayersLockAll(bool lock, DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionLayersImmediate("Lock all Layers", container, graphicView), lock(lock) {}

void DV_ActionLayersLockAll::trigger() {
    layerLog("DV_ActionLayersLockAll::trigger");
    if (graphic) {
        // Locked entities are never selected: the selection goes first.
        if (lock && container) container->setSelected(false);
        graphic->lockAllLayers(lock);
    }
    finish(false);
}

// ---- remove ----

DV_ActionLayersRemove::DV_ActionLayersRemove(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionLayersImmediate("Remove Layer", container, graphicView) {}

void DV_ActionLayersRemove::trigger() {
    layerLog("DV_ActionLayersRemove::trigger");
    if (graphic) {
        // The dialog's layers are used only for their names. Each name is looked up again in the
        // drawing, and a name the drawing does not find is passed over.
        const QList<DV_Layer*> layers = ls::ui()->requestSelectedLayersRemovalDialog(graphic->getLayerList());
        QStringList names;
        for (DV_Layer* l : layers)
            if (l) names << l->getName();
        for (const QString& name : names) {
            // Layer "0" is refused by the drawing as well.
            if (DV_Layer* l = graphic->findLayer(name)) graphic->removeLayer(l);
        }
        // The update and bounds run when at least one layer was named, even if none of them was
        // found.
        if (!names.isEmpty()) {
            graphic->update();
            container->computeBounds();
        }
    }
    finish(false);
    ls::reportSelection(container);
}

// ---- toggles ----

DV_ActionLayersToggle::DV_ActionLayersToggle(const char* name, Flag flag, DV_EntityContainer& container,
                                             DV_GraphicView& graphicView, DV_Layer* layer)
    : DV_ActionLayersImmediate(name, container, graphicView), flag(flag), layer(layer) {}

void DV_ActionLayersToggle::trigger() {
    // Indexed by flag, so its order must follow the Flag enum; View and Lock share one text.
    static const char* const traces[] = {"toggle layer", "toggle layer", "toggle layer printing",
                                         "toggle layer construction"};
    layerLog(traces[flag]);
    if (graphic) {
        QList<DV_Layer*> layers = chosenLayers(graphic);
        // With nothing chosen the tool's own layer is used, which may be null; Lock, Print and
        // Construction skip a null layer.
        if (layers.isEmpty()) layers.append(layer);
        for (DV_Layer* l : layers) {
            switch (flag) {
            case View: graphic->toggleLayer(l); break;
            case Lock:
                if (!l) break;
                graphic->toggleLayerLock(l);
                if (l->isLocked())
                    for (DV_Entity* e : *container)
                        if (e && e->isVisible()) {
                            e->setSelected(false);
                            if (graphicView) graphicView->deleteEntity(e);
                        }
                break;
            case Print:
                if (l) graphic->toggleLayerPrint(l);
                break;
            case Construction:
                if (l) graphic->toggleLayerConstruction(l);
                break;
            }
        }
        // Only visibility is followed by a drawing update and new bounds; every flag gets a redraw
        // when there is a view.
        if (flag == View) {
            graphic->update();
            container->computeBounds();
        }
        if (graphicView) graphicView->redraw(DV_GraphicView::RedrawDrawing);
    }
    finish(false);
}

DV_ActionLayersToggleView::DV_ActionLayersToggleView(DV_EntityContainer& container, DV_GraphicView& graphicView,
                                                     DV_Layer* layer)
    : DV_ActionLayersToggle("Toggle Layer Visibility", View, container, graphicView, layer) {}

DV_ActionLayersToggleLock::DV_ActionLayersToggleLock(DV_EntityContainer& container, DV_GraphicView& graphicView,
                                                     DV_Layer* layer)
    : DV_ActionLayersToggle("Toggle Layer Visibility", Lock, container, graphicView, layer) {}

DV_ActionLayersTogglePrint::DV_ActionLayersTogglePrint(DV_EntityContainer& container, DV_GraphicView& graphicView,
                                                       DV_Layer* layer)
    : DV_ActionLayersToggle("Toggle Layer Printing", Print, container, graphicView, layer) {}

NQ_ActionLayersToggleConstruction::NQ_ActionLayersToggleConstruction(DV_EntityContainer& container,
                                                                     DV_GraphicView& graphicView, DV_Layer* layer)
    : DV_ActionLayersToggle("Toggle Construction Layer", Construction, container, graphicView, layer) {}
