/*
 * Implements the point and vector value type DV_Vector, the point list DV_VectorSolutions, the 2D
 * affine map DV_Affine2D and free helpers over point lists. Most operations respect a valid flag:
 * invalid vectors measure as 0 or NoDistance, are skipped by list transforms, and give way to the
 * other operand in minimum and maximum. Scalar and vector division return the operand unchanged
 * when a divisor is within tolerance of zero. DV_Affine2D holds a row-major 2x2 matrix plus
 * offset, either in its own six doubles or in caller arrays, and each transform composes onto them
 * in place. The point-list helpers forward to the per-point transforms.
 */
#include "engine/base/dv_vector.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>

#include "engine/base/dv_math.h"
#include "engine/base/nq_rectarea.h"

namespace {


// [0, 2π); kept here so the value types do not depend on the maths helpers.
double correctAngle(double a) {
    // remainder puts a−π into [−π, π], adding π gives [0, 2π], and fmod folds 2π to 0. Example: a
    // = −π/2 gives remainder(−3π/2, 2π) = π/2, then 3π/2.
    return std::fmod(std::remainder(a - DV_Math::Pi, DV_Math::TwoPi) + DV_Math::Pi, DV_Math::TwoPi);
}

bool finiteCoordinate(double v) {
    // Besides NaN and infinity, this also rejects magnitudes of 1e12 or more, so isFiniteValid
    // fails for coordinates that are huge but still finite.
    return std::isfinite(v) && v > -1e12 && v < 1e12;
}

}  // namespace

// ---- construction and access ----

DV_Vector::DV_Vector(double angle) : x(std::cos(angle)), y(std::sin(angle)), z(0.0), valid(true) {}

DV_Vector DV_Vector::polar(double r, double angle) {
    return {r * std::cos(angle), r * std::sin(angle), 0.0, true};
}

void DV_Vector::setPolar(double r, double angle) {
    *this = polar(r, angle);
}

void DV_Vector::setUnitFromAngle(double angle) {
    *this = DV_Vector(angle);
}

bool DV_Vector::isFiniteValid() const {
    return valid && finiteCoordinate(x) && finiteCoordinate(y) && finiteCoordinate(z);
}

// Any index outside 0 to 2 reads as 0 rather than failing.
double DV_Vector::component(int i) const {
    switch (i) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    default: return 0.0;
    }
}

DV_Vector DV_Vector::flipXY() const {
    // Drops z and marks the result valid even when this vector is not.
    return {y, x, 0.0, true};
}

// ---- arithmetic ----


DV_Vector DV_Vector::operator/(double s) const {
    // With a divisor at or below the Length tolerance, the vector comes back undivided, so v / 0
    // == v.
    if (std::fabs(s) > DV_Tolerance::Length) return {x / s, y / s, z / s, true};
    return *this;
}

DV_Vector DV_Vector::operator+(double s) const { return {x + s, y + s, z + s, true}; }
DV_Vector DV_Vector::operator-(double s) const { return {x - s, y - s, z - s, true}; }
DV_Vector DV_Vector::operator*(const DV_Vector& b) const { return {x * b.x, y * b.y, z * b.z, true}; }

DV_Vector DV_Vector::operator/(const DV_Vector& d) const {
    // Both x and y divisors must clear the tolerance. z is divided only by a normal d.z and is
    // kept otherwise: (4,6,5) / (2,3,0) gives (2,2,5).
    if (std::fabs(d.x) > DV_Tolerance::Length && std::fabs(d.y) > DV_Tolerance::Length) {
        const double nz = std::isnormal(d.z) ? z / d.z : z;
        return {x / d.x, y / d.y, nz, true};
    }
    return *this;
}

// The compound operators return a copy, so changing the returned vector does not change this one.
DV_Vector DV_Vector::operator*=(double s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
}

DV_Vector DV_Vector::operator/=(double s) {
    if (std::fabs(s) > DV_Tolerance::Length) {
        x /= s;
        y /= s;
        z /= s;
    }
    return *this;
}

DV_Vector DV_Vector::operator*=(const DV_Vector& b) {
    x *= b.x;
    y *= b.y;
    z *= b.z;
    return *this;
}

