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
    m_validState = -1;
}

bool NurbsCurve::create(int dimension, bool rational, int order, int cvCount) {
    clear();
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

bool NurbsCurve::setCV(int i, const double* point, double weight) {
    if (!point || i < 0 || i >= m_cvCount)
        return false;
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
    if (!(m_knots[std::size_t(m_order - 2)] < m_knots[std::size_t(m_cvCount - 1)]))
        return false;
    const int stride = m_dim + 1;
    for (int i = 0; i < m_cvCount; ++i) {
        const double* cv = &m_cv[std::size_t(i) * stride];
        for (int d = 0; d < stride; ++d)
            if (!isFinite(cv[d]))
                return false;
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

bool NurbsCurve::pointAt(double t, double* point) const {
    if (!point)
        return false;
    if (!isFinite(t) || !isValid()) {
        for (int d = 0; d < m_dim; ++d)
            point[d] = UnsetValue;
        return false;
    }
    const int p = m_order - 1;
    const int first = p - 1;          // first span of the domain
    const int last = m_cvCount - 2;   // last span of the domain
    // Span s with knot[s] <= t < knot[s + 1], kept inside the domain and off empty spans.
    const auto kb = m_knots.begin();
    int s = int(std::upper_bound(kb + first, kb + last + 1, t) - kb) - 1;
    s = std::clamp(s, first, last);
    while (s < last && !(m_knots[std::size_t(s)] < m_knots[std::size_t(s + 1)]))
        ++s;
    while (s > first && !(m_knots[std::size_t(s)] < m_knots[std::size_t(s + 1)]))
        --s;

    const int stride = m_dim + 1;
    std::vector<double> d(std::size_t(p + 1) * stride);
    const int base = s - p + 1;  // first vertex of the span
    for (int j = 0; j <= p; ++j)
        std::copy_n(&m_cv[std::size_t(base + j) * stride], stride, &d[std::size_t(j) * stride]);
    for (int r = 1; r <= p; ++r) {
        for (int j = p; j >= r; --j) {
            const int i = base + j;  // vertex index of d[j]
            const double lo = m_knots[std::size_t(i - 1)];
            const double hi = m_knots[std::size_t(i + p - r)];
            const double den = hi - lo;
            const double a = den > 0.0 ? (t - lo) / den : 0.0;
            double* dj = &d[std::size_t(j) * stride];
            const double* dm = &d[std::size_t(j - 1) * stride];
            for (int c = 0; c < stride; ++c)
                dj[c] = (1.0 - a) * dm[c] + a * dj[c];
        }
    }
    const double* res = &d[std::size_t(p) * stride];
    const double w = res[m_dim];
    if (!(std::fabs(w) > 0.0) || !isFinite(w)) {
        for (int c = 0; c < m_dim; ++c)
            point[c] = UnsetValue;
        return false;
    }
    for (int c = 0; c < m_dim; ++c)
        point[c] = res[c] / w;
    return true;
}
