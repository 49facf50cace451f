// Marking samples of the spline through points, checked against the straightforward
// whole-path walk (one painter-path length lookup per point) that the sampler replaces.
#include "engine/entities/nq_splinepoints.h"

#include <gtest/gtest.h>

#include <QPainterPath>
#include <QPointF>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using Pts = std::vector<DV_Vector>;
using SP = NQ_SplinePoints;

DV_Vector mid(const DV_Vector& a, const DV_Vector& b) { return (a + b) * 0.5; }

// On-curve / control chain of the curve, as the painter path takes it.
Pts chainOf(const SP& s) {
    // Rebuilds the chain the reference path is drawn from: even entries lie on the curve, and each
    // odd entry is the control point of the quadratic from the entry before it to the entry after
    // it. An open curve of four control points gives cp0, cp1, mid(cp1,cp2), cp2, cp3, which is
    // two quadratics joined at mid(cp1,cp2). Fewer than two control points give an empty chain.
    const Pts& cp = s.getControlPoints();
    const std::size_t n = cp.size();
    Pts chain;
    // Two control points give a straight chord whatever the closed flag, and referenceSamples
    // returns such a chain unchanged.
    if (n == 2) {
        chain = cp;
    } else if (n >= 3 && !s.isClosed()) {
        chain.push_back(cp[0]);
        chain.push_back(cp[1]);
        // Only interior control points get a midpoint joint, so the first and last control points
        // stay the ends of an open curve.
        for (std::size_t k = 1; k + 2 < n; ++k) {
            chain.push_back(mid(cp[k], cp[k + 1]));
            chain.push_back(cp[k + 1]);
        }
        chain.push_back(cp[n - 1]);
    } else if (n >= 3) {
        // A closed curve starts and ends at mid(cp[n-1], cp[0]), because the last pass of the loop
        // below pushes that midpoint again. Three control points give seven entries and three
        // quadratics.
        chain.push_back(mid(cp[n - 1], cp[0]));
        for (std::size_t k = 0; k < n; ++k) {
            chain.push_back(cp[k]);
            chain.push_back(mid(cp[k], cp[(k + 1) % n]));
        }
    }
    return chain;
}

// Reference: every sample looked up on the whole path by its length from the start.
Pts referenceSamples(const SP& s, double step, bool limitStep) {
    // Walks the whole painter path once per sample: each sample's length from the start is turned
    // into a percent and then into a point. This is the slow walk the sampler must match within
    // 1e-6.
    const Pts chain = chainOf(s);
    // Chains of zero, one or two points are their own samples, so a straight curve yields just its
    // two ends.
    if (chain.size() < 3)
        return chain;
    QPainterPath path(QPointF(chain[0].x, chain[0].y));
    // i runs over the even, on-curve entries, and chain[i - 1] is the control point of each
    // quadratic.
    for (std::size_t i = 2; i < chain.size(); i += 2)
        path.quadTo(QPointF(chain[i - 1].x, chain[i - 1].y), QPointF(chain[i].x, chain[i].y));
    const double total = path.length();
    Pts out;
    auto add = [&](const QPointF& q) { out.emplace_back(q.x(), q.y(), 0.0); };
    // A path with no length or a non-finite one still gives two samples, its start and its end,
    // which then coincide.
    if (!std::isfinite(total) || total <= 0.0) {
        add(path.pointAtPercent(0.0));
        add(path.pointAtPercent(1.0));
        return out;
    }
    // A zero, negative or NaN step falls back to 5000 pieces of the whole length.
    if (!std::isfinite(step) || step <= 0.0)
        step = total / 5000;
    if (limitStep) {
        // The limited step is rounded to a whole number of equal pieces between 3 and 5000. A
        // 30-long curve with step 1e6 gets floor(3e-5) = 0, clamped to 3, so the step becomes 10
        // and the samples land at 0, 10, 20 and the end.
        const double k = std::clamp(std::floor(total / step), 3.0, 5000.0);
        step = total / k;
    } else if (DV_Entity::sampleSteps(total, step) >= DV_Entity::maxSamplePoints) {
        step = total / double(DV_Entity::maxSamplePoints);
    }
    // Samples sit at whole multiples of the step strictly below the total length, with no more
    // than maxSamplePoints of them. The end point is appended afterwards, so the last sample is
    // the curve's end.
    for (std::size_t i = 0; i < DV_Entity::maxSamplePoints; ++i) {
        const double d = step * double(i);
        if (!(d < total))
            break;
        add(path.pointAtPercent(path.percentAtLength(d)));
    }
    add(path.pointAtPercent(1.0));
    return out;
}

