/*
 * Fills a preview container under a cap on its total deep entity count, read from
 * /Appearance/MaxPreview with 3000 as the default. Every kept entity goes through appendPlain,
 * which keeps a cached deep count so the room left can be checked on each addition without a
 * recount. Whatever does not fit, and every image, hatch, insert or combine, becomes four lines
 * along its bounding box. draw paints each child with the graphic view's preview pen.
 */
#include "interaction/input/dv_preview.h"

#include <QList>

#include <algorithm>

#include "engine/base/dv_settingsstore.h"
#include "engine/entities/dv_line.h"
#include "engine/text/dv_mtext.h"
#include "interaction/view/dv_graphicview.h"

DV_Preview::DV_Preview(DV_EntityContainer* parent) : DV_EntityContainer(parent, true) {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup(QStringLiteral("/Appearance"));
    maxEntities = s->readNumEntry(QStringLiteral("/MaxPreview"), 3000);
    s->endGroup();
}

long long DV_Preview::deepCount() const {
    const DV_Entity* last = count() ? lastEntity() : nullptr;
    // The cache holds only while both the child count and the last child pointer match what
    // appendPlain stored; any other change forces a full countDeep.
    if (counted.count != count() || counted.last != last) {
        counted.count = count();
        counted.last = last;
        counted.deep = (long long)countDeep();
    }
    return counted.deep;
}

// Keeps the running count, so that filling a preview entity by entity stays linear.
void DV_Preview::appendPlain(DV_Entity* entity) {
    // Read before adding, so a stale cache is refreshed here once; e.g. 2900 counted plus an
    // entity of 40 gives 2940.
    const long long before = deepCount();
    DV_EntityContainer::addEntity(entity);
    counted.count = count();
    counted.last = entity;
    counted.deep = before + (long long)entity->countDeep();
}

void DV_Preview::addOutline(const DV_Vector& lo, const DV_Vector& hi) {
    // Corners run lo, (hi.x, lo.y), hi, (lo.x, hi.y); the modulo joins corner 3 back to corner 0
    // and closes the box.
    const DV_Vector c[4] = {DV_Vector(lo.x, lo.y), DV_Vector(hi.x, lo.y), DV_Vector(hi.x, hi.y),
                            DV_Vector(lo.x, hi.y)};
    for (int i = 0; i < 4; ++i) appendPlain(new DV_Line(this, c[i], c[(i + 1) % 4]));
}

void DV_Preview::addEntity(DV_Entity* e) {
    if (!e) return;
    // The preview owns what it is given: anything it does not keep is deleted here.
    if (e->isUndone()) {
        delete e;
        return;
    }
    const DV2::EntityType type = e->entityType();
    bool outline = type == DV2::EntityImage || type == DV2::EntityHatch
                   || type == DV2::EntityInsert || type == DV2::EntityCombine;
    if (!outline) {
        // Non-containers and splines are kept whole without a size check, and an MText only when
        // its text is exactly TEXT; every other container must fit in the room left.
        bool asIs = !e->isContainer() || type == DV2::EntitySpline;
        if (!asIs && type == DV2::EntityMText)
            asIs = static_cast<DV_MText*>(e)->getText() == QLatin1String("TEXT");
        if (!asIs) {
            // Example: a cap of 3000 with 2900 already counted leaves room for 100, so a container
            // 150 deep becomes an outline while one 80 deep is kept.
            const long long room = (long long)maxEntities - deepCount();
            outline = (long long)e->countDeep() > room;
        }
    }
    if (outline) {
        addOutline(e->getMin(), e->getMax());
        delete e;
        return;
    }
    e->setLayer(nullptr);
    e->setSelected(false);
    e->setParentPointer(this);
    appendPlain(e);
}

// Unlike addEntity, it does no re-parenting, size check or outlining, yet the entity still counts
// toward the cap.
void DV_Preview::addEntityAsIs(DV_Entity* e) {
    // Callers may hand in entities they still own elsewhere; an undone one is left to them.
    if (!e || e->isUndone()) return;
    e->setLayer(nullptr);
    e->setSelected(false);
    appendPlain(e);
}

void DV_Preview::addCloneOf(DV_Entity* e) {
    if (!e) return;
    DV_Entity* c = e->clone();
    // Clears the undo state on the copy so the undone check in addEntity keeps it; the entity
    // passed in is not touched.
    c->setUndoState(false);
    addEntity(c);
}

