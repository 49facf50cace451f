/*
 * Builds a leader as a container of generated children. addVertex turns each vertex after the
 * first into a line from the previous vertex. update replaces the arrow solid at the start of the
 * first segment. Children get the invalid pen and no layer so that they are drawn the way the
 * leader is. The public addEntity refuses outside entities, so both builders call the base class
 * addEntity directly.
 */
#include "engine/text/dv_leader.h"

#include <ostream>

#include "engine/base/dv_debug.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_solid.h"
#include "engine/text/dv_dimension.h"

namespace {
// Children carry the invalid pen: they are drawn with the leader's pen.
DV_Pen leaderChildPen() {
    return DV_Pen(DV2::FlagInvalidPen);
}
} // namespace

std::ostream& operator<<(std::ostream& os, const DV_LeaderData&) {
    os << "(Leader)";
    return os;
}

DV_Leader::DV_Leader(DV_EntityContainer* parent) : DV_EntityContainer(parent, true) {}

DV_Leader::DV_Leader(DV_EntityContainer* parent, const DV_LeaderData& d)
    : DV_EntityContainer(parent, true), arrowHead(d.arrowHead) {}

DV_Entity* DV_Leader::clone() const {
    auto* c = new DV_Leader(*this);
    c->initId();
    c->replaceChildrenWithCopies();
    return c;
}

DV_Line* DV_Leader::addVertex(const DV_Vector& v) {
    if (empty) {
        previousVertex = v;
        empty = false;
        return nullptr;
    }
    auto* line = new DV_Line(this, previousVertex, v);
    line->setPen(leaderChildPen());
    line->setLayer(nullptr);
    DV_EntityContainer::addEntity(line);
    // The arrow is built when the first segment arrives, because update needs a first child; later
    // segments do not call update.
    if (count() == 1 && arrowHead)
        update();
    previousVertex = v;
    return line;
}

void DV_Leader::update() {
    // Each call removes one solid before adding at most one, so repeated updates keep no more than
    // one arrow.
    for (DV_Entity* e : m_entities) {
        if (e && e->entityType() == DV2::EntitySolid) {
            removeEntity(e);
            break;
        }
    }
    if (isUndone())
        return;
    DV_Entity* first = m_entities.empty() ? nullptr : m_entities.front();
    if (arrowHead && first && first->isAtomic()) {
        const DV_Vector s = first->startPoint();
        const DV_Vector e = first->endPoint();
        // The arrow size is $DIMSCALE times $DIMASZ, falling back to 1.0 and 2.5, so with both
        // unset it is 2.5.
        const double size =
            getGraphicVariableDouble("$DIMSCALE", 1.0) * getGraphicVariableDouble("$DIMASZ", 2.5);
        auto* arrow = new DV_Solid(this, DV_SolidData());
        // The angle passed is the direction from the segment's end back to its start, with the
        // arrow placed at the start point.
        arrow->shapeArrow(s, e.angleTo(s), size);
        arrow->setPen(leaderChildPen());
        arrow->setLayer(nullptr);
        DV_EntityContainer::addEntity(arrow);
    }
    computeBounds();
}

void DV_Leader::addEntity(DV_Entity* entity) {
    DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_Leader::addEntity: should never be called");
    delete entity;
}

std::ostream& operator<<(std::ostream& os, const DV_Leader& l) {
    os << " Leader: " << l.getData() << " {\n" << static_cast<const DV_EntityContainer&>(l) << "\n}\n";
    return os;
}
