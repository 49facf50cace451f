#pragma once
// Points, directions and factors of the CAD core, lists of candidate points, and 2D affine maps.
// Geometry never throws to report a missing point: it returns an invalid vector.

#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include <iosfwd>
#include <utility>
#include <vector>

#include "engine/base/dv_tolerances.h"

class DV_Affine2D;

class DV_Vector {
public:
    constexpr DV_Vector() = default;
    constexpr DV_Vector(double vx, double vy, double vz = 0.0, bool isValid = true)
        : x(vx), y(vy), z(vz), valid(isValid) {}
    // Zero vector with the given validity.
    explicit constexpr DV_Vector(bool isValid) : valid(isValid) {}
    // Unit vector at the angle (radians).
    explicit DV_Vector(double angle);

    static DV_Vector polar(double r, double angle);
    void setPolar(double r, double angle);
    void setUnitFromAngle(double angle);

    explicit operator bool() const { return valid; }
    bool isValid() const { return valid; }
    // Valid, and every coordinate finite and strictly inside ±1e12.
    bool isFiniteValid() const;
    double component(int i) const;
    DV_Vector flipXY() const;

    // Arithmetic. Binary results are valid; compound forms keep this vector's flag.
    DV_Vector operator+(const DV_Vector& b) const;
    DV_Vector operator-(const DV_Vector& b) const;
    DV_Vector operator-() const;
    DV_Vector operator*(double s) const;
    // Division by |s| <= 1e-10 returns an unchanged copy.
    DV_Vector operator/(double s) const;
    DV_Vector operator+(double s) const;
    DV_Vector operator-(double s) const;
    DV_Vector operator*(const DV_Vector& b) const;
    DV_Vector operator/(const DV_Vector& d) const;
    DV_Vector operator+=(const DV_Vector& b);
    DV_Vector operator-=(const DV_Vector& b);
    DV_Vector operator*=(double s);
    DV_Vector operator/=(double s);
    DV_Vector operator*=(const DV_Vector& b);
    DV_Vector operator/=(const DV_Vector& d);

    DV_Vector multiply2D(const DV_Vector& f) const;
    // Unguarded component-wise division.
    DV_Vector divide(const DV_Vector& d) const;
    DV_Vector abs() const;
    DV_Vector lerp(const DV_Vector& b, double t) const;
    double dotP(const DV_Vector& b) const;   // 2D
    double dotP3(const DV_Vector& b) const;  // 3D
    static DV_Vector crossP(const DV_Vector& a, const DV_Vector& b);
    static DV_Vector minimum(const DV_Vector& a, const DV_Vector& b);
    static DV_Vector maximum(const DV_Vector& a, const DV_Vector& b);
    DV_Vector negated() const;
    DV_Vector roundXY();

    // Measures. An invalid operand gives 0 (magnitude), NaN (lengthOrNaN) or 1e10.
    double magnitude() const;
    double lengthOrNaN() const;
    double squared() const;
    double distanceTo(const DV_Vector& b) const;
    double squaredTo(const DV_Vector& b) const;
    double angle() const;
    double angleTo(const DV_Vector& b) const;
    double angleBetween(const DV_Vector& b, const DV_Vector& c) const;
    double signedAngleBetween(const DV_Vector& b, const DV_Vector& c) const;
    double projectionParameter(const DV_Vector& b, const DV_Vector& p) const;
    // Parameter of p projected on s->e (0 at s, 1 at e); for a degenerate segment the
    // distance s-p (1e10 when either is invalid).
    static double segmentParameter(const DV_Vector& s, const DV_Vector& e, const DV_Vector& p);

    // Comparison and containment.
    bool operator==(const DV_Vector& b) const;
    bool operator!=(const DV_Vector& b) const { return !(*this == b); }
    bool operator!=(bool b) const { return valid != b; }
    bool equals2D(const DV_Vector& b, double tol = DV_Tolerance::Point) const;
    bool equals3D(const DV_Vector& b, double tol = DV_Tolerance::Point) const;
    bool lessThan(const DV_Vector& b) const;
    static bool lessThan(const DV_Vector& a, const DV_Vector& b) { return a.lessThan(b); }
    bool isInWindow(const DV_Vector& c1, const DV_Vector& c2) const;
    bool isInWindowOrdered(const DV_Vector& lo, const DV_Vector& hi) const;
    bool isInBox(const DV_Vector& c1, const DV_Vector& c2) const;
    bool isInBox(const std::pair<DV_Vector, DV_Vector>& corners) const {
        return isInBox(corners.first, corners.second);
    }
    int cornerCode(const DV_Vector& b) const;

