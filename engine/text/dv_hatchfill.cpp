#include "engine/text/dv_hatchfill.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_system.h"
#include "engine/base/dv_tolerances.h"
#include "engine/entities/dv_entity.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/text/dv_hatchfill_cut.h"

using namespace DV_HatchFill;

namespace {

// Scan-line positions and tilts this small relative to the spacing are rounding.
constexpr double kSnap = DV_Tolerance::Fine;

void refuse(const char* text) {
    DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR, "%s", text);
}

const char* const kLenRefusal = "DV_Hatch::update: len too large or too small";
const char* const kSizeRefusal =
    "DV_Hatch::update: contour size too large or pattern size too small";

// Leaves of the contour at every nesting level, without the containers' walk cursors (the
// caller may be walking the same tree).
void collectLeaves(const DV_Entity* root, std::vector<const DV_Entity*>& out) {
    if (!root)
        return;
    if (!root->isContainer()) {
        out.push_back(root);
        return;
    }
    struct Frame {
        const DV_EntityContainer* c;
        std::size_t i;
    };
    std::vector<Frame> stack{{static_cast<const DV_EntityContainer*>(root), 0}};
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.i >= f.c->getEntityList().size()) {
            stack.pop_back();
            continue;
        }
        const DV_Entity* e = f.c->getEntityList()[f.i++];
        if (!e)
            continue;
        if (e->isContainer())
            stack.push_back({static_cast<const DV_EntityContainer*>(e), 0});
        else
            out.push_back(e);
    }
}

Edge makeEdge(const DV_Entity* e) {
    Edge edge;
    edge.entity = e;
    if (e->entityType() == DV2::EntityLine) {
        edge.line = true;
        edge.seg = {e->startPoint(), e->endPoint()};
        edge.lo = DV_Vector::minimum(edge.seg.s, edge.seg.e);
        edge.hi = DV_Vector::maximum(edge.seg.s, edge.seg.e);
    } else {
        edge.lo = e->getMin();
        edge.hi = e->getMax();
        // A stale or empty box must not hide the entity from the cut.
        edge.anyBand = !(edge.lo.x <= edge.hi.x && edge.lo.y <= edge.hi.y);
    }
    return edge;
}

std::int64_t elapsedMs(QElapsedTimer& t) {
    const std::int64_t ms = t.elapsed();
    t.restart();
    return ms;
}

bool readBool(const QString& text, bool def) {
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("true"))
        return true;
    if (t == QLatin1String("false"))
        return false;
    bool ok = false;
    const int v = t.toInt(&ok);
    return ok ? v != 0 : def;
}

double readDouble(const QString& text, double def) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : def;
}

int readInt(const QString& text, int def) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : def;
}

} // namespace

// ---- construction ----

DV_HatchData::DV_HatchData() = default;

DV_HatchData::DV_HatchData(bool solid, double scale, double angle, const QString& pattern)
    : solid(solid), scale(scale), angle(angle), pattern(pattern), spacing(0.0),
      averageFill(false) {}

std::ostream& operator<<(std::ostream& os, const DV_HatchData& d) {
    os << "(" << d.pattern.toStdString() << ")";
    return os;
}

// ---- machine ini ----

void DV_HatchData::readLaserParams(const QString& group) {
    DV_System* sys = DV_System::instance();
    auto get = [&](const char* key) { return sys->getLaserParam(group, QLatin1String(key)); };
    enable = readBool(get("enable"), enable);
    enableContour = readBool(get("enableContour"), enableContour);
    contourFirst = readBool(get("contourFirst"), contourFirst);
    edgeRound = readBool(get("edgeRound"), edgeRound);
    crossFill = readBool(get("crossFill"), crossFill);
    spacing = readDouble(get("spacing"), spacing);
    margin = readDouble(get("margin"), margin);
    averageFill = readBool(get("averageFill"), averageFill);
    coordinateMode = readInt(get("coordinateMode"), coordinateMode);
    fillMode = readInt(get("fillMode"), fillMode);
    crossMode = readInt(get("crossMode"), crossMode);
    passCount = readInt(get("passCount"), passCount);
    rotateEnable = readBool(get("rotateEnable"), rotateEnable);
    rotateAngle = readDouble(get("rotateAngle"), rotateAngle);
    penNumber = readInt(get("penNumber"), penNumber);
    angle = readDouble(get("angle"), angle);
}