DV_Vector DV_Vector::operator/=(const DV_Vector& d) {
    // operator/ always marks its result valid, so the flag is saved and restored.
    const bool keep = valid;
    *this = *this / d;
    valid = keep;
    return *this;
}

DV_Vector DV_Vector::multiply2D(const DV_Vector& f) const { return {x * f.x, y * f.y, 0.0, true}; }
// Unlike operator/, there is no tolerance check: every component is divided as is.
DV_Vector DV_Vector::divide(const DV_Vector& d) const { return {x / d.x, y / d.y, z / d.z, true}; }
DV_Vector DV_Vector::abs() const { return {std::fabs(x), std::fabs(y), std::fabs(z), true}; }

DV_Vector DV_Vector::lerp(const DV_Vector& b, double t) const {
    // t = 0 gives this point and t = 1 gives b, with z set to 0. For example, (0,0) to (10,4) at t
    // = 0.25 gives (2.5,1).
    return {x + (b.x - x) * t, y + (b.y - y) * t, 0.0, true};
}


DV_Vector DV_Vector::crossP(const DV_Vector& a, const DV_Vector& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, true};
}

DV_Vector DV_Vector::minimum(const DV_Vector& a, const DV_Vector& b) {
    // An invalid operand is ignored, so an invalid start value lets a bounding-box scan adopt the
    // first point.
    if (!b.valid) return a;
    if (!a.valid) return b;
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z), true};
}

DV_Vector DV_Vector::maximum(const DV_Vector& a, const DV_Vector& b) {
    if (!b.valid) return a;
    if (!a.valid) return b;
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z), true};
}

// Keeps the valid flag, unlike the arithmetic operators.
DV_Vector DV_Vector::negated() const { return {-x, -y, -z, valid}; }

DV_Vector DV_Vector::roundXY() {
    // nearbyint follows the current rounding mode, which by default sends halves to the even
    // neighbour: 2.5 becomes 2.
    x = std::nearbyint(x);
    y = std::nearbyint(y);
    return *this;
}

// ---- measures ----

double DV_Vector::magnitude() const {
    // hypot avoids overflow in the squares. An invalid vector has magnitude 0, while lengthOrNaN
    // reports NaN.
    return valid ? std::hypot(std::hypot(x, y), z) : 0.0;
}

double DV_Vector::lengthOrNaN() const {
    return valid ? std::sqrt(x * x + y * y + z * z) : std::numeric_limits<double>::quiet_NaN();
}

double DV_Vector::squared() const {
    // An invalid vector reports NoDistance rather than 0.
    return valid ? x * x + y * y + z * z : DV_Tolerance::NoDistance;
}

double DV_Vector::distanceTo(const DV_Vector& b) const {
    if (!valid || !b.valid) return DV_Tolerance::NoDistance;
    return std::hypot(std::hypot(x - b.x, y - b.y), z - b.z);
}

double DV_Vector::angle() const {
    // The valid flag is not checked. The result lies in [0, 2π).
    return correctAngle(std::atan2(y, x));
}

double DV_Vector::angleTo(const DV_Vector& b) const {
    if (!valid || !b.valid) return 0.0;
    return (b - *this).angle();
}

double DV_Vector::angleBetween(const DV_Vector& b, const DV_Vector& c) const {
    if (!valid || !b.valid || !c.valid) return 0.0;
    const DV_Vector u = b - *this;
    const DV_Vector v = c - *this;
    // atan2(cross, dot) is the counterclockwise angle from the direction to b to the direction to
    // c. With this at the origin, b = (1,0) and c = (0,1): cross 1, dot 0, result π/2.
    return correctAngle(std::atan2(u.x * v.y - v.x * u.y, v.y * u.y + v.x * u.x));
}

double DV_Vector::signedAngleBetween(const DV_Vector& b, const DV_Vector& c) const {
    // Angle of b minus angle of c, wrapped into [−π, π]. With the example above it gives −π/2, the
    // opposite sign to angleBetween.
    double a = std::atan2(b.y - y, b.x - x) - std::atan2(c.y - y, c.x - x);
    if (a > DV_Math::Pi)
        a -= DV_Math::TwoPi;
    else if (a < -DV_Math::Pi)
        a += DV_Math::TwoPi;
    return a;
}

