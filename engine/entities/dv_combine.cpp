// Combined entity: parts, building from entities and point lists, pen steps.

#include "engine/entities/dv_combine.h"

#include <algorithm>
#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_ellipse.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_image.h"
#include "engine/entities/dv_multiarc.h"
#include "engine/text/dv_hatch.h"

namespace {

// Containers nested deeper than this are not gathered: a malformed tree must not exhaust
// the stack of the marking preparation.
constexpr int kMaxDepth = 256;

}  // namespace

// ---- cb_part ----

cb_part::cb_part(int p, int k) : pen(DV_Combine::clampPen(p)), kind(k) {}

// Deep copy: the points are copied and the geometry record is cloned, so the copy and the source
// never share one record. The pen is taken as it stands and is not clamped again.
cb_part::cb_part(const cb_part& other)
    : pen(other.pen),
      kind(other.kind),
      points(other.points),
      geometry(other.geometry ? other.geometry->clone() : nullptr) {}

cb_part& cb_part::operator=(const cb_part& other) {
    // Self-assignment returns early. Without this check the own record would be cloned onto
    // itself.
    if (this == &other)
        return *this;
    pen = other.pen;
    kind = other.kind;
    points = other.points;
    // The previous record is replaced by a clone of the other's, or dropped when the other has
    // none.
    geometry = other.geometry ? other.geometry->clone() : nullptr;
    return *this;
}

// A record is answered only when the kind says arc and the stored record really is a cb_arc. A
// part of another kind, or one with a different record, gives null.
cb_arc* cb_part::arc() const {
    return kind == DV2::EntityArc ? dynamic_cast<cb_arc*>(geometry.get()) : nullptr;
}

// The record is stored as a cb_cir, so no cast is needed. Any part of kind circle that has a
// record answers it.
cb_cir* cb_part::circle() const { return kind == DV2::EntityCircle ? geometry.get() : nullptr; }

cb_ell* cb_part::ellipse() const {
    return kind == DV2::EntityEllipse ? dynamic_cast<cb_ell*>(geometry.get()) : nullptr;
}

cb_multiArc* cb_part::multiArc() const {
    return kind == DV2::EntityMultiArc ? dynamic_cast<cb_multiArc*>(geometry.get()) : nullptr;
}

// ---- DV_Combine ----

DV_Combine::DV_Combine(DV_EntityContainer* parent) : DV_AtomicEntity(parent) {}

DV_Combine::~DV_Combine() = default;

// Pens outside 0..penCount-1 fall back to pen 0. For example, -1 and penCount both give 0.
int DV_Combine::clampPen(int pen) { return (pen < 0 || pen >= penCount) ? 0 : pen; }

double DV_Combine::alignStepToTicks(double markStep, double markSpeed) {
    // A step or speed of zero, below zero or not a number cannot drive a sampling loop;
    // fall back to the step used when no parameters are known.
    if (!std::isfinite(markStep) || !std::isfinite(markSpeed) || markStep <= 0.0 ||
        markSpeed <= 0.0)
        return pointListStep;
    // The step is aligned to 10-microsecond ticks. Example: step 0.01 at speed 700 gives t ≈
    // 14.29. That is rounded up to 20, so the step becomes 20·700/1e6 = 0.014.
    const double t = markStep * 1000000.0 / markSpeed;  // microseconds per step
    double step = markStep;
    if (t > 10.0)
        step = std::ceil(std::ceil(t / 10.0) * 10.0) * markSpeed / 1000000.0;
    else if (t < 10.0)
        step = markStep * 10.0 / t;
    // Catches results that overflow or degenerate, such as a huge step over a tiny speed.
    if (!std::isfinite(step) || step <= 0.0)
        return pointListStep;
    return step;
}

