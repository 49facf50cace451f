/*
 * Represents a line or conic in the plane as a x² + b xy + c y² + d x + e y + f = 0, holding the
 * second-order part as a symmetric 2x2 matrix, the first-order part as a 2-vector and f as a
 * constant, with flags for validity and for whether the matrix is in use. Most builders make a
 * curve in a standard position, rotate it about the origin and then move it, so rotate must
 * precede move. getIntersection reorders, flips or turns two forms before handing their
 * coefficient lists to the DV_Math solvers, then maps the answers back.
 */
#include "engine/base/nq_quadratic.h"

#include <cmath>
#include <iostream>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_vector.h"

namespace {

const char* const kQuadraticSource = "lib\\math\\nq_quadratic";

// Trace output in getIntersection is written only at debug level D_DEBUGGING or above.
bool traceSolvers() {
    return DV_DEBUG::instance()->getLevel() >= DV_DEBUG::D_DEBUGGING;
}

// Zero set of the form: the two axes x y = 0, used for pairs of perpendicular lines.
NQ_Quadratic axesPair() {
    // Only b = 1 is set, giving x*y = 0; rotating and moving it yields any pair of perpendicular
    // lines through a point.
    NQ_Quadratic q({0.0, 1.0, 0.0, 0.0, 0.0, 0.0});
    return q;
}

// Nearest point of the infinite line through start and end; the middle of a degenerate one.
DV_Vector projectOnLine(const DV_Vector& start, const DV_Vector& end, const DV_Vector& p) {
    // t = (p - start)·d / |d|²: for start (0,0), end (4,0) and p (1,3), t = 4/16 = 0.25, giving
    // (1,0).
    const DV_Vector d = end - start;
    const double l2 = d.x * d.x + d.y * d.y + d.z * d.z;
    if (l2 < DV_Tolerance::Squared)
        return (start + end) * 0.5;
    const DV_Vector sp = p - start;
    const double t = (sp.x * d.x + sp.y * d.y + sp.z * d.z) / l2;
    return start + d * t;
}

} // namespace

// The containers are sized to 2x2 and 2, then zeroed, because every other constructor writes into
// them by index.
NQ_Quadratic::NQ_Quadratic() : m_matrix(2, 2), m_linear(2) {
    m_matrix.clear();
    m_linear.clear();
}

NQ_Quadratic::NQ_Quadratic(const std::vector<double>& coefficients) : NQ_Quadratic() {
    if (coefficients.size() == 6) {
        m_matrix(0, 0) = coefficients[0];
        // The xy coefficient is split evenly over both off-diagonal entries to keep the matrix
        // symmetric; getCoefficients adds them back. A list of any size other than 6 or 3 leaves
        // the default state.
        m_matrix(0, 1) = m_matrix(1, 0) = 0.5 * coefficients[1];
        m_matrix(1, 1) = coefficients[2];
        m_linear(0) = coefficients[3];
        m_linear(1) = coefficients[4];
        m_constant = coefficients[5];
        m_quadratic = true;
        m_valid = true;
    } else if (coefficients.size() == 3) {
        m_linear(0) = coefficients[0];
        m_linear(1) = coefficients[1];
        m_constant = coefficients[2];
        m_quadratic = false;
        m_valid = true;
    }
}

// Delegating first gives the containers their sizes, since assignment skips them for an invalid or
// linear source.
NQ_Quadratic::NQ_Quadratic(const NQ_Quadratic& other) : NQ_Quadratic() {
    *this = other;
}

NQ_Quadratic& NQ_Quadratic::operator=(const NQ_Quadratic& other) {
    if (this == &other)
        return *this;
    m_quadratic = other.m_quadratic;
    m_valid = other.m_valid;
    // Numbers are copied only from a valid source, and the matrix only from a quadratic one;
    // otherwise this object keeps its earlier values, which getCoefficients does not read.
    if (m_valid) {
        m_constant = other.m_constant;
        m_linear = other.m_linear;
        if (m_quadratic)
            m_matrix = other.m_matrix;
    }
    return *this;
}

