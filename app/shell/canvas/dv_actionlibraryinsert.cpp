/*
 * Loads a drawing from a file, or takes one handed in, shows a moving copy of it under the cursor
 * and on a click copies it into the container in the way importMode selects. setFile or setGraphic
 * must give the action its source first: without one, mouse moves and inserts do nothing. A left
 * click is turned into a coordinate event, which inserts at the snapped point and finishes the
 * action. A right click drops the preview and steps the status back.
 */
#include "app/shell/canvas/dv_actionlibraryinsert.h"

#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

#include "engine/base/dv_system.h"
#include "engine/base/dv_tolerances.h"
#include "engine/base/dv_undo.h"
#include "engine/entities/dv_block.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_insert.h"
#include "interaction/handler/nq_actiontypetable.h"
#include "interaction/input/dv_coordinateevent.h"
#include "interaction/input/dv_preview.h"
#include "interaction/view/dv_dialogfactory.h"
#include "interaction/view/dv_dialogfactoryinterface.h"
#include "interaction/view/dv_graphicview.h"

DV_ActionLibraryInsert::DV_ActionLibraryInsert(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_PreviewActionInterface("Library Insert", container, graphicView) {
    // The same id the tool is registered under in registerLibraryInsertTool.
    setActionType(212);
}

DV_ActionLibraryInsert::~DV_ActionLibraryInsert() = default;

void DV_ActionLibraryInsert::setGraphic(DV_Graphic* g) {
    // reset deletes the drawing held before, if any.
    if (g)
        source.reset(g);
}

bool DV_ActionLibraryInsert::setFile(const QString& file) {
    const QString native = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    // Both paths are made absolute with native separators, so a relative and an absolute spelling
    // of the same file match; the held drawing is then kept and only its bounds are recomputed.
    if (source && QDir::toNativeSeparators(QFileInfo(source->getFilename()).absoluteFilePath()) == native) {
        source->computeBounds();
        return true;
    }
    auto g = std::make_unique<DV_Graphic>();
    // source is replaced only after a successful open, so on failure the drawing held before stays
    // and the unique_ptr frees the new one.
    if (!g->open(file, DV2::FormatUnknown)) {
        DV_DialogFactory::instance()->commandMessage(tr("Cannot open file '%1'").arg(file));
        return false;
    }
    g->computeBounds();
    source = std::move(g);
    return true;
}

namespace {
// Same kind and same extent: drawn on top of each other, marked twice.
bool isDuplicate(DV_Entity* e, const QList<DV_Entity*>& kept) {
    // Bounds are recomputed first so getMin and getMax are current. e is compared only with
    // entities already kept, so of two matching entities the first one in the list stays.
    e->computeBounds();
    for (DV_Entity* k : kept)
        if (k->entityType() == e->entityType() &&
            k->getMin().distanceTo(e->getMin()) < DV_Tolerance::Coarse &&
            k->getMax().distanceTo(e->getMax()) < DV_Tolerance::Coarse &&
            std::abs(k->length() - e->length()) < DV_Tolerance::Coarse)
            return true;
    return false;
}
} // namespace

// With a field of 100 and a 250 by 80 drawing the factor is 100 / 250 = 0.4; an 80 by 60 drawing
// keeps 1.0, and so does a field of 0 or less.
double DV_ActionLibraryInsert::importScale() const {
    if (!autoScale || !source)
        return 1.0;
    const double field = DV_System::instance()->getLaserParam("zazuziviz", "mark_scope", "100.0").toDouble();
    const DV_Vector size = source->getSize();
    const double largest = std::max(size.x, size.y);
    // Only shrinks: a drawing larger than the marking field is fitted into it.
    return field > 0.0 && largest > field ? field / largest : 1.0;
}

int DV_ActionLibraryInsert::insertAt(const DV_Vector& pos) {
    if (!source || !container)
        return 0;
    const double factor = importScale();
    DV_Document* doc = container->getDocument();
    // With a click at (50,20) and the drawing's minimum at (10,5) the offset is (40,15), which
    // moves that minimum onto the click; mode 2 keeps the drawing's own coordinates.
    const DV_Vector offset = importMode == 2 ? DV_Vector(0, 0) : pos - source->getMin();
    int added = 0;
    // The scope records undo only when a document exists; entities added without one get no undo
    // entry.
    DV_UndoScope scope(doc, doc != nullptr);
    // Without a graphic, mode 1 falls through to copying the entities one by one.
    if (importMode == 1 && graphic) {
        const QString name =
            graphic->getBlockList()->newName(QFileInfo(source->getFilename()).completeBaseName());
        // The block's base point is the drawing's minimum, so the insert at pos puts that corner
        // on the click, scaled by factor on both axes.
        auto* block = new DV_Block(graphic, DV_BlockData(name, source->getMin(), false));
        for (DV_Entity* e : source->childrenAsList()) {
            DV_Entity* c = e->clone();
            c->setParent(block);
            block->addEntity(c);
        }
        graphic->addBlock(block, true);
        auto* ins = new DV_Insert(container, DV_InsertData(name, pos, DV_Vector(factor, factor), 0, 1, 1,
                                                           DV_Vector(0, 0), nullptr));
        ins->update();
        container->addEntity(ins);
        if (doc)
            scope.addUndoable(ins);
        return 1;
    }
    QList<DV_Entity*> kept;
    for (DV_Entity* e : source->childrenAsList()) {
        // Entities already undone in the source are not copied.
        if (e->isUndone())
            continue;
        if (filterDuplicates && isDuplicate(e, kept))
            continue;
        kept << e;
        DV_Entity* c = e->clone();
        c->setParent(container);
        // Scaling about the drawing's minimum keeps that corner fixed, so the move that follows
        // still places it exactly at pos.
        if (factor != 1.0)
            c->scale(source->getMin(), DV_Vector(factor, factor));
        c->move(offset);
        container->addEntity(c);
        if (doc)
            scope.addUndoable(c);
        ++added;
    }
    return added;
}

void DV_ActionLibraryInsert::mouseMoveEvent(QMouseEvent* e) {
    if (!source)
        return;
    const DV_Vector at = snapPoint(e);
    // The preview is built again from scratch on each move, so the copies from the last position
    // are removed first.
    deletePreview();
    const DV_Vector offset = importMode == 2 ? DV_Vector(0, 0) : at - source->getMin();
    for (DV_Entity* s : source->childrenAsList()) {
        DV_Entity* c = s->clone();
        c->setParent(preview);
        c->move(offset);
        preview->addEntity(c);
    }
    drawPreview();
}

void DV_ActionLibraryInsert::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        DV_CoordinateEvent ce(snapPoint(e));
        coordinateEvent(&ce);
    } else if (e->button() == Qt::RightButton) {
        deletePreview();
        // Cancels by going back one status instead of inserting.
        init(getStatus() - 1);
    }
}

void DV_ActionLibraryInsert::coordinateEvent(DV_CoordinateEvent* e) {
    if (!e)
        return;
    // The preview goes before the insert so its copies are not left over the new entities.
    deletePreview();
    insertAt(e->getCoordinate());
    if (graphicView)
        graphicView->redraw(0xffff);
    // One placement per action: the tool ends after each insert.
    finish(false);
}

void DV_ActionLibraryInsert::updateMouseButtonHints() {
    DV_DialogFactoryInterface* f = DV_DialogFactory::instance()->getFactoryObject();
    // Status 0 is waiting for the reference point; any other status clears the hints.
    if (status == 0)
        f->updateMouseWidget(tr("Specify reference point"), tr("Cancel"));
    else
        f->updateMouseWidget(QString(), QString());
}

void registerLibraryInsertTool() {
    NQ_ToolRegistry::registerTool(212, [](const NQ_ToolContext& ctx) -> DV_ActionInterface* {
        // Without a document or a view the registry gets no action.
        if (!ctx.document || !ctx.view)
            return nullptr;
        return new DV_ActionLibraryInsert(*ctx.document, *ctx.view);
    });
}
