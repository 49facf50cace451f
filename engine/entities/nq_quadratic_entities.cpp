// The conic constructors that take entities. They live with the entities because the
// maths layer does not link the entity classes; each one only picks the entity's
// geometry and hands it to the plain-geometry locus builders.

#include "engine/base/nq_quadratic.h"

#include <utility>

#include "engine/base/dv_vector.h"
#include "engine/entities/dv_entity.h"

namespace {

bool isLine(const DV_Entity* e) {
    return e->entityType() == DV2::EntityLine;
}

bool isArcOrCircle(const DV_Entity* e) {
    const auto t = e->entityType();
    return t == DV2::EntityArc || t == DV2::EntityCircle;
}

} // namespace

NQ_Quadratic::NQ_Quadratic(const DV_Entity* e, const DV_Vector& p) {
    // An invalid point has no circles through it; letting it into the arithmetic below
    // would build a form around its zero coordinates.
    if (!e || !p.valid)
        return;
    if (isLine(e))
        *this = centresTouchingLineThrough(e->startPoint(), e->endPoint(), p);
    else if (isArcOrCircle(e))
        *this = centresTouchingCircleThrough(e->centerPoint(), e->radius(), p);
}

NQ_Quadratic::NQ_Quadratic(const DV_Entity* e1, const DV_Entity* e2, bool mirror) {
    if (!e1 || !e2 || !e1->isPointLineArcOrCircle() || !e2->isPointLineArcOrCircle())
        return;
    // A line, when there is one, goes second.
    if (!isLine(e2))
        std::swap(e1, e2);

    if (isLine(e1)) {
        // isLine(e2) holds here too: the swap moved any non-line first.
        *this = centresTouchingTwoLines(e1->startPoint(), e1->endPoint(), e2->startPoint(), e2->endPoint());
    } else if (isLine(e2)) {
        *this = centresTouchingCircleAndLine(e1->centerPoint(), e1->radius(), e2->startPoint(),
                                             e2->endPoint(), mirror);
    } else {
        *this = centresTouchingTwoCircles(e1->centerPoint(), e1->radius(), e2->centerPoint(), e2->radius());
    }
}
