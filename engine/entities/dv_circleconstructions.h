#pragma once
// Helpers of the circle constructions of DV_MultiArc: the contact test of two circles and
// the loci of centres built from entities. The constructions themselves are members of
// DV_MultiArc (dv_multiarc.h).

#include "engine/base/dv_vector.h"
#include "engine/base/nq_quadratic.h"

class DV_Entity;

namespace NQ_CircleConstructions {

// Whether two circles touch (inside or outside), with a tolerance of sqrt(machine epsilon)
// times the larger radius. Radii are taken by magnitude.
bool circlesTouch(const DV_Vector& center1, double radius1, const DV_Vector& center2, double radius2);

// Locus of the centres of circles through p that touch the entity: a line (line or
// construction line) or a circle (arc, circle, multi-arc). Invalid for anything else.
NQ_Quadratic centresTouchingThrough(const DV_Entity* entity, const DV_Vector& p);

// Whether the entity is answered as a straight line, respectively as a circle, above.
bool isLineLike(const DV_Entity* entity);
bool isCircleLike(const DV_Entity* entity);

// Intersections of two entities as unbounded curves (DV_Information::getIntersection).
DV_VectorSolutions intersectUnbounded(const DV_Entity* e1, const DV_Entity* e2);

} // namespace NQ_CircleConstructions