// The line through the midpoint m along a - m turned by HalfPi is the perpendicular bisector of
// a-b: a = (0,0), b = (2,0) gives x = 1.
NQ_Quadratic::NQ_Quadratic(const DV_Vector& a, const DV_Vector& b) : NQ_Quadratic() {
    const DV_Vector m = (a + b) * 0.5;
    DV_Vector dir = a - m;
    dir.rotate(DV_Math::HalfPi);
    *this = fromLine(m, m + dir);
}

NQ_Quadratic NQ_Quadratic::fromLine(const DV_Vector& start, const DV_Vector& end) {
    const DV_Vector d = end - start;
    // Both start and end satisfy -dy x + dx y + (dy ex - dx ey) = 0; start (0,0), end (1,0) gives
    // y = 0. Equal points give all-zero coefficients.
    return NQ_Quadratic({-d.y, d.x, -(-d.y * end.x + d.x * end.y)});
}

NQ_Quadratic NQ_Quadratic::fromCircle(const DV_Vector& center, double radius) {
    NQ_Quadratic q({1.0, 0.0, 1.0, 0.0, 0.0, -radius * radius});
    q.move(center);
    return q;
}

NQ_Quadratic NQ_Quadratic::fromEllipse(const DV_Vector& center, const DV_Vector& majorP, double ratio) {
    const double a2 = majorP.x * majorP.x + majorP.y * majorP.y + majorP.z * majorP.z;
    const double b2 = ratio * ratio * a2;
    if (a2 < DV_Tolerance::Squared || b2 < DV_Tolerance::Squared)
        return NQ_Quadratic();
    // The axis-aligned ellipse x²/a² + y²/b² = 1 is turned to the direction of majorP before
    // moving, because rotate works about the origin.
    NQ_Quadratic q({1.0 / a2, 0.0, 1.0 / b2, 0.0, 0.0, -1.0});
    q.rotate(majorP.angle());
    q.move(center);
    return q;
}

NQ_Quadratic NQ_Quadratic::centresTouchingLineThrough(const DV_Vector& start, const DV_Vector& end,
                                                      const DV_Vector& p) {
    const DV_Vector d = end - start;
    if (d.x * d.x + d.y * d.y + d.z * d.z < DV_Tolerance::Squared)
        return NQ_Quadratic();
    const DV_Vector f = projectOnLine(start, end, p);
    const DV_Vector fp = f - p;
    const double s = fp.x * fp.x + fp.y * fp.y + fp.z * fp.z;
    if (s < DV_Tolerance::Squared) {
        // p on the line: the centres lie on the perpendicular through p.
        return NQ_Quadratic({d.x, d.y, -(d.x * p.x + d.y * p.y)});
    }
    // Focus p, directrix the line: y^2 = 2 b x with its vertex midway.
    const double b = std::sqrt(s);
    const DV_Vector m = (f + p) * 0.5;
    // y² = 2 b x has its focus b/2 from the vertex m, which is exactly p. For the line y = 0 and p
    // (0,2): b = 2, m = (0,1), and the result is x² = 4(y - 1), equally far from p and the line.
    NQ_Quadratic q({0.0, 0.0, 1.0, -2.0 * b, 0.0, 0.0});
    q.rotate(m.angleTo(p));
    q.move(m);
    return q;
}

NQ_Quadratic NQ_Quadratic::centresTouchingCircleThrough(const DV_Vector& center, double radius,
                                                        const DV_Vector& p) {
    if (!center.valid)
        return NQ_Quadratic();
    // h is half the distance between the foci (centre and p) and k = radius/2 the semi-major axis.
    // For centre (0,0), radius 4, p (2,0): x²/4 + y²/3 = 1 about (1,0), which contains (3,0), 1
    // from p and 3 from the centre.
    const double h = center.distanceTo(p) * 0.5;
    const double k = radius * 0.5;
    if (std::fabs(h) < DV_Tolerance::Length || std::fabs(k) < DV_Tolerance::Length ||
        std::fabs(h - k) < DV_Tolerance::Length)
        return NQ_Quadratic();
    // Foci at the centre and p: an ellipse when p is inside the circle, else a hyperbola.
    NQ_Quadratic q({1.0 / (k * k), 0.0, 1.0 / (k * k - h * h), 0.0, 0.0, -1.0});
    const DV_Vector m = (center + p) * 0.5;
    q.rotate(m.angleTo(p));
    q.move(m);
    return q;
}

