/*
 * Runs the library insert tool. loadPart opens a file into an owned DV_Graphic, can strip
 * duplicates, centres it on the origin, scales it to the drawing unit and marking field, and wraps
 * it in an owned DV_Combine for display. At status 0 the mouse shows a clone or bounding rectangle
 * of that shape under the cursor. A click or coordinate runs trigger, which puts the part into the
 * drawing inside one undo scope as a combined shape, as blocks, or as loose entities. Trigger then
 * lets go of part and shape, so each placement needs a new loadPart.
 */
#include "interaction/modify/dv_actionlibraryinsert.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_system.h"
#include "engine/base/dv_undo.h"
#include "engine/base/dv_units.h"
#include "engine/entities/dv_block.h"
#include "engine/entities/dv_combine.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_insert.h"
#include "engine/geometry/dv_selectionops.h"
#include "interaction/input/dv_commandevent.h"
#include "interaction/input/dv_coordinateevent.h"
#include "interaction/input/dv_preview.h"
#include "interaction/input/dv_toolsupport.h"
#include "interaction/view/dv_graphicview.h"

namespace {

namespace li = DV_ToolSupport;

// Entities of one type, size and centre within this are drawn on top of each other.
constexpr double kDuplicateTolerance = 1e-5;

// Gives the cell of a coordinate on a grid of tolerance-sized cells. 0.000023 divided by 1e-5 is
// 2.3, giving cell 2, while -0.000001 gives -0.1, floored to cell -1. Values within tolerance of
// each other fall in the same or neighbouring cells.
qint64 duplicateCell(double v) { return qint64(std::floor(v / kDuplicateTolerance)); }

bool nearlySame(double a, double b) { return std::fabs(a - b) <= kDuplicateTolerance; }

// Applies the factor and the angle about the insertion point.
void placeAt(DV_Entity* e, const DV_Vector& at, double factor, double angle) {
    e->scale(at, DV_Vector(factor, factor));
    e->rotate(at, angle);
}

} // namespace