// One curve for the comparison; its points become fit points or control points according to
// controlMode.
struct CurveCase {
    std::string name;
    Pts points;
    bool closed;
    bool controlMode;  // the points are control points
};

// The fixed seed gives every run the same points, with coordinates in [0, 100).
Pts randomPoints(int count, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> coord(0.0, 100.0);
    Pts p;
    for (int i = 0; i < count; ++i)
        p.emplace_back(coord(gen), coord(gen));
    return p;
}

// x grows by 0.5 per point while y mixes a slow sine with a fast cosine ripple, giving many short
// pieces of quickly changing curvature.
Pts wave(int count) {
    Pts p;
    for (int i = 0; i < count; ++i)
        p.emplace_back(0.5 * i, 20.0 * std::sin(0.05 * i) + 3.0 * std::cos(0.7 * i));
    return p;
}

// Mostly degenerate shapes: repeated points, collinear points that run back on themselves, and
// hairpins whose turn is far tighter than their length.
std::vector<CurveCase> curveCases() {
    return {
        {"open_fit", {{0, 0}, {5, 8}, {12, 9}, {20, 3}, {26, -4}, {35, 0}, {41, 7}}, false, false},
        {"closed_fit", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, false},
        {"two_points", {{1, 2}, {11, 7}}, false, false},
        {"three_points", {{0, 0}, {10, 10}, {20, 0}}, false, false},
        {"three_control_points", {{0, 0}, {10, 20}, {20, 0}}, false, true},
        {"collinear_fit", {{0, 0}, {1, 0}, {3, 0}, {6, 0}, {10, 0}}, false, false},
        {"collinear_control_running_back", {{0, 0}, {10, 0}, {4, 0}, {12, 0}}, false, true},
        {"hairpin", {{0, 0}, {30, 0}, {30, 0.2}, {0, 0.4}}, false, false},
        {"hairpin_control", {{0, 0}, {50, 0}, {0, 0.01}}, false, true},
        {"repeated_control_points", {{0, 0}, {5, 5}, {5, 5}, {5, 5}, {10, 0}}, false, true},
        {"closed_three", {{0, 0}, {10, 0}, {5, 8}}, true, false},
        // pieces without length at both ends, away from the origin
        {"pieces_without_length",
         {{3, 4}, {3, 4}, {3, 4}, {13, 4}, {13, 14}, {13, 14}, {13, 14}},
         false,
         true},
        {"random_200", randomPoints(200, 7), false, false},
        {"random_200_closed", randomPoints(200, 11), true, false},
        {"wave_300", wave(300), false, false},
    };
}

enum class Curves { Short, Long, All };

struct StepCase {
    std::string name;
    double step;
    bool limit;
    Curves on;  // the reference walk is slow on long curves with many samples
};

// Each step is paired with its clamp flag. limited_long runs on every curve because it yields only
// four samples, while the fine steps stay on short curves.
const StepCase kSteps[] = {
    {"limited_long", 1e6, true, Curves::All},
    {"limited_medium", 0.7, true, Curves::Short},
    {"limited_tiny", 1e-9, true, Curves::Short},
    {"free_coarse", 2.5, false, Curves::Short},
    {"free_fine", 0.05, false, Curves::Short},
    {"free_zero", 0.0, false, Curves::Short},
    {"limited_wide", 40.0, true, Curves::Long},
    {"free_wide", 55.0, false, Curves::Long},
};

struct SampleCase {
    CurveCase curve;
    StepCase step;
};

std::vector<SampleCase> sampleCases() {
    std::vector<SampleCase> v;
    for (const CurveCase& c : curveCases()) {
        // Curves of 50 points or more count as long, which here means random_200,
        // random_200_closed and wave_300.
        const Curves kind = c.points.size() < 50 ? Curves::Short : Curves::Long;
        for (const StepCase& st : kSteps)
            if (st.on == Curves::All || st.on == kind)
                v.push_back({c, st});
    }
    return v;
}