NQ_Quadratic NQ_Quadratic::centresTouchingTwoLines(const DV_Vector& start1, const DV_Vector& end1,
                                                   const DV_Vector& start2, const DV_Vector& end2) {
    // Parallel or coincident lines do not give exactly one crossing, so the result is the default
    // form.
    const DV_VectorSolutions sol = getIntersection(fromLine(start1, end1), fromLine(start2, end2));
    if (sol.size() != 1)
        return NQ_Quadratic();
    NQ_Quadratic q = axesPair();
    // The mean of the two line directions is one angle bisector; the turned axis pair also holds
    // the other, perpendicular one.
    q.rotate(0.5 * (start1.angleTo(end1) + start2.angleTo(end2)));
    q.move(sol.get(0));
    return q;
}

NQ_Quadratic NQ_Quadratic::centresTouchingCircleAndLine(const DV_Vector& center, double radius,
                                                        const DV_Vector& start, const DV_Vector& end,
                                                        bool mirror) {
    const DV_Vector d = end - start;
    const double len = std::hypot(d.x, d.y);
    // For a degenerate line o is zero, and the later call returns the default form for that same
    // degenerate line.
    DV_Vector o(false);
    if (len >= DV_Tolerance::Length)
        o = DV_Vector(-d.y / len, d.x / len, 0.0, true);
    o = o * radius;
    const DV_Vector f = projectOnLine(start, end, center);
    const DV_Vector fc = f - center;
    // By default the line is shifted by radius toward the circle centre's side; mirror shifts it
    // to the other side. The result is the centre locus for that shifted line through the centre.
    if (o.x * fc.x + o.y * fc.y > 0.0)
        o = -o;
    if (mirror)
        o = -o;
    return centresTouchingLineThrough(start + o, end + o, center);
}

NQ_Quadratic NQ_Quadratic::centresTouchingTwoCircles(const DV_Vector& center1, double radius1,
                                                     const DV_Vector& center2, double radius2) {
    // h is half the centre distance, s half the summed radii and g half their difference.
    const DV_Vector c12 = center1 - center2;
    const double h = std::hypot(c12.x, c12.y) * 0.5;
    const double s = std::fabs(radius1 + radius2) * 0.5;
    const double g = std::fabs(radius1 - radius2) * 0.5;
    const DV_Vector m = (center1 + center2) * 0.5;
    const double theta = m.angleTo(center1);
    if (s < DV_Tolerance::Length)
        return NQ_Quadratic();
    // When s > h the locus is an ellipse with semi-major s along the centre line and semi-minor
    // sqrt(s² - h²).
    if (s > h)
        return fromEllipse(m, DV_Vector(theta) * s, std::sqrt(s * s - h * h) / s);

    NQ_Quadratic q;
    if (g < DV_Tolerance::Length) {
        // Equal radii: the centre line and the perpendicular bisector.
        q = axesPair();
    } else {
        // Touching circles (h equal to g) have no hyperbola: its minor axis would be infinite.
        if (std::fabs(h * h - g * g) < DV_Tolerance::Squared)
            return NQ_Quadratic();
        // For circles (0,0) r 1 and (10,0) r 3: h = 5, g = 1, giving x² - y²/24 = 1 about (5,0).
        // Its vertex (4,0) is 4 and 6 from the centres, centre of a radius-3 circle touching both.
        q = NQ_Quadratic({1.0 / (g * g), 0.0, -1.0 / (h * h - g * g), 0.0, 0.0, -1.0});
    }
    q.rotate(theta);
    q.move(m);
    return q;
}

