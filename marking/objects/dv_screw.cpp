// Screw pattern generation.

#include "marking/objects/dv_screw.h"

#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_tolerances.h"
#include "engine/entities/dv_combine.h"

namespace {


// All calls append to the one shared `out`; once maxPoints is reached `full` is set and every
// later ring and spiral call adds nothing, so an oversized path is cut rather than grown.
struct PathBuilder {
    const DV_ScrewData& d;
    double k;   // y radius over x radius
    int res;
    std::vector<DV_Vector>& out;
    bool full = false;

    bool push(double x, double y) {
        if (out.size() >= DV_Screw::maxPoints) {
            full = true;
            return false;
        }
        out.emplace_back(x, y);
        return true;
    }

    // Samples an ellipse of x radius r and y radius k×r from angle 0; `closed` appends the start
    // point again to end the stroke. A radius below tolerance adds nothing.
    void ring(double r, bool closed) {
        if (std::fabs(r) < DV_Tolerance::Length || full)
            return;
        const double step = DV_Math::TwoPi / res;
        // The angle is summed step by step, as the pattern has always been drawn.
        for (double a = 0.0; a < DV_Math::TwoPi; a += step)
            if (!push(std::cos(a) * r, std::sin(a) * k * r))
                return;
        if (closed)
            push(r, 0.0);
    }

    // Each point moves the x radius by pitch/res, outward or inward, so each pitch spans one turn;
    // the y radius moves k times as much, keeping the ellipse ratio. E.g. pitch 0.07 at 200 points
    // per turn moves 0.00035 per point.
    void spiral(bool outwards) {
        const std::vector<double> list = DV_Screw::pitches(d, outwards);
        double e = outwards ? d.innerRadius : d.outerRadius.x;
        double f = k * e;
        const double s = outwards ? 1.0 : -1.0;
        for (double p : list) {
            if (!(p > 0.0))
                return;
            for (int j = 0; j < res; ++j) {
                // Stops once the radius leaves [innerRadius, outerRadius.x].
                if (e > d.outerRadius.x || e < d.innerRadius || full)
                    return;
                const double a = DV_Math::TwoPi * j / res;
                if (!push(std::cos(a) * e, std::sin(a) * f))
                    return;
                e += s * p / res;
                f += s * p * k / res;
            }
        }
    }
};

} // namespace

bool DV_ScrewData::operator==(const DV_ScrewData& o) const {
    return innerRadius == o.innerRadius && pitchIncrement == o.pitchIncrement && minPitch == o.minPitch &&
           resolution == o.resolution && outerRadius.x == o.outerRadius.x && outerRadius.y == o.outerRadius.y &&
           connect == o.connect;
}

DV_Screw::DV_Screw(DV_EntityContainer* parent) : DV_EntityContainer(parent, true) {}

DV_Screw::~DV_Screw() = default;

void DV_Screw::setData(const DV_ScrewData& d) {
    m_data = d;
    update();
}

DV_Entity* DV_Screw::clone() const {
    auto* s = new DV_Screw(*this);
    s->setOwner(isOwner());
    s->initId();
    s->replaceChildrenWithCopies();
    return s;
}

// Pitches grow by the factor |pitchIncrement|+1 until their sum from the inner radius passes outer
// x; the last wound pitch is then corrected so the sum is exactly the width. E.g. inner 4.5, outer
// 5, min 0.2, increment 0: [0.2,0.2,0.2] with sum 0.6, corrected to [0.2,0.2,0.1].
std::vector<double> DV_Screw::pitches(const DV_ScrewData& d, bool outwards) {
    std::vector<double> list;
    const double width = d.outerRadius.x - d.innerRadius;
    // A pitch of zero, below zero or not a number would never reach the outer radius.
    if (!std::isfinite(d.minPitch) || !(d.minPitch > 0.0) || !std::isfinite(d.pitchIncrement) ||
        !std::isfinite(width)) {
        return list;
    }
    list.push_back(d.minPitch);
    double b = d.minPitch;
    double reach = d.minPitch + d.innerRadius;
    const double growth = std::fabs(d.pitchIncrement) + 1.0;
    while (d.outerRadius.x >= reach) {
        if (list.size() >= maxPoints) {
            // So many turns could never be marked; give the pattern no spiral.
            return {};
        }
        b *= growth;
        list.push_back(b);
        reach += b;
    }
    // With a non-negative increment pitches widen outward: the outward list stays smallest first
    // and the inward list is reversed; a negative increment swaps this.
    const bool negative = d.pitchIncrement < 0.0;
    if ((negative && outwards) || (!negative && !outwards))
        std::reverse(list.begin(), list.end());
    double sum = 0.0;
    for (double p : list)
        sum += p;
    // If the width is below minPitch the single pitch becomes the width, and a width of zero or
    // less makes it non-positive so spiral draws nothing.
    list.back() += width - sum;
    return list;
}

// Inner ring, outward spiral, then a closing outer ring; with connect, an open outer ring, an
// inward spiral and a closing inner ring instead. A zero outer x radius is refused because k
// divides by it.
std::vector<DV_Vector> DV_Screw::path(const DV_ScrewData& d) {
    std::vector<DV_Vector> out;
    if (d.resolution < 1 || d.resolution > maxResolution || !std::isfinite(d.outerRadius.x) ||
        !std::isfinite(d.outerRadius.y) || !std::isfinite(d.innerRadius) || d.outerRadius.x == 0.0) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                    "DV_Screw: unusable pattern (resolution %d, radii %f / %f): no path",
                                    d.resolution, d.innerRadius, d.outerRadius.x);
        return out;
    }
    PathBuilder b{d, d.outerRadius.y / d.outerRadius.x, d.resolution, out};
    b.ring(d.innerRadius, false);
    b.spiral(true);
    double r = d.outerRadius.x;
    if (d.connect) {
        b.ring(d.outerRadius.x, false);
        b.spiral(false);
        r = d.innerRadius;
    }
    b.ring(r, true);
    if (b.full)
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_Screw: path cut at %zu points", maxPoints);
    return out;
}

// Even an empty path yields one combined child with the screw's pen; only that child is mapped
// through the accumulated transform.
void DV_Screw::update() {
    clear();
    const std::vector<DV_Vector> pts = path(m_data);
    auto* c = new DV_Combine(this);
    c->addPointList(DV_VectorSolutions(pts), penIndex());
    addEntity(c);
    const double* m = getTransformMatrix();
    const double o[2] = {getTransformOffset().x, getTransformOffset().y};
    c->transform(m, o);
    computeBounds();
}
