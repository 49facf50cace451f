/*
 * Implements the straight segment: queries, transforms, trim helpers and a free segment-crossing
 * function. Every transform moves both end points and then recomputes the bounding box, except
 * move, which shifts it with moveBorders, so the bounds stay the component-wise minimum and
 * maximum of the two ends. Nearest-point queries project the coordinate onto start→end as a
 * parameter t, where 0 is the start and 1 the end, with a narrow band beyond each end still
 * counting as on the segment.
 */
#include "engine/entities/dv_line.h"

#include <cmath>
#include <ostream>

#include "engine/base/dv_math.h"
#include "engine/base/nq_quadratic.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_painter.h"
#include "engine/entities/dv_viewport.h"

namespace {

// touchesCircle accepts a tangent when the centre's distance from the infinite line is within this
// of the radius.
constexpr double kTouchTolerance = 2e-9;
// The parameter band that still counts as on the segment.
constexpr double kParamLow = -DV_Tolerance::Length;
// A foot with t at or beyond either bound snaps to the nearer end point.
constexpr double kParamHigh = 1.0000000001;

// The z of the 2D cross product: positive when v turns counterclockwise from u, zero when
// parallel.
double cross(const DV_Vector& u, const DV_Vector& v) { return u.x * v.y - u.y * v.x; }

} // namespace

std::ostream& operator<<(std::ostream& os, const DV_LineData& d) {
    os << "DV_LINE: ((" << d.startpoint << ")(" << d.endpoint << "))";
    return os;
}

std::ostream& operator<<(std::ostream& os, const DV_Line& l) {
    os << " Line: " << l.getData() << "\n";
    return os;
}

DV_Line::DV_Line(const DV_Vector& start, const DV_Vector& end)
    : DV_AtomicEntity(nullptr), data(start, end) {
    computeBounds();
}

DV_Line::DV_Line(DV_EntityContainer* parent, const DV_LineData& d)
    : DV_AtomicEntity(parent), data(d) {
    computeBounds();
}

DV_Line::DV_Line(DV_EntityContainer* parent, const DV_Vector& start, const DV_Vector& end)
    : DV_AtomicEntity(parent), data(start, end) {
    computeBounds();
}

DV_Entity* DV_Line::clone() const {
    auto* l = new DV_Line(*this);
    l->initId();
    return l;
}

DV_VectorSolutions DV_Line::samplePoints(double, bool) const {
    // Marked as one vector: never subdivided, whatever the step.
    return {data.startpoint, data.endpoint};
}

double DV_Line::length() const { return data.startpoint.distanceTo(data.endpoint); }

bool DV_Line::hasEndpointInWindow(const DV_Vector& c1, const DV_Vector& c2) const {
    const DV_Vector lo = DV_Vector::minimum(c1, c2);
    const DV_Vector hi = DV_Vector::maximum(c1, c2);
    return data.startpoint.isInWindowOrdered(lo, hi) || data.endpoint.isInWindowOrdered(lo, hi);
}

// The two directions differ by half a turn; each is taken from its own end towards the other.
double DV_Line::startDirection() const { return data.startpoint.angleTo(data.endpoint); }
double DV_Line::endDirection() const { return data.endpoint.angleTo(data.startpoint); }

// The same at every point and not normalised: its length is the line's length.
DV_Vector DV_Line::tangentDirectionAt(const DV_Vector&) const { return data.endpoint - data.startpoint; }

DV_VectorSolutions DV_Line::referencePoints() const { return {data.startpoint, data.endpoint}; }

DV_Vector DV_Line::closestEndpoint(const DV_Vector& coord, double* dist) const {
    // Squared distances avoid the roots; a tie answers the start point, and only the winner's
    // distance is rooted.
    const double ds = coord.squaredTo(data.startpoint);
    const double de = coord.squaredTo(data.endpoint);
    const DV_Vector& p = de < ds ? data.endpoint : data.startpoint;
    if (dist)
        *dist = p.distanceTo(coord);
    return p;
}