    // In-place transforms; each returns a copy of the result.
    DV_Vector move(const DV_Vector& v);
    DV_Vector rotate(double angle);
    DV_Vector rotate(const DV_Vector& angleVector);
    DV_Vector rotate(const DV_Vector& center, double angle);
    DV_Vector rotate(const DV_Vector& center, const DV_Vector& angleVector);
    DV_Vector scale(double s);
    DV_Vector scale(const DV_Vector& factor);
    DV_Vector scale(const DV_Vector& center, const DV_Vector& factor);
    // Reflection about the axis a-b; a degenerate axis leaves this unchanged and returns invalid.
    DV_Vector mirror(const DV_Vector& a, const DV_Vector& b);
    DV_Vector shear(const DV_Vector& base, double angleX, double angleY);
    // matrix: m00, m01, m10, m11; offset: dx, dy.
    DV_Vector transform(const double* matrix, const double* offset);
    DV_Vector transform(const DV_Affine2D& map);
    DV_Vector transformLinear(const double* matrix);
    DV_Vector unitVector() const;
    DV_Vector normalize();

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    bool valid = false;
};


// The hot arithmetic is inline: point lists run through it millions of times per job.
inline DV_Vector DV_Vector::operator+(const DV_Vector& b) const { return {x + b.x, y + b.y, z + b.z, true}; }
inline DV_Vector DV_Vector::operator-(const DV_Vector& b) const { return {x - b.x, y - b.y, z - b.z, true}; }
inline DV_Vector DV_Vector::operator-() const { return {-x, -y, -z, true}; }
inline DV_Vector DV_Vector::operator*(double s) const { return {x * s, y * s, z * s, true}; }
inline double DV_Vector::dotP(const DV_Vector& b) const { return x * b.x + y * b.y; }
inline double DV_Vector::dotP3(const DV_Vector& b) const { return x * b.x + y * b.y + z * b.z; }

inline DV_Vector DV_Vector::operator+=(const DV_Vector& b) {
    x += b.x;
    y += b.y;
    z += b.z;
    return *this;
}

inline DV_Vector DV_Vector::operator-=(const DV_Vector& b) {
    x -= b.x;
    y -= b.y;
    z -= b.z;
    return *this;
}

