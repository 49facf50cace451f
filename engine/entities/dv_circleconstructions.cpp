/*
 * Builds circles for DV_MultiArc from a diameter, three points, a centre and radius, or three
 * lines, and finds the centres or circles that touch given entities, with NQ_CircleConstructions
 * supplying the touch test, type checks and conic loci. Each create method writes centre and
 * radius and recomputes bounds only on success; on failure it returns false and leaves the data as
 * it was. The static solvers return candidates instead: centresTangentThrough2Points intersects
 * two conic loci, centresOfRadiusTangentTo2 intersects offset copies, and createTangentTo3Circles
 * runs solveTangentCircles over eight radius sign patterns, merges duplicates and keeps the
 * circles that touch the first input.
 */
#include "engine/entities/dv_circleconstructions.h"

#include <algorithm>
#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_tolerances.h"
#include "engine/entities/dv_entity.h"
#include "engine/entities/dv_multiarc.h"
#include "engine/geometry/dv_information.h"

namespace {

// Candidates closer than this (squared centre distance) are one circle.
constexpr double kSameCentre2 = 1.5e-15;
// Relative precision of centres from the conic solver.
constexpr double kEquidistance = DV_Tolerance::Coarse;

// Warning printed by createFromCR and by createTangentTo3Lines when they fail.
const char* const kRadiusZeroCR = "DV_MultiArc::createFromCR(): Cannot create a circle with radius 0.0.";

// The crossing of the unbounded lines a1-b1 and a2-b2; false for parallel or degenerate lines.
bool crossLines(const DV_Vector& a1, const DV_Vector& b1, const DV_Vector& a2, const DV_Vector& b2,
                DV_Vector& out)
{
    const DV_Vector d = b1 - a1;
    const DV_Vector e = b2 - a2;
    const double ld = std::hypot(d.x, d.y), le = std::hypot(e.x, e.y);
    // Written as !(x > tol) so that NaN lengths are rejected too.
    if (!(ld > DV_Tolerance::Length) || !(le > DV_Tolerance::Length))
        return false;
    const double cr = d.x * e.y - d.y * e.x;
    // Relative to the lengths, so long and short lines are judged alike.
    if (!(std::fabs(cr) / (ld * le) > DV_Tolerance::Length))
        return false;
    // Solves a1 + t·d = a2 + s·e by crossing both sides with e. Example: a1=(0,0), b1=(2,0),
    // a2=(1,-1), b2=(1,1) give cr=4, t=0.5 and the crossing (1,0).
    const double t = ((a2.x - a1.x) * e.y - (a2.y - a1.y) * e.x) / cr;
    out = DV_Vector(a1.x + t * d.x, a1.y + t * d.y, 0.0);
    return out.isFiniteValid();
}

// Perpendicular distance from p to the unbounded line through a and b; when a and b nearly
// coincide it falls back to the distance from a. Example: a=(0,0), b=(4,0), p=(1,3) give |4·3|/4 =
// 3.
double distanceToCarrier(const DV_Vector& a, const DV_Vector& b, const DV_Vector& p)
{
    const DV_Vector d = b - a;
    const double len = std::hypot(d.x, d.y);
    if (len < DV_Tolerance::Length)
        return p.distanceTo(a);
    return std::fabs(d.x * (p.y - a.y) - d.y * (p.x - a.x)) / len;
}

} // namespace

// ---- helpers ----

bool NQ_CircleConstructions::circlesTouch(const DV_Vector& c1, double r1, const DV_Vector& c2, double r2)
{
    // Radii count by absolute value. When the larger radius exceeds the centre distance, one
    // centre lies inside the other circle and the test is for inner contact (d = |r1−r2|);
    // otherwise it is for outer contact (d = r1+r2).
    const double f = std::fabs(r1);
    const double e = std::fabs(r2);
    const double m = std::max(e, f);
    const double d = c1.distanceTo(c2);
    const double t = m > d ? f - e : f + e;
    // The tolerance is the square root of machine epsilon times the larger radius. Example: r1=1,
    // r2=2, d=3 give t=3 and touch; r1=3, r2=1, d=2 give t=2 and touch inside.
    return std::sqrt(DV_Math::MachineEpsilon) * m >= std::fabs(d - std::fabs(t));
}