DV_Vector DV_Line::getNearestPointOnEntity(const DV_Vector& coord, bool onEntity, double* dist,
                                           DV_Entity** entity) const {
    if (entity)
        *entity = const_cast<DV_Line*>(this);
    const DV_Vector d = data.endpoint - data.startpoint;
    const double l2 = d.dotP3(d);
    DV_Vector p;
    // A line of near-zero length has no direction, so its midpoint stands in as the nearest point.
    if (l2 < DV_Tolerance::Squared) {
        p = middlePoint();
    } else {
        // Example: start (0,0), end (10,0), coord (4,3) gives t = 0.4, p = (4,0), dist 3; coord
        // (12,1) gives t = 1.2, so with onEntity the answer is (10,0) at √5, without it (12,0).
        const double t = (coord - data.startpoint).dotP3(d) / l2;
        // A construction line is unbounded: its nearest point is always the foot.
        if (onEntity && !isConstruction(false) && (t <= kParamLow || t >= kParamHigh))
            return closestEndpoint(coord, dist);
        p = data.startpoint + d * t;
    }
    if (dist)
        *dist = p.distanceTo(coord);
    return p;
}

DV_Vector DV_Line::middlePoint() const { return (data.startpoint + data.endpoint) * 0.5; }

DV_Vector DV_Line::getNearestMiddle(const DV_Vector& coord, double* dist, int middlePoints) const {
    const DV_Vector d = data.endpoint - data.startpoint;
    const double len = d.magnitude();
    if (len <= DV_Tolerance::Length)
        return closestCenter(coord, dist);
    const DV_Vector nearest = getNearestPointOnEntity(coord, true);
    const double s = nearest.distanceTo(data.startpoint);
    // At least two parts: fewer would divide by zero or answer an end point.
    const int n = middlePoints < 1 ? 2 : middlePoints + 1;
    // Rounds to the nearest division: length 10, middlePoints 3 (n = 4), nearest point 3 from the
    // start gives int(1.2 + 0.5) = 1, the point at 2.5; the clamps keep i within 1..n-1.
    int i = int(s / len * n + 0.5);
    if (i == 0)
        i = 1;
    if (i >= n)
        i = n - 1;
    const DV_Vector p = data.startpoint + d * (double(i) / n);
    if (dist)
        *dist = p.distanceTo(coord);
    return p;
}

DV_Vector DV_Line::pointAtDistanceFromEnd(double distance, bool fromStart) const {
    // The direction is always start→end, so from the end the point moves back towards the start; a
    // negative distance lands outside the segment.
    const DV_Vector d = DV_Vector::polar(distance, startDirection());
    return fromStart ? data.startpoint + d : data.endpoint - d;
}

DV_Vector DV_Line::getNearestDist(double distance, const DV_Vector& coord, double* dist) const {
    const DV_Vector d = DV_Vector::polar(distance, startDirection());
    // The end nearer to coord is used, the end point on a tie.
    const bool nearStart = coord.squaredTo(data.startpoint) < coord.squaredTo(data.endpoint);
    const DV_Vector p = nearStart ? data.startpoint + d : data.endpoint - d;
    if (dist)
        *dist = p.distanceTo(coord);
    return p;
}

bool DV_Line::offset(const DV_Vector& coord, double distance) {
    const DV_Vector d = data.endpoint - data.startpoint;
    const double len = d.magnitude();
    if (len < DV_Tolerance::Length)
        return false;
    const DV_Vector u = d * (1.0 / len);
    // The left normal; it is flipped when coord lies on the right. Example: (0,0)→(10,0), coord
    // (3,-2) gives n = (0,-1), and distance 2 moves the line to y = -2. A coord on the line keeps
    // the left side.
    DV_Vector n(-u.y, u.x);
    if (n.dotP(coord - data.startpoint) < 0.0)
        n = -n;
    move(n * distance);
    return true;
}

std::vector<DV_Entity*> DV_Line::offsetBothSides(double distance) const {
    DV_Vector n = getNormalVector();
    // A degenerate line gets a zero normal, so both results coincide with it.
    if (!n.valid)
        n = DV_Vector(0.0, 0.0);
    const DV_Vector o = n * distance;
    return {new DV_Line(data.startpoint + o, data.endpoint + o),
            new DV_Line(data.startpoint - o, data.endpoint - o)};
}

