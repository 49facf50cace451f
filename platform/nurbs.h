#pragma once
// A small NURBS curve: control vertices (optionally rational), order and knots, evaluated
// by de Boor's algorithm. Enough for the spline entity, which builds a curve from the
// control points of a drawing file and samples it.
//
// Knot convention: a curve of order k with n control vertices holds n + k - 2 knots (the
// two outermost knots of the textbook vector never influence the curve and are left out).
// The parameter domain is [knot[k - 2], knot[n - 1]].

#include <vector>

class NurbsCurve {
public:
    // Marks a point that could not be evaluated (all coordinates set to it).
    static constexpr double UnsetValue = -1.0e308;

    NurbsCurve() = default;
    NurbsCurve(const NurbsCurve&) = default;
    NurbsCurve& operator=(const NurbsCurve&) = default;
    ~NurbsCurve() = default;

    // Back to the empty, invalid curve.
    void clear();

    // Allocates the vertices (all at the origin, weight 1) and zeroed knots.
    // False for dimension < 1, order < 2 or fewer vertices than the order.
    bool create(int dimension, bool rational, int order, int cvCount);
    // A closed periodic curve with uniform knots of the given spacing through the wrapped
    // points (pointCount of them, each `dimension` numbers). The domain is
    // [0, pointCount * knotDelta] and the curve ends where it starts.
    bool createPeriodicUniform(int dimension, int order, int pointCount, const double* points,
                               double knotDelta = 1.0);
    // The same with span lengths of its own: spanLengths[j] (> 0, pointCount of them) is the
    // parameter length of span j of the domain, which starts at 0; the knot vector repeats
    // these lengths, so the curve is smooth across its seam.
    bool createPeriodic(int dimension, int order, int pointCount, const double* points,
                        const double* spanLengths);

    // Vertex i from `dimension` coordinates (missing ones 0) and a weight (rational curves;
    // ignored otherwise). False for a bad index, a non-finite value or a weight <= 0.
    bool setCV(int i, const double* point, double weight = 1.0);
    bool getCV(int i, double* point, double* weight = nullptr) const;
    // False for a bad index or a non-finite value; order is checked by isValid.
    bool setKnot(int i, double value);
    double knot(int i) const;

    static int knotCount(int order, int cvCount);
    // order - 1 equal knots at each end, spacing `delta` inside; knotCount(order, cvCount)
    // values are written. False for bad sizes or a spacing that is not positive.
    static bool makeClampedUniformKnots(int order, int cvCount, double* knots, double delta = 1.0);
    bool setClampedUniformKnots(double delta = 1.0);

    int dimension() const { return m_dim; }
    int order() const { return m_order; }
    int degree() const { return m_order - 1; }
    int cvCount() const { return m_cvCount; }
    int knotCount() const { return int(m_knots.size()); }
    bool isRational() const { return m_rational; }

    // Sizes consistent, knots finite and non-decreasing with no span of zero length at the
    // ends of the domain, no knot repeated more than order - 1 times, vertices finite,
    // weights positive.
    bool isValid() const;
    bool domain(double& t0, double& t1) const;

    // Evaluates the curve at t (outside the domain the end spans are extended). `point`
    // receives `dimension` numbers. False, with every coordinate UnsetValue, for an invalid
    // curve or a non-finite t.
    bool pointAt(double t, double* point) const;
    // First derivative dC/dt at t (`dimension` numbers). At a knot the span to the right
    // is used, except at the domain end, which takes the span to its left. False, with
    // every value UnsetValue, where pointAt fails.
    bool derivativeAt(double t, double* derivative) const;

    // A knot span of positive length inside the domain, with an upper bound of |C''| on it.
    struct SpanInfo {
        double t0 = 0.0;
        double t1 = 0.0;
        double maxSecondDerivative = 0.0;
    };
    // The spans of the domain in order (empty for an invalid curve). For spans whose
    // weights are all equal the bound comes from the second-derivative control net (the
    // convex hull property), so it is safe; for others it is a dense numeric estimate.
    std::vector<SpanInfo> spans() const;

private:
    int m_dim = 0;
    int m_order = 0;
    int m_cvCount = 0;
    bool m_rational = false;
    std::vector<double> m_cv;  // cvCount * (dim + 1): homogeneous (x*w, y*w, ..., w)
    std::vector<double> m_knots;
    // isValid result: -1 not known, 0 no, 1 yes; every change resets it.
    mutable int m_validState = -1;

    bool checkValid() const;
    // Span index s with knot[s] <= t < knot[s + 1], inside the domain and of positive length.
    int findSpan(double t) const;
    // Homogeneous point (and, when `deriv` is set, its derivative) at t on span s.
    void evalHomogeneous(int s, double t, double* point, double* deriv) const;
    double secondDerivativeBound(int s) const;
};
