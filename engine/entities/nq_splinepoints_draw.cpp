// Spline through points on screen: one path of quadratic pieces; dashed line types are
// laid along the curve's own arc length so dashes follow it and run on across segments.

#include "engine/entities/nq_splinepoints.h"

#include <QPainterPath>
#include <QPointF>

#include <cmath>
#include <functional>
#include <numeric>

#include "engine/base/dv_debug.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_linetypepattern.h"
#include "engine/entities/nq_splinepoints_detail.h"
#include "engine/entities/dv_painter.h"
#include "engine/entities/dv_viewport.h"

using namespace nq_splinepoints_detail;

namespace {

// Pieces or leftover lengths shorter than this count as nothing: a shorter piece draws nothing,
// and a shorter remainder ends the walk.
constexpr double kDashTiny = DV_Tolerance::Length;
// More dashes than this on one piece (a view zoomed far in) draw the piece solid: the walk
// must stay bounded.
constexpr double kMaxDashesPerPiece = 1e5;

// The z coordinate is dropped; the painter path is 2D.
QPointF toQPoint(const DV_Vector& v) { return QPointF(v.x, v.y); }

// Without a view the paths stay in drawing units.
DV_Vector splineToScreen(const DV_ViewPort* view, const DV_Vector& v) {
    return view ? view->graphToScreen(v) : v;
}

// The pattern walk shared by straight and quadratic pieces. `advance(t, len)` gives the
// parameter `len` further on from t, `addPiece(t0, t1, dash)` adds one piece to the path.
double dashWalk(const double* e, int count, double x, double L,
                const std::function<double(double, double)>& advance,
                const std::function<void(double, double, bool)>& addPiece) {
    // An empty piece or an empty pattern adds nothing to the path and returns the offset
    // unchanged, so the next piece resumes at the same spot in the pattern.
    if (L < kDashTiny || count <= 0 || !e)
        return x;
    // period is the length of one pass through the pattern. L / shortest bounds how many entries
    // one piece can hold: with entries {5, -3} and L = 8e5 px, that bound is 2.7e5, so the piece
    // is drawn solid.
    double period = 0.0, shortest = 1e300;
    for (int i = 0; i < count; ++i) {
        period += std::fabs(e[i]);
        shortest = std::min(shortest, std::fabs(e[i]));
    }
    // The !(… > 0) form also sends NaN to the solid fallback, and the offset still advances by L
    // modulo the period.
    if (!(period > 0.0) || !(shortest > 0.0) || L / shortest > kMaxDashesPerPiece) {
        addPiece(0.0, 1.0, true);
        return std::isfinite(period) && period > 0.0 ? std::fmod(x + L, period) : x;
    }
    // Locate the entry at offset x (whole periods are skipped at once).
    int cur = 0;
    double pos = 0.0;
    // Example with {5, -3}: x = 12 becomes 2, which lies inside the dash (cur 0, pos 2); x = 6
    // passes the 5-long dash and lands 1 into the gap (cur 1, pos 1). The guard stops the search
    // after count + 1 steps.
    if (x > kDashTiny) {
        x = std::fmod(x, period);
        int j = 0;
        for (int guard = 0; guard <= count; ++guard) {
            const double len = std::fabs(e[j]);
            if (x > len) {
                x -= len;
                j = (j + 1) % count;
                if (x <= kDashTiny) {
                    // the entry ended exactly here: the next one begins
                    cur = j;
                    pos = 0.0;
                    break;
                }
            } else {
                cur = j;
                pos = x;
                break;
            }
        }
    }
    // The first piece covers what is left of the current entry (rem). If the piece is shorter than
    // that, the piece ends inside the entry and carried records how far into the entry it got.
    double carried = 0.0, left = 0.0, t1 = 1.0;
    const double rem = std::fabs(e[cur]) - pos;
    if (L > rem) {
        t1 = advance(0.0, rem);
        left = L - rem;
    } else {
        t1 = 1.0;
        carried = pos + L;
    }
    addPiece(0.0, t1, e[cur] > 0.0);
    int last = cur;
    // Each later entry takes its full length, or whatever is left up to the piece end (t2 = 1); in
    // that case carried is the part of that entry already used.
    while (left > kDashTiny) {
        const int j = (last + 1) % count;
        const double len = std::fabs(e[j]);
        double t2;
        if (left > len) {
            t2 = advance(t1, len);
            left -= len;
        } else {
            t2 = 1.0;
            carried = left;
            left = 0.0;
        }
        addPiece(t1, t2, e[j] > 0.0);
        t1 = t2;
        last = j;
    }
    // The returned offset is the position within the period: carried plus the entries before last.
    // With {5, -3}, x = 0 and L = 7, this gives 5 + 2 = 7.
    double before = 0.0;
    for (int i = 0; i < last; ++i)
        before += std::fabs(e[i]);
    return carried + before;
}

} // namespace