double DV_Combine::penStep(int pen) const {
    // With no document, or a pen beyond the document's parameter list, the fixed point-list step
    // is used. A negative pen reads the parameters of pen 0.
    const DV_Document* doc = getDocument();
    if (!doc)
        return pointListStep;
    const DV_PenParamsList& list = doc->getLaserParams();
    const int index = pen < 0 ? 0 : pen;
    if (index >= list.size())
        return pointListStep;
    const DV_LaserParams& lp = list.at(index);
    // A speed or step of 0 (or no number) cannot drive sampling: the pen's default set of
    // the machine ini stands in, and the built-in default behind it.
    auto usable = [](const QString& text, double& out) {
        bool ok = false;
        out = text.toDouble(&ok);
        return ok && std::isfinite(out) && out > 0.0;
    };
    double speed = 0.0, step = 0.0;
    // Each value is looked up in order: the pen's own text, then the default set for the same
    // index, then the built-in default of that field. An index beyond the defaults uses a
    // default-constructed set. Already usable values short-circuit, so they are not replaced.
    if (!usable(lp.mark_speed, speed) || !usable(lp.mark_step, step)) {
        const DV_PenParamsList defaults = DV_Document::defaultPenParams();
        const DV_LaserParams def = index < defaults.size() ? defaults.at(index) : DV_LaserParams();
        if (!usable(lp.mark_speed, speed) && !usable(def.mark_speed, speed))
            usable(DV_LaserParams::defaultValue(DV_LaserParams::indexOf("mark_speed")), speed);
        if (!usable(lp.mark_step, step) && !usable(def.mark_step, step))
            usable(DV_LaserParams::defaultValue(DV_LaserParams::indexOf("mark_step")), step);
    }
    // If every source failed, speed or step is not positive, and alignStepToTicks returns
    // pointListStep.
    return alignStepToTicks(step, speed);
}

double DV_Combine::minimumPartStep() const {
    // The smallest pen step among parts that have points. With no such part, the result is
    // maxPartStep, and empty parts never lower it.
    double best = maxPartStep;
    for (const cb_part& p : m_parts) {
        if (p.points.empty())
            continue;
        const double s = penStep(p.pen);
        // Ties also replace best. penStep never returns NaN, because alignStepToTicks filters it
        // out.
        if (!(s > best))
            best = s;
    }
    return best;
}

std::vector<DV_VectorSolutions> DV_Combine::pointLists() const {
    std::vector<DV_VectorSolutions> out;
    out.reserve(m_parts.size());
    // One list per part, in part order. Empty parts are included, so the indices match the parts.
    for (const cb_part& p : m_parts)
        out.push_back(p.points);
    return out;
}

void DV_Combine::growBox(const std::vector<DV_Vector>& points) {
    for (const DV_Vector& p : points) {
        // Invalid points are skipped so their stored coordinates cannot stretch the box.
        if (!p.valid)
            continue;
        m_minV = DV_Vector::minimum(m_minV, p);
        m_maxV = DV_Vector::maximum(m_maxV, p);
    }
}

void DV_Combine::boxFromPoints() {
    // The box is rebuilt from the sampled points only; the geometry records are not consulted.
    resetBounds();
    for (const cb_part& p : m_parts)
        growBox(p.points.getVector());
}

// Path length that counts at least `minimum`, also for an empty list.
static double partLength(const std::vector<DV_Vector>& points, double minimum) {
    return std::max(minimum, pointsPathLength(points, minimum));
}

void DV_Combine::clearParts() {
    m_length = 0.0;
    m_parts.clear();
    // Also releases the vector's capacity, not just its elements.
    m_parts.shrink_to_fit();
    resetBounds();
}

void DV_Combine::setPenIndex(int index) {
    // The base setter runs first and the resulting pen is read back from it. Every part then takes
    // that pen, replacing any per-part pens.
    DV_Entity::setPenIndex(index);
    const int pen = penIndex();
    for (cb_part& p : m_parts)
        p.pen = pen;
}

DV_Entity* DV_Combine::clone() const {
    // The copy constructor clones every part's record. initId then gives the clone an id of its
    // own.
    auto* c = new DV_Combine(*this);
    c->initId();
    return c;
}

// ---- point lists ----

void DV_Combine::addPointList(const DV_VectorSolutions& points, int pen) {
    // Empty input returns before the copy is made. Otherwise a copy is forwarded to the rvalue
    // overload.
    if (!points.empty())
        addPointList(DV_VectorSolutions(points), pen);
}

