/*
 * Stores a NURBS curve as homogeneous control vertices (each coordinate multiplied by its weight,
 * with the weight last) and a knot vector of order + cvCount - 2 values. It evaluates points,
 * first derivatives and a per-span bound on the second derivative. The create functions size the
 * arrays and setCV and setKnot fill them; every change resets the cached validity, so isValid
 * reruns checkValid once before the next evaluation. Evaluation finds the span holding t, runs de
 * Boor's algorithm on that span's vertices and divides by the weight. spans lists the non-empty
 * spans with their bounds.
 */
#include "platform/nurbs.h"

#include <algorithm>
#include <cmath>

namespace {

bool isFinite(double v) { return std::isfinite(v); }

} // namespace

void NurbsCurve::clear() {
    m_dim = 0;
    m_order = 0;
    m_cvCount = 0;
    m_rational = false;
    m_cv.clear();
    m_knots.clear();
    // -1 means the validity is unknown; isValid recomputes it on its next call.
    m_validState = -1;
}

bool NurbsCurve::create(int dimension, bool rational, int order, int cvCount) {
    clear();
    // A cvCount below order leaves no span; for example, order 4 needs at least 4 vertices.
    if (dimension < 1 || order < 2 || cvCount < order)
        return false;
    m_dim = dimension;
    m_order = order;
    m_cvCount = cvCount;
    m_rational = rational;
    const int stride = m_dim + 1;
    m_cv.assign(std::size_t(cvCount) * stride, 0.0);
    for (int i = 0; i < cvCount; ++i)
        m_cv[std::size_t(i) * stride + m_dim] = 1.0;
    m_knots.assign(std::size_t(knotCount(order, cvCount)), 0.0);
    return true;
}

bool NurbsCurve::createPeriodicUniform(int dimension, int order, int pointCount,
                                       const double* points, double knotDelta) {
    clear();
    if (!points || dimension < 1 || order < 2 || pointCount < 2 || !isFinite(knotDelta) ||
        knotDelta <= 0.0)
        return false;
    // The first order - 1 points are repeated at the end so the last span meets the first.
    const int cvCount = pointCount + order - 1;
    if (!create(dimension, false, order, cvCount))
        return false;
    for (int i = 0; i < cvCount; ++i) {
        // Example: order 3 with 4 points gives a cvCount of 6, and the vertices are points 0, 1,
        // 2, 3, 0, 1.
        if (!setCV(i, points + std::size_t(i % pointCount) * dimension)) {
            clear();
            return false;
        }
    }
    for (int i = 0; i < knotCount(); ++i)
        m_knots[std::size_t(i)] = double(i - (order - 2)) * knotDelta;
    m_validState = -1;
    return true;
}

bool NurbsCurve::createPeriodic(int dimension, int order, int pointCount, const double* points,
                                const double* spanLengths) {
    clear();
    if (!spanLengths || pointCount < 2)
        return false;
    // All pointCount lengths are checked before anything is built, so a bad length leaves the
    // curve cleared.
    for (int j = 0; j < pointCount; ++j)
        if (!isFinite(spanLengths[j]) || spanLengths[j] <= 0.0)
            return false;
    // The uniform build checks the remaining arguments and places the vertices; its knots are then
    // replaced below.
    if (!createPeriodicUniform(dimension, order, pointCount, points, 1.0))
        return false;
    // Knot i - 1 .. i bounds span (i - (order - 1)) mod pointCount; the domain starts at
    // knot order - 2 with the value 0.
    const int first = order - 2;
    const auto spanOf = [&](int i) {
        const int j = ((i - (order - 2)) % pointCount + pointCount) % pointCount;
        return spanLengths[j];
    };
    m_knots[std::size_t(first)] = 0.0;
    // Example: order 3 with lengths {1, 2, 3} gives first = 1 and knots 1..5 of 0, 1, 3, 6, 7. The
    // domain 0..6 then has spans of lengths 1, 2 and 3.
    for (int i = first + 1; i < knotCount(); ++i)
        m_knots[std::size_t(i)] = m_knots[std::size_t(i - 1)] + spanOf(i - 1);
    // Knots before the domain are filled backwards, so their spacing repeats that of the last
    // spans; in the example above knot 0 is 0 - 3 = -3.
    for (int i = first - 1; i >= 0; --i)
        m_knots[std::size_t(i)] = m_knots[std::size_t(i + 1)] - spanOf(i);
    m_validState = -1;
    return true;
}