void DV_Line::reverseDirection() { std::swap(data.startpoint, data.endpoint); }
void DV_Line::reverse() { std::swap(data.startpoint, data.endpoint); }

void DV_Line::transform(const double* matrix, const double* offset) {
    data.startpoint.transform(matrix, offset);
    data.endpoint.transform(matrix, offset);
    computeBounds();
}

void DV_Line::move(const DV_Vector& offset) {
    data.startpoint.move(offset);
    data.endpoint.move(offset);
    // A translation keeps minimum and maximum in order, so the box is shifted rather than rebuilt.
    moveBorders(offset);
}

void DV_Line::shear(const DV_Vector& base, double angleX, double angleY) {
    data.startpoint.shear(base, angleX, angleY);
    data.endpoint.shear(base, angleX, angleY);
    computeBounds();
}

void DV_Line::rotate(const DV_Vector& center, double angle) {
    data.startpoint.rotate(center, angle);
    data.endpoint.rotate(center, angle);
    computeBounds();
}

void DV_Line::scale(const DV_Vector& center, const DV_Vector& factor) {
    data.startpoint.scale(center, factor);
    data.endpoint.scale(center, factor);
    computeBounds();
}

void DV_Line::mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) {
    data.startpoint.mirror(axisPoint1, axisPoint2);
    data.endpoint.mirror(axisPoint1, axisPoint2);
    computeBounds();
}

void DV_Line::stretch(const DV_Vector& c1, const DV_Vector& c2, const DV_Vector& offset) {
    const DV_Vector lo = DV_Vector::minimum(c1, c2);
    const DV_Vector hi = DV_Vector::maximum(c1, c2);
    // Each end inside the window moves alone; with both inside the whole line is translated.
    if (data.startpoint.isInWindowOrdered(lo, hi))
        setStartPoint(data.startpoint + offset);
    if (data.endpoint.isInWindowOrdered(lo, hi))
        setEndPoint(data.endpoint + offset);
}

void DV_Line::moveReferencePoint(const DV_Vector& ref, const DV_Vector& offset) {
    // A square test per axis, not a radius; when both ends lie within the grip distance of ref,
    // both move.
    auto near = [&](const DV_Vector& p) {
        return std::fabs(p.x - ref.x) < DV_Tolerance::Grip && std::fabs(p.y - ref.y) < DV_Tolerance::Grip;
    };
    if (near(data.startpoint))
        setStartPoint(data.startpoint + offset);
    if (near(data.endpoint))
        setEndPoint(data.endpoint + offset);
}

void DV_Line::draw(DV_Painter* painter, DV_ViewPort* view, double&) {
    if (!painter || !view)
        return;
    // The pattern offset is not used: one straight screen line is drawn.
    painter->drawLine(view->graphToScreen(data.startpoint), view->graphToScreen(data.endpoint));
}

void DV_Line::computeBounds() {
    m_minV = DV_Vector::minimum(data.startpoint, data.endpoint);
    m_maxV = DV_Vector::maximum(data.startpoint, data.endpoint);
}

NQ_Quadratic DV_Line::toQuadratic() const {
    const DV_Vector d = data.endpoint - data.startpoint;
    // The implicit form a·x + b·y + c = 0 with (a,b) = (-dy,dx) and c making the end point satisfy
    // it; (0,0)→(10,0) gives 0·x + 10·y + 0 = 0.
    return NQ_Quadratic(std::vector<double>{-d.y, d.x, -((-d.y) * data.endpoint.x + d.x * data.endpoint.y)});
}

double DV_Line::areaContribution() const {
    // The trapezoid term under the segment; summed over a closed loop it gives the enclosed area,
    // positive counterclockwise: the unit square (0,0)→(1,0)→(1,1)→(0,1) sums to 1.
    return (data.endpoint.y - data.startpoint.y) * 0.5 * (data.endpoint.x + data.startpoint.x);
}

bool DV_Line::touchesCircle(const DV_CircleData& circle) const {
    double d = DV_Tolerance::NoDistance;
    // onEntity false measures to the infinite line, not to the segment.
    getNearestPointOnEntity(circle.center, false, &d);
    return std::fabs(d - circle.radius) < kTouchTolerance;
}

