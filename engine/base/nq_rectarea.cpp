/*
 * Keeps an axis-aligned box as two corners, m_min and m_max, which several constructors, the
 * setters and dragCorner can leave swapped in x or y. lowerLeft, upperRight, contains, merge and
 * grow reorder through DV_Vector::minimum and maximum, while inArea, isInside, intersects,
 * intersection, upperLeft and lowerRight read the raw corners as if ordered. An area starts either
 * as a box or as emptyArea with both corners invalid, and merge then builds it up from areas or
 * points. The corners carry z for the 3D tests and boxVertices, but the two-point constructor and
 * the merged and grown copies set z to 0.
 */
#include "engine/base/nq_rectarea.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include <QPointF>
#include <QRectF>
#include <QTransform>

#include "engine/base/dv_tolerances.h"

namespace {

// Shared tolerance for matching a dragged corner, for equals2D and equals3D, and for treating a
// zero side as size 1 in dragCorner.
constexpr double kCornerTol = DV_Tolerance::Fine;

// Per-axis minimum of x and y; z becomes 0 and the result is marked valid whatever the validity of
// a and b, whose raw coordinates are used.
DV_Vector orderedMin(const DV_Vector& a, const DV_Vector& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), 0.0, true};
}

DV_Vector orderedMax(const DV_Vector& a, const DV_Vector& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), 0.0, true};
}

// Compares in 3D, so a corner with non-zero z never matches upperLeft or lowerRight, whose z is 0.
bool sameCorner(const DV_Vector& a, const DV_Vector& b) {
    return a.equals3D(b, kCornerTol);
}

}  // namespace

NQ_RectArea::NQ_RectArea() : m_min(0.0, 0.0, 0.0, true), m_max(0.0, 0.0, 0.0, true) {}

// Example: a (4, 1) and b (2, 3) give m_min (2, 1) and m_max (4, 3).
NQ_RectArea::NQ_RectArea(const DV_Vector& a, const DV_Vector& b)
    : m_min(orderedMin(a, b)), m_max(orderedMax(a, b)) {}

// A negative width or height is reordered: corner (5, 5), width -2, height 1 gives m_min (3, 5)
// and m_max (5, 6).
NQ_RectArea::NQ_RectArea(const DV_Vector& corner, double width, double height)
    : NQ_RectArea(corner, corner + DV_Vector(width, height, 0.0)) {}

NQ_RectArea::NQ_RectArea(const QRectF& r)
    : m_min(std::min(r.left(), r.right()), std::min(r.top(), r.bottom()), 0.0, true),
      m_max(std::max(r.left(), r.right()), std::max(r.top(), r.bottom()), 0.0, true) {}

// A negative half leaves m_min above m_max.
NQ_RectArea::NQ_RectArea(const DV_Vector& c, double half)
    : m_min(c.x - half, c.y - half, 0.0, true), m_max(c.x + half, c.y + half, 0.0, true) {}

NQ_RectArea::NQ_RectArea(double x1, double y1, double x2, double y2)
    : m_min(x1, y1, 0.0, true), m_max(x2, y2, 0.0, true) {}

// Both corners keep centre's z; a negative width or height is not reordered.
NQ_RectArea NQ_RectArea::fromCenter(const DV_Vector& centre, double width, double height) {
    const DV_Vector half = DV_Vector(width, height, 0.0) / 2.0;
    NQ_RectArea r;
    r.m_min = centre - half;
    r.m_max = centre + half;
    return r;
}

// isValid is false here; the first merge of a finite, valid area copies that area whole.
NQ_RectArea NQ_RectArea::emptyArea() {
    NQ_RectArea r;
    r.m_min = DV_Vector(false);
    r.m_max = DV_Vector(false);
    return r;
}

// lowerLeft and upperRight reorder the corners, so they hold on a swapped box; upperLeft and
// lowerRight take x and y straight from m_min and m_max with z 0.
DV_Vector NQ_RectArea::lowerLeft() const { return DV_Vector::minimum(m_min, m_max); }
DV_Vector NQ_RectArea::upperRight() const { return DV_Vector::maximum(m_min, m_max); }
DV_Vector NQ_RectArea::upperLeft() const { return {m_min.x, m_max.y, 0.0, true}; }
DV_Vector NQ_RectArea::lowerRight() const { return {m_max.x, m_min.y, 0.0, true}; }

// Counter-clockwise from the minimum corner when the box is ordered and y points up.
std::vector<DV_Vector> NQ_RectArea::vertices() const {
    return {DV_Vector(m_min.x, m_min.y), DV_Vector(m_max.x, m_min.y), DV_Vector(m_max.x, m_max.y),
            DV_Vector(m_min.x, m_max.y)};
}

