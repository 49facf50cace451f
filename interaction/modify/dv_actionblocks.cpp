/*
 * Block actions: adding, renaming, freezing, toggling, creating, exploding, removing and inserting
 * blocks. The one-shot actions derive from DV_ActionBlocksImmediate, whose init triggers at once,
 * and each of their triggers ends with finish(false). Create, explode and insert are preview
 * actions. Insert alone stays open: it takes points by mouse and option values by typed commands,
 * and statuses 1 to 6 each wait for one typed value. Changes to the drawing are recorded through
 * the document's undo, then the view is redrawn and told that the entity list changed.
 */
#include "interaction/modify/dv_actionblocks.h"

#include <QMouseEvent>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_undo.h"
#include "engine/entities/dv_block.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_insert.h"
#include "engine/geometry/dv_selectionops.h"
#include "interaction/input/dv_commandevent.h"
#include "interaction/input/dv_coordinateevent.h"
#include "interaction/input/dv_creation.h"
#include "interaction/input/dv_toolsupport.h"
#include "interaction/view/dv_graphicview.h"

namespace {

namespace bs = DV_ToolSupport;

// Every message goes through a "%s" format, so text holding a percent sign is printed as it is.
void blockLog(const char* text) { DV_DEBUG::instance()->printDebug("%s", text); }

// A null view is skipped, so callers may pass graphicView without checking it.
void redrawAndNotify(DV_GraphicView* view) {
    if (!view) return;
    view->redraw(DV_GraphicView::RedrawDrawing);
    view->notifyEntityListChanged(true);
}

} // namespace

DV_ActionBlocksImmediate::DV_ActionBlocksImmediate(const char* name, DV_EntityContainer& container,
                                                   DV_GraphicView& graphicView)
    : DV_ActionInterface(name, container, graphicView) {}

void DV_ActionBlocksImmediate::init(int s) {
    DV_ActionInterface::init(s);
    // A negative status only calls the base init and does not run the action.
    if (s >= 0) trigger();
}

// ---- add ----

DV_ActionBlocksAdd::DV_ActionBlocksAdd(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionBlocksImmediate("Add Block", container, graphicView) {
    setActionType(DV2::ActionBlocksAdd);
}

void DV_ActionBlocksAdd::trigger() {
    blockLog("adding block");
    if (graphic && graphic->getBlockList()) {
        const DV_BlockData d = bs::ui()->requestNewBlockDialog(graphic->getBlockList());
        if (d.isValid()) {
            // When the action works inside a block, the new block is given that block's parent, so
            // it does not become a child of the block being edited.
            DV_EntityContainer* parent =
                container->entityType() == DV2::EntityBlock ? container->getParent() : container;
            graphic->addBlock(new DV_Block(parent, d), true);
        }
    }
    // Also reached when the dialog gives invalid data or the drawing has no block list: the action
    // ends either way.
    finish(false);
}

// ---- rename ----

DV_ActionBlocksAttributes::DV_ActionBlocksAttributes(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionBlocksImmediate("Edit Block Attributes", container, graphicView) {}

void DV_ActionBlocksAttributes::trigger() {
    blockLog("editing block attributes");
    DV_Block* block = graphic ? graphic->getActiveBlock() : nullptr;
    DV_BlockList* list = graphic ? graphic->getBlockList() : nullptr;
    if (block && list) {
        // Read before list->rename, so the inserts can be found by the name they carry now.
        const QString oldName = block->getName();
        const DV_BlockData d = bs::ui()->requestBlockAttributesDialog(list);
        // No drawing window shows a block of its own in this program, so no title follows.
        if (d.isValid() && list->rename(block, d.name)) {
            // Runs only after the list accepted the new name; a refused rename leaves the inserts
            // alone.
            graphic->renameInserts(oldName, d.name);
            graphic->notifyBlockListeners();
        }
    }
    finish(false);
}

// ---- edit ----

DV_ActionBlocksEdit::DV_ActionBlocksEdit(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionBlocksImmediate("Edit Block", container, graphicView) {}

void DV_ActionBlocksEdit::trigger() {
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "DV_ActionBlocksEdit::trigger(): edit block");
    if (!graphic) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR, "DV_ActionBlocksEdit::trigger(): nullptr graphic");
        return;
    }
    if (!graphic->getBlockList()) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR,
                                    "DV_ActionBlocksEdit::trigger(): nullptr block list in graphic");
        return;
    }
    // Reached only with both a graphic and a block list; the action then just ends.
    finish(false);
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "DV_ActionBlocksEdit::trigger(): OK");
}