DV_ActionLibraryInsert::DV_ActionLibraryInsert(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_PreviewActionInterface("Library Insert", container, graphicView), shape(new DV_Combine(nullptr)) {
    setActionType(DV2::ActionLibraryInsert);
}

DV_ActionLibraryInsert::~DV_ActionLibraryInsert() {
    // The preview goes first. Part and shape are owned here, and after a combined insertion shape
    // is already null, which delete accepts.
    deletePreview();
    delete part;
    delete shape;
}

void DV_ActionLibraryInsert::setImportOptions(int m, bool scaleToField, bool filter, DV_Graphic* p) {
    mode = m;
    autoScale = scaleToField;
    filterDuplicates = filter;
    if (p && p != part) {
        delete part;
        part = p;
    }
}

void DV_ActionLibraryInsert::setFactor(double f) {
    // A non-finite or near-zero factor is dropped silently, and the previous factor is kept.
    if (std::isfinite(f) && std::fabs(f) > DV_Tolerance::Length) factor = f;
}

void DV_ActionLibraryInsert::removeDuplicates() {
    // Compared with every earlier entity, found through cells of the tolerance.
    QHash<QPair<qint64, qint64>, QList<DV_Entity*>> seen;
    QList<DV_Entity*> duplicates;
    for (DV_Entity* e : part->childrenAsList()) {
        e->computeBounds();
        const DV_Vector size = e->getSize();
        const DV_Vector c = e->centerPoint();
        bool dup = false;
        const qint64 cx = duplicateCell(c.x), cy = duplicateCell(c.y);
        for (qint64 dx = -1; dx <= 1 && !dup; ++dx)
            for (qint64 dy = -1; dy <= 1 && !dup; ++dy)
                for (DV_Entity* o : seen.value(qMakePair(cx + dx, cy + dy))) {
                    const DV_Vector os = o->getSize();
                    const DV_Vector oc = o->centerPoint();
                    if (o->entityType() == e->entityType() && nearlySame(os.x, size.x) && nearlySame(os.y, size.y) &&
                        nearlySame(oc.x, c.x) && nearlySame(oc.y, c.y) && oc.valid == c.valid) {
                        dup = true;
                        break;
                    }
                }
        seen[qMakePair(cx, cy)].append(e);
        if (dup) duplicates.append(e);
    }
    // Removed only after the loop, so the list being walked does not change under it.
    part->removeEntities(duplicates);
}

bool DV_ActionLibraryInsert::loadPart(const QString& fileName) {
    QElapsedTimer timer;
    timer.start();
    // The held part is reused only when its name in native separators equals fileName as given,
    // and then duplicates are not filtered again.
    const bool same = part && QDir::toNativeSeparators(part->getFilename()) == fileName;
    if (!same) {
        delete part;
        part = new DV_Graphic(nullptr);
        if (!part->open(fileName, DV2::FormatUnknown)) {
            li::message(tr("Cannot open file '%1'").arg(fileName));
            delete part;
            part = nullptr;
            return false;
        }
        if (filterDuplicates) removeDuplicates();
    }
    // Bounds are recomputed after the move so that the size and centre below describe the centred
    // part.
    part->computeBounds();
    part->move(-part->centerPoint());
    part->computeBounds();
    // Converts one unit of the part into the drawing's unit; without a drawing, the part's own
    // unit is used on both sides.
    double scale = DV_Units::convert(1.0, part->getUnit(), graphic ? graphic->getUnit() : part->getUnit());
    if (autoScale) {
        // Takes 99% of the laser parameter read here. For example, a field of 99 and a part 200 by
        // 50 at scale 1 give 0.495 from the width and 1.98 from the height, so fit and scale
        // become 0.495.
        const double field =
            0.99 * DV_System::instance()->getLaserParam("zazuziviz", "mark_scope", "100.0").toDouble();
        const DV_Vector size = part->getSize();
        double fit = 1.0;
        if (size.x > DV_Tolerance::Length) fit = std::min(fit, field / (size.x * scale));
        if (size.y > DV_Tolerance::Length) fit = std::min(fit, field / (size.y * scale));
        // Never enlarged to fit, only shrunk.
        if (fit < 1.0) scale *= fit;
    }
    // Scaled about the origin, which is now the part's centre, so the centre stays put.
    part->scale(DV_Vector(0.0, 0.0), DV_Vector(scale, scale));
    part->computeBounds();
    // With autoScale and a mode other than Combine, trigger below uses the part directly, so the
    // shape is not filled.
    if (!(autoScale && mode != Combine)) {
        shape->clearParts();
        shape->addEntity(part, false);
        shape->setSelected(true);
    }
    loaded = true;
    // Auto-scaled parts are placed at once at the origin, unrotated and at factor 1; loaded is set
    // first because trigger returns without it.
    if (autoScale) {
        angle = 0.0;
        factor = 1.0;
        insertionPoint = DV_Vector(0.0, 0.0);
        trigger();
    }
    DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "DV_ActionLibraryInsert process cost: %lld ms",
                                (long long)timer.elapsed());
    return true;
}

void DV_ActionLibraryInsert::init(int s) {
    DV_PreviewActionInterface::init(s);
    // The fourth argument marks the point invalid. Factor and angle are reset here, including by
    // the init(-1) at the end of trigger.
    insertionPoint = DV_Vector(0.0, 0.0, 0.0, false);
    factor = 1.0;
    angle = 0.0;
}

void DV_ActionLibraryInsert::mouseMoveEvent(QMouseEvent* e) {
    if (status != 0) return;
    insertionPoint = snapPoint(e);
    deletePreview();
    if (!loaded) return;
    // Every showing starts from the shape as prepared; the shape itself is never moved.
    if (shapePreview) {
        auto* copy = static_cast<DV_Combine*>(shape->clone());
        copy->setSelected(false);
        copy->setLayer(nullptr);
        copy->setParentPointer(preview);
        preview->addEntityAsIs(copy);
    } else {
        DV_Preview::addBoundingRectangle(preview, shape);
    }
    preview->computeBounds();
    preview->move(-((preview->getMin() + preview->getMax()) * 0.5));
    preview->move(insertionPoint);
    placeAt(preview, insertionPoint, factor, angle);
    drawPreview();
}