// Only t1 is used when adding a piece: the path's current point is already at t0, so a dash is a
// lineTo and a gap is a moveTo. The caller must therefore leave the path at S.
double NQ_SplinePoints::dashLine(const double* entries, int count, double offset, QPainterPath& path,
                                 const DV_Vector& S, const DV_Vector& E) {
    const double L = (E - S).magnitude();
    auto point = [&](double t) { return S * (1.0 - t) + E * t; };
    return dashWalk(
        entries, count, offset, L,
        [L](double t, double len) { return std::min(1.0, t + len / L); },
        [&](double, double t1, bool dash) {
            if (dash)
                path.lineTo(toQPoint(point(t1)));
            else
                path.moveTo(toQPoint(point(t1)));
        });
}

// The advance function turns an arc length into a parameter. A non-finite result ends the piece at
// 1, and the clamp keeps parameters non-decreasing. Each dash is the exact sub-curve from t0 to
// t1, so dashes lie on the curve.
double NQ_SplinePoints::dashQuad(const double* entries, int count, double offset, QPainterPath& path,
                                 const DV_Vector& S, const DV_Vector& C, const DV_Vector& E) {
    const double L = quadLength(S, C, E, 0.0, 1.0);
    return dashWalk(
        entries, count, offset, L,
        [&](double t, double len) {
            const double r = quadParamAtLength(S, C, E, t, len);
            return std::isfinite(r) ? std::clamp(r, t, 1.0) : 1.0;
        },
        [&](double t0, double t1, bool dash) {
            const DV_Vector p1 = quadPointAt(S, C, E, t1);
            if (dash)
                path.quadTo(toQPoint(quadSubControl(S, C, E, t0, t1)), toQPoint(p1));
            else
                path.moveTo(toQPoint(p1));
        });
}

// The path follows the curve model: each quadTo has a control point C[k] and ends either at a
// midpoint or at a curve end.
QPainterPath NQ_SplinePoints::solidPath(const DV_ViewPort* view) const {
    QPainterPath path;
    const std::vector<DV_Vector>& cp = data.controlPoints;
    const std::size_t n = cp.size();
    if (n < 2)
        return path;
    auto sc = [&](const DV_Vector& v) { return toQPoint(splineToScreen(view, v)); };
    path.moveTo(sc(cp[0]));
    if (n == 2) {
        path.lineTo(sc(cp[1]));
        return path;
    }
    if (data.closed) {
        // The closed curve starts at the midpoint of C[n-1] and C0. Its n segments each run from
        // midpoint to midpoint around C[k], and the last one wraps back to that start.
        path.moveTo(sc(midOf(cp[n - 1], cp[0])));
        for (std::size_t k = 0; k < n; ++k)
            path.quadTo(sc(cp[k]), sc(midOf(cp[k], cp[(k + 1) % n])));
        return path;
    }
    if (n == 3) {
        path.quadTo(sc(cp[1]), sc(cp[2]));
        return path;
    }
    // Open n >= 4: the first segment runs from C0 to a midpoint, the inner ones from midpoint to
    // midpoint, and the last ends at C[n-1]. For n = 5 the control points are C1, C2, C3, which
    // gives n - 2 = 3 segments.
    path.quadTo(sc(cp[1]), sc(midOf(cp[1], cp[2])));
    for (std::size_t k = 2; k + 2 < n; ++k)
        path.quadTo(sc(cp[k]), sc(midOf(cp[k], cp[k + 1])));
    path.quadTo(sc(cp[n - 2]), sc(cp[n - 1]));
    return path;
}