void DV_Line::setStartPoint(const DV_Vector& point) {
    data.startpoint = point;
    computeBounds();
}

void DV_Line::setEndPoint(const DV_Vector& point) {
    data.endpoint = point;
    computeBounds();
}

int DV_Line::whichEndToTrim(const DV_Vector& trimCoord, const DV_Vector& trimPoint) const {
    // 1 when start and trimPoint lie on opposite sides of trimCoord (angle over 90°): start (0,0),
    // trimCoord (5,0), trimPoint (8,0) give -15, so 1.
    return (data.startpoint - trimCoord).dotP(trimPoint - trimCoord) < 0.0 ? 1 : 0;
}

DV_Vector DV_Line::prepareTrim(const DV_Vector& trimCoord, const DV_VectorSolutions& trimSol) {
    if (!trimSol.hasValid())
        return DV_Vector(false);
    if (trimSol.size() == 1)
        return trimSol[0];
    const DV_Vector p = trimSol.getClosest(trimCoord);
    const double dp = p.squaredTo(trimCoord);
    const double ds = data.startpoint.squaredTo(trimCoord);
    const double de = data.endpoint.squaredTo(trimCoord);
    // The closest solution wins when it is nearer to trimCoord than either end point.
    if (dp < ds && dp < de)
        return p;
    const DV_Vector e = de < ds ? data.endpoint : data.startpoint;
    const DV_Vector towards = e - trimCoord;
    DV_Vector best(false);
    double bestD = DV_Tolerance::NoDistance;
    for (const DV_Vector& s : trimSol) {
        // Otherwise only solutions ahead of trimCoord towards its nearer end count; if none
        // qualifies the closest solution is returned after all.
        if (!s.valid || towards.dotP(s - trimCoord) <= DV_Tolerance::Length)
            continue;
        const double d = s.squaredTo(trimCoord);
        if (d < bestD) {
            bestD = d;
            best = s;
        }
    }
    return best.valid ? best : p;
}

DV_Vector DV_Line::getNormalVector() const {
    const DV_Vector d = data.endpoint - data.startpoint;
    const double len = d.magnitude();
    if (len < DV_Tolerance::Length)
        return DV_Vector(false);
    // The direction turned a quarter counterclockwise: (0,0)→(10,0) gives (0,1).
    return DV_Vector(-d.y / len, d.x / len);
}

double DV_Line::projectionLength(const DV_Vector& point) const {
    const DV_Vector d = data.endpoint - data.startpoint;
    const double len = d.magnitude();
    // Guarded against the squared tolerance, not the length tolerance. Example: (0,0)→(10,0) gives
    // 3 for (3,4) and -2 for (-2,1).
    if (!(len > DV_Tolerance::Squared))
        return 0.0;
    return (point - data.startpoint).dotP(d) / len;
}

void intersectLineSegments(const DV_Vector& a, const DV_Vector& b, const DV_Vector& c,
                           const DV_Vector& d, DV_VectorSolutions& out) {
    // l and k are twice the signed areas of ABD and ABC; opposite signs put D and C on opposite
    // sides of AB.
    const double l = cross(a - d, b - d);
    const double k = cross(a - c, b - c);
    if (l * k > DV_Tolerance::Length)
        return; // C and D strictly on one side of AB
    const double g = cross(c - a, d - a);
    // g + k - l equals cross(c - b, d - b), so this asks the same about A and B against CD; the
    // tolerance lets near-touching segments count as crossing.
    if ((g + k - l) * g > DV_Tolerance::Length)
        return; // A and B strictly on one side of CD
    if (std::fabs(l - k) < DV_Tolerance::Length)
        return; // parallel
    // g / (l - k) is the parameter along AB: A (0,0), B (2,0), C (1,-1), D (1,1) give l = 2, k =
    // -2, g = 2, so 0.5 and the point (1,0), with z set to 0.
    const DV_Vector p = a + (b - a) * (g / (l - k));
    out.push_back(DV_Vector(p.x, p.y, 0.0, true));
}