void DV_Preview::addBoundingBox(DV_Entity* e) {
    if (!e) return;
    e->computeBounds();
    addOutline(e->getMin(), e->getMax());
}

void DV_Preview::addBoundingRectangle(DV_EntityContainer* target, DV_Entity* entity) {
    if (!target || !entity) return;
    entity->computeBounds();
    const DV_Vector lo = entity->getMin();
    const DV_Vector hi = entity->getMax();
    const DV_Vector c[4] = {DV_Vector(lo.x, lo.y), DV_Vector(hi.x, lo.y), DV_Vector(hi.x, hi.y),
                            DV_Vector(lo.x, hi.y)};
    for (int i = 0; i < 4; ++i) target->addEntity(new DV_Line(target, c[i], c[(i + 1) % 4]));
}

void DV_Preview::addSelectedEntitiesFrom(DV_EntityContainer& container) {
    // Past the limit the rest is shown as one box round it: cloning tens of thousands of
    // entities, or drawing a box for each, would not keep up with the mouse.
    long long shown = 0;
    DV_Vector restLo(false), restHi(false);
    for (DV_Entity* e : container) {
        if (!e->isVisible() || !e->isSelected() || e->isLocked()) continue;
        const DV2::EntityType type = e->entityType();
        if (shown >= maxEntities) {
            restLo = restLo.valid ? DV_Vector::minimum(restLo, e->getMin()) : e->getMin();
            restHi = restHi.valid ? DV_Vector::maximum(restHi, e->getMax()) : e->getMax();
            continue;
        }
        const long long deep = (long long)e->countDeep();
        // Entities with no children still count as one, so a run of empty containers cannot slip
        // past the cap.
        shown += std::max(1LL, deep);
        if (type == DV2::EntityHatch || type == DV2::EntityLuoxuanxian || deep > maxEntities) {
            addBoundingBox(e);
            continue;
        }
        DV_EntityContainer* parent = e->getParent();
        e->setParentPointer(nullptr);
        DV_Entity* c = e->clone();
        e->setParentPointer(parent);
        c->setSelected(false);
        addEntity(c);
    }
    if (restLo.valid) addOutline(restLo, restHi);
    computeBounds();
}

void DV_Preview::addAllFrom(DV_EntityContainer& container) {
    long long sum = 0;
    for (DV_Entity* e : container) {
        // Once the cap is reached, later entities are skipped entirely. sum counts each clone's
        // deep size even when addEntity replaced that clone by an outline.
        if (sum >= maxEntities) continue;
        DV_Entity* c = e->clone();
        c->setSelected(false);
        sum += c->countDeep();
        addEntity(c);
    }
    // Reaching the cap adds an outline of the whole container. E.g. with a cap of 3000, entities
    // of 2000 and 1500 are both cloned (sum 3500), then the box is added.
    if (sum >= maxEntities) addBoundingBox(&container);
}

void DV_Preview::addStretchablesFrom(DV_EntityContainer& container, const DV_Vector& v1,
                                     const DV_Vector& v2) {
    long long sum = 0;
    for (DV_Entity* e : container) {
        // Hidden entities and hatches are left out. The others qualify when they lie in the window
        // or have an endpoint in it, until the running deep count reaches the cap.
        if (!e->isVisible() || e->entityType() == DV2::EntityHatch) continue;
        if ((e->isInWindow(v1, v2) || e->hasEndpointInWindow(v1, v2)) && sum < maxEntities) {
            DV_Entity* c = e->clone();
            sum += c->countDeep();
            addEntity(c);
        }
    }
}

void DV_Preview::draw(DV_Painter* painter, DV_ViewPort* port, double&) {
    // The preview pens belong to the graphic view, the only view that shows tool previews.
    auto* view = dynamic_cast<DV_GraphicView*>(port);
    if (!painter || !view) return;
    const EntityList children = getEntityList();
    for (DV_Entity* e : children) {
        view->setPreviewPen(painter, e);
        // Each child starts its line pattern at zero; the offset passed in by the caller is not
        // used.
        double offset = 0.0;
        e->draw(painter, view, offset);
        view->resetPreviewPen(painter);
    }
}