// The four vertices of vertices() at m_min.z, then at m_max.z; a flat box yields each vertex
// twice.
std::vector<DV_Vector> NQ_RectArea::boxVertices() const {
    std::vector<DV_Vector> out;
    out.reserve(8);
    for (double z : {m_min.z, m_max.z}) {
        for (DV_Vector v : vertices()) {
            v.z = z;
            out.push_back(v);
        }
    }
    return out;
}

// Same order as vertices(), but the first and third entries keep the corners' own z and validity.
std::array<DV_Vector, 4> NQ_RectArea::cornerSet() const {
    return {m_min, lowerRight(), m_max, upperLeft()};
}

// width, height and hence area are never negative; the signed versions and dimensions turn
// negative on a swapped box.
double NQ_RectArea::width() const { return std::fabs(m_max.x - m_min.x); }
double NQ_RectArea::height() const { return std::fabs(m_max.y - m_min.y); }
double NQ_RectArea::signedWidth() const { return m_max.x - m_min.x; }
double NQ_RectArea::signedHeight() const { return m_max.y - m_min.y; }
DV_Vector NQ_RectArea::dimensions() const { return m_max - m_min; }
DV_Vector NQ_RectArea::widthVector() const { return {m_max.x - m_min.x, 0.0, 0.0, true}; }
DV_Vector NQ_RectArea::heightVector() const { return {0.0, m_max.y - m_min.y, 0.0, true}; }
double NQ_RectArea::area() const { return width() * height(); }
DV_Vector NQ_RectArea::center() const { return (m_min + m_max) / 2.0; }

// Built from the raw corners, so a swapped box gives a QRectF with negative width or height.
QRectF NQ_RectArea::toQRectF() const {
    return QRectF(m_min.x, m_min.y, m_max.x - m_min.x, m_max.y - m_min.y);
}

// Exact comparison of the raw corners; equals2D and equals3D compare within kCornerTol.
bool NQ_RectArea::operator==(const NQ_RectArea& other) const {
    return m_min == other.m_min && m_max == other.m_max;
}

bool NQ_RectArea::equals2D(const NQ_RectArea& other) const {
    return m_min.equals2D(other.m_min, kCornerTol) && m_max.equals2D(other.m_max, kCornerTol);
}

bool NQ_RectArea::equals3D(const NQ_RectArea& other) const {
    return m_min.equals3D(other.m_min, kCornerTol) && m_max.equals3D(other.m_max, kCornerTol);
}

bool NQ_RectArea::isValid() const { return m_min.valid && m_max.valid; }
bool NQ_RectArea::isFiniteValid() const { return m_min.isFiniteValid() && m_max.isFiniteValid(); }

// Inclusive on every side and checks z too: for a flat box at z 0, a point at z 1 is outside.
bool NQ_RectArea::contains(const DV_Vector& p) const {
    const DV_Vector lo = lowerLeft(), hi = upperRight();
    return lo.x <= p.x && p.x <= hi.x && lo.y <= p.y && p.y <= hi.y && lo.z <= p.z && p.z <= hi.z;
}

// Both raw corners of other being inside is enough, since every other point of other lies between
// them on each axis.
bool NQ_RectArea::contains(const NQ_RectArea& other) const {
    return contains(other.m_min) && contains(other.m_max);
}

// 2D only; tol widens each side, e.g. x 0..2 with tol 0.5 accepts x from -0.5 to 2.5.
bool NQ_RectArea::inArea(const DV_Vector& p, double tol) const {
    return m_min.x - tol <= p.x && p.x <= m_max.x + tol && m_min.y - tol <= p.y &&
           p.y <= m_max.y + tol;
}

// True when this box lies within o in x and y, edges included; both are read as ordered.
bool NQ_RectArea::isInside(const NQ_RectArea& o) const {
    return m_min.x >= o.m_min.x && m_min.y >= o.m_min.y && m_max.x <= o.m_max.x &&
           m_max.y <= o.m_max.y;
}

// Touching edges count as intersecting; a positive tol also accepts boxes up to tol apart.
bool NQ_RectArea::intersects(const NQ_RectArea& o, double tol) const {
    return o.m_min.x <= m_max.x + tol && o.m_min.y <= m_max.y + tol && m_min.x <= o.m_max.x + tol &&
           m_min.y <= o.m_max.y + tol;
}

namespace {
// Orders each interval itself, so swapped corners still work; a shared end point counts as
// overlap.
bool overlapOn(double aLo, double aHi, double bLo, double bHi) {
    return std::min(aLo, aHi) <= std::max(bLo, bHi) && std::min(bLo, bHi) <= std::max(aLo, aHi);
}
}  // namespace