bool NQ_CircleConstructions::isLineLike(const DV_Entity* e)
{
    if (!e)
        return false;
    const DV2::EntityType t = e->entityType();
    return t == DV2::EntityLine || t == DV2::EntityConstructionLine || t == DV2::EntityOverlayLine;
}

bool NQ_CircleConstructions::isCircleLike(const DV_Entity* e)
{
    if (!e)
        return false;
    const DV2::EntityType t = e->entityType();
    return t == DV2::EntityArc || t == DV2::EntityCircle || t == DV2::EntityMultiArc;
}

// Conic locus of the centres of circles that touch e and pass through p; other entity types get a
// default-constructed quadratic, which callers reject through isValid.
NQ_Quadratic NQ_CircleConstructions::centresTouchingThrough(const DV_Entity* e, const DV_Vector& p)
{
    if (isLineLike(e))
        return NQ_Quadratic::centresTouchingLineThrough(e->startPoint(), e->endPoint(), p);
    if (isCircleLike(e))
        return NQ_Quadratic::centresTouchingCircleThrough(e->centerPoint(), e->radius(), p);
    return NQ_Quadratic();
}

DV_VectorSolutions NQ_CircleConstructions::intersectUnbounded(const DV_Entity* e1, const DV_Entity* e2)
{
    if (!e1 || !e2)
        return DV_VectorSolutions();
    return DV_Information::getIntersection(e1, e2, false);
}

// ---- constructions of DV_MultiArc ----

bool DV_MultiArc::createFromDiameter(const DV_Vector& p1, const DV_Vector& p2)
{
    // Example: p1=(0,0), p2=(4,2) give centre (2,1) and radius √20/2 ≈ 2.236.
    const double r = p1.distanceTo(p2) / 2.0;
    if (!(r > DV_Tolerance::Length) || !p1.valid || !p2.valid)
        return false;
    data.center = (p1 + p2) / 2.0;
    data.radius = r;
    computeBounds();
    return true;
}

bool DV_MultiArc::createFrom3P(const DV_Vector& p1, const DV_Vector& p2, const DV_Vector& p3)
{
    const DV_Vector a = p2 - p1;
    const DV_Vector b = p3 - p1;
    // Cross product of the two chords; near zero when the three points are (nearly) collinear,
    // which leaves no finite circumcentre.
    const double det = b.y * a.x - b.x * a.y;
    if (!(std::fabs(det) >= DV_Tolerance::Squared) || !p1.valid || !p2.valid || !p3.valid) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                    "DV_MultiArc::createFrom3P(): Cannot create a circle with radius 0.0.");
        return false;
    }
    const double a2 = a.x * a.x + a.y * a.y;
    const double b2 = b.x * b.x + b.y * b.y;
    // Circumcentre relative to p1 by Cramer's rule on m·a = |a|²/2 and m·b = |b|²/2. Example:
    // p1=(0,0), p2=(2,0), p3=(0,2) give det=4, m=(1,1) and radius √2.
    const DV_Vector m((b.y * a2 / 2.0 - a.y * b2 / 2.0) / det, (a.x * b2 / 2.0 - b.x * a2 / 2.0) / det, 0.0);
    const DV_Vector c = p1 + m;
    if (!c.isFiniteValid())
        return false;
    // The radius is the distance from p1 to the centre, and the centre's z is set to zero.
    data.radius = std::hypot(m.x, m.y);
    data.center = DV_Vector(c.x, c.y, 0.0);
    computeBounds();
    return true;
}

bool DV_MultiArc::createFrom3P(const DV_VectorSolutions& points)
{
    if (points.size() < 2)
        return false;
    // With only two points, or a third that repeats the second, the two points are taken as a
    // diameter; points past the third are ignored.
    if (points.size() == 2 || points[2].squaredTo(points[1]) < DV_Tolerance::Squared)
        return createFromDiameter(points[0], points[1]);
    return createFrom3P(points[0], points[1], points[2]);
}