// ---- freeze, remove, toggle ----

DV_ActionBlocksFreezeAll::DV_ActionBlocksFreezeAll(bool freeze, DV_EntityContainer& container,
                                                   DV_GraphicView& graphicView)
    : DV_ActionBlocksImmediate("Freeze all Blocks", container, graphicView), freeze(freeze) {}

void DV_ActionBlocksFreezeAll::trigger() {
    blockLog("DV_ActionBlocksFreezeAll::trigger");
    // Without a graphic the view is still redrawn and the action still ends.
    if (graphic) graphic->freezeAllBlocks(freeze);
    redrawAndNotify(graphicView);
    finish(false);
}

DV_ActionBlocksRemove::DV_ActionBlocksRemove(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionBlocksImmediate("Remove Block", container, graphicView) {}

void DV_ActionBlocksRemove::trigger() {
    blockLog("DV_ActionBlocksRemove::trigger");
    DV_Entity* chosen = nullptr;
    // Only one insert is removed: with several selected, the last one in child order wins.
    for (DV_Entity* e : container->childrenAsList())
        if (e && e->isSelected() && e->entityType() == DV2::EntityInsert) chosen = e;
    if (chosen && graphic && document) {
        // The insert's own, already placed entities take its place; the block stays.
        document->startUndoCycle();
        // Each clone is added and recorded in the same undo cycle as the hidden insert, so one
        // undo brings the insert back and removes the clones.
        for (DV_Entity* part : static_cast<DV_EntityContainer*>(chosen)->childrenAsList()) {
            DV_Entity* c = part->clone();
            c->setParent(container);
            c->setLayerToActive();
            container->addEntity(c);
            document->addUndoable(c);
        }
        chosen->setSelected(false);
        // The insert is not deleted: its undo state hides it, and the undo cycle can show it
        // again.
        chosen->setUndoState(true);
        document->addUndoable(chosen);
        document->endUndoCycle();
        graphic->notifyBlockListeners();
        redrawAndNotify(graphicView);
    }
    finish(false);
}

DV_ActionBlocksToggleView::DV_ActionBlocksToggleView(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionBlocksImmediate("Toggle Block Visibility", container, graphicView) {}

void DV_ActionBlocksToggleView::trigger() {
    blockLog("toggle block");
    if (graphic) {
        // Blocks carry no picked mark here: the active block is the one toggled.
        if (DV_Block* active = graphic->getActiveBlock()) graphic->toggleBlock(active);
    }
    redrawAndNotify(graphicView);
    finish(false);
}

// ---- create from the selection ----

DV_ActionBlocksCreate::DV_ActionBlocksCreate(DV_EntityContainer& container, DV_GraphicView& graphicView,
                                             int followUp)
    : DV_PreviewActionInterface("Blocks Create", container, graphicView), referencePoint(new DV_Vector(false)),
      followUp(followUp) {
    setActionType(DV2::ActionBlocksCreate);
}

DV_ActionBlocksCreate::~DV_ActionBlocksCreate() = default;

QString DV_ActionBlocksCreate::blockNameFor(DV_EntityContainer* c) {
    QString name;
    // Ids are joined without a separator, e.g. ids 3 and 15 give "315"; with nothing selected and
    // visible the name is empty and trigger makes no block.
    for (DV_Entity* e : *c)
        if (e && e->isSelected() && e->isVisible()) name += QString::number(e->getId());
    // Ids written one after the other can repeat ("1" "27" and "12" "7"): a taken name gets
    // a suffix, so the selection never goes into a block that is refused.
    DV_Graphic* g = c->getGraphic();
    if (g && g->getBlockList() && g->findBlock(name)) name = g->getBlockList()->newName(name);
    return name;
}

void DV_ActionBlocksCreate::init(int s) {
    DV_PreviewActionInterface::init(s);
    if (s < 0) return;
    *referencePoint = DV_Vector(0.0, 0.0);
    // The reference point has just been reset to the origin, and trigger runs at once without
    // waiting for a click.
    trigger();
}

void DV_ActionBlocksCreate::trigger() {
    if (graphic) {
        // Fewer than two selected entities ends the action with a hint and builds nothing.
        if (container->countSelected(false) < 2) {
            bs::hints(tr("At least 2 entities need to be selected"), QString());
            finish(false);
            return;
        }
        if (graphic->getBlockList()) {
            const QString name = blockNameFor(container);
            if (!name.isEmpty()) {
                DV_Creation creation(container, graphicView, true);
                // A failed insert leaves the selection as it was; on success only the new insert
                // stays selected.
                if (DV_Insert* insert = creation.createInsert(name)) {
                    insert->update();
                    DV_SelectionOps ops(container, graphicView);
                    ops.selectAll(false);
                    insert->setSelected(true);
                }
            }
        }
    }
    if (graphicView) {
        graphicView->redraw(DV_GraphicView::RedrawDrawing);
        graphicView->notifyEntityListChanged(true);
    }
    // Status moves past 0, so coordinateEvent ignores later points and the hints go blank.
    setStatus(status + 1);
    updateMouseButtonHints();
    if (graphicView) graphicView->killSelectActions();
    finish(false);
}

void DV_ActionBlocksCreate::mouseMoveEvent(QMouseEvent* e) { snapPoint(e); }

void DV_ActionBlocksCreate::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        DV_CoordinateEvent ce(snapPoint(e));
        coordinateEvent(&ce);
    } else if (e->button() == Qt::RightButton) {
        // Steps back one status; from status 0 this gives init(-1), which returns before
        // triggering.
        init(status - 1);
    }
}

