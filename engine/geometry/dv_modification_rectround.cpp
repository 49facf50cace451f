// Rounded rectangles: selected rectangle polylines are rebuilt with each corner rounded by
// its own percentage of half the shorter side.

#include <algorithm>
#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_tolerances.h"
#include "engine/base/dv_undo.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_modification.h"
#include "engine/entities/dv_polyline.h"
#include "engine/geometry/dv_information.h"

namespace dv_modification_rectround {

constexpr int maxPercent = 100;

// Appends a vertex unless it repeats the current end (two full roundings meeting on a side).
void appendVertex(DV_Polyline* p, const DV_Vector& v, double bulge) {
    if (p->count() > 0 || p->startPoint().valid) {
        const DV_Vector end = p->endPoint();
        if (end.valid && end.distanceTo(v) < DV_Tolerance::Fine) {
            p->setNextBulge(bulge);
            return;
        }
    }
    p->addVertex(v, bulge);
}

// The rebuilt outline, or null when the source is not a rectangle with two distinct corners.
DV_Polyline* rounded(DV_EntityContainer* container, DV_Polyline* r, const DV_CornerRoundData& data) {
    const DV_Vector c1 = r->rectCorner1();
    const DV_Vector c2 = r->rectCorner2();
    if (!c1.valid || !c2.valid || std::fabs(c1.x - c2.x) < DV_Tolerance::Length ||
        std::fabs(c1.y - c2.y) < DV_Tolerance::Length)
        return nullptr;

    auto* p = new DV_Polyline(container);
    // The rebuilt rectangle is marked with the same laser parameters as before.
    p->setLayer(r->getLayer());
    p->setPen(r->getPen(false));
    p->setPenIndex(r->penIndex());
    p->setRectCorners(c1, c2);
    p->setRectangleFlag(true);

    const DV_Vector mn = r->getMin();
    const DV_Vector mx = r->getMax();
    const DV_Vector m((mn.x + mx.x) / 2.0, (mn.y + mx.y) / 2.0);
    const double h = std::min(std::fabs(mx.x - mn.x), std::fabs(mx.y - mn.y)) / 2.0;

    int value[4];
    for (int i = 0; i < 4; ++i) {
        value[i] = std::min(data.corner[i], maxPercent);
        p->setCornerRound(i, value[i]);
    }

    const double left = std::min(c1.x, c2.x);
    const double right = std::max(c1.x, c2.x);
    const double bottom = std::min(c1.y, c2.y);
    const double top = std::max(c1.y, c2.y);
    // Clockwise outline TL, TR, BR, BL with the index of each corner's value.
    const DV_Vector corner[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    const int valueIndex[4] = {0, 1, 3, 2};
    int start = 0;
    const bool c1Left = c1.x < c2.x;
    const bool c1Above = c1.y > c2.y;
    if (c1Left && c1Above)
        start = 0;
    else if (!c1Left && c1Above)
        start = 1;
    else if (!c1Left && !c1Above)
        start = 2;
    else
        start = 3;

    for (int k = 0; k < 4; ++k) {
        const int i = (start + k) % 4;
        const DV_Vector& prev = corner[(i + 3) % 4];
        const DV_Vector& here = corner[i];
        const DV_Vector& next = corner[(i + 1) % 4];
        const int v = value[valueIndex[i]];
        if (v <= 0) {
            appendVertex(p, here, 0.0);
            continue;
        }
        DV_Line l1(prev, here);
        DV_Line l2(here, next);
        DV_Vector t1 = here;
        DV_Vector t2 = here;
        const double bulge = DV_Information::roundCorner(m, v * h * 0.01, &l1, &l2, t1, t2);
        appendVertex(p, t1, bulge);
        appendVertex(p, t2, 0.0);
    }
    p->setNextBulge(0.0);
    p->setClosed(true);
    p->setSelected(true);
    return p;
}

} // namespace dv_modification_rectround

void DV_Modification::rectRound(DV_CornerRoundData& data) {
    if (!container) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_Modification::rectRound: no valid container");
        return;
    }
    QList<DV_Entity*> created;
    QList<DV_Entity*> sources;
    for (DV_Entity* e : selectedUnlocked()) {
        // Only rectangles know their corners; anything else stays as it is, selected.
        if (e->entityType() != DV2::EntityPolyline || !static_cast<DV_Polyline*>(e)->isRectangle())
            continue;
        DV_Polyline* p = dv_modification_rectround::rounded(container, static_cast<DV_Polyline*>(e), data);
        if (!p)
            continue;
        created.append(p);
        sources.append(e);
    }
    DV_UndoScope scope(document, handleUndo);
    for (DV_Entity* e : sources) {
        e->setSelected(false);
        e->setUndoState(true);
        scope.addUndoable(e);
    }
    addCreated(created);
}