void DV_ActionLibraryInsert::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        DV_CoordinateEvent ce(snapPoint(e));
        coordinateEvent(&ce);
    } else if (e->button() == Qt::RightButton) {
        init(status - 1);
    }
}

void DV_ActionLibraryInsert::coordinateEvent(DV_CoordinateEvent* e) {
    // A null event is ignored; any coordinate, typed or clicked, inserts at once.
    if (!e) return;
    insertionPoint = e->getCoordinate();
    trigger();
}

QList<DV_Entity*> DV_ActionLibraryInsert::makeGroups(const QList<QList<DV_Entity*>>& groups, const QStringList& names,
                                                      bool followContentPen) {
    QList<DV_Entity*> inserts;
    DV_Graphic* g = container->getGraphic();
    if (!g) return inserts;
    // Each group becomes a block moved so its centre sits on the block origin, and the insert goes
    // at that old centre, so the entities stay where they were. A refused block gets no insert, so
    // the result can be shorter than groups.
    for (int i = 0; i < groups.size(); ++i) {
        // A taken block name gets a suffix, so no group is refused with its content in it.
        const QString blockName = g->getBlockList()->newName(names[i]);
        auto* block = new DV_Block(g, DV_BlockData(blockName, DV_Vector(0.0, 0.0), false));
        for (DV_Entity* e : groups[i]) {
            e->setSelected(false);
            e->setParent(block);
            block->addEntity(e);
        }
        block->computeBounds();
        const DV_Vector centre = block->centerPoint();
        block->move(-centre);
        if (!g->addBlock(block, true)) continue;
        auto* insert = new DV_Insert(container, DV_InsertData(blockName, centre, DV_Vector(1.0, 1.0), 0.0, 1, 1,
                                                              DV_Vector(0.0, 0.0), nullptr));
        insert->setLayerToActive();
        insert->setPenToActive();
        // Pen index 255 is set only when followContentPen is asked for, as it is for plotter
        // files.
        if (followContentPen) insert->setPenIndex(255);
        insert->update();
        container->addEntity(insert);
        inserts.append(insert);
    }
    return inserts;
}

void DV_ActionLibraryInsert::trigger() {
    if (!loaded || !part) return;
    deletePreview();
    DV_UndoScope scope(document, document != nullptr);
    if (mode == Combine) {
        // The combined shape goes into the drawing; the tool lets go of it.
        shape->computeBounds();
        shape->move(insertionPoint - shape->centerPoint());
        placeAt(shape, insertionPoint, factor, angle);
        shape->setSelected(false);
        shape->setParent(container);
        container->addEntity(shape);
        scope.addUndoable(shape);
        shape = nullptr;
    } else {
        // The part is set not to own its entities before they move into the drawing and it is
        // cleared and deleted. Because the part was centred on the origin, the move puts its
        // centre on the insertion point.
        part->setOwner(false);
        part->move(insertionPoint);
        placeAt(part, insertionPoint, factor, angle);
        DV_SelectionOps ops(container, graphicView);
        ops.selectAll(false);
        const QList<DV_Entity*> entities = part->childrenAsList();
        const bool plotter = part->getFilename().endsWith(QLatin1String("plt"));
        // Names ending in plt are split by pen, while inserts stay loose. QMap keeps pens
        // ascending, as keys() does below, so insert i is named after pen i. For example, ids 12
        // and 13 on one pen give the group name 1213.
        if (plotter) {
            // One group per pen, named by the ids of its entities.
            QMap<int, QList<DV_Entity*>> byPen;
            QList<DV_Entity*> loose;
            for (DV_Entity* e : entities) {
                if (e->entityType() == DV2::EntityInsert)
                    loose.append(e);
                else
                    byPen[e->penIndex()].append(e);
            }
            QList<QList<DV_Entity*>> groups;
            QStringList names;
            for (auto it = byPen.begin(); it != byPen.end(); ++it) {
                QString name;
                for (DV_Entity* e : it.value()) name += QString::number(e->getEntityId());
                groups.append(it.value());
                names.append(name);
            }
            for (DV_Entity* e : loose) {
                e->setParent(container);
                container->addEntity(e);
                scope.addUndoable(e);
            }
            const QList<int> pens = byPen.keys();
            const QList<DV_Entity*> inserts = makeGroups(groups, names, true);
            for (int i = 0; i < inserts.size(); ++i) {
                inserts[i]->setName(tr("Group%1 Pen%2").arg(inserts[i]->getEntityId()).arg(pens.value(i)));
                scope.addUndoable(inserts[i]);
                inserts[i]->setSelected(true);
            }
        } else if (mode == Group) {
            // The block holds the placed part; one insert shows it once.
            const QList<DV_Entity*> inserts = makeGroups({entities}, {part->getFilename()}, false);
            for (DV_Entity* ins : inserts) {
                if (QFileInfo::exists(part->getFilename())) ins->setName(QFileInfo(part->getFilename()).fileName());
                scope.addUndoable(ins);
                ins->setSelected(true);
            }
        } else {
            for (DV_Entity* e : entities) {
                e->setParent(container);
                container->addEntity(e);
                scope.addUndoable(e);
            }
        }
        part->clear();
    }
    if (graphicView) {
        graphicView->redraw(DV_GraphicView::RedrawDrawing);
        graphicView->notifyEntityListChanged(true);
    }
    // After every insertion the tool holds neither part nor shape and is no longer loaded, so
    // mouse moves show nothing until loadPart runs again.
    delete part;
    part = nullptr;
    delete shape;
    shape = nullptr;
    loaded = false;
    init(-1);
}