void DV_ActionBlocksCreate::coordinateEvent(DV_CoordinateEvent* e) {
    if (!e || status != 0) return;
    *referencePoint = e->getCoordinate();
    trigger();
}

void DV_ActionBlocksCreate::updateMouseButtonHints() {
    if (status == 0)
        bs::hints(tr("Specify reference point"), tr("Cancel"));
    else
        bs::hints(QString(), QString());
}

void DV_ActionBlocksCreate::updateMouseCursor() { bs::setCursor(graphicView, DV2::CadCursor); }

// ---- explode ----

DV_ActionBlocksExplode::DV_ActionBlocksExplode(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_PreviewActionInterface("Blocks Explode", container, graphicView) {
    setActionType(DV2::ActionBlocksExplode);
}

void DV_ActionBlocksExplode::init(int s) {
    DV_PreviewActionInterface::init(s);
    if (s < 0) return;
    trigger();
    finish(false);
}

void DV_ActionBlocksExplode::trigger() {
    // Records into the document's undo only when there is a document; with none, the pieces are
    // still added.
    DV_UndoScope scope(document, document != nullptr);
    QList<DV_Entity*> pieces;
    for (DV_Entity* child : container->childrenAsList()) {
        // Only selected, unlocked containers are exploded; every other child is left as it is.
        if (!child || !child->isSelected() || child->isLocked() || !child->isContainer()) continue;
        auto* c = static_cast<DV_EntityContainer*>(child);
        // ResolveAll walks into nested containers and only atomic entities are cloned, so nested
        // inserts end up as their lowest-level pieces.
        for (DV_Entity* e = c->iterateFirst(DV2::ResolveAll); e; e = c->iterateNext(DV2::ResolveAll)) {
            if (!e->isAtomic()) continue;
            DV_Entity* piece = e->clone();
            // Gives a fresh id, so the piece does not share the id of the entity it was cloned
            // from.
            piece->initId();
            pieces.append(piece);
        }
        child->setSelected(false);
        // Flips the container's undo state rather than deleting it, so undo can bring it back.
        child->changeUndoState();
        scope.addUndoable(child);
    }
    // Pieces go in only after all containers are done, each on the active layer and recorded for
    // undo.
    for (DV_Entity* piece : pieces) {
        piece->setParent(container);
        piece->setLayerToActive();
        container->addEntity(piece);
        scope.addUndoable(piece);
    }
    redrawAndNotify(graphicView);
}

// ---- insert ----

DV_ActionBlocksInsert::DV_ActionBlocksInsert(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_PreviewActionInterface("Blocks Insert", container, graphicView) {
    setActionType(DV2::ActionBlocksInsert);
    resetData();
}

DV_ActionBlocksInsert::~DV_ActionBlocksInsert() = default;

void DV_ActionBlocksInsert::resetData() {
    // Defaults: no block name, the insertion point at the origin, scale 1, angle 0, a 1 by 1 array
    // and spacing 1 in both directions.
    data.reset(new DV_InsertData(QString(), DV_Vector(0.0, 0.0), DV_Vector(1.0, 1.0), 0.0, 1, 1,
                                 DV_Vector(1.0, 1.0), nullptr));
}

double DV_ActionBlocksInsert::getAngle() const { return data->angle; }
void DV_ActionBlocksInsert::setAngle(double a) { data->angle = a; }
// Returns only the x factor; setFactor always writes the same value to x and y.
double DV_ActionBlocksInsert::getFactor() const { return data->scaleFactor.x; }
// A value within the length tolerance of 0 is ignored and the previous factor stays, e.g. after
// resetData a typed 0 leaves 1.
void DV_ActionBlocksInsert::setFactor(double f) {
    // A factor of 0 would flatten the block to a point.
    if (std::fabs(f) > DV_Tolerance::Length) data->scaleFactor = DV_Vector(f, f);
}
int DV_ActionBlocksInsert::getColumns() const { return data->cols; }
void DV_ActionBlocksInsert::setColumns(int c) { data->cols = c; }
int DV_ActionBlocksInsert::getRows() const { return data->rows; }
void DV_ActionBlocksInsert::setRows(int r) { data->rows = r; }
double DV_ActionBlocksInsert::getColumnSpacing() const { return data->spacing.x; }
void DV_ActionBlocksInsert::setColumnSpacing(double s) { data->spacing.x = s; }
double DV_ActionBlocksInsert::getRowSpacing() const { return data->spacing.y; }
void DV_ActionBlocksInsert::setRowSpacing(double s) { data->spacing.y = s; }

void DV_ActionBlocksInsert::init(int s) {
    DV_PreviewActionInterface::init(s);
    // Every init starts from the defaults, so going back through init also drops the typed angle,
    // factor and array.
    resetData();
    if (s < 0 || !graphic) return;
    block = graphic->getActiveBlock();
    // Without an active block there is nothing to insert and the action ends.
    if (!block) {
        finish(false);
        return;
    }
    data->name = block->getName();
    // Applies only when the drawing being edited is itself a block: it may not receive an insert
    // of itself, either directly or through a chain of nested inserts.
    if (document && document->entityType() == DV2::EntityBlock) {
        const QString own = static_cast<DV_Block*>(document)->getName();
        if (own == block->getName()) {
            bs::message(tr("Block cannot contain an insert of itself."));
            finish(false);
            return;
        }
        // A non-empty chain names the blocks through which the active block already inserts the
        // current one; it is shown joined with arrows.
        const QStringList chain = block->findNestedInsert(own);
        if (!chain.isEmpty()) {
            bs::message(block->getName() + tr(" has nested insert of current block in:\n") +
                        chain.join(QStringLiteral("->")) + tr("\nThis block cannot be inserted."));
            finish(false);
        }
    }
}

// The insert of the active block at the given point, with the typed angle, factor and
// array, in one undo step.
void DV_ActionBlocksInsert::trigger() {
    deletePreview();
    // No active block or no valid insertion point adds nothing; the preview has already been
    // removed.
    if (!block || !container || !data->insertionPoint.valid) return;
    auto* insert = new DV_Insert(container, *data);
    insert->setLayerToActive();
    insert->setPenToActive();
    insert->update();
    container->addEntity(insert);
    DV_UndoScope scope(document, document != nullptr);
    scope.addUndoable(insert);
    if (graphicView) {
        graphicView->redraw(DV_GraphicView::RedrawDrawing);
        graphicView->notifyEntityListChanged(false);
    }
}

void DV_ActionBlocksInsert::mouseMoveEvent(QMouseEvent* e) {
    // Only while waiting for a point; in the typing statuses the point stays where it was.
    if (status == 0) data->insertionPoint = snapPoint(e);
}

void DV_ActionBlocksInsert::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        DV_CoordinateEvent ce(snapPoint(e));
        coordinateEvent(&ce);
    } else if (e->button() == Qt::RightButton) {
        init(status - 1);
    }
}

