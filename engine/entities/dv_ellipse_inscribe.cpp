// The ellipse inscribed in a quadrilateral of four lines.

#include "engine/entities/dv_ellipse.h"

#include <cmath>
#include <memory>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_tolerances.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_line.h"
#include "engine/geometry/dv_information.h"

namespace {
namespace ellipse_inscribe {

// Crossing of the infinite lines a1-b1 and a2-b2; invalid when they are parallel.
DV_Vector crossing(const DV_Vector& a1, const DV_Vector& b1, const DV_Vector& a2, const DV_Vector& b2)
{
    // Builds two temporary lines only to reuse the general line-line intersection query. When that
    // query gives no point, for example for parallel lines, the result is an invalid vector, so
    // every caller must test valid before using it.
    const DV_Line l1(a1, b1), l2(a2, b2);
    const DV_VectorSolutions s = DV_Information::getIntersectionLineLin(&l1, &l2);
    return s.empty() ? DV_Vector(false) : s.get(0);
}

// Treats each existing line as infinite through its two end points, so a crossing beyond either
// segment still counts.
DV_Vector crossing(const DV_Line& l1, const DV_Line& l2)
{
    return crossing(l1.startPoint(), l1.endPoint(), l2.startPoint(), l2.endPoint());
}

} // namespace ellipse_inscribe
} // namespace