std::vector<double> NQ_Quadratic::getCoefficients() const {
    if (!m_valid)
        return {};
    if (!m_quadratic)
        return {m_linear(0), m_linear(1), m_constant};
    return {m_matrix(0, 0), m_matrix(0, 1) + m_matrix(1, 0), m_matrix(1, 1), m_linear(0), m_linear(1),
            m_constant};
}

NQ_Quadratic NQ_Quadratic::move(const DV_Vector& v) {
    if (!m_valid || !v.valid)
        return *this;
    // The constant must use the first-order terms before they change below. Circle x² + y² - 1
    // moved by (2,0) gives x² - 4x + y² + 3.
    m_constant -= m_linear(0) * v.x + m_linear(1) * v.y;
    if (m_quadratic) {
        const double cross = m_matrix(0, 1) + m_matrix(1, 0);
        m_linear(0) -= 2.0 * m_matrix(0, 0) * v.x + cross * v.y;
        m_linear(1) -= cross * v.x + 2.0 * m_matrix(1, 1) * v.y;
        m_constant += m_matrix(0, 0) * v.x * v.x + cross * v.x * v.y + m_matrix(1, 1) * v.y * v.y;
    }
    return *this;
}

NQ_Quadratic NQ_Quadratic::rotate(double angle) {
    namespace ublas = boost::numeric::ublas;
    // Row vector times r, and rᵀ M r, rotate the zero set counterclockwise: y = 0 turned by π/2
    // becomes -x = 0.
    const Matrix r = rotationMatrix(angle);
    m_linear = ublas::prod(m_linear, r);
    if (m_quadratic) {
        const Matrix mr = ublas::prod(m_matrix, r);
        m_matrix = ublas::prod(ublas::trans(r), mr);
    }
    return *this;
}

NQ_Quadratic NQ_Quadratic::rotate(const DV_Vector& center, double angle) {
    // Rotation about a point is a move to the origin, a turn, and a move back, in that order.
    move(-center);
    rotate(angle);
    move(center);
    return *this;
}

// Swapping roles of x and y mirrors the zero set about y = x.
NQ_Quadratic NQ_Quadratic::flipXY() const {
    NQ_Quadratic q(*this);
    if (q.m_quadratic) {
        std::swap(q.m_matrix(0, 0), q.m_matrix(1, 1));
        std::swap(q.m_matrix(0, 1), q.m_matrix(1, 0));
    }
    std::swap(q.m_linear(0), q.m_linear(1));
    return q;
}

NQ_Quadratic::Matrix NQ_Quadratic::rotationMatrix(double angle) {
    Matrix r(2, 2);
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    r(0, 0) = c;
    r(0, 1) = s;
    r(1, 0) = -s;
    r(1, 1) = c;
    return r;
}