void DV_ActionLibraryInsert::commandEvent(DV_CommandEvent* e) {
    const QString c = e->getCommand().toLower();
    if (checkCommand(QStringLiteral("help"), c)) {
        li::message(availableCommandsMessage() + getAvailableCommands().join(QStringLiteral(", ")));
        return;
    }
    // At status 0 only angle and factor are taken; they switch to status 1 or 2 and remember the
    // status to return to.
    if (status == 0) {
        if (checkCommand(QStringLiteral("angle"), c) || checkCommand(QStringLiteral("factor"), c)) {
            deletePreview();
            lastStatus = status;
            setStatus(checkCommand(QStringLiteral("angle"), c) ? 1 : 2);
            e->accept();
        }
        return;
    }
    if (status != 1 && status != 2) return;
    // Angles are typed in degrees, so 90 is stored as about 1.571 radians. An invalid entry or a
    // zero factor only brings a message, and in every case the options are refreshed and the old
    // status is restored.
    bool ok = false;
    const double v = DV_Math::eval(c, &ok);
    if (!ok) {
        li::message(tr("Not a valid expression"));
    } else if (status == 1) {
        angle = DV_Math::deg2rad(v);
    } else if (std::fabs(v) <= DV_Tolerance::Length) {
        li::message(tr("A scale factor of 0 is not allowed"));
    } else {
        factor = v;
    }
    e->accept();
    li::ui()->requestOptions(this, true, true);
    setStatus(lastStatus);
}

QStringList DV_ActionLibraryInsert::getAvailableCommands() {
    if (status == 0) return {command(QStringLiteral("angle")), command(QStringLiteral("factor"))};
    return {};
}

void DV_ActionLibraryInsert::updateMouseButtonHints() {
    switch (status) {
    case 0: li::hints(tr("Specify reference point"), tr("Cancel")); break;
    case 1: li::hints(tr("Enter angle:"), QString()); break;
    case 2: li::hints(tr("Enter factor:"), QString()); break;
    default: li::hints(QString(), QString()); break;
    }
}

void DV_ActionLibraryInsert::updateMouseCursor() { li::setCursor(graphicView, DV2::CadCursor); }

void DV_ActionLibraryInsert::showOptions() {
    DV_PreviewActionInterface::showOptions();
    li::ui()->requestOptions(this, true, false);
}

void DV_ActionLibraryInsert::hideOptions() {
    DV_PreviewActionInterface::hideOptions();
    li::ui()->requestOptions(this, false, false);
}