bool DV_MultiArc::createFromCR(const DV_Vector& center, double radius)
{
    // Negative radii are accepted and stored as their absolute value, so -3 becomes 3; zero, tiny,
    // NaN or infinite radii and invalid centres fail.
    if (!(std::fabs(radius) > DV_Tolerance::Length) || !center.valid || !std::isfinite(radius)) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "%s", kRadiusZeroCR);
        return false;
    }
    data.center = center;
    data.radius = std::fabs(radius);
    computeBounds();
    return true;
}

bool DV_MultiArc::createTangentTo3Lines(const DV_Vector& coord, const std::vector<DV_Entity*>& lines)
{
    if (lines.size() < 3 || !lines[0] || !lines[1] || !lines[2] || !coord.valid)
        return false;
    // M is the middle line: its corners with L (A) and with N (B) carry the two angle bisectors
    // whose crossing is the centre.
    const DV_Entity* L = lines[0];
    const DV_Entity* M = lines[1];
    const DV_Entity* N = lines[2];
    auto cross = [](const DV_Entity* p, const DV_Entity* q, DV_Vector& out) {
        return crossLines(p->startPoint(), p->endPoint(), q->startPoint(), q->endPoint(), out);
    };
    DV_Vector A, B;
    if (!cross(L, M, A)) {
        // If L is parallel to M, the other two lines swap roles so that the corner A exists.
        std::swap(M, N);
        if (!cross(L, M, A))
            return false;
    }
    if (!cross(M, N, B))
        return false;
    const DV_Vector w = B - A;
    const double ww = w.x * w.x + w.y * w.y;
    // A and B coincide when all three lines meet at one point, and then no circle fits.
    if (ww < DV_Tolerance::Squared)
        return false;
    const DV_Vector dirL = L->endPoint() - L->startPoint();
    const DV_Vector dirN = N->endPoint() - N->startPoint();
    // Which side of M the coordinate lies on: the offset from M alone, so that the same
    // test serves the corner at A and the corner at B.
    DV_Vector v = coord - A;
    // v is the part of coord−A perpendicular to M. Example: A=(0,0), w=(0,4), coord=(1,2) give
    // v=(1,0).
    v = v - w * (w.dotP(v) / ww);
    // Bisector at A between M (direction w) and L; when L points away from coord's side it is
    // turned a right angle to the other bisector. Example: w at 90° and L at 0° give 45°, and
    // v=(1,0) with dirL=(1,0) keeps it.
    double phi = (w.angle() + dirL.angle()) / 2.0;
    if (v.dotP(dirL) < 0.0)
        phi += DV_Math::HalfPi;
    // At B the direction along M is reversed (w plus π) so that the bisector opens back towards A.
    double psi = (dirN.angle() + w.angle() + DV_Math::Pi) / 2.0;
    if (v.dotP(dirN) < 0.0)
        psi += DV_Math::HalfPi;
    DV_Vector centre;
    const bool found = crossLines(A, A + DV_Vector(phi), B, B + DV_Vector(psi), centre);
    // The radius is the distance from the centre to M's unbounded line.
    const double r = found ? distanceToCarrier(M->startPoint(), M->endPoint(), centre) : 0.0;
    if (!found || !(r > DV_Tolerance::Length) || !centre.valid) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "%s", kRadiusZeroCR);
        return false;
    }
    data.center = centre;
    data.radius = r;
    computeBounds();
    return true;
}

DV_VectorSolutions DV_MultiArc::centresTangentThrough2Points(const DV_Entity* entity,
                                                             const DV_VectorSolutions& points)
{
    if (!entity || points.size() < 2)
        return DV_VectorSolutions();
    // Points past the second are ignored.
    const NQ_Quadratic q1 = NQ_CircleConstructions::centresTouchingThrough(entity, points[0]);
    const NQ_Quadratic q2 = NQ_CircleConstructions::centresTouchingThrough(entity, points[1]);
    if (!q1.isValid() || !q2.isValid())
        return DV_VectorSolutions();
    // Each locus of a circle holds both contacts (outside and around), so the conics also
    // cross where the contact differs for the two points: such a centre is not equally far
    // from both points and belongs to no circle through them.
    DV_VectorSolutions out;
    for (const DV_Vector& c : NQ_Quadratic::getIntersection(q1, q2)) {
        const double d1 = c.distanceTo(points[0]);
        const double d2 = c.distanceTo(points[1]);
        // The tolerance grows with the distance, with a floor of 1, so centres close to a point
        // still use the absolute Coarse tolerance.
        if (std::fabs(d1 - d2) <= kEquidistance * std::max(1.0, d1))
            out.push_back(c);
    }
    return out;
}