// Returns t with this + t·(b − this) the foot of p, where t in [0,1] lies on the segment. Example:
// this (0,0), b (4,0), p (1,3) gives 4/16 = 0.25.
double DV_Vector::projectionParameter(const DV_Vector& b, const DV_Vector& p) const {
    const DV_Vector ab = b - *this;
    const double len2 = ab.dotP3(ab);
    // For a degenerate segment, the distance from this point to p is returned instead of a
    // parameter.
    if (len2 < DV_Tolerance::Squared) return distanceTo(p);
    return (p - *this).dotP3(ab) / len2;
}

double DV_Vector::segmentParameter(const DV_Vector& s, const DV_Vector& e, const DV_Vector& p) {
    return s.projectionParameter(e, p);
}

// ---- comparison ----

bool DV_Vector::operator==(const DV_Vector& b) const {
    // An invalid vector never equals anything, not even itself.
    return valid && b.valid && std::fabs(x - b.x) < DV_Tolerance::Point &&
           std::fabs(y - b.y) < DV_Tolerance::Point && std::fabs(z - b.z) < DV_Tolerance::Point;
}

bool DV_Vector::equals2D(const DV_Vector& b, double tol) const {
    // Unlike operator==, the valid flags only have to match, so two invalid vectors with close
    // coordinates compare equal.
    return std::fabs(x - b.x) < tol && std::fabs(y - b.y) < tol && valid == b.valid;
}

bool DV_Vector::equals3D(const DV_Vector& b, double tol) const {
    return equals2D(b, tol) && std::fabs(z - b.z) < tol;
}

bool DV_Vector::lessThan(const DV_Vector& b) const {
    // Lexicographic on x, then y, then z. Differences below the Length tolerance count as ties.
    if (std::fabs(x - b.x) >= DV_Tolerance::Length) return x < b.x;
    if (std::fabs(y - b.y) >= DV_Tolerance::Length) return y < b.y;
    if (std::fabs(z - b.z) >= DV_Tolerance::Length) return z < b.z;
    return false;
}

bool DV_Vector::isInWindow(const DV_Vector& c1, const DV_Vector& c2) const {
    return valid && NQ_RectArea(c1, c2).inArea(*this, 0.0);
}

// Unlike isInWindow, the corners must already be ordered lo ≤ hi. z is ignored.
bool DV_Vector::isInWindowOrdered(const DV_Vector& lo, const DV_Vector& hi) const {
    return valid && lo.x <= x && x <= hi.x && lo.y <= y && y <= hi.y;
}

bool DV_Vector::isInBox(const DV_Vector& c1, const DV_Vector& c2) const {
    // The valid flags are not checked, and z must also lie inside the box.
    const DV_Vector lo = minimum(c1, c2);
    const DV_Vector hi = maximum(c1, c2);
    return lo.x <= x && x <= hi.x && lo.y <= y && y <= hi.y && lo.z <= z && z <= hi.z;
}

int DV_Vector::cornerCode(const DV_Vector& b) const {
    // Position of this point relative to b: 0 up-left, 1 up-right, 2 down-right, 3 down-left, the
    // same order as rectangleCorner's index. If x or y is equal to b's, the result is −1.
    if (x < b.x && y > b.y) return 0;
    if (x > b.x && y > b.y) return 1;
    if (x > b.x && y < b.y) return 2;
    if (x < b.x && y < b.y) return 3;
    return -1;
}

// ---- transforms ----

DV_Vector DV_Vector::move(const DV_Vector& v) {
    *this += v;
    return *this;
}

DV_Vector DV_Vector::rotate(double angle) {
    return rotate(DV_Vector(angle));
}

DV_Vector DV_Vector::rotate(const DV_Vector& center, double angle) {
    return rotate(center, DV_Vector(angle));
}

DV_Vector DV_Vector::rotate(const DV_Vector& center, const DV_Vector& u) {
    // Rotates about center by translating there, rotating, and translating back.
    DV_Vector d = *this - center;
    d.rotate(u);
    *this = center + d;
    return *this;
}

DV_Vector DV_Vector::scale(double s) {
    // Only x and y are scaled; z keeps its value.
    x *= s;
    y *= s;
    return *this;
}

DV_Vector DV_Vector::scale(const DV_Vector& f) {
    x *= f.x;
    y *= f.y;
    return *this;
}