bool NurbsCurve::setCV(int i, const double* point, double weight) {
    if (!point || i < 0 || i >= m_cvCount)
        return false;
    // A non-rational curve ignores the weight argument and stores 1.
    const double w = m_rational ? weight : 1.0;
    if (!isFinite(w) || w <= 0.0)
        return false;
    for (int d = 0; d < m_dim; ++d)
        if (!isFinite(point[d]))
            return false;
    double* cv = &m_cv[std::size_t(i) * (m_dim + 1)];
    for (int d = 0; d < m_dim; ++d)
        cv[d] = point[d] * w;
    cv[m_dim] = w;
    m_validState = -1;
    return true;
}

bool NurbsCurve::getCV(int i, double* point, double* weight) const {
    if (!point || i < 0 || i >= m_cvCount)
        return false;
    const double* cv = &m_cv[std::size_t(i) * (m_dim + 1)];
    const double w = cv[m_dim];
    for (int d = 0; d < m_dim; ++d)
        point[d] = cv[d] / w;
    if (weight)
        *weight = w;
    return true;
}

bool NurbsCurve::setKnot(int i, double value) {
    if (i < 0 || i >= knotCount() || !isFinite(value))
        return false;
    m_knots[std::size_t(i)] = value;
    m_validState = -1;
    return true;
}

double NurbsCurve::knot(int i) const {
    if (i < 0 || i >= knotCount())
        return UnsetValue;
    return m_knots[std::size_t(i)];
}

int NurbsCurve::knotCount(int order, int cvCount) {
    if (order < 2 || cvCount < order)
        return 0;
    // Example: order 4 with 7 vertices gives 9 knots, two fewer than order + cvCount.
    return order + cvCount - 2;
}

bool NurbsCurve::makeClampedUniformKnots(int order, int cvCount, double* knots, double delta) {
    const int count = knotCount(order, cvCount);
    if (!knots || count == 0 || !isFinite(delta) || delta <= 0.0)
        return false;
    const int last = cvCount - order + 1;  // number of spans
    for (int i = 0; i < count; ++i)
        knots[i] = double(std::clamp(i - (order - 2), 0, last)) * delta;
    return true;
}

bool NurbsCurve::setClampedUniformKnots(double delta) {
    // The knots are empty before create or after clear, when there is nothing to fill.
    if (m_knots.empty())
        return false;
    m_validState = -1;
    return makeClampedUniformKnots(m_order, m_cvCount, m_knots.data(), delta);
}

bool NurbsCurve::isValid() const {
    // Sampling asks for every point; the full check runs once per change.
    if (m_validState < 0)
        m_validState = checkValid() ? 1 : 0;
    return m_validState == 1;
}

bool NurbsCurve::checkValid() const {
    if (m_dim < 1 || m_order < 2 || m_cvCount < m_order)
        return false;
    // Sizes are checked first so that the loops below can index both arrays directly.
    if (int(m_knots.size()) != knotCount(m_order, m_cvCount) ||
        m_cv.size() != std::size_t(m_cvCount) * (m_dim + 1))
        return false;
    for (std::size_t i = 0; i < m_knots.size(); ++i) {
        if (!isFinite(m_knots[i]) || (i > 0 && m_knots[i] < m_knots[i - 1]))
            return false;
    }
    // A knot repeated order times (or more) would split the curve apart.
    for (std::size_t i = 0; i + m_order - 1 < m_knots.size(); ++i)
        if (!(m_knots[i] < m_knots[i + m_order - 1]))
            return false;
    // The domain, from knot order - 2 to knot cvCount - 1, must have positive length.
    if (!(m_knots[std::size_t(m_order - 2)] < m_knots[std::size_t(m_cvCount - 1)]))
        return false;
    const int stride = m_dim + 1;
    for (int i = 0; i < m_cvCount; ++i) {
        const double* cv = &m_cv[std::size_t(i) * stride];
        for (int d = 0; d < stride; ++d)
            if (!isFinite(cv[d]))
                return false;
        // Weights must be positive so that the division by the weight in pointAt is defined.
        if (cv[m_dim] <= 0.0)
            return false;
    }
    return true;
}

bool NurbsCurve::domain(double& t0, double& t1) const {
    if (!isValid())
        return false;
    t0 = m_knots[std::size_t(m_order - 2)];
    t1 = m_knots[std::size_t(m_cvCount - 1)];
    return true;
}

int NurbsCurve::findSpan(double t) const {
    const int first = m_order - 2;    // first span of the domain
    const int last = m_cvCount - 2;   // last span of the domain
    const auto kb = m_knots.begin();
    // upper_bound over knots first..last returns the first knot above t, and one less is the span
    // with knots[s] <= t < knots[s + 1]. At t1, t equals knots[last + 1], which lies outside the
    // searched range, so s becomes last and the domain end is evaluated on the last span.
    int s = int(std::upper_bound(kb + first, kb + last + 1, t) - kb) - 1;
    // Values of t outside the domain clamp to the end spans, so evaluation extends those spans'
    // polynomials.
    s = std::clamp(s, first, last);
    // Zero-length spans are skipped, forward first and then back, so evaluation never lands on a
    // span whose two knots are equal.
    while (s < last && !(m_knots[std::size_t(s)] < m_knots[std::size_t(s + 1)]))
        ++s;
    while (s > first && !(m_knots[std::size_t(s)] < m_knots[std::size_t(s + 1)]))
        --s;
    return s;
}