bool NQ_RectArea::overlaps3D(const NQ_RectArea& o) const {
    return overlapOn(m_min.x, m_max.x, o.m_min.x, o.m_max.x) &&
           overlapOn(m_min.y, m_max.y, o.m_min.y, o.m_max.y) &&
           overlapOn(m_min.z, m_max.z, o.m_min.z, o.m_max.z);
}

// Boxes that only touch are not separated.
bool NQ_RectArea::separated2D(const NQ_RectArea& o) const {
    return !(overlapOn(m_min.x, m_max.x, o.m_min.x, o.m_max.x) &&
             overlapOn(m_min.y, m_max.y, o.m_min.y, o.m_max.y));
}

// Counts this box's four corners lying inside other in x and y, edges included, giving 0 to 4.
int NQ_RectArea::countCornersInside(const NQ_RectArea& other) const {
    const DV_Vector lo = other.lowerLeft(), hi = other.upperRight();
    const DV_Vector corners[4] = {DV_Vector(m_min.x, m_min.y), DV_Vector(m_max.x, m_max.y),
                                  DV_Vector(m_min.x, m_max.y), DV_Vector(m_max.x, m_min.y)};
    int n = 0;
    for (const DV_Vector& c : corners)
        if (lo.x <= c.x && c.x <= hi.x && lo.y <= c.y && c.y <= hi.y) ++n;
    return n;
}

// An area that is not finite and valid is ignored, so merging emptyArea changes nothing; an
// invalid this takes other whole, otherwise the union of the reordered corners is kept.
NQ_RectArea& NQ_RectArea::merge(const NQ_RectArea& other) {
    if (!other.isFiniteValid()) return *this;
    if (isValid()) {
        const DV_Vector lo = DV_Vector::minimum(lowerLeft(), other.lowerLeft());
        const DV_Vector hi = DV_Vector::maximum(upperRight(), other.upperRight());
        m_min = lo;
        m_max = hi;
    } else {
        *this = other;
    }
    return *this;
}

NQ_RectArea& NQ_RectArea::merge(const DV_Vector& point) {
    if (isValid()) {
        // minimum/maximum ignore an invalid point, so a missing point never widens the box.
        m_min = DV_Vector::minimum(lowerLeft(), point);
        m_max = DV_Vector::maximum(upperRight(), point);
    } else {
        m_min = point;
        m_max = point;
    }
    return *this;
}

// Returns the number of areas passed in, including any skipped as not finite and valid.
std::size_t NQ_RectArea::merge(const std::vector<NQ_RectArea>& areas) {
    for (const NQ_RectArea& a : areas) merge(a);
    return areas.size();
}

// Unlike merge, checks no validity: every corner takes part with its coordinates, and the result
// has z 0 and is marked valid.
NQ_RectArea NQ_RectArea::merged(const NQ_RectArea& other) const {
    return NQ_RectArea(orderedMin(orderedMin(m_min, m_max), orderedMin(other.m_min, other.m_max)),
                       orderedMax(orderedMax(m_min, m_max), orderedMax(other.m_min, other.m_max)));
}

NQ_RectArea NQ_RectArea::merged(const DV_Vector& p) const {
    return NQ_RectArea(orderedMin(orderedMin(m_min, m_max), p),
                       orderedMax(orderedMax(m_min, m_max), p));
}

// Moves each reordered corner outwards by d on all three axes; a negative d shrinks and can invert
// the box. The validity flags are copied back so growing never changes isValid.
NQ_RectArea& NQ_RectArea::grow(double d) {
    const DV_Vector lo = lowerLeft(), hi = upperRight();
    const DV_Vector delta(d, d, d);
    m_min = lo - delta;
    m_max = hi + delta;
    m_min.valid = lo.valid;
    m_max.valid = hi.valid;
    return *this;
}

NQ_RectArea& NQ_RectArea::grow2D(double d) { return grow2D(d, d); }

// Like grow but in x and y only; each corner's z and validity are kept.
NQ_RectArea& NQ_RectArea::grow2D(double dx, double dy) {
    const DV_Vector lo = lowerLeft(), hi = upperRight();
    m_min = DV_Vector(lo.x - dx, lo.y - dy, lo.z, lo.valid);
    m_max = DV_Vector(hi.x + dx, hi.y + dy, hi.z, hi.valid);
    return *this;
}

// The copy goes through the two-point constructor, so it is reordered with z 0: x 0..2 with d -3
// gives corners 3 and -1, reordered to -1..3.
NQ_RectArea NQ_RectArea::grown(double d) const {
    const DV_Vector delta(d, d, d);
    return NQ_RectArea(m_min - delta, m_max + delta);
}