DV_Vector DV_Vector::scale(const DV_Vector& c, const DV_Vector& f) {
    x = (x - c.x) * f.x + c.x;
    y = (y - c.y) * f.y + c.y;
    // Marks the point valid whatever it was before.
    valid = true;
    return *this;
}

DV_Vector DV_Vector::mirror(const DV_Vector& a, const DV_Vector& b) {
    const DV_Vector d = b - a;
    const double len2 = d.dotP3(d);
    // A degenerate axis returns an invalid vector and leaves this point unchanged.
    if (len2 < DV_Tolerance::Squared) return DV_Vector(false);
    // len2 is known to be positive here; a guarded division would leave short axes unscaled.
    const double t = (*this - a).dotP3(d) / len2;
    const DV_Vector foot = a + d * t;
    *this = foot * 2.0 - *this;
    return *this;
}

DV_Vector DV_Vector::shear(const DV_Vector& base, double angleX, double angleY) {
    // No clamping: a sheared drawing may lie anywhere, and clamping would flatten it.
    const double oldX = x;
    x = x + std::tan(angleX) * (y - base.y);
    y = y + std::tan(angleY) * (oldX - base.x);
    return *this;
}

DV_Vector DV_Vector::transform(const DV_Affine2D& map) {
    return transform(map.matrix(), map.offset());
}

DV_Vector DV_Vector::transformLinear(const double* m) {
    // Applies only the linear part, with a zero offset.
    static const double zero[2] = {0.0, 0.0};
    return transform(m, zero);
}

DV_Vector DV_Vector::unitVector() const {
    // For an invalid vector the length is NaN, both tests fail and the vector comes back
    // unchanged. A length below the Fine tolerance gives an invalid vector. (3,4,0) becomes
    // (0.6,0.8,0).
    const double m = lengthOrNaN();
    if (m < DV_Tolerance::Fine) return DV_Vector(false);
    if (std::fabs(m) > DV_Tolerance::Length) return {x / m, y / m, z / m, true};
    return *this;
}

DV_Vector DV_Vector::normalize() {
    *this = unitVector();
    return *this;
}

std::ostream& operator<<(std::ostream& os, const DV_Vector& v) {
    if (v.valid)
        os << v.x << "/" << v.y << "/" << v.z;
    else
        os << "invalid vector";
    return os;
}

// ---- DV_VectorSolutions ----

DV_Vector DV_VectorSolutions::get(std::size_t i) const {
    // An index past the end yields an invalid vector.
    return i < m_vector.size() ? m_vector[i] : DV_Vector(false);
}

void DV_VectorSolutions::set(std::size_t i, const DV_Vector& v) {
    // Writing past the end grows the list to i + 1 and fills every new slot with v. On a list of
    // size 1, set(3, v) sets slots 1, 2 and 3.
    if (i < m_vector.size())
        m_vector[i] = v;
    else
        m_vector.resize(i + 1, v);
}

void DV_VectorSolutions::push_back(const DV_VectorSolutions& other) {
    m_vector.insert(m_vector.end(), other.m_vector.begin(), other.m_vector.end());
}

void DV_VectorSolutions::removeAt(std::size_t i) {
    if (i < m_vector.size()) m_vector.erase(m_vector.begin() + static_cast<std::ptrdiff_t>(i));
}

void DV_VectorSolutions::clear() {
    m_vector.clear();
    // Also resets the tangent flag.
    m_tangent = false;
}

void DV_VectorSolutions::reverse() {
    std::reverse(m_vector.begin(), m_vector.end());
}

bool DV_VectorSolutions::hasValid() const {
    return std::any_of(m_vector.begin(), m_vector.end(), [](const DV_Vector& v) { return v.valid; });
}

DV_Vector DV_VectorSolutions::getClosest(const DV_Vector& point, double* dist,
                                         std::size_t* index) const {
    // Invalid entries are skipped, and ties keep the earlier index. With no valid entry, the
    // result is invalid, the index is 0 and the distance is sqrt(NoDistance).
    DV_Vector best(false);
    std::size_t bestIndex = 0;
    double best2 = DV_Tolerance::NoDistance;
    for (std::size_t i = 0; i < m_vector.size(); ++i) {
        const DV_Vector& v = m_vector[i];
        if (!v.valid) continue;
        const double d2 = point.squaredTo(v);
        if (d2 < best2) {
            best = v;
            bestIndex = i;
            best2 = d2;
        }
    }
    if (dist) *dist = std::sqrt(best2);
    if (index) *index = bestIndex;
    return best;
}