namespace {

// de Boor's triangle on rows d[0..q] of `stride` numbers; row j belongs to vertex base + j of
// a curve of degree q whose knot i is knots[i + shift] (shift 1: the derivative curve).
void deBoor(double* d, int q, int base, int stride, const double* knots, int shift, double t) {
    for (int r = 1; r <= q; ++r) {
        for (int j = q; j >= r; --j) {
            const int i = base + j;
            const double lo = knots[i - 1 + shift];
            const double hi = knots[i + q - r + shift];
            const double den = hi - lo;
            // Equal knots give den 0; setting a to 0 keeps the lower row instead of dividing by
            // zero.
            const double a = den > 0.0 ? (t - lo) / den : 0.0;
            double* dj = d + std::size_t(j) * stride;
            const double* dm = dj - stride;
            for (int c = 0; c < stride; ++c)
                dj[c] = (1.0 - a) * dm[c] + a * dj[c];
        }
    }
}

// Scratch rows for one evaluation; the common small orders stay off the heap.
class Scratch {
public:
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    // Example: order 4 in 3D needs 4 * 4 = 16 doubles and stays in m_local; only requests of more
    // than 64 doubles use the heap.
    explicit Scratch(std::size_t n) {
        if (n > sizeof(m_local) / sizeof(double)) {
            m_heap.resize(n);
            m_data = m_heap.data();
        }
    }
    double* data() { return m_data; }

private:
    double m_local[64];
    std::vector<double> m_heap;
    double* m_data = m_local;
};

} // namespace

void NurbsCurve::evalHomogeneous(int s, double t, double* point, double* deriv) const {
    const int p = m_order - 1;
    const int stride = m_dim + 1;
    // In this knot numbering, span s uses vertices s - p + 1 through s + 1, which is order
    // vertices in all.
    const int base = s - p + 1;  // first vertex of the span
    const double* knots = m_knots.data();
    Scratch buf(std::size_t(p + 1) * stride);
    double* d = buf.data();
    std::copy_n(&m_cv[std::size_t(base) * stride], std::size_t(p + 1) * stride, d);
    // The triangle runs on homogeneous rows, so the weight is blended with the coordinates and the
    // point comes out still multiplied by its weight.
    deBoor(d, p, base, stride, knots, 0, t);
    std::copy_n(d + std::size_t(p) * stride, stride, point);
    if (!deriv)
        return;
    // The derivative is a curve of degree p - 1 on the vertex differences.
    Scratch qbuf(std::size_t(p) * stride);
    double* q = qbuf.data();
    for (int j = 0; j < p; ++j) {
        const int i = base + j;
        const double den = knots[i + p] - knots[i];
        // Each derivative vertex is a vertex difference scaled by p over the knot distance, in
        // homogeneous coordinates; a zero distance gives a zero row.
        const double f = den > 0.0 ? p / den : 0.0;
        const double* c0 = &m_cv[std::size_t(i) * stride];
        const double* c1 = c0 + stride;
        for (int c = 0; c < stride; ++c)
            q[std::size_t(j) * stride + c] = f * (c1[c] - c0[c]);
    }
    // Row j of q belongs to vertex base + j just as row j of d does, so the same base serves both
    // triangles.
    deBoor(q, p - 1, base, stride, knots, 1, t);
    std::copy_n(q + std::size_t(p - 1) * stride, stride, deriv);
}

bool NurbsCurve::pointAt(double t, double* point) const {
    if (!point)
        return false;
    if (!isFinite(t) || !isValid()) {
        for (int d = 0; d < m_dim; ++d)
            point[d] = UnsetValue;
        return false;
    }
    const int stride = m_dim + 1;
    Scratch buf{std::size_t(stride)};
    double* h = buf.data();
    evalHomogeneous(findSpan(t), t, h, nullptr);
    const double w = h[m_dim];
    // A zero or non-finite weight leaves the point unset and reports failure.
    if (!(std::fabs(w) > 0.0) || !isFinite(w)) {
        for (int c = 0; c < m_dim; ++c)
            point[c] = UnsetValue;
        return false;
    }
    for (int c = 0; c < m_dim; ++c)
        point[c] = h[c] / w;
    return true;
}