DV_VectorSolutions NQ_Quadratic::getIntersection(const NQ_Quadratic& q1in, const NQ_Quadratic& q2in) {
    DV_VectorSolutions ret;
    if (!q1in.isValid() || !q2in.isValid())
        return ret;
    // A quadratic form, if there is one, comes first.
    const bool swap = !q1in.isQuadratic();
    // Only the first form can be quadratic when exactly one is, so the branches below need check
    // just one order.
    const NQ_Quadratic& q1 = swap ? q2in : q1in;
    const NQ_Quadratic& q2 = swap ? q1in : q2in;

    if (!q1.isQuadratic()) {
        std::vector<double> sn;
        // Each row is d, e and -f; no point is added when the system cannot be solved.
        if (DV_Math::solveLinearSystem({{q1.m_linear(0), q1.m_linear(1), -q1.m_constant},
                                        {q2.m_linear(0), q2.m_linear(1), -q2.m_constant}},
                                       sn))
            ret.push_back(DV_Vector(sn[0], sn[1], 0.0, true));
        return ret;
    }

    if (!q2.isQuadratic()) {
        // Flipping swaps d and e, so the recursive call fails this test and does not recurse
        // again.
        const double d = q2.m_linear(0);
        const double e = q2.m_linear(1);
        // Substitution divides by the x coefficient: keep it the larger one.
        if (std::fabs(e) > std::fabs(d) + DV_Math::MachineEpsilon)
            return getIntersection(q1.flipXY(), q2.flipXY()).flipXY();
        // A nearly vertical line is turned by 45 degrees with the conic; the solutions are turned
        // back by -45 degrees.
        if (std::fabs(e) < DV_Tolerance::Length) {
            // A line x = constant: turn both by 45 degrees so that y is not lost.
            NQ_Quadratic r1(q1);
            NQ_Quadratic r2(q2);
            r1.rotate(0.25 * DV_Math::Pi);
            r2.rotate(0.25 * DV_Math::Pi);
            ret = DV_Math::simultaneousLinearQuadraticSolver({r1.getCoefficients(), r2.getCoefficients()});
            ret.rotate(-0.25 * DV_Math::Pi);
            return ret;
        }
        return DV_Math::simultaneousLinearQuadraticSolver({q1.getCoefficients(), q2.getCoefficients()});
    }

    const auto noXTerms = [](const NQ_Quadratic& q) {
        return std::fabs(q.m_matrix(0, 0)) < DV_Tolerance::Length &&
               std::fabs(q.m_matrix(0, 1)) < DV_Tolerance::Length;
    };
    // Forms with only y² terms are flipped so the general solver sees x² terms; forms without any
    // second-order terms are rebuilt as lines.
    if (noXTerms(q1) && noXTerms(q2)) {
        if (std::fabs(q1.m_matrix(1, 1)) < DV_Tolerance::Length &&
            std::fabs(q2.m_matrix(1, 1)) < DV_Tolerance::Length) {
            return getIntersection(NQ_Quadratic({q1.m_linear(0), q1.m_linear(1), q1.m_constant}),
                                   NQ_Quadratic({q2.m_linear(0), q2.m_linear(1), q2.m_constant}));
        }
        return getIntersection(q1.flipXY(), q2.flipXY()).flipXY();
    }

    const bool trace = traceSolvers();
    if (trace) {
        DV_DEBUG::printLocation(kQuadraticSource, "getIntersection", __LINE__);
        std::cout << q1 << q2;
    }
    const DV_VectorSolutions all =
        DV_Math::simultaneousQuadraticSolverFull({q1.getCoefficients(), q2.getCoefficients()});
    // The negated test also counts a NaN magnitude as unbounded.
    bool bounded = all.size() > 0;
    for (size_t i = 0; i < all.size(); ++i)
        if (!(all.get(i).magnitude() < 1e10))
            bounded = false;
    if (bounded)
        return all;

    // Keep only finite points: a far-away candidate comes from a near-degenerate resultant.
    for (size_t i = 0; i < all.size(); ++i) {
        const DV_Vector v = all.get(i);
        // Candidates above 1e10 or with NaN magnitude are dropped.
        if (v.magnitude() <= 1e10) {
            if (trace) {
                DV_DEBUG::printLocation(kQuadraticSource, "getIntersection", __LINE__);
                std::cout << v << std::endl;
            }
            ret.push_back(v);
        }
    }
    return ret;
}

std::ostream& operator<<(std::ostream& os, const NQ_Quadratic& q) {
    os << " quadratic form: ";
    if (!q.isValid()) {
        os << " invalid quadratic form" << std::endl;
        return os;
    }
    os << std::endl;
    const std::vector<double> ce = q.getCoefficients();
    // Negative values print their own minus, so only non-negative ones get a "+": a unit circle
    // prints 1*x^2 +0*x*y  +1*y^2 +0*x +0*y  -1 == 0.
    const auto sign = [](double v) { return v >= 0.0 ? "+" : " "; };
    size_t i = 0;
    if (q.isQuadratic()) {
        os << ce[0] << "*x^2 " << sign(ce[1]) << ce[1] << "*x*y  " << sign(ce[2]) << ce[2] << "*y^2 ";
        i = 3;
        if (ce[3] >= 0.0)
            os << "+";
    }
    os << ce[i] << "*x " << sign(ce[i + 1]) << ce[i + 1] << "*y " << sign(ce[i + 2]) << ce[i + 2] << " == 0"
       << std::endl;
    return os;
}
