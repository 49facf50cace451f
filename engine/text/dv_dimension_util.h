#pragma once
// Small geometry helpers shared by the dimension kinds. Point transforms leave invalid
// points invalid: an unset label position must stay "place automatically".

#include <cmath>

#include "engine/base/dv_tolerances.h"
#include "engine/base/dv_vector.h"

namespace dimutil {

inline void moveValid(DV_Vector& p, const DV_Vector& offset) {
    if (p.valid)
        p.move(offset);
}

inline void rotateValid(DV_Vector& p, const DV_Vector& center, double angle) {
    if (p.valid)
        p.rotate(center, angle);
}

inline void scaleValid(DV_Vector& p, const DV_Vector& center, const DV_Vector& factor) {
    if (p.valid)
        p.scale(center, factor);
}

inline void mirrorValid(DV_Vector& p, const DV_Vector& a, const DV_Vector& b) {
    if (p.valid)
        p.mirror(a, b);
}

inline void shearValid(DV_Vector& p, const DV_Vector& base, double angleX, double angleY) {
    if (p.valid)
        p.shear(base, angleX, angleY);
}

// A grip counts as grabbed within the grip tolerance.
inline bool isRef(const DV_Vector& ref, const DV_Vector& p) {
    return ref.valid && p.valid && ref.distanceTo(p) < DV_Tolerance::Grip;
}

// Foot of p on the unbounded line a-b; invalid for a degenerate line.
inline DV_Vector projectOnLine(const DV_Vector& a, const DV_Vector& b, const DV_Vector& p) {
    const DV_Vector d = b - a;
    const double l2 = d.dotP(d);
    if (!a.valid || !b.valid || !p.valid || l2 < DV_Tolerance::Squared)
        return DV_Vector(false);
    return a + d * ((p - a).dotP(d) / l2);
}

// Perpendicular distance of p from the unbounded line a-b; 1e10 for a degenerate line.
inline double lineDistance(const DV_Vector& a, const DV_Vector& b, const DV_Vector& p) {
    const DV_Vector foot = projectOnLine(a, b, p);
    return foot.valid ? foot.distanceTo(p) : DV_Tolerance::NoDistance;
}

// Sign of the side of p relative to the directed line a -> b (positive: left).
inline double sideOf(const DV_Vector& a, const DV_Vector& b, const DV_Vector& p) {
    const DV_Vector d = b - a;
    const DV_Vector q = p - a;
    return d.x * q.y - d.y * q.x;
}

// Where the unbounded lines a1-a2 and b1-b2 cross; invalid when parallel or degenerate.
inline DV_Vector crossUnbounded(const DV_Vector& a1, const DV_Vector& a2, const DV_Vector& b1,
                                const DV_Vector& b2) {
    if (!a1.valid || !a2.valid || !b1.valid || !b2.valid)
        return DV_Vector(false);
    const DV_Vector da = a2 - a1;
    const DV_Vector db = b2 - b1;
    const double det = da.x * db.y - da.y * db.x;
    if (da.squared() < DV_Tolerance::Squared || db.squared() < DV_Tolerance::Squared)
        return DV_Vector(false);
    // Relative test: nearly parallel long lines would put the crossing far out of reach.
    if (std::fabs(det) <= 1e-12 * std::sqrt(da.squared() * db.squared()))
        return DV_Vector(false);
    const double t = ((b1.x - a1.x) * db.y - (b1.y - a1.y) * db.x) / det;
    return a1 + da * t;
}

} // namespace dimutil