double DV_VectorSolutions::getClosestDistance(const DV_Vector& point, int counts) const {
    std::size_t n = m_vector.size();
    // Only the first counts entries are searched; a negative count searches all. With no valid
    // entry, the result is sqrt(1e20) = 1e10.
    if (counts >= 0 && static_cast<std::size_t>(counts) < n) n = static_cast<std::size_t>(counts);
    double best2 = 1e20;
    for (std::size_t i = 0; i < n; ++i) {
        if (!m_vector[i].valid) continue;
        best2 = std::min(best2, point.squaredTo(m_vector[i]));
    }
    return std::sqrt(best2);
}

void DV_VectorSolutions::sortByDistance(const DV_Vector& point) {
    // std::sort is not stable, so equally distant points may change order. Distances are
    // recomputed on every comparison.
    std::sort(m_vector.begin(), m_vector.end(), [&point](const DV_Vector& a, const DV_Vector& b) {
        return point.distanceTo(a) < point.distanceTo(b);
    });
}

void DV_VectorSolutions::addSegmentIntersection(const DV_Vector& a, const DV_Vector& b,
                                                const DV_Vector& c, const DV_Vector& d) {
    // Signed areas: s1 and s2 place c and d relative to line a-b, s3 places a relative to c-d, and
    // s3 + s1 − s2 gives b's side without a fourth cross product.
    auto cross = [](const DV_Vector& u, const DV_Vector& v) { return u.x * v.y - u.y * v.x; };
    const double s1 = cross(a - c, b - c);
    const double s2 = cross(a - d, b - d);
    const double s3 = cross(c - a, d - a);
    if (s1 * s2 > DV_Tolerance::Length) return;              // c, d on one side of a-b
    if ((s3 + s1 - s2) * s3 > DV_Tolerance::Length) return;  // a, b on one side of c-d
    if (std::fabs(s1 - s2) <= DV_Tolerance::Length) return;  // parallel
    // Parameter along a-b. Example: a (0,0), b (2,0), c (1,−1), d (1,1) gives s1 = −2, s2 = 2, s3
    // = 2, t = 2/4 = 0.5, so the point is (1,0).
    const double t = s3 / (s2 - s1);
    m_vector.emplace_back(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), 0.0, true);
}

DV_VectorSolutions DV_VectorSolutions::flipXY() const {
    // The copy marks every point valid with z 0 and leaves the tangent flag at its default; swapXY
    // keeps z and the flags.
    DV_VectorSolutions out;
    out.m_vector.reserve(m_vector.size());
    for (const DV_Vector& v : m_vector) out.m_vector.push_back(v.flipXY());
    return out;
}

void DV_VectorSolutions::swapXY() {
    for (DV_Vector& v : m_vector) std::swap(v.x, v.y);
}

void DV_VectorSolutions::move(const DV_Vector& d) {
    for (DV_Vector& v : m_vector)
        if (v.valid) v.move(d);
}

void DV_VectorSolutions::rotate(double angle) {
    rotate(DV_Vector(angle));
}

void DV_VectorSolutions::rotate(const DV_Vector& angleVector) {
    for (DV_Vector& v : m_vector)
        if (v.valid) v.rotate(angleVector);
}

void DV_VectorSolutions::rotate(const DV_Vector& center, double angle) {
    // The unit rotation vector is built once for all points.
    const DV_Vector u(angle);
    for (DV_Vector& v : m_vector)
        if (v.valid) v.rotate(center, u);
}

void DV_VectorSolutions::scale(const DV_Vector& factor) {
    for (DV_Vector& v : m_vector)
        if (v.valid) v.scale(factor);
}

std::ostream& operator<<(std::ostream& os, const DV_VectorSolutions& s) {
    for (const DV_Vector& v : s) os << "(" << v << ")\n";
    os << " tangent: " << (s.isTangent() ? 1 : 0) << "\n";
    return os;
}

// ---- DV_Affine2D ----

DV_Affine2D::DV_Affine2D() : m_matrix(m_own), m_offset(m_own + 4) {}

