// How many controller cycles a relative point move would take with the axis's profile: a discrete
// trapezoid or S-curve counted in whole cycles on the host. Nothing is sent.
#include "link/ax_core.h"

#include <algorithm>
#include <cmath>

namespace axnet {

namespace {

int32_t trunc32(double x) {
    return int32_t(x);
}
int64_t trunc64(double x) {
    return int64_t(x);
}
// Adds 0.5 then truncates, so 2.5 gives 3, but any value above -1.5 and below 0.5 gives 0. The < 0
// tests after it therefore only see values under -1.5.
int64_t rnd(double x) {
    return int64_t(x + 0.5);
}
float cubeRoot(float x) {
    return x >= 0 ? std::pow(x, 1.0f / 3.0f) : -std::pow(-x, 1.0f / 3.0f);
}

// The total and the partial counts (the ramps, the cruise) of one plan; fixed size, nothing allocated.
struct Plan {
    int64_t total = 0;
    int64_t partial[9] = {};
    int count = 0;
    void add(int64_t c) { partial[count++] = c; }
};

// d / rise cycles, cut down but at least 1: d = 10 and rise = 4 give 2.
Plan shortMove(double d, double rise) {
    Plan p;
    p.total = std::max<int64_t>(1, trunc64(d / rise));
    p.add(1);
    p.add(p.total);
    return p;
}

Plan trapezoid(double vs, double vm, double ve, double a, double d) {
    // lo and hi are the slower and faster end speeds, both capped at vm. A d no longer than smin,
    // the shortest profile that still has ramps, goes to shortMove.
    double lo = std::min(vs, ve);
    double hi = std::max(vs, ve);
    lo = std::min(lo, vm);
    hi = std::min(hi, vm);
    const int32_t t0 = trunc32((2 * a + hi - lo) / a);
    const double smin = (t0 + 1) * lo + 3 * hi + (double(t0) * (t0 + 1) + 6) * a / 2;
    if (smin >= d)
        return shortMove(d, 2 * a + hi);
    // With lo = hi = 0, vm = 10 and a = 3: up = 3 cycles of +a, vp = 9, dn = 3 cycles back down,
    // and both ramps cover s = 36.
    int32_t up = trunc32((vm - lo) / a);
    const double vp = up * a + lo;
    int32_t dn = trunc32((vp - hi) / a);
    const int32_t dd = up - dn;
    double b0 = (up + 1) * lo + (dn + 1) * hi;
    double s = (double(up) * (up + 1) + double(dn) * (dn + 1)) * a / 2 + b0;
    int32_t m = 0;
    if (d > s) {
        // Cruise cycles at vp, rounded to nearest: d = 60 with the numbers above gives m = 3 and s
        // = 63.
        m = trunc32((d - s) / vp + 0.5);
        s += m * vp;
    } else {
        const double b = (hi + lo) / a + 1 - dd;
        const double c = b * b - 4 * ((hi + lo - hi * dd - d) / a - dd / 2.0 + double(dd) * dd / 2.0);
        up = trunc32((std::sqrt(c) - b) / 2 + 0.5);
        dn = int32_t(trunc64(double(up) - dd));
        b0 = (up + 1) * lo + (dn + 1) * hi;
        s = (double(up) * (up + 1) + double(dn) * (dn + 1)) * a / 2 + b0;
    }
    // This equals (up(up+1) + dn(dn+1)) / 2 + m·up. For non-negative counts it is zero only when
    // neither ramp has a cycle, and that case gets its own layout.
    const double x = (s - b0 - m * lo) / a;
    Plan p;
    if (x == 0) {
        p.total = int64_t(dn) + m + 2;
        for (int64_t c : {int64_t(1), int64_t(up) + 1, int64_t(m) + 2, p.total})
            p.add(c);
        return p;
    }
    const int64_t z = vs != 0 ? 1 : 0;
    const int64_t firstRamp = vs <= ve ? up : dn;
    p.total = int64_t(up) + dn + m + 1 + z;
    for (int64_t c : {z, z + firstRamp, z + firstRamp + m + 1, p.total})
        p.add(c);
    return p;
}

// One ramp of the S-curve: w cycles of rising acceleration, v of constant, c of falling.
struct Ramp {
    int64_t w = 0, v = 0, c = 0, n = 0;
    double e = 0, u = 0;
};

// dv = 100, a = 10, j = 2 gives v = 5, w = 5, c = 4, n = 14 and e = 2. If dv / a - a / j rounds
// below zero, there is no constant part and w comes from sqrt(dv·j) / j instead.
Ramp ramp(double dv, double a, double j) {
    Ramp r;
    r.v = rnd(dv / a - a / j);
    if (r.v < 0) {
        r.v = 0;
        r.w = rnd(std::sqrt(float(dv * j)) / j);
    } else {
        r.w = rnd(a / j);
    }
    r.c = r.w == 0 ? 0 : r.w - 1;
    r.n = r.w + r.v + r.c;
    if (r.n != 0) {
        r.e = dv / (double(r.v + r.w) * r.w);
        r.u = dv / double(r.n);
    }
    return r;
}

// A ramp that cannot reach the maximum speed, fitted into the distance left to it.
void shortenRamp(Ramp& r, double v0, double left) {
    // Keeps w and solves a quadratic for a shorter constant part. If the distance check fails or
    // the root is negative, the Cardano step below refits w with v = 0.
    const double w = double(r.w);
    if (2 * w * v0 + r.e * w * w * w + r.e * w * w + v0 < left) {
        const double cf2 = r.e * w;
        const double cf1 = 3 * w * w * r.e + v0 / 2;
        const double cf0 = 2 * r.e * w * w * w + w * v0 - 2 * left;
        const int64_t vq = rnd((std::sqrt(float(cf1 * cf1 - 4 * cf2 * cf0)) - cf1) / (2 * cf2));
        if (vq >= 0) {
            r.v = vq;
            return;
        }
    }
    // Cardano: w^3 + p w + q = 0.
    const double p3 = 2 * v0 / r.e;
    const double q3 = -left / r.e;
    const float s3 = std::sqrt(float(p3 * p3 * p3 / 27 + q3 * q3 / 4));
    r.w = rnd(cubeRoot(float(s3 - q3 / 2)) + cubeRoot(float(-q3 / 2 - s3)));
    r.v = 0;
    r.c = r.w - 1;
}

Plan sCurve(double vs, double vm, double ve, double a, double j, double d) {
    const double vs1 = std::min(vs, vm);
    const double ve1 = std::min(ve, vm);
    // a shrinks to the smaller gap to vm when it exceeds either gap, and j1 never exceeds a1. A d
    // no longer than smin goes to shortMove.
    const double a1 = (a <= vm - vs1 && a <= vm - ve1) ? a : std::min(vm - vs1, vm - ve1);
    const double j1 = std::min(j, a1);
    const double lo = std::min(vs1, ve1);
    const double hi = std::max(vs1, ve1);
    const double span = 2 * j1 + hi - lo;
    int64_t r = rnd(span / a1 - a1 / j1);
    int64_t o;
    if (r < 0) {
        o = rnd(std::sqrt(float(span * j1)) / j1);
        r = 0;
    } else {
        o = rnd(a1 / j1);
    }
    const int64_t t = r + o + (o == 0 ? 0 : o - 1);
    const double s = t == 0 ? 0 : span / double(t);
    const double smin = double(t) * double(t + 1) * s / 2 + double(t + 1) * lo + 3 * j1 + 3 * hi;
    if (smin >= d)
        return shortMove(d, 2 * j1 + hi);

    Ramp up = ramp(vm - vs, a, j);
    Ramp down = ramp(vm - ve, a, j);
    const double na = double(up.n), nd = double(down.n);
    const double sa = na * up.u * (na + 1) / 2 + (na + 1) * vs;
    const double pd = nd * down.u * (nd + 1) / 2;
    const double sd = (nd + 1) * ve + pd;
    int64_t q = rnd((d - sa - (nd * vm - pd)) / vm);
    int64_t k = 0;
    int64_t z;
    if (q >= 1) {
        double startSpeed = vs;
        if (up.n == 0)
            startSpeed = down.n == 0 ? d / double(q + 1)
                                     : nd * (d - (nd + 1 + double(q)) * ve) /
                                               ((nd + 1 + double(q)) * nd - std::floor(nd * (nd + 1) / 2)) +
                                           ve;
        z = startSpeed != 0 ? 1 : 0;
    } else {
        // No cruise: one cycle k joins the ramps, and their overshoot of d is taken half from each
        // before shortenRamp refits them.
        q = 0;
        k = 1;
        z = vs != 0 ? 1 : 0;
        const double excess = sa + sd - d;
        shortenRamp(up, vs, sa - excess / 2);
        shortenRamp(down, ve, sd - excess / 2);
    }
    Plan p;
    // Nine running sums in this order, so partial[8] equals total.
    const int64_t terms[9] = {z, up.w, up.v, up.c, q, k, down.w, down.v, down.c};
    int64_t sum = 0;
    for (int64_t term : terms) {
        sum += term;
        p.add(sum);
    }
    p.total = sum;
    return p;
}

} // namespace

} // namespace axnet