DV_VectorSolutions DV_MultiArc::centresOfRadiusTangentTo2(const std::vector<DV_Entity*>& entities,
                                                          double radius)
{
    DV_VectorSolutions out;
    if (entities.size() < 2 || !entities[0] || !entities[1])
        return out;
    // offsetBothSides hands back new entities; wrapping them in unique_ptr deletes them when the
    // function returns. Entities past the second are ignored.
    std::vector<std::unique_ptr<DV_Entity>> o1, o2;
    for (DV_Entity* e : entities[0]->offsetBothSides(radius))
        o1.emplace_back(e);
    for (DV_Entity* e : entities[1]->offsetBothSides(radius))
        o2.emplace_back(e);
    // Every offset of the first entity is intersected with every offset of the second; equal
    // centres from different pairs are not merged here.
    for (const auto& a : o1)
        for (const auto& b : o2)
            out.push_back(NQ_CircleConstructions::intersectUnbounded(a.get(), b.get()));
    return out;
}

std::vector<std::unique_ptr<DV_MultiArc>>
DV_MultiArc::solveTangentCircles(const std::vector<DV_MultiArcData>& circles)
{
    std::vector<std::unique_ptr<DV_MultiArc>> out;
    if (circles.size() != 3)
        return out;
    // Any invalid centre yields no candidates.
    for (const DV_MultiArcData& c : circles)
        if (!c.center.valid)
            return out;
    // Candidates are parentless arcs built with the construction defaults around the given centre
    // and radius.
    auto add = [&](const DV_Vector& c, double r) {
        out.emplace_back(new DV_MultiArc(nullptr, DV_MultiArcData::constructionDefaults(c, r)));
    };
    const DV_Vector& c1 = circles[0].center;
    const DV_Vector& c2 = circles[1].center;
    const DV_Vector& c3 = circles[2].center;
    const double r1 = circles[0].radius, r2 = circles[1].radius, r3 = circles[2].radius;
    const DV_Vector row1 = c3 - c1;
    const DV_Vector row2 = c3 - c2;
    const double det = row1.x * row2.y - row1.y * row2.x;

    // det is the cross product of c3−c1 and c3−c2; near zero the centres are (nearly) collinear
    // and the linear system below has no unique solution.
    if (std::fabs(det) < DV_Tolerance::Squared) {
        // Centres on one line: intersect two loci of centres touching pairs of circles.
        const int i = (c1.distanceTo(c2) < DV_Tolerance::Length || c1.distanceTo(c3) < DV_Tolerance::Length) ? 1 : 0;
        // The base circle moves to index 1 when the first centre lies within Length of the second
        // or third.
        const DV_MultiArcData& ci = circles[i];
        const DV_MultiArcData& cj = circles[(i + 1) % 3];
        const DV_MultiArcData& ck = circles[(i + 2) % 3];
        const NQ_Quadratic q1 = NQ_Quadratic::centresTouchingTwoCircles(ci.center, ci.radius, cj.center, cj.radius);
        const NQ_Quadratic q2 = NQ_Quadratic::centresTouchingTwoCircles(ci.center, ci.radius, ck.center, ck.radius);
        if (!q1.isValid() || !q2.isValid())
            return out;
        for (const DV_Vector& x : NQ_Quadratic::getIntersection(q1, q2)) {
            const double C = x.distanceTo(ci.center);
            // C is the distance to the base centre; a circle touching the base has radius |C −
            // ri|, and ri + C is added when ri < C. Example: ri=1, C=3 give radii 2 and 4.
            add(x, std::fabs(C - ci.radius));
            if (ci.radius < C)
                add(x, ci.radius + C);
        }
        return out;
    }

    const double q1 = c1.x * c1.x + c1.y * c1.y;
    const double q2 = c2.x * c2.x + c2.y * c2.y;
    const double q3 = c3.x * c3.x + c3.y * c3.y;
    std::vector<double> sol;
    // Subtracting the third circle's equation |X−c3|² = (t+r3)² from the other two gives linear
    // equations in X; P solves them at t=0 and V is their change per unit of t, so each centre is
    // P + V·t.
    if (!DV_Math::solveLinearSystem({{row1.x, row1.y, (r1 * r1 + q3 - q1 - r3 * r3) / 2.0},
                                     {row2.x, row2.y, (r2 * r2 + q3 - q2 - r3 * r3) / 2.0}},
                                    sol)
        || sol.size() < 2)
        return out;
    const DV_Vector P(sol[0], sol[1], 0.0);
    if (!DV_Math::solveLinearSystem({{row1.x, row1.y, r1 - r3}, {row2.x, row2.y, r2 - r3}}, sol)
        || sol.size() < 2)
        return out;
    const DV_Vector V(sol[0], sol[1], 0.0);
    const double H = V.x * V.x + V.y * V.y;
    // H near 1 cancels the t² term, and returning here avoids the division by H−1 below.
    if (std::fabs(H - 1.0) < 1.0000000000000002e-14)
        return out;
    const DV_Vector d = P - c1;
    // Putting X = P + V·t into |X−c1|² = (t+r1)² gives t²(H−1) + 2t(d·V − r1) + |d|² − r1² = 0; b
    // and c are its coefficients after dividing by H−1.
    const double b = 2.0 * (d.dotP(V) - r1) / (H - 1.0);
    const double c = (d.x * d.x + d.y * d.y - r1 * r1) / (H - 1.0);
    // Only roots of at least Length are kept; t is the radius, and each input circle i lies at
    // distance t + ri from the centre.
    for (double t : DV_Math::quadraticSolver({b, c}))
        if (t >= DV_Tolerance::Length)
            add(P + V * t, std::fabs(t));
    return out;
}