// gtest calls this to print a parameter in failure messages, showing curve/step instead of raw
// bytes.
void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.curve.name << "/" << c.step.name; }

class SplinePointsSamplingReference : public ::testing::TestWithParam<SampleCase> {};

TEST_P(SplinePointsSamplingReference, SamePointsAsWholePathWalk) {
    const CurveCase& c = GetParam().curve;
    const StepCase& st = GetParam().step;
    NQ_SplinePointsData d(c.closed, c.controlMode);
    (c.controlMode ? d.controlPoints : d.fitPoints) = c.points;
    SP s(nullptr, d);
    // update() derives the control points that both the sampler and chainOf read.
    s.update();

    const Pts expected = referenceSamples(s, st.step, st.limit);
    const DV_VectorSolutions got = s.samplePoints(st.step, st.limit);
    // The counts must agree before the points are compared, and this assertion keeps the loop
    // below from reading past got.
    ASSERT_EQ(got.size(), expected.size());
    double worst = 0.0;
    std::size_t worstAt = 0;
    // Tracks the largest per-coordinate difference and where it occurs, so a failure names one
    // sample rather than every small drift.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const double e = std::max(std::fabs(got[i].x - expected[i].x),
                                  std::fabs(got[i].y - expected[i].y));
        if (e > worst) {
            worst = e;
            worstAt = i;
        }
    }
    EXPECT_LE(worst, 1e-6) << "at sample " << worstAt << " of " << expected.size();
}

INSTANTIATE_TEST_SUITE_P(Curves, SplinePointsSamplingReference,
                         ::testing::ValuesIn(sampleCases()), [](const auto& info) {
                             return info.param.curve.name + "_" + info.param.step.name;
                         });

// Every control point at one place: no length, and the two samples stay at that place.
TEST(SplinePointsSampling, CurveWithoutLengthStaysWhereItIs) {
    const Pts spot = {{2, 3}, {2, 3}, {2, 3}, {2, 3}};
    for (bool closed : {false, true}) {
        NQ_SplinePointsData d(closed, true);
        d.controlPoints = spot;
        SP s(nullptr, d);
        s.update();
        for (const double step : {0.0, 1.0}) {
            // Step 0 is tried unlimited and step 1 limited. Both must give exactly the start and
            // the end, which here are the same point.
            const DV_VectorSolutions got = s.samplePoints(step, step > 0.0);
            ASSERT_EQ(got.size(), 2u) << "closed " << closed;
            for (std::size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i], DV_Vector(2, 3)) << "closed " << closed << " sample " << i;
            }
        }
    }
}

// Samples are spaced evenly along the curve and run from its start to its end.
TEST(SplinePointsSampling, EvenSpacingAlongLongCurve) {
    NQ_SplinePointsData d(false, false);
    // 1000 fit points on a circle of radius 100 over 5 radians, so the curve is about 500 long and
    // step 1 gives about 500 pieces.
    for (int i = 0; i < 1000; ++i) {
        const double a = 5.0 * i / 999.0;  // most of a turn of radius 100
        d.fitPoints.emplace_back(100.0 * std::cos(a), 100.0 * std::sin(a));
    }
    SP s(nullptr, d);
    s.update();
    const DV_VectorSolutions got = s.samplePoints(1.0, true);
    const double total = s.length();
    // the count follows the painter path's length measure, within a percent of the exact one
    ASSERT_GT(got.size(), 2u);
    const double steps = double(got.size() - 1);
    EXPECT_NEAR(steps, total, 0.01 * total);
    EXPECT_NEAR(got[0].distanceTo(d.fitPoints.front()), 0.0, 1e-9);
    EXPECT_NEAR(got[got.size() - 1].distanceTo(d.fitPoints.back()), 0.0, 1e-6);
    const double spacing = total / steps;
    for (std::size_t i = 1; i + 1 < got.size(); ++i) {
        // the painter path places each sample within 0.01 of its length
        const double chord = got[i].distanceTo(got[i - 1]);
        // On radius 100, a chord of length 1 differs from its arc by only about 4e-6, so the 0.02
        // tolerance covers the placement error of both neighbours.
        EXPECT_NEAR(chord, spacing, 0.02) << "sample " << i;
        EXPECT_NEAR(s.getDistanceToPoint(got[i]), 0.0, 1e-3) << "sample " << i;
    }
}

} // namespace