void DV_HatchData::writeLaserParams(const QString& group) const {
    DV_System* sys = DV_System::instance();
    auto put = [&](const char* key, const QString& v) {
        sys->setLaserParam(group, QLatin1String(key), v);
    };
    auto b = [](bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); };
    auto d = [](double v) { return QString::number(v, 'g', 17); };
    put("enable", b(enable));
    put("enableContour", b(enableContour));
    put("contourFirst", b(contourFirst));
    put("edgeRound", b(edgeRound));
    put("crossFill", b(crossFill));
    put("spacing", d(spacing));
    put("margin", d(margin));
    put("averageFill", b(averageFill));
    put("coordinateMode", QString::number(coordinateMode));
    put("fillMode", QString::number(fillMode));
    put("crossMode", QString::number(crossMode));
    put("passCount", QString::number(passCount));
    put("rotateEnable", b(rotateEnable));
    put("rotateAngle", d(rotateAngle));
    put("penNumber", QString::number(penNumber));
    put("angle", d(angle));
}

// ---- the fill ----

namespace DV_HatchFill {

bool makeScanLines(const DV_Vector& boxMin, const DV_Vector& boxMax, double angle,
                   double spacing, bool averageFill, ScanLines& out) {
    out = ScanLines();
    double a = std::remainder(angle, DV_Math::TwoPi);
    if (std::fabs(std::fabs(a) - DV_Math::Pi) < 1e-5)
        a = 0.0;
    const double w = boxMax.x - boxMin.x;
    const double h = boxMax.y - boxMin.y;
    const DV_Vector centre = (boxMin + boxMax) * 0.5;

    // A direction within rounding of an axis is taken as that axis: the ~1e-16 tilt that
    // sin/cos leave at a quarter turn would otherwise move lines off the edges they are
    // meant to lie on, and whether such an edge is marked would depend on rounding.
    const double snap = kSnap * std::fabs(spacing);
    double ca = std::cos(a), sa = std::sin(a);
    double c, m, from, to, step, lo, hi;
    out.steep = std::fabs(a) > DV_Math::Pi / 4.0;
    if (out.steep) {
        c = std::fabs(h / sa);
        if (std::fabs(ca) * c <= snap) {
            ca = 0.0;
            sa = sa < 0.0 ? -1.0 : 1.0;
            c = std::fabs(h);
        }
        m = std::fabs(ca * c * 1.1);
        lo = boxMin.x;
        hi = boxMax.x;
        step = std::fabs(spacing / sa);
    } else {
        c = std::fabs(w / ca);
        if (std::fabs(sa) * c <= snap) {
            sa = 0.0;
            ca = ca < 0.0 ? -1.0 : 1.0;
            c = std::fabs(w);
        }
        m = std::fabs(sa * c * 1.1);
        lo = boxMin.y;
        hi = boxMax.y;
        step = std::fabs(spacing / ca);
    }
    from = lo - m;
    to = hi + m;
    // The template, (0, -c)..(0, c) turned by a - pi/2 or (-c, 0)..(c, 0) turned by a; both
    // come to -c..c along (cos a, sin a).
    const DV_Vector ts(-c * ca, -c * sa);
    const DV_Vector te(c * ca, c * sa);
    // Written so that a NaN anywhere refuses instead of slipping through a comparison.
    if (!(c >= DV_Tolerance::Coarse && c <= 1e10)) {
        refuse(kLenRefusal);
        return false;
    }
    if (!(spacing > 0.0) || !std::isfinite(spacing) || !((to - from) / spacing <= 1e8)) {
        refuse(kSizeRefusal);
        return false;
    }
    const double estimate = std::floor((to - from) / step) + 1.0;
    if (!(estimate <= double(DV_HatchData::maxScanLines))) {
        refuse(kSizeRefusal);
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                    "DV_HatchData::generateFill: %.0f scan lines exceed the "
                                    "limit of %d per fill",
                                    estimate, DV_HatchData::maxScanLines);
        return false;
    }
    if (averageFill) {
        const double k = std::trunc((to - from) / step);
        // A range shorter than one step keeps the plain step (at least one line).
        if (k >= 1.0) {
            const double even = (to - from - 1e-5) / k;
            if (even > 0.0)
                step = even;
        }
    }
    out.templateStart = ts;
    out.templateEnd = te;
    out.centre = centre;
    out.offsets.reserve(std::size_t(estimate) + 2);
    // Each position from its index, not by adding steps, so that no drift builds up; a
    // position within rounding of the box's edge is that edge (the last one is kept even
    // when rounding puts it a hair beyond the range).
    const double tol = kSnap * step;
    for (std::size_t i = 0;; ++i) {
        double g = from + double(i) * step;
        if (!(g <= to + tol))
            break;
        if (std::fabs(g - lo) <= tol)
            g = lo;
        else if (std::fabs(g - hi) <= tol)
            g = hi;
        // A step lost in the magnitude of g would repeat lines without end.
        if ((!out.offsets.empty() && !(g > out.offsets.back())) ||
            out.offsets.size() >= std::size_t(DV_HatchData::maxScanLines)) {
            out = ScanLines();
            refuse(kSizeRefusal);
            return false;
        }
        out.offsets.push_back(g);
    }
    return true;
}

} // namespace DV_HatchFill