DV_Affine2D::DV_Affine2D(double* matrix, double* offset)
    : m_matrix(matrix ? matrix : m_own), m_offset(offset ? offset : m_own + 4) {}

DV_Affine2D::DV_Affine2D(const DV_Affine2D& other) : DV_Affine2D() {
    *this = other;
}

DV_Affine2D& DV_Affine2D::operator=(const DV_Affine2D& other) {
    if (this == &other) return *this;
    // Pointers into the other object's own storage are rebased onto this one. External arrays are
    // shared, so both maps then write the same caller memory.
    std::copy(other.m_own, other.m_own + 6, m_own);
    m_matrix = other.m_matrix == other.m_own ? m_own : other.m_matrix;
    m_offset = other.m_offset == other.m_own + 4 ? m_own + 4 : other.m_offset;
    return *this;
}

DV_Vector DV_Affine2D::apply(const DV_Vector& p) const {
    // Row-major: x' = m0·x + m1·y + o0 and y' = m2·x + m3·y + o1.
    return {m_matrix[0] * p.x + m_matrix[1] * p.y + m_offset[0],
            m_matrix[2] * p.x + m_matrix[3] * p.y + m_offset[1], 0.0, true};
}

void DV_Affine2D::move(const DV_Vector& v) {
    // The translation is added after the existing map.
    m_offset[0] += v.x;
    m_offset[1] += v.y;
}

void DV_Affine2D::rotate(const DV_Vector& center, const DV_Vector& u) {
    move(-center);
    double* m = m_matrix;
    double* o = m_offset;
    // Premultiplies by [[u.x, −u.y], [u.y, u.x]], rotating both rows and the offset. A non-unit u
    // also scales by its length. With u = (0,1), the offset (1,0) becomes (0,1).
    const double m00 = u.x * m[0] - u.y * m[2];
    const double m10 = u.y * m[0] + u.x * m[2];
    const double m01 = u.x * m[1] - u.y * m[3];
    const double m11 = u.y * m[1] + u.x * m[3];
    const double dx = u.x * o[0] - u.y * o[1];
    const double dy = u.y * o[0] + u.x * o[1];
    m[0] = m00;
    m[1] = m01;
    m[2] = m10;
    m[3] = m11;
    o[0] = dx;
    o[1] = dy;
    move(center);
}

void DV_Affine2D::rotate(const DV_Vector& angleVector) {
    rotate(DV_Vector(0.0, 0.0), angleVector);
}

void DV_Affine2D::scale(const DV_Vector& center, const DV_Vector& f) {
    move(-center);
    // The x row and x offset scale by f.x, and the y row and y offset by f.y, applied about center
    // through the moves around it.
    m_matrix[0] *= f.x;
    m_matrix[1] *= f.x;
    m_offset[0] *= f.x;
    m_matrix[2] *= f.y;
    m_matrix[3] *= f.y;
    m_offset[1] *= f.y;
    move(center);
}

void DV_Affine2D::scale(const DV_Vector& factor) {
    scale(DV_Vector(0.0, 0.0), factor);
}

void DV_Affine2D::shear(const DV_Vector& base, double kx, double ky) {
    move(-base);
    double* m = m_matrix;
    double* o = m_offset;
    // Old values are saved so the y row is built from the unsheared x row. Here kx and ky are
    // factors, not angles as in DV_Vector::shear.
    const double m00 = m[0], m01 = m[1], m10 = m[2], m11 = m[3], dx = o[0], dy = o[1];
    m[0] = m00 + kx * m10;
    m[1] = m01 + kx * m11;
    o[0] = dx + kx * dy;
    m[2] = m10 + ky * m00;
    m[3] = m11 + ky * m01;
    o[1] = dy + ky * dx;
    move(base);
}

void DV_Affine2D::shear(double kx, double ky) {
    shear(DV_Vector(0.0, 0.0), kx, ky);
}

void DV_Affine2D::flipY(double y0) {
    // Reflects the output in the line y = y0: y' = 2·y0 − y.
    m_matrix[2] = -m_matrix[2];
    m_matrix[3] = -m_matrix[3];
    m_offset[1] = 2.0 * y0 - m_offset[1];
}