void DV_Combine::addPointList(DV_VectorSolutions&& points, int pen) {
    if (points.empty())
        return;
    // The box and the length must be taken before the points are moved out at the move below.
    growBox(points.getVector());
    // The kind follows the count: 1 point is a point, 2 a line, 3 or more a polyline.
    const int kind = points.size() == 1   ? DV2::EntityPoint
                     : points.size() == 2 ? DV2::EntityLine
                                          : DV2::EntityPolyline;
    // A negative pen means the combine's own pen; cb_part clamps anything out of range.
    cb_part part(pen < 0 ? penIndex() : pen, kind);
    m_length += partLength(points.getVector(), pointListStep);
    part.points = std::move(points);
    m_parts.push_back(std::move(part));
}

void DV_Combine::addPointLists(const std::vector<DV_VectorSolutions>& lists, int pen) {
    for (const DV_VectorSolutions& l : lists)
        addPointList(l, pen);
}

void DV_Combine::appendToPart(cb_part& part, const DV_VectorSolutions& segment) {
    if (segment.empty())
        return;
    growBox(segment.getVector());
    std::vector<DV_Vector>& dst = part.points.getVector();
    // The segment is appended to the existing points. The length counts only the segment's own
    // path plus the minimum, not the jump from the part's previous last point.
    dst.insert(dst.end(), segment.begin(), segment.end());
    m_length += partLength(segment.getVector(), pointListStep);
}

// ---- entities ----

void DV_Combine::addEntity(const DV_Entity* entity, bool usePenStep) {
    addOne(entity, usePenStep, 0);
}

void DV_Combine::addSampled(const DV_Entity* e, int kind, std::unique_ptr<cb_cir> record,
                            bool usePenStep) {
    cb_part part(e->penIndex(), kind);
    part.geometry = std::move(record);
    // The pen's aligned step drives sampling when requested, otherwise the fixed edit step. The
    // same step is the minimum length counted for the part.
    const double step = usePenStep ? penStep(part.pen) : editStep;
    part.points = e->samplePoints(step, !usePenStep);
    growBox(part.points.getVector());
    m_length += partLength(part.points.getVector(), step);
    m_parts.push_back(std::move(part));
}

void DV_Combine::addCombineParts(const DV_Combine& other) {
    // Self-add duplicates the parts and the length. The box stays the same because the points are
    // the same.
    if (&other == this) {
        // Adding an entity to itself doubles its parts; copy first so the walk is stable.
        const PartList copy = m_parts;
        m_parts.insert(m_parts.end(), copy.begin(), copy.end());
        m_length += m_length;
        return;
    }
    m_parts.reserve(m_parts.size() + other.m_parts.size());
    for (const cb_part& p : other.m_parts)
        m_parts.push_back(p);
    // The other's bounds are merged as they are, not recomputed from its points.
    m_minV = DV_Vector::minimum(m_minV, other.m_minV);
    m_maxV = DV_Vector::maximum(m_maxV, other.m_maxV);
    m_length += other.m_length;
}

void DV_Combine::addImage(const DV_Entity* entity) {
    const auto* image = dynamic_cast<const DV_Image*>(entity);
    if (!image)
        return;
    const int method = image->getData().markMethod;
    // Mark methods 0, 3 and 4 gather every traced segment into one image part. The other methods
    // make each segment of two or more points its own part, and collect single points in between.
    const bool pointByPoint = method == 0 || method == 3 || method == 4;
    // Image parts and segment parts both use the combine's pen, not the image's pen.
    cb_part pending(penIndex(), DV2::EntityImage);
    // The trace changes nothing of the image but the preview it keeps of a masked picture.
    DV_Image::traceForMarking(const_cast<DV_Image*>(image), [&](const DV_VectorSolutions& segment) {
        if (pointByPoint || segment.size() < 2) {
            appendToPart(pending, segment);
            return true;
        }
        // The points gathered so far are flushed as a part before the segment, which keeps marking
        // order. After clearing, the kind and pen stay for the next run.
        if (!pending.points.empty())
            m_parts.push_back(pending);
        addPointList(segment, -1);
        pending.points.clear();
        return true;
    }, false);
    // In point-by-point mode the image part is added even when nothing was traced.
    if (pointByPoint || !pending.points.empty())
        m_parts.push_back(std::move(pending));
}