NQ_RectArea& NQ_RectArea::move(const DV_Vector& offset) {
    m_min.move(offset);
    m_max.move(offset);
    return *this;
}

// Replaces the box by the 2D bounding box of its four mapped vertices, so a rotation enlarges it:
// the unit square under QTransform().rotate(45) becomes x -0.707..0.707, y 0..1.414. first seeds
// lo and hi from the first mapped vertex so the default-constructed vectors never take part.
NQ_RectArea& NQ_RectArea::transform(const QTransform& t) {
    bool first = true;
    DV_Vector lo, hi;
    for (const DV_Vector& v : vertices()) {
        const QPointF p = t.map(QPointF(v.x, v.y));
        const DV_Vector q(p.x(), p.y());
        lo = first ? q : DV_Vector::minimum(lo, q);
        hi = first ? q : DV_Vector::maximum(hi, q);
        first = false;
    }
    m_min = lo;
    m_max = hi;
    return *this;
}

// Reads both boxes as ordered. x 0..2 with 1..3 gives 1..2; boxes that only touch give a
// zero-width area when tol is 0 but a default box when tol is positive; disjoint boxes give a
// default box.
NQ_RectArea NQ_RectArea::intersection(const NQ_RectArea& o, double tol) const {
    const DV_Vector lo(std::max(m_min.x, o.m_min.x), std::max(m_min.y, o.m_min.y));
    const DV_Vector hi(std::min(m_max.x, o.m_max.x), std::min(m_max.y, o.m_max.y));
    if (hi.x - lo.x < tol || hi.y - lo.y < tol) return NQ_RectArea();
    return NQ_RectArea(lo, hi);
}

// Zero-size axes count as size 1 so the factor below never divides by zero.
bool NQ_RectArea::dragCorner(const DV_Vector& corner, const DV_Vector& target, bool keepRatio) {
    DV_Vector size = (m_max - m_min).abs();
    if (std::fabs(size.x) < kCornerTol) size.x = 1.0;
    if (std::fabs(size.y) < kCornerTol) size.y = 1.0;
    if (std::fabs(size.z) < kCornerTol) size.z = 1.0;

    const DV_Vector ul = upperLeft();
    const DV_Vector lr = lowerRight();
    int which = 0;
    // Checked in this order, so when corners coincide the upper-left one wins; which is 1 for
    // m_min, 2 for m_max, 3 for lower-right and 4 for upper-left.
    if (sameCorner(corner, ul))
        which = 4;
    else if (sameCorner(corner, lr))
        which = 3;
    else if (sameCorner(corner, m_max))
        which = 2;
    else if (sameCorner(corner, m_min))
        which = 1;
    else
        return false;

    DV_Vector extent;
    // extent is the new size measured from the fixed opposite corner; for the two mixed corners y
    // is negated because the fixed corner lies on the other side in y. Example: upper-left (0, 2),
    // lower-right (4, 0) dragged to (6, -1) gives extent (6, 3).
    switch (which) {
    case 1: extent = m_max - target; break;
    case 2: extent = target - m_min; break;
    case 3: extent = target - ul; extent.y = -extent.y; break;
    default: extent = lr - target; extent.y = -extent.y; break;
    }
    // New over old size, sign kept, so dragging past the fixed corner gives a negative factor. Box
    // (0, 0)-(4, 2) with m_max dragged to (6, 2) gives (1.5, 1); keepRatio makes it (1.5, 1.5),
    // leaving z alone.
    DV_Vector factor(extent.x / size.x, extent.y / size.y, extent.z / size.z);
    if (keepRatio) {
        const double f = std::max(std::fabs(factor.x), std::fabs(factor.y));
        factor.x = std::copysign(f, factor.x);
        factor.y = std::copysign(f, factor.y);
    }

    // The mixed corners scale a copy, then write x and y of each raw corner separately so the
    // fixed corner's coordinates stay as they were.
    switch (which) {
    case 1: m_min.scale(m_max, factor); break;
    case 2: m_max.scale(m_min, factor); break;
    case 3: {
        DV_Vector moved = lr;
        moved.scale(ul, factor);
        m_min.x = ul.x;
        m_min.y = moved.y;
        m_max.x = moved.x;
        m_max.y = ul.y;
        break;
    }
    default: {
        DV_Vector moved = ul;
        moved.scale(lr, factor);
        m_min.x = moved.x;
        m_min.y = lr.y;
        m_max.x = lr.x;
        m_max.y = moved.y;
        break;
    }
    }
    return true;
}

// Prints the raw corners, swapped if the box is.
std::ostream& operator<<(std::ostream& os, const NQ_RectArea& a) {
    os << "Area(" << a.getMinimum() << " " << a.getMaximum() << ")";
    return os;
}