// S, C and E are mapped to the screen before measuring, so dash lengths are in pixels. Kinds 0 and
// 1 draw nothing and leave the offset unchanged.
void NQ_SplinePoints::dashedPiece(QPainterPath& path, const double* entries, int count, double& offset,
                                  const DV_ViewPort* view, int k) const {
    DV_Vector S, C, E;
    const int kind = segmentAt(k, S, C, E);
    if (kind == 3)
        offset = dashQuad(entries, count, offset, path, splineToScreen(view, S), splineToScreen(view, C),
                          splineToScreen(view, E));
    else if (kind == 2)
        offset = dashLine(entries, count, offset, path, splineToScreen(view, S), splineToScreen(view, E));
}

// Pattern entries and the start offset are scaled from millimetres to pixels with pixelsPerMm.
QPainterPath NQ_SplinePoints::dashedPath(const DV_ViewPort* view, double pixelsPerMm,
                                         double patternOffset,
                                         const DV_LineTypePattern& pattern) const {
    QPainterPath path;
    const std::vector<DV_Vector>& cp = data.controlPoints;
    const std::size_t n = cp.size();
    if (n < 2 || pattern.entries.empty())
        return path;
    std::vector<double> e;
    e.reserve(pattern.entries.size());
    for (double v : pattern.entries) {
        double px = v * pixelsPerMm;
        // every dash and gap is at least one pixel (an entry of 0 is a one-pixel dot)
        if (std::fabs(px) < 1.0 || !std::isfinite(px))
            px = px >= 0.0 ? 1.0 : -1.0;
        e.push_back(px);
    }
    const int count = int(e.size());
    double offset = pixelsPerMm * patternOffset;
    if (!std::isfinite(offset))
        offset = 0.0;
    // The path starts at the point where the first piece begins, because dashLine and dashQuad
    // continue from the current point. For a closed curve, that start point is moved to the
    // midpoint of C[n-1] and C0.
    path.moveTo(toQPoint(splineToScreen(view, cp[0])));
    if (n == 2) {
        DV_Vector a = splineToScreen(view, cp[0]), b = splineToScreen(view, cp[1]);
        dashLine(e.data(), count, offset, path, a, b);
        return path;
    }
    if (data.closed)
        path.moveTo(toQPoint(splineToScreen(view, midOf(cp[n - 1], cp[0]))));
    // The offset returned by each segment feeds into the next, so the pattern runs on across
    // segment joins.
    for (int k = 1; k <= quadSegmentCount(); ++k)
        dashedPiece(path, e.data(), count, offset, view, k);
    return path;
}

void NQ_SplinePoints::drawSolid(DV_Painter* painter, DV_ViewPort* view) {
    if (data.controlPoints.size() < 2)
        return;
    painter->drawPath(solidPath(view));
}

void NQ_SplinePoints::drawDashed(DV_Painter* painter, DV_ViewPort* view, double patternOffset,
                                 const DV_LineTypePattern& pattern) {
    if (data.controlPoints.size() < 2)
        return;
    painter->drawPath(dashedPath(view, painter->getDpmm(), patternOffset, pattern));
}

// A selected entity uses the selection pattern unless the view is printing. Otherwise the pattern
// comes from the pen's line type, and if no pattern is found a warning is logged and the curve is
// drawn solid.
void NQ_SplinePoints::draw(DV_Painter* painter, DV_ViewPort* view, double& patternOffset) {
    if (!view || !painter)
        return;
    const DV_Pen saved = painter->getPen();
    const bool printing = view->isPrinting() || view->isPrintPreview();
    const DV_LineTypePattern* pattern = nullptr;
    if (isSelected() && !printing) {
        pattern = &DV_LineTypePattern::selection();
    } else {
        const int lineType = int(getPen(true).getLineType());
        pattern = view->getPattern(lineType);
        if (!pattern)
            DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_Line::draw: Invalid line pattern");
    }

    // The dashes are laid here; the painter itself draws solid.
    DV_Pen solid = saved;
    // The pen is set to solid because the dashes already exist as path geometry. The saved pen is
    // restored afterwards.
    solid.setLineType(DV2::SolidLine);
    painter->setPen(solid);
    if (pattern && !pattern->entries.empty())
        drawDashed(painter, view, patternOffset, *pattern);
    else
        drawSolid(painter, view);
    painter->setPen(saved);
}