void DV_Combine::addOne(const DV_Entity* e, bool usePenStep, int depth) {
    if (!e || !e->isVisible())
        return;
    // Depth grows by one per container level. A subtree past 256 levels is skipped with a warning;
    // the rest is kept.
    if (depth > kMaxDepth) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                    "DV_Combine::addEntity: nesting deeper than %d skipped",
                                    kMaxDepth);
        return;
    }
    // Types with known data keep a geometry record next to their sampled points. Splines and
    // unknown classes of these types give points only.
    switch (e->entityType()) {
    case DV2::EntityPoint:
    case DV2::EntityLine:
    case DV2::EntityPolyline:
        addSampled(e, e->entityType(), nullptr, usePenStep);
        return;
    case DV2::EntitySpline:
    case DV2::EntitySplinePoints:
        addSampled(e, DV2::EntityPolyline, nullptr, usePenStep);
        return;
    case DV2::EntityArc:
        if (const auto* a = dynamic_cast<const DV_Arc*>(e)) {
            auto r = std::make_unique<cb_arc>();
            const DV_ArcData& d = a->getData();
            r->center = d.center;
            r->radius = d.radius;
            r->startAngle = d.startAngle;
            r->endAngle = d.endAngle;
            r->reversed = d.reversed;
            addSampled(e, DV2::EntityArc, std::move(r), usePenStep);
            return;
        }
        // A class answering the type without its data: points only.
        addSampled(e, DV2::EntityPolyline, nullptr, usePenStep);
        return;
    case DV2::EntityCircle:
        if (const auto* c = dynamic_cast<const DV_Circle*>(e)) {
            auto r = std::make_unique<cb_cir>();
            const DV_CircleData& d = c->getData();
            r->center = d.center;
            r->radius = d.radius;
            r->angle1 = d.startAngle;
            r->angle2 = d.sweepAngle;
            r->direction = d.direction;
            addSampled(e, DV2::EntityCircle, std::move(r), usePenStep);
            return;
        }
        // A class answering the type without its data: points only.
        addSampled(e, DV2::EntityPolyline, nullptr, usePenStep);
        return;
    case DV2::EntityEllipse:
        if (const auto* el = dynamic_cast<const DV_Ellipse*>(e)) {
            auto r = std::make_unique<cb_ell>();
            const DV_EllipseData& d = el->getData();
            r->center = d.center;
            r->radius = d.ratio;
            r->startAngle = d.startAngle;
            r->endAngle = d.endAngle;
            r->reversed = d.reversed;
            r->majorP = d.majorP;
            addSampled(e, DV2::EntityEllipse, std::move(r), usePenStep);
            return;
        }
        // A class answering the type without its data: points only.
        addSampled(e, DV2::EntityPolyline, nullptr, usePenStep);
        return;
    case DV2::EntityMultiArc:
        if (const auto* m = dynamic_cast<const DV_MultiArc*>(e)) {
            auto r = std::make_unique<cb_multiArc>();
            const DV_MultiArcData& d = m->getData();
            r->center = d.center;
            r->radius = d.radius;
            r->angle1 = d.startAngle;
            r->angle2 = d.endAngle;
            r->direction = d.reversed;
            r->segmented = d.segmented;
            r->radialLines = d.radialLines;
            r->segmentCount = d.segmentCount;
            r->segmentAngle = d.segmentAngle;
            addSampled(e, DV2::EntityMultiArc, std::move(r), usePenStep);
            return;
        }
        // A class answering the type without its data: points only.
        addSampled(e, DV2::EntityPolyline, nullptr, usePenStep);
        return;
    case DV2::EntityImage:
        addImage(e);
        return;
    case DV2::EntityHatch:
        // Its contours and fill results in marking order; a class that only answers the
        // type number gives its children, like any container.
        if (const auto* hatch = dynamic_cast<const DV_Hatch*>(e)) {
            for (const DV_Entity* child : hatch->orderedEntities())
                addOne(child, usePenStep, depth + 1);
            return;
        }
        // A class that reports the hatch type but is not a DV_Hatch falls through to the container
        // walk below.
        break;
    default:
        break;
    }
    // The combined entity and the spiral (a combined entity of its own kind) hand over
    // their parts as they are.
    if (const auto* other = dynamic_cast<const DV_Combine*>(e)) {
        addCombineParts(*other);
        return;
    }
    // Other containers add their visible children in list order, one level deeper. Any other
    // entity adds nothing.
    if (e->isContainer()) {
        const auto* c = static_cast<const DV_EntityContainer*>(e);
        for (const DV_Entity* child : c->getEntityList())
            addOne(child, usePenStep, depth + 1);
    }
}