bool DV_HatchData::generateFill(const DV_Entity* contour, int pass, DV_HatchFillStats* stats) {
    DV_HatchFillStats local;
    DV_HatchFillStats& st = stats ? *stats : local;
    st = DV_HatchFillStats();
    if (!contour) {
        refuse(kLenRefusal);
        return false;
    }
    DV_DEBUG* log = DV_DEBUG::instance();
    QElapsedTimer timer;
    timer.start();

    // getScanline
    const double dir = angle + (crossFill ? pass * DV_Math::HalfPi : 0.0);
    ScanLines lines;
    if (!makeScanLines(contour->getMin(), contour->getMax(), dir, spacing, averageFill, lines))
        return false;
    st.scanLines = int(lines.offsets.size());
    st.scanlineMs = elapsedMs(timer);
    log->print(DV_DEBUG::D_INFORMATIONAL, "getScanline cost: %lld ms",
               static_cast<long long>(st.scanlineMs));

    // getDump: the contour itself, or an offset copy of it. The contour is never changed.
    std::unique_ptr<DV_Entity> offsetCopy;
    const DV_Entity* source = contour;
    if (margin > DV_Tolerance::Coarse) {
        offsetCopy.reset(contour->clone());
        if (offsetCopy->isContainer())
            static_cast<DV_EntityContainer*>(offsetCopy.get())->computeBoundsDeep();
        else
            offsetCopy->computeBounds();
        const DV_Vector ref = (offsetCopy->getMin() + offsetCopy->getMax()) * 0.5;
        offsetCopy->offset(ref, margin);
        if (offsetCopy->isContainer())
            static_cast<DV_EntityContainer*>(offsetCopy.get())->computeBoundsDeep();
        else
            offsetCopy->computeBounds();
        source = offsetCopy.get();
    }
    std::vector<const DV_Entity*> leaves;
    collectLeaves(source, leaves);
    std::vector<Edge> edges;
    edges.reserve(leaves.size());
    for (const DV_Entity* e : leaves)
        edges.push_back(makeEdge(e));
    st.dumpMs = elapsedMs(timer);
    log->print(DV_DEBUG::D_INFORMATIONAL, "getDump cost: %lld ms",
               static_cast<long long>(st.dumpMs));

    // cutLineMulti
    SegmentList segments;
    if (!cutLineMulti(lines, edges, segments)) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR,
                                    "DV_HatchData::generateFill: the scan-line cut failed");
        return false;
    }
    st.entries = int(segments.size());
    for (const auto& entry : segments)
        st.segments += int(entry.size() / 2);
    st.cutMs = elapsedMs(timer);
    log->print(DV_DEBUG::D_INFORMATIONAL, "cutLineMulti cost: %lld ms",
               static_cast<long long>(st.cutMs));

    // pushResult
    pushSegments(segments, DV2::HatchFillMode(fillMode), spacing, penNumber, result);
    if (edgeRound) {
        // The contour cut against follows the lines in this set's pen. Copies carry the pen
        // so that the contour itself keeps its own.
        for (const DV_Entity* leaf : leaves) {
            std::unique_ptr<DV_Entity> copy(leaf->clone());
            if (penNumber >= 0)
                copy->setPenIndex(penNumber);
            result.addEntity(copy.get(), false);
        }
    }
    st.pushMs = elapsedMs(timer);
    log->print(DV_DEBUG::D_INFORMATIONAL, "pushResult cost: %lld ms",
               static_cast<long long>(st.pushMs));
    return true;
}