bool NurbsCurve::derivativeAt(double t, double* derivative) const {
    if (!derivative)
        return false;
    if (!isFinite(t) || !isValid()) {
        for (int d = 0; d < m_dim; ++d)
            derivative[d] = UnsetValue;
        return false;
    }
    const int stride = m_dim + 1;
    Scratch buf(std::size_t(stride) * 2);
    double* h = buf.data();
    double* dh = h + stride;
    evalHomogeneous(findSpan(t), t, h, dh);
    const double w = h[m_dim];
    if (!(std::fabs(w) > 0.0) || !isFinite(w)) {
        for (int c = 0; c < m_dim; ++c)
            derivative[c] = UnsetValue;
        return false;
    }
    // C = H / w, so C' = (H' - w' C) / w.
    for (int c = 0; c < m_dim; ++c)
        derivative[c] = (dh[c] - dh[m_dim] * (h[c] / w)) / w;
    return true;
}

double NurbsCurve::secondDerivativeBound(int s) const {
    const int p = m_order - 1;
    // Order 2 spans are straight, so their second derivative is 0.
    if (p < 2)
        return 0.0;
    const int stride = m_dim + 1;
    const int base = s - p + 1;
    const double* knots = m_knots.data();
    const double w0 = m_cv[std::size_t(base) * stride + m_dim];
    bool equalWeights = true;
    for (int i = base; i <= s + 1 && equalWeights; ++i)
        equalWeights = std::fabs(m_cv[std::size_t(i) * stride + m_dim] - w0) <= 1e-12 * w0;

    if (!equalWeights) {
        // No cheap safe bound for a rational span: second differences of a dense sampling,
        // doubled.
        constexpr int steps = 32;
        const double a = knots[s], b = knots[s + 1];
        // 32 steps give 33 samples and 31 second differences; the largest of them is doubled on
        // return.
        const double h = (b - a) / steps;
        const std::size_t dim = std::size_t(m_dim);
        std::vector<double> prev2(dim), prev(dim), cur(dim);
        double best = 0.0;
        for (int i = 0; i <= steps; ++i) {
            // The last sample uses b itself, so rounding in a + h * 32 cannot move it off the span
            // end.
            pointAt(i == steps ? b : a + h * i, cur.data());
            if (i >= 2) {
                double sq = 0.0;
                for (int c = 0; c < m_dim; ++c) {
                    const double dd = (cur[std::size_t(c)] - 2.0 * prev[std::size_t(c)] +
                                       prev2[std::size_t(c)]) / (h * h);
                    sq += dd * dd;
                }
                best = std::max(best, std::sqrt(sq));
            }
            // The swaps rotate the three buffers, so the oldest sample's storage is the one
            // overwritten on the next pass.
            prev2.swap(prev);
            prev.swap(cur);
        }
        return 2.0 * best;
    }

    // Polynomial span: C'' is a convex combination of the second-derivative vertices
    // R_j = (p-1)(Q_{j+1} - Q_j) / (knot[j+p] - knot[j+1]) with
    // Q_j = p (P_{j+1} - P_j) / (knot[j+p] - knot[j]); every denominator covers the span.
    Scratch qbuf(std::size_t(p) * m_dim);
    double* q = qbuf.data();
    for (int j = 0; j < p; ++j) {
        const int i = base + j;
        const double den = knots[i + p] - knots[i];
        const double f = den > 0.0 ? p / den : 0.0;
        const double* c0 = &m_cv[std::size_t(i) * stride];
        const double* c1 = c0 + stride;
        for (int c = 0; c < m_dim; ++c)
            q[std::size_t(j) * m_dim + c] = f * (c1[c] - c0[c]) / w0;
    }
    double best = 0.0;
    for (int j = 0; j + 1 < p; ++j) {
        const int i = base + j;
        const double den = knots[i + p] - knots[i + 1];
        const double f = den > 0.0 ? (p - 1) / den : 0.0;
        double sq = 0.0;
        for (int c = 0; c < m_dim; ++c) {
            const double r = f * (q[std::size_t(j + 1) * m_dim + c] - q[std::size_t(j) * m_dim + c]);
            sq += r * r;
        }
        // C'' lies in the convex hull of the R_j, so the largest vertex norm bounds |C''| over the
        // whole span.
        best = std::max(best, std::sqrt(sq));
    }
    return best;
}

std::vector<NurbsCurve::SpanInfo> NurbsCurve::spans() const {
    std::vector<SpanInfo> out;
    if (!isValid())
        return out;
    for (int s = m_order - 2; s <= m_cvCount - 2; ++s) {
        const double a = m_knots[std::size_t(s)], b = m_knots[std::size_t(s + 1)];
        // Zero-length spans carry no part of the curve and are left out.
        if (!(a < b))
            continue;
        // Each entry holds the span's start knot, end knot and second-derivative bound.
        out.push_back({a, b, secondDerivativeBound(s)});
    }
    return out;
}