// The inscribed ellipse is the projective image of a square's inscribed circle: the
// contact chords pass through the crossing of the diagonals.
bool DV_Ellipse::createInscribeQuadrilateral(const std::vector<DV_Line*>& lines)
{
    using ellipse_inscribe::crossing;
    DV_DEBUG* log = DV_DEBUG::instance();
    if (lines.size() != 4)
        return false;
    // Temporary container used only to hand the four lines to createQuadrilateral.
    DV_EntityContainer quad(nullptr, false);
    for (DV_Line* l : lines) {
        // Any null entry makes the whole call fail.
        if (!l)
            return false;
        quad.addEntity(l);
    }
    // The sides below are built from consecutive corners, so side k runs from corners[k] to
    // corners[k+1] and ends where side k+1 starts.
    const std::vector<DV_Vector> corners = DV_Information::createQuadrilateral(&quad);
    if (corners.size() != 4)
        return false;
    std::vector<std::unique_ptr<DV_Line>> side;
    for (std::size_t k = 0; k < 4; ++k)
        side.push_back(std::make_unique<DV_Line>(corners[k], corners[(k + 1) % 4]));

    // side[0] starts at corner 0 and side[1] ends at corner 2; side[1] starts at corner 1 and
    // side[2] ends at corner 3. So this is the crossing of the two diagonals.
    const DV_Vector projection = crossing(side[0]->startPoint(), side[1]->endPoint(),
                                          side[1]->startPoint(), side[2]->endPoint());
    if (!projection.valid) {
        log->printDebug("DV_Ellipse::createInscribeQuadrilateral(): can not locate projection Center");
        return false;
    }

    // Contact points in the order sides 1, 3 (from the pair 0/2), then 2, 0 (from the pair
    // 1/3); onSide keeps them by side as well.
    std::vector<DV_Vector> contacts;
    DV_Vector onSide[4] = {DV_Vector(false), DV_Vector(false), DV_Vector(false), DV_Vector(false)};
    int parallelPairs = 0;
    std::size_t parallelFirst = 0;
    // Handles opposite pairs 0/2 and 1/3. If the pair meets, the contact chord runs from the
    // diagonal crossing toward their meeting point. If they are parallel, the chord runs parallel
    // to them, and the pair is counted.
    for (std::size_t k = 0; k < 2; ++k) {
        DV_Vector dir;
        const DV_Vector meet = crossing(*side[k], *side[k + 2]);
        if (meet.valid) {
            dir = meet - projection;
        } else {
            dir = side[k]->endPoint() - side[k]->startPoint();
            ++parallelPairs;
            parallelFirst = k;
        }
        // The chord meets the two remaining sides: for k = 0 these are sides 1 and 3, for k = 1
        // sides 2 and 0.
        for (std::size_t other : {(k + 1) % 4, (k + 3) % 4}) {
            const DV_Vector c = crossing(projection, projection + dir, side[other]->startPoint(),
                                         side[other]->endPoint());
            if (c.valid) {
                contacts.push_back(c);
                onSide[other] = c;
            }
        }
    }
    if (contacts.size() < 3)
        return false;

    // The centre lies on each line from a corner to the middle of the chord between the
    // contacts on the two sides that meet there. Corners 2 and 3 first, others when a
    // contact is missing.
    std::vector<std::pair<DV_Vector, DV_Vector>> throughCentre;
    // Side j starts at corners[j] and side (j+3)%4 ends there, so both contacts belong to the two
    // sides meeting at corner j.
    for (std::size_t j : {2u, 3u, 0u, 1u}) {
        const DV_Vector& a = onSide[(j + 3) % 4];
        const DV_Vector& b = onSide[j];
        if (a.valid && b.valid)
            throughCentre.emplace_back(corners[j], (a + b) * 0.5);
    }
    DV_Vector centre(false);
    // Only the first two corner lines are crossed; any further ones are ignored.
    if (throughCentre.size() >= 2)
        centre = crossing(throughCentre[0].first, throughCentre[0].second, throughCentre[1].first,
                          throughCentre[1].second);
    if (!centre.valid) {
        log->printDebug("DV_Ellipse::createInscribeQuadrilateral(): can not locate Ellipse Center");
        return false;
    }

    // One parallel pair means a trapezoid. mid, halfway between the midpoints of the parallel
    // sides, is equally far from both ends of l0 only if it lies on l0's perpendicular bisector,
    // which holds for an isosceles trapezoid.
    if (parallelPairs == 1) {
        log->printDebug("DV_Ellipse::createInscribeQuadrilateral(): trapezoid detected\n");
        const DV_Line& l0 = *side[parallelFirst];
        const DV_Line& l1 = *side[parallelFirst + 2];
        const DV_Vector mid = (l0.middlePoint() + l1.middlePoint()) * 0.5;
        if (std::fabs(mid.distanceTo(l0.startPoint()) - mid.distanceTo(l0.endPoint())) > DV_Tolerance::Length)
            return false;
        log->printDebug("DV_Ellipse::createInscribeQuadrilateral(): symmetric trapezoid detected\n");
        double h = 0.0;
        // With onEntity false, h is the distance from mid to l0's infinite line, which is half the
        // distance between the parallel sides.
        l0.getNearestPointOnEntity(mid, false, &h);
        const double len0 = l0.length(), len1 = l1.length();
        // k is the slope of a leg: height 2h over horizontal run |len0-len1|/2. Example: bases 6
        // and 2, height 2 give h = 1, k = 1, x = 1/(2*1) = 0.5, major = 1/(tan(asin 0.5)*1) ≈
        // 1.732 and ratio ≈ 0.577, so the minor radius equals h.
        const double k = 4.0 * h / std::fabs(len0 - len1);
        const double x = h / ((len0 + len1) / 4.0 * k);
        // The negated test also rejects a NaN x.
        if (!(x < 1.0) || h < DV_Tolerance::Length) {
            log->printDebug("DV_Ellipse::createInscribeQuadrilateral(): this should not happen\n");
            return false;
        }
        const double major = h / (std::tan(std::asin(x)) * k);
        data.majorP = DV_Vector::polar(major, l0.startPoint().angleTo(l0.endPoint()));
        data.ratio = h / major;
        data.startAngle = 0.0;
        data.endAngle = 0.0;
        data.center = mid;
        computeBounds();
        return true;
    }

    // Rows [x^2, xy, y^2, 1] of the contacts about the centre, repeats dropped.
    std::vector<std::vector<double>> rows;
    // Each row states A x^2 + B xy + C y^2 = 1 for one contact taken about the centre. The row is
    // even in p, so contacts mirrored through the centre give the same row and collapse into one.
    for (const DV_Vector& c : contacts) {
        const DV_Vector p = c - centre;
        const std::vector<double> row = {p.x * p.x, p.x * p.y, p.y * p.y, 1.0};
        const double len = std::sqrt(row[0] * row[0] + row[1] * row[1] + row[2] * row[2] + 1.0);
        bool repeat = false;
        for (const std::vector<double>& r : rows) {
            double d2 = 0.0;
            for (std::size_t i = 0; i < 4; ++i)
                d2 += (row[i] - r[i]) * (row[i] - r[i]);
            // Relative test: rows closer than 2e-9 of the new row's length count as the same.
            if (std::sqrt(d2) < 2e-9 * len) {
                repeat = true;
                break;
            }
        }
        if (!repeat)
            rows.push_back(row);
    }

    // Two distinct rows mean the contacts come in pairs mirrored through the centre, as in a
    // parallelogram.
    if (rows.size() == 2) {
        log->printDebug("DV_Ellipse::createInscribeQuadrilateral(): parallelogram detected\n");
        // Two conjugate half diameters: p to the first contact, q to the third.
        const DV_Vector p = contacts[0] - centre;
        const double p2 = p.squared();
        if (std::sqrt(p2) < DV_Tolerance::Squared || contacts.size() < 3)
            return false;
        const double angle = p.angle();
        DV_Vector q = contacts[2] - centre;
        // After rotating by -angle, p lies on the x axis as (|p|, 0). A, B and C then describe the
        // ellipse with conjugate half diameters p and q. Example: p = (1,0) and q = (0,1) give A =
        // 1, B = 0, C = 1, the unit circle.
        q.rotate(-angle);
        if (std::fabs(q.y) < DV_Tolerance::Length || q.squared() < DV_Tolerance::Squared)
            return false;
        const double A = 1.0 / p2;
        const double B = -2.0 * q.x / (q.y * p2);
        const double C = (q.x * q.x / p2 + 1.0) / (q.y * q.y);
        if (!createFromQuadratic(std::vector<double>{A, B, C}))
            return false;
        // createFromQuadratic leaves the centre untouched and works in the rotated frame, so the
        // centre is set here and the axis is turned back by angle.
        data.center = centre;
        data.majorP.rotate(angle);
        computeBounds();
        return true;
    }
    if (rows.size() == 4) {
        // The three remaining rows serve as augmented equations for A, B and C; the fourth contact
        // is not used.
        rows.pop_back();
        std::vector<double> sol;
        if (!DV_Math::solveLinearSystem(rows, sol) || !createFromQuadratic(sol))
            return false;
        data.center = centre;
        computeBounds();
        return true;
    }
    // Any other count of distinct rows ends here.
    log->print(DV_DEBUG::D_WARNING, "No inscribed ellipse for non isosceles trapezoid");
    return false;
}