void DV_ActionBlocksInsert::coordinateEvent(DV_CoordinateEvent* e) {
    if (!e) return;
    // Every coordinate inserts at once, so each click adds another insert with the current
    // options.
    data->insertionPoint = e->getCoordinate();
    trigger();
}

void DV_ActionBlocksInsert::commandEvent(DV_CommandEvent* e) {
    const QString c = e->getCommand().toLower();
    // help is answered in every status; in a typing status the listed commands are empty.
    if (checkCommand(QStringLiteral("help"), c)) {
        bs::message(availableCommandsMessage() + getAvailableCommands().join(QStringLiteral(", ")));
        return;
    }
    if (status == 0) {
        static const char* const words[] = {"angle", "factor", "columns", "rows", "columnspacing", "rowspacing"};
        // The word's index picks the typing status, e.g. "rows" is index 3 and leads to status 4;
        // lastStatus 0 is where the typed value leads back to.
        for (int i = 0; i < 6; ++i)
            if (checkCommand(QString::fromLatin1(words[i]), c)) {
                deletePreview();
                lastStatus = 0;
                setStatus(i + 1);
                e->accept();
                return;
            }
        // An unknown word is not accepted and changes nothing.
        return;
    }
    if (status < 1 || status > 6) return;
    bool ok = false;
    const double v = DV_Math::eval(c, &ok);
    // An invalid expression keeps the status, so the value can be typed again.
    if (!ok) {
        bs::message(tr("Not a valid expression"));
        return;
    }
    switch (status) {
    // Typed in degrees and kept in radians: 90 becomes about 1.5708.
    case 1: data->angle = DV_Math::deg2rad(v); break;
    case 2: setFactor(v); break;
    // Columns and rows are cut to integers: 2.7 gives 2.
    case 3: data->cols = int(v); break;
    case 4: data->rows = int(v); break;
    // Spacings keep their fractions: 2.7 is 2.7, not 2.
    case 5: data->spacing.x = v; break;
    case 6: data->spacing.y = v; break;
    default: break;
    }
    e->accept();
    // Refreshes the option bar so it shows the new value before the status returns.
    bs::ui()->requestOptions(this, true, true);
    setStatus(lastStatus);
}