inline double DV_Vector::squaredTo(const DV_Vector& b) const {
    if (!valid || !b.valid) return DV_Tolerance::NoDistance;
    const double dx = x - b.x, dy = y - b.y, dz = z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

inline DV_Vector DV_Vector::rotate(const DV_Vector& u) {
    const double nx = x * u.x - y * u.y;
    const double ny = x * u.y + y * u.x;
    x = nx;
    y = ny;
    return *this;
}

inline DV_Vector DV_Vector::transform(const double* m, const double* o) {
    const double nx = m[0] * x + m[1] * y + o[0];
    const double ny = m[2] * x + m[3] * y + o[1];
    *this = DV_Vector(nx, ny, 0.0, true);
    return *this;
}

static_assert(std::is_trivially_copyable<DV_Vector>::value, "DV_Vector is passed by value");

inline DV_Vector operator*(double s, const DV_Vector& v) { return v * s; }

// Strict weak order for sorted sets and maps keyed by points (coordinates within 1e-10 tie).
struct DV_VectorLess {
    bool operator()(const DV_Vector& a, const DV_Vector& b) const { return a.lessThan(b); }
};

std::ostream& operator<<(std::ostream& os, const DV_Vector& v);

// A list of candidate points (intersections, tangent points, snaps) with a tangent flag.
class DV_VectorSolutions {
public:
    DV_VectorSolutions() = default;
    DV_VectorSolutions(std::initializer_list<DV_Vector> list) : m_vector(list) {}
    DV_VectorSolutions(const std::vector<DV_Vector>& list) : m_vector(list) {}
    explicit DV_VectorSolutions(int n) : m_vector(n > 0 ? static_cast<std::size_t>(n) : 0) {}

    std::size_t size() const { return m_vector.size(); }
    bool empty() const { return m_vector.empty(); }
    std::vector<DV_Vector>::const_iterator begin() const { return m_vector.begin(); }
    std::vector<DV_Vector>::const_iterator end() const { return m_vector.end(); }
    std::vector<DV_Vector>::iterator begin() { return m_vector.begin(); }
    std::vector<DV_Vector>::iterator end() { return m_vector.end(); }
    const std::vector<DV_Vector>& getVector() const { return m_vector; }
    std::vector<DV_Vector>& getVector() { return m_vector; }

    const DV_Vector& operator[](std::size_t i) const { return m_vector[i]; }
    DV_Vector& operator[](std::size_t i) { return m_vector[i]; }
    // Throws std::out_of_range past the end.
    const DV_Vector& at(std::size_t i) const { return m_vector.at(i); }
    DV_Vector& at(std::size_t i) { return m_vector.at(i); }
    // The invalid zero vector past the end.
    DV_Vector get(std::size_t i) const;
    // Past the end, appends copies of v until index i exists.
    void set(std::size_t i, const DV_Vector& v);
    void push_back(const DV_Vector& v) { m_vector.push_back(v); }
    void push_back(const DV_VectorSolutions& other);
    void removeAt(std::size_t i);
    void resize(std::size_t n) { m_vector.resize(n); }
    void clear();
    void reverse();

    bool isTangent() const { return m_tangent; }
    void setTangent(bool t) { m_tangent = t; }
    bool hasValid() const;

    // Nearest valid element within 1e5 of point; invalid vector when none.
    DV_Vector getClosest(const DV_Vector& point, double* dist = nullptr,
                         std::size_t* index = nullptr) const;
    // Over the first counts elements (all when negative); 1e10 when none qualifies.
    double getClosestDistance(const DV_Vector& point, int counts = -1) const;
    void sortByDistance(const DV_Vector& point);
    // Appends the crossing of segments a-b and c-d (touching ends count); nothing when parallel
    // or apart.
    void addSegmentIntersection(const DV_Vector& a, const DV_Vector& b, const DV_Vector& c,
                                const DV_Vector& d);

    DV_VectorSolutions flipXY() const;
    void swapXY();
    void move(const DV_Vector& v);
    void rotate(double angle);
    void rotate(const DV_Vector& angleVector);
    void rotate(const DV_Vector& center, double angle);
    void scale(const DV_Vector& factor);

private:
    std::vector<DV_Vector> m_vector;
    bool m_tangent = false;
};

std::ostream& operator<<(std::ostream& os, const DV_VectorSolutions& s);

// 2D affine map x' = m00 x + m01 y + dx, y' = m10 x + m11 y + dy. Either a view that changes
// the caller's matrix[4] and offset[2] in place, or an owned identity.
class DV_Affine2D {
public:
    DV_Affine2D();
    DV_Affine2D(double* matrix, double* offset);
    // A copy of an owned map owns a copy of its numbers; a copy of a view views the same numbers.
    DV_Affine2D(const DV_Affine2D& other);
    DV_Affine2D& operator=(const DV_Affine2D& other);
    ~DV_Affine2D() = default;

    bool isView() const { return m_matrix != m_own; }
    double m00() const { return m_matrix[0]; }
    double m01() const { return m_matrix[1]; }
    double m10() const { return m_matrix[2]; }
    double m11() const { return m_matrix[3]; }
    double dx() const { return m_offset[0]; }
    double dy() const { return m_offset[1]; }
    const double* matrix() const { return m_matrix; }
    const double* offset() const { return m_offset; }

    DV_Vector apply(const DV_Vector& p) const;
    void move(const DV_Vector& v);
    void rotate(const DV_Vector& center, const DV_Vector& angleVector);
    void rotate(const DV_Vector& angleVector);
    void scale(const DV_Vector& center, const DV_Vector& factor);
    void scale(const DV_Vector& factor);
    // kx and ky are factors, not angles.
    void shear(const DV_Vector& base, double kx, double ky);
    void shear(double kx, double ky);
    void flipY(double y0);
    void mirror(const DV_Vector& a, const DV_Vector& b);

private:
    double m_own[6] = {1.0, 0.0, 0.0, 1.0, 0.0, 0.0};
    double* m_matrix;
    double* m_offset;
};

// Point-list helpers; invalid points are left untouched.
void transformPoints(std::vector<DV_Vector>& list, const double* matrix, const double* offset);
void mirrorPoints(std::vector<DV_Vector>& list, const DV_Vector& a, const DV_Vector& b);
void rotatePoints(std::vector<DV_Vector>& list, const DV_Vector& center,
                  const DV_Vector& angleVector);
void scalePoints(std::vector<DV_Vector>& list, const DV_Vector& center, const DV_Vector& factor);
void shearPoints(std::vector<DV_Vector>& list, const DV_Vector& base, double angleX,
                 double angleY);
// Length of the open path through the points, at least minimum for a non-empty list.
double pointsPathLength(const std::vector<DV_Vector>& list, double minimum);
// Widens min and max by every valid point; invalid corners are replaced by the first point.
void pointsBoundingBox(const std::vector<DV_Vector>& list, DV_Vector& min, DV_Vector& max);
void pointsBoundingBoxMaxFirst(const std::vector<DV_Vector>& list, DV_Vector& max,
                               DV_Vector& min);
DV_Vector pointsCentroid(const std::vector<DV_Vector>& list);
// Corner of the rectangle a-b: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
DV_Vector rectangleCorner(const DV_Vector& a, const DV_Vector& b, int index);