std::vector<std::unique_ptr<DV_MultiArc>>
DV_MultiArc::createTangentTo3Circles(const std::vector<DV_Entity*>& entities)
{
    std::vector<std::unique_ptr<DV_MultiArc>> kept;
    if (entities.size() != 3)
        return kept;
    std::vector<DV_MultiArcData> base;
    for (const DV_Entity* e : entities) {
        if (!e)
            return kept;
        // Any entity is read through centerPoint and radius; a null entry yields no result.
        base.push_back(DV_MultiArcData::constructionDefaults(e->centerPoint(), e->radius()));
    }
    // Each sign pattern of the radii picks one kind of contact (outside or inside) per circle.
    for (int j = 0; j < 8; ++j) {
        // Bit k of j negates radius k, so j=5 negates the first and third radii and the loop tries
        // all eight sign combinations.
        std::vector<DV_MultiArcData> signedCircles = base;
        for (int k = 0; k < 3; ++k)
            signedCircles[k].radius = (j & (1 << k)) ? -std::fabs(base[k].radius) : std::fabs(base[k].radius);
        for (auto& cand : solveTangentCircles(signedCircles)) {
            // A candidate is dropped when a kept circle has a centre within squared distance
            // kSameCentre2 and a radius within Length.
            const bool known = std::any_of(kept.begin(), kept.end(), [&](const std::unique_ptr<DV_MultiArc>& c) {
                return c->getCenter().squaredTo(cand->getCenter()) < kSameCentre2
                    && std::fabs(c->getRadius() - cand->getRadius()) < DV_Tolerance::Length;
            });
            if (!known)
                kept.push_back(std::move(cand));
        }
    }
    const DV_MultiArcData& first = base[0];
    // Final filter: only circles that touch the first input circle under circlesTouch remain.
    kept.erase(std::remove_if(kept.begin(), kept.end(),
                              [&](const std::unique_ptr<DV_MultiArc>& c) {
                                  return !NQ_CircleConstructions::circlesTouch(c->getCenter(), c->getRadius(),
                                                                               first.center, first.radius);
                              }),
               kept.end());
    return kept;
}

bool DV_MultiArc::touchesFirstCircle(const std::vector<DV_Entity*>& entities) const
{
    // Only the first entity is tested, yet the list must hold exactly three.
    if (entities.size() != 3 || !entities[0])
        return false;
    return NQ_CircleConstructions::circlesTouch(data.center, data.radius, entities[0]->centerPoint(),
                                                entities[0]->radius());
}
