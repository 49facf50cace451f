/*
 * Holds a hyperbola as its centre, the vector from centre to vertex (length a) and the ratio b /
 * a. fromFoci derives this from two foci and a point; the entity gives its foci and centre as
 * reference points, tests points against the curve's equation and turns itself into an implicit
 * quadratic, while its snapping and distance queries shown here answer with an invalid vector or
 * NoDistance.
 */
#include "engine/entities/nq_hyperbola.h"

#include <cmath>
#include <ostream>

#include "engine/base/dv_tolerances.h"
#include "engine/base/nq_quadratic.h"

// ---- data ----

NQ_HyperbolaData::NQ_HyperbolaData(const DV_Vector& c, const DV_Vector& m, double r, double a1,
                                   double a2, bool rev)
    : center(c), majorP(m), ratio(r), angle1(a1), angle2(a2), reversed(rev)
{
}

// The vertex vector points toward f1 when p is farther from f1, else toward f2, and is shortened
// from focal / 2 to a. Foci (±5, 0) and a difference of 8 give e = 1.25, a vertex length of 4 and
// ratio 0.75, so b = 3. Coincident foci or a zero or non-finite difference give an invalid vector
// and ratio 0.
NQ_HyperbolaData NQ_HyperbolaData::fromFoci(const DV_Vector& f1, const DV_Vector& f2,
                                            const DV_Vector& p)
{
    NQ_HyperbolaData d;
    d.center = (f1 + f2) * 0.5;
    const double diff = f1.distanceTo(p) - f2.distanceTo(p);
    d.majorP = (diff > 0.0 ? f1 : f2) - d.center;
    const double focal = f1.distanceTo(f2);
    if (focal < DV_Tolerance::Length || std::fabs(diff) < DV_Tolerance::Length
        || !std::isfinite(diff)) {
        d.majorP = DV_Vector(true);
        d.ratio = 0.0;
        return d;
    }
    // a = |diff| / 2 and c = focal / 2, so the eccentricity c / a is focal / |diff|.
    const double e = focal / std::fabs(diff);
    d.majorP = d.majorP / e;
    d.ratio = std::sqrt(e * e - 1.0);
    return d;
}

std::ostream& operator<<(std::ostream& os, const NQ_HyperbolaData& d)
{
    os << "(" << d.center << "/" << d.majorP << " " << d.ratio << " " << d.angle1 << "," << d.angle2
       << ")";
    return os;
}

// ---- entity ----

NQ_Hyperbola::NQ_Hyperbola(DV_EntityContainer* parent, const NQ_HyperbolaData& d)
    : DV_AtomicEntity(parent), data(d)
{
    // Valid only when the vertex vector's squared length reaches the squared tolerance.
    m_valid = data.majorP.squared() >= DV_Tolerance::Squared;
}

DV_Entity* NQ_Hyperbola::clone() const
{
    auto* h = new NQ_Hyperbola(*this);
    h->initId();
    return h;
}

// With a = 4 and ratio 0.75 the factor is 1.25, so each focus lies 5 from the centre.
DV_Vector NQ_Hyperbola::focalOffset() const
{
    // c^2 = a^2 + b^2 = a^2 (1 + ratio^2)
    return data.majorP * std::sqrt(1.0 + data.ratio * data.ratio);
}

DV_VectorSolutions NQ_Hyperbola::getFoci() const
{
    const DV_Vector f = focalOffset();
    return DV_VectorSolutions({data.center + f, data.center - f});
}

DV_VectorSolutions NQ_Hyperbola::referencePoints() const
{
    const DV_Vector f = focalOffset();
    return DV_VectorSolutions({data.center, data.center + f, data.center - f});
}

// A construction aid offers nothing to snap to.
DV_Vector NQ_Hyperbola::closestEndpoint(const DV_Vector&, double*) const { return DV_Vector(false); }

DV_Vector NQ_Hyperbola::getNearestPointOnEntity(const DV_Vector&, bool, double*, DV_Entity**) const
{
    return DV_Vector(false);
}

DV_Vector NQ_Hyperbola::closestCenter(const DV_Vector&, double*) const { return DV_Vector(false); }

DV_Vector NQ_Hyperbola::middlePoint() const { return DV_Vector(false); }

DV_Vector NQ_Hyperbola::getNearestMiddle(const DV_Vector&, double*, int) const
{
    return DV_Vector(false);
}

DV_Vector NQ_Hyperbola::getNearestDist(double, const DV_Vector&, double*) const
{
    return DV_Vector(false);
}

DV_Vector NQ_Hyperbola::closestOrthogonalTangent(const DV_Vector&, const DV_Line&, bool) const
{
    return DV_Vector(false);
}

double NQ_Hyperbola::getDistanceToPoint(const DV_Vector&, DV_Entity**, DV2::ResolveLevel, double) const
{
    return DV_Tolerance::NoDistance;
}

bool NQ_Hyperbola::liesOnEntity(const DV_Vector& coord, double tolerance) const
{
    // Tests the residual of x^2/a^2 - y^2/b^2 = 1 in the hyperbola's own axes, not a distance; a
    // tolerance above either semi-axis rejects every point. With a = 4, b = 3, (5, 2.25) gives
    // 1.5625 - 0.5625 - 1 = 0.
    const double a = data.majorP.magnitude();
    if (tolerance > a)
        return false;
    const double b = a * data.ratio;
    if (tolerance > std::fabs(b))
        return false;
    // Without both semi-axes the equation has no meaning (it would divide by zero).
    if (a < DV_Tolerance::Length || std::fabs(b) < DV_Tolerance::Length || !coord.valid)
        return false;
    DV_Vector q = coord - data.center;
    q.rotate(-data.majorP.angle());
    return std::fabs(q.x * q.x / (a * a) - q.y * q.y / (b * b) - 1.0) < tolerance;
}

// The x^2 and y^2 coefficients are 1 / a^2 and -1 / b^2 (1/16 and -1/9 for a = 4, b = 3); a too
// short axis keeps its tiny raw value and marks the quadratic invalid instead of placing it.
NQ_Quadratic NQ_Hyperbola::toQuadratic() const
{
    const double a2 = data.majorP.squared();
    double yy = -(data.ratio * data.ratio * a2);
    const double xx = a2 > DV_Tolerance::Squared ? 1.0 / a2 : a2;
    if (std::fabs(yy) > DV_Tolerance::Squared)
        yy = 1.0 / yy;
    NQ_Quadratic q({xx, 0.0, yy, 0.0, 0.0, -1.0});
    if (xx < DV_Tolerance::Squared || std::fabs(yy) < DV_Tolerance::Squared) {
        q.setValid(false);
        return q;
    }
    q.rotate(data.majorP.angle());
    q.move(data.center);
    return q;
}

std::ostream& operator<<(std::ostream& os, const NQ_Hyperbola& h)
{
    os << " Hyperbola: " << h.getData() << "\n";
    return os;
}