void DV_Affine2D::mirror(const DV_Vector& a, const DV_Vector& b) {
    DV_Vector u = b - a;
    u.normalize();
    // A degenerate axis has no direction: rotating by the invalid zero vector would
    // collapse the whole map to a point.
    if (!u.valid) return;
    const DV_Vector c = (a + b) / 2.0;
    // (u.x, −u.y) rotates by minus the axis angle, so the axis lies horizontal through its
    // midpoint c. flipY then reflects it, and rotating back by u restores the axis direction.
    rotate(c, DV_Vector(u.x, -u.y));
    flipY(c.y);
    rotate(c, DV_Vector(u.x, u.y));
}

// ---- point lists ----

void transformPoints(std::vector<DV_Vector>& list, const double* matrix, const double* offset) {
    // Invalid points are left unchanged.
    for (DV_Vector& p : list)
        if (p.valid) p.transform(matrix, offset);
}

void mirrorPoints(std::vector<DV_Vector>& list, const DV_Vector& a, const DV_Vector& b) {
    const DV_Vector d = b - a;
    // A degenerate axis is checked once, leaving the whole list unchanged.
    if (d.dotP3(d) < DV_Tolerance::Squared) return;
    for (DV_Vector& p : list)
        if (p.valid) p.mirror(a, b);
}

void rotatePoints(std::vector<DV_Vector>& list, const DV_Vector& center,
                  const DV_Vector& angleVector) {
    for (DV_Vector& p : list)
        if (p.valid) p.rotate(center, angleVector);
}

void scalePoints(std::vector<DV_Vector>& list, const DV_Vector& center, const DV_Vector& factor) {
    for (DV_Vector& p : list)
        if (p.valid) p.scale(center, factor);
}

void shearPoints(std::vector<DV_Vector>& list, const DV_Vector& base, double angleX,
                 double angleY) {
    for (DV_Vector& p : list)
        if (p.valid) p.shear(base, angleX, angleY);
}

double pointsPathLength(const std::vector<DV_Vector>& list, double minimum) {
    // An empty list gives 0 regardless of minimum. A single point gives max(minimum, 0).
    if (list.empty()) return 0.0;
    double sum = 0.0;
    for (std::size_t i = 1; i < list.size(); ++i) sum += list[i - 1].distanceTo(list[i]);
    return std::max(minimum, sum);
}

void pointsBoundingBox(const std::vector<DV_Vector>& list, DV_Vector& min, DV_Vector& max) {
    // min and max are in-out. Starting them invalid yields the box of the valid points, and an
    // empty list leaves them unchanged.
    for (const DV_Vector& p : list) {
        min = DV_Vector::minimum(p, min);
        max = DV_Vector::maximum(p, max);
    }
}

void pointsBoundingBoxMaxFirst(const std::vector<DV_Vector>& list, DV_Vector& max,
                               DV_Vector& min) {
    // Same scan as pointsBoundingBox with the output arguments in the other order.
    pointsBoundingBox(list, min, max);
}

DV_Vector pointsCentroid(const std::vector<DV_Vector>& list) {
    DV_Vector sum(0.0, 0.0, 0.0, true);
    // Invalid points are summed too. An empty list gives a valid (0,0,0).
    for (const DV_Vector& p : list) {
        sum.x += p.x;
        sum.y += p.y;
        sum.z += p.z;
    }
    const double n = static_cast<double>(list.size());
    if (n > DV_Tolerance::Length) sum = sum / n;
    sum.valid = true;
    return sum;
}

DV_Vector rectangleCorner(const DV_Vector& a, const DV_Vector& b, int index) {
    // A rectangle with zero width or height, or an index outside 0 to 3, gives the origin.
    if (a.x == b.x || a.y == b.y || index < 0 || index > 3) return {0.0, 0.0, 0.0, true};
    const double left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const double bottom = std::min(a.y, b.y), top = std::max(a.y, b.y);
    static const bool isRight[4] = {false, true, true, false};
    static const bool isTop[4] = {true, true, false, false};
    const double cx = isRight[index] ? right : left;
    const double cy = isTop[index] ? top : bottom;
    // If an input point is already that corner, it is returned as is, keeping its z and flag;
    // otherwise z is 0.
    if (a.x == cx && a.y == cy) return a;
    if (b.x == cx && b.y == cy) return b;
    return {cx, cy, 0.0, true};
}