QStringList DV_ActionBlocksInsert::getAvailableCommands() {
    // Commands are offered only while waiting for a point.
    if (status != 0) return {};
    return {command(QStringLiteral("angle")),   command(QStringLiteral("factor")),
            command(QStringLiteral("columns")), command(QStringLiteral("rows")),
            command(QStringLiteral("columnspacing")), command(QStringLiteral("rowspacing"))};
}

void DV_ActionBlocksInsert::updateMouseButtonHints() {
    switch (status) {
    case 0: bs::hints(tr("Specify reference point"), tr("Cancel")); break;
    case 1: bs::hints(tr("Enter angle:"), QString()); break;
    case 2: bs::hints(tr("Enter factor:"), QString()); break;
    case 3: bs::hints(tr("Enter columns:"), QString()); break;
    case 4: bs::hints(tr("Enter rows:"), QString()); break;
    case 5: bs::hints(tr("Enter column spacing:"), QString()); break;
    case 6: bs::hints(tr("Enter row spacing:"), QString()); break;
    default: bs::hints(QString(), QString()); break;
    }
}

void DV_ActionBlocksInsert::updateMouseCursor() { bs::setCursor(graphicView, DV2::CadCursor); }

void DV_ActionBlocksInsert::showOptions() {
    DV_PreviewActionInterface::showOptions();
    // Shows the option bar of this action; hideOptions makes the matching call to hide it.
    bs::ui()->requestOptions(this, true, false);
}

void DV_ActionBlocksInsert::hideOptions() {
    DV_PreviewActionInterface::hideOptions();
    bs::ui()->requestOptions(this, false, false);
}
