// Scale plate: tick rows and the update that rebuilds the plate.

#include "marking/objects/dv_scaleplate.h"

#include <algorithm>
#include <cmath>

#include "engine/base/dv_math.h"
#include "engine/base/dv_tolerances.h"
#include "engine/entities/dv_polyline.h"
#include "marking/objects/dv_markobjects.h"

// Equality compares every field of the record, the font name included; doubles are compared
// exactly, so values that differ only by rounding count as different.
bool DV_ScalePlateData::operator==(const DV_ScalePlateData& o) const {
    return circular == o.circular && tickWidth == o.tickWidth && gridCount == o.gridCount && yBias == o.yBias &&
           xBias == o.xBias && gridSpacing == o.gridSpacing && radius == o.radius &&
           plateHeight == o.plateHeight && upTickHeight == o.upTickHeight && textHeight == o.textHeight &&
           downTickHeight == o.downTickHeight && fontName == o.fontName && textWidth == o.textWidth &&
           textSpacing == o.textSpacing && startValue == o.startValue && valueStep == o.valueStep &&
           decimals == o.decimals && hideHeadText == o.hideHeadText && hideTailText == o.hideTailText &&
           doubleRow == o.doubleRow && upsideDown == o.upsideDown && independentRows == o.independentRows &&
           followTicks == o.followTicks && transverse == o.transverse && largeTextSplit == o.largeTextSplit &&
           largeText == o.largeText && largeTick == o.largeTick && largeInterval == o.largeInterval &&
           largePercent == o.largePercent && mediumText == o.mediumText && mediumTick == o.mediumTick &&
           mediumInterval == o.mediumInterval && mediumPercent == o.mediumPercent && smallText == o.smallText &&
           smallTick == o.smallTick && smallInterval == o.smallInterval && smallPercent == o.smallPercent;
}

namespace {

// Intervals and the label split divide the tick index; a record from a file may hold 0 or less.
void keepDivisorsUsable(DV_ScalePlateData& d) {
    // Each interval and the label split is raised to at least 1, so the `i % interval` tests in
    // placeTicks and addLabels never divide by zero; e.g. a stored largeInterval of 0 or -3
    // becomes 1.
    d.largeInterval = std::max(1, d.largeInterval);
    d.mediumInterval = std::max(1, d.mediumInterval);
    d.smallInterval = std::max(1, d.smallInterval);
    d.largeTextSplit = std::max(1, d.largeTextSplit);
    // Keeps the digit count for the fixed format of labelText within 0..15; e.g. -2 becomes 0 and
    // 20 becomes 15.
    d.decimals = std::clamp(d.decimals, 0, 15);
}

// Builds a stroke of the given width around s→e as a closed rectangle of five points, the first
// repeated last; a width below the length tolerance gives only the two-point centre line.
std::vector<DV_Vector> outline(const DV_Vector& s, const DV_Vector& e, double width) {
    if (std::fabs(width) < DV_Tolerance::Length)
        return {s, e};
    const DV_Vector d = s - e;
    // n is d turned a quarter turn, so it is perpendicular to the segment; it is scaled to half
    // the width. E.g. s=(0,0), e=(0,5), width 0.2: d=(0,-5), n=(-5,0) then (-0.1,0), giving
    // (-0.1,0),(0.1,0),(0.1,5),(-0.1,5),(-0.1,0).
    DV_Vector n(d.y, -d.x);
    const double len = n.magnitude();
    // A zero-length segment gets a zero normal, so the five points collapse onto s instead of
    // dividing by zero.
    if (len > 0.0)
        n = n * (width / 2.0 / len);
    else
        n = DV_Vector(0.0, 0.0);
    return {s + n, s - n, e - n, e + n, s + n};
}

} // namespace

DV_ScalePlate::DV_ScalePlate(DV_EntityContainer* parent) : DV_EntityContainer(parent, true) {
    // A hatch made from a plate asks for its tick width.
    DV_MarkObjects::install();
}

DV_ScalePlate::DV_ScalePlate(const DV_ScalePlate& other) : DV_EntityContainer(other), m_data(other.m_data) {}

DV_ScalePlate::~DV_ScalePlate() = default;

// The copy is corrected before update(), so data() returns the corrected record right after
// setData.
void DV_ScalePlate::setData(const DV_ScalePlateData& d) {
    m_data = d;
    keepDivisorsUsable(m_data);
    update();
}

// Copies through the copy constructor, then copies the ownership flag and calls initId and
// replaceChildrenWithCopies on the new plate; the caller receives the raw pointer.
DV_Entity* DV_ScalePlate::clone() const {
    auto* p = new DV_ScalePlate(*this);
    p->setOwner(isOwner());
    p->initId();
    p->replaceChildrenWithCopies();
    return p;
}

