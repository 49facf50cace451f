/*
 * Implements an infinite line fixed by two points: each query uses point1 and point2 only as a
 * base point and a direction, so distances and nearest points refer to the whole line rather than
 * the segment between them. The transforms apply the same operation to both points, while the
 * bounding box is the box of the two points alone. The center, middle and distance-along queries
 * answer with an invalid vector, and drawing does nothing.
 */
#include "engine/entities/dv_constructionline.h"

#include <cmath>
#include <ostream>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/nq_quadratic.h"

DV_ConstructionLineData::DV_ConstructionLineData(const DV_Vector& p1, const DV_Vector& p2)
    : point1(p1), point2(p2)
{
}

std::ostream& operator<<(std::ostream& os, const DV_ConstructionLineData& d)
{
    os << "(" << d.point1 << "/" << d.point2 << ")";
    return os;
}

std::ostream& operator<<(std::ostream& os, const DV_ConstructionLine& l)
{
    os << " ConstructionLine: " << l.getData() << "\n";
    return os;
}

DV_ConstructionLine::DV_ConstructionLine(DV_EntityContainer* parent, const DV_ConstructionLineData& d)
    : DV_AtomicEntity(parent), data(d)
{
    // The box spans only the two defining points, not the infinite line, and is filled here so a
    // freshly built entity has it before any query.
    computeBounds();
}

DV_Entity* DV_ConstructionLine::clone() const
{
    auto* l = new DV_ConstructionLine(*this);
    // The copy shares the line data, and initId gives it an id of its own.
    l->initId();
    return l;
}

void DV_ConstructionLine::computeBounds()
{
    m_minV = DV_Vector::minimum(data.point1, data.point2);
    m_maxV = DV_Vector::maximum(data.point1, data.point2);
}

double DV_ConstructionLine::startDirection() const
{
    // Angle from point1 towards point2, passed through correctAngle; endDirection takes the
    // opposite heading, so the two differ by half a turn.
    return DV_Math::correctAngle(data.point1.angleTo(data.point2));
}

double DV_ConstructionLine::endDirection() const
{
    return DV_Math::correctAngle(data.point2.angleTo(data.point1));
}

double DV_ConstructionLine::getDistanceToPoint(const DV_Vector& coord, DV_Entity** entity,
                                               DV2::ResolveLevel, double) const
{
    DV_DEBUG::instance()->printDebug("DV_ConstructionLine::getDistanceToPoint");
    // The line itself is the reported entity, whatever the resolve level.
    if (entity)
        *entity = const_cast<DV_ConstructionLine*>(this);
    const DV_Vector d = data.point2 - data.point1;
    const double len = d.magnitude();
    // Coincident points define no direction, so NoDistance is returned instead of dividing by a
    // zero length.
    if (len < DV_Tolerance::Length)
        return DV_Tolerance::NoDistance;
    // coord is taken relative to point1 and turned by the vector of the line's cosine and negated
    // sine, which brings the line onto the x axis; the remaining y part is the perpendicular
    // distance. Example: points (0,0) and (0,2), coord (3,1): d = (0,2), the turn gives (1,−3),
    // distance 3.
    DV_Vector v = coord - data.point1;
    v.rotate(DV_Vector(d.x / len, -d.y / len, 0.0));
    return std::fabs(v.y);
}

DV_Vector DV_ConstructionLine::getNearestPointOnEntity(const DV_Vector& coord, bool, double*,
                                                       DV_Entity** entity) const
{
    if (entity)
        *entity = const_cast<DV_ConstructionLine*>(this);
    const DV_Vector a = data.point2 - data.point1;
    const double la = a.magnitude();
    // A direction shorter than DV_Tolerance::Coarse gives an invalid vector.
    if (la < DV_Tolerance::Coarse || (data.point1 - data.point2).magnitude() < DV_Tolerance::Coarse)
        return DV_Vector(false);
    // Orthogonal projection onto the unbounded line; onEntity is ignored because every projection
    // lies on it, and dist is not written. Example: points (0,0) and (2,0), coord (1,3): a =
    // (2,0), a·(coord − p1) = 2, la² = 4, result (1,0).
    return data.point1 + a * (a.dotP(coord - data.point1) / (la * la));
}

DV_Vector DV_ConstructionLine::closestCenter(const DV_Vector&, double* dist) const
{
    // A line has no center or middle: this and the two methods below return an invalid vector and
    // set dist to NoDistance when it is given.
    if (dist)
        *dist = DV_Tolerance::NoDistance;
    return DV_Vector(false);
}

DV_Vector DV_ConstructionLine::middlePoint() const { return DV_Vector(false); }

DV_Vector DV_ConstructionLine::getNearestMiddle(const DV_Vector&, double* dist, int) const
{
    if (dist)
        *dist = DV_Tolerance::NoDistance;
    return DV_Vector(false);
}

DV_Vector DV_ConstructionLine::getNearestDist(double, const DV_Vector&, double* dist) const
{
    if (dist)
        *dist = DV_Tolerance::NoDistance;
    return DV_Vector(false);
}

// The transforms leave the box alone: it is recomputed on demand.
void DV_ConstructionLine::transform(const double* matrix, const double* offset)
{
    data.point1.transform(matrix, offset);
    data.point2.transform(matrix, offset);
}

void DV_ConstructionLine::move(const DV_Vector& offset)
{
    data.point1.move(offset);
    data.point2.move(offset);
}

void DV_ConstructionLine::shear(const DV_Vector& base, double angleX, double angleY)
{
    data.point1.shear(base, angleX, angleY);
    data.point2.shear(base, angleX, angleY);
}

void DV_ConstructionLine::rotate(const DV_Vector& center, double angle)
{
    data.point1.rotate(center, angle);
    data.point2.rotate(center, angle);
}

void DV_ConstructionLine::scale(const DV_Vector& center, const DV_Vector& factor)
{
    data.point1.scale(center, factor);
    data.point2.scale(center, factor);
}

void DV_ConstructionLine::mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2)
{
    data.point1.mirror(axisPoint1, axisPoint2);
    data.point2.mirror(axisPoint1, axisPoint2);
}

void DV_ConstructionLine::draw(DV_Painter*, DV_ViewPort*, double&) {}

NQ_Quadratic DV_ConstructionLine::toQuadratic() const
{
    // Coefficients of the implicit equation n·x − n·p2 = 0, where n is the direction turned a
    // quarter turn. Example: points (0,0) and (1,1): n = (−1,1), constant 0, the line −x + y = 0.
    const DV_Vector d = data.point2 - data.point1;
    const DV_Vector n(-d.y, d.x, 0.0);
    return NQ_Quadratic(std::vector<double>{n.x, n.y, -n.dotP(data.point2)});
}