using namespace axnet;

uint16_t AXF_Uniaxial_Time_Net(uint16_t globalAxis, int32_t distance) {
    // An out-of-range axis gives 0. A zero distance, or a vm or a that is not positive (NaN
    // included), returns the stored count unchanged; the sign of distance is dropped.
    if (globalAxis >= kAxes)
        return 0;
    AxisRecord& rec = axes[globalAxis];
    const double d = std::fabs(double(distance));
    if (d == 0)
        return uint16_t(rec.plannedCycles.get());
    const Profile& pr = rec.profile;
    const double vs = pr.vs, vm = pr.vm, ve = pr.ve, a = pr.a, j = pr.j;
    if (!(vm > 0) || !(a > 0))
        return uint16_t(rec.plannedCycles.get()); // no profile to plan with
    // kind 0 plans a trapezoid, any other kind an S-curve.
    const Plan p = pr.kind == 0 ? trapezoid(vs, vm, ve, a, d) : sCurve(vs, vm, ve, a, j, d);
    // Any negative count keeps the previous count. The 32-bit count is returned cut to 16 bits, so
    // 70000 reads as 4464.
    bool refused = p.total < 0;
    for (int k = 0; k < p.count; ++k)
        refused = refused || p.partial[k] < 0;
    if (!refused)
        rec.plannedCycles = uint32_t(p.total);
    return uint16_t(rec.plannedCycles.get());
}