// Tick lengths cascade by percentages: large is largePercent of the row height, medium a share of
// large, small a share of medium. E.g. H=12 with 80/70/60 gives L=9.6, M=6.72, K=4.032.
bool DV_ScalePlate::tickOutlines(const DV_Vector& start, bool upper, Outlines& out) const {
    const DV_ScalePlateData& d = m_data;
    const double H = upper ? d.upTickHeight : d.downTickHeight;
    double L = d.largePercent * H / 100.0;
    double M = d.mediumPercent * L / 100.0;
    double K = d.smallPercent * M / 100.0;
    // A disabled size takes the length of the next smaller size, so it draws like that smaller
    // tick; with all three disabled every length is 0.
    if (!d.smallTick)
        K = 0.0;
    if (!d.mediumTick)
        M = K;
    if (!d.largeTick)
        L = M;
    // Only a zero large length ends the row; zero medium or small lengths still give non-empty
    // (collapsed) outlines.
    if (std::fabs(L) < DV_Tolerance::Length)
        return false;
    // Circular ticks run along x from the start point before their per-tick rotation, straight
    // ticks along y; the upper row points toward negative coordinates and the lower row toward
    // positive, so both rows reach into the band between them.
    auto endOf = [&](double len) {
        if (d.circular)
            return start + DV_Vector(upper ? -len : len, 0.0);
        return start + DV_Vector(0.0, upper ? -len : len);
    };
    out.large = outline(start, endOf(L), d.tickWidth);
    out.medium = outline(start, endOf(M), d.tickWidth);
    out.small = outline(start, endOf(K), d.tickWidth);
    return true;
}

// Visits grid indices 0..gridCount, capped at maxGridCount; a negative count places nothing. Large
// wins over medium over small, e.g. with intervals 10/5/1 index 20 is large, 15 medium, 7 small.
void DV_ScalePlate::placeTicks(const Outlines& o) {
    const DV_ScalePlateData& d = m_data;
    const int last = std::min(d.gridCount, maxGridCount);
    for (int i = 0; i <= last; ++i) {
        const std::vector<DV_Vector>* chosen = nullptr;
        if (!o.large.empty() && i % d.largeInterval == 0)
            chosen = &o.large;
        else if (!o.medium.empty() && i % d.mediumInterval == 0)
            chosen = &o.medium;
        else if (!o.small.empty() && i % d.smallInterval == 0)
            chosen = &o.small;
        if (!chosen)
            continue;
        auto* pl = new DV_Polyline(this);
        pl->appendPoints(DV_VectorSolutions(*chosen));
        // Circular ticks turn about the origin by index×gridSpacing+startValue degrees; straight
        // ticks shift along x by index×gridSpacing from the row start.
        if (d.circular)
            pl->rotate(DV_Vector(0.0, 0.0), (i * d.gridSpacing + d.startValue) * DV_Math::Pi / 180.0);
        else
            pl->move(DV_Vector(i * d.gridSpacing, 0.0));
        addEntity(pl);
    }
}

// Rebuilds from scratch: children are cleared, then upper ticks, labels and lower ticks are built
// in the plate's own frame, and each child is mapped once through the accumulated matrix and
// offset before the bounds are recomputed.
void DV_ScalePlate::update() {
    clear();
    keepDivisorsUsable(m_data);
    const DV_ScalePlateData& d = m_data;
    // Centres a straight row on x=0: e.g. 90 cells of 1 mm run from -45 to +45.
    const double straightStart = -d.gridCount * d.gridSpacing * 0.5;
    // A row whose height is zero, negative or not a number is skipped entirely.
    if (d.upTickHeight > 0.0) {
        Outlines o;
        const DV_Vector s = d.circular ? DV_Vector(d.radius, 0.0) : DV_Vector(straightStart, d.plateHeight);
        if (tickOutlines(s, true, o))
            placeTicks(o);
    }
    addLabels();
    if (d.downTickHeight > 0.0) {
        Outlines o;
        const DV_Vector s = d.circular ? DV_Vector(d.radius - d.plateHeight, 0.0) : DV_Vector(straightStart, 0.0);
        if (tickOutlines(s, false, o))
            placeTicks(o);
    }
    const double* m = getTransformMatrix();
    const double off[2] = {getTransformOffset().x, getTransformOffset().y};
    for (DV_Entity* e : getEntityList())
        e->transform(m, off);
    computeBounds();
}
