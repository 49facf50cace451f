/*
 * Builds and edits a polyline as a container of line and arc segments made from vertices and
 * bulges. data keeps the start and end vertex and the closed flag, and nextBulge holds the latest
 * vertex's bulge, which shapes the following segment or the closing one. While closed, m_closing
 * points at an extra segment from the end vertex back to the start; refreshClosingSegment rebuilds
 * it after each addition, and closingSegment checks it is still a child before use. Appending
 * grows the bounding box by the new segment, while removals and transforms re-measure it.
 */
#include "engine/entities/dv_polyline.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_painter.h"
#include "engine/entities/dv_viewport.h"

namespace {

// Bulges smaller than this in magnitude give a straight segment.
constexpr double kStraightBulge = DV_Tolerance::Length;
// Closing segments this short are not made: the ends already meet.
constexpr double kMinClosingLength = 1e-4;
// Sample points closer than this to the previous one are dropped.
constexpr double kSampleJoin = DV_Tolerance::Coarse;
// Rotations smaller than this are skipped entirely, bounds included.
constexpr double kNoRotation = DV_Tolerance::Length;

} // namespace

// ---- data ----

DV_PolylineData::DV_PolylineData() : startpoint(false), endpoint(false) {}

DV_PolylineData::DV_PolylineData(const DV_Vector& start, const DV_Vector& end, bool closed)
    : startpoint(start), endpoint(end) {
    // Only the flag is set; data holds no segments.
    if (closed)
        setFlag(DV2::FlagClosed);
}

std::ostream& operator<<(std::ostream& os, const DV_PolylineData& d) {
    os << "(" << d.startpoint << "/" << d.endpoint << ")";
    return os;
}

std::ostream& operator<<(std::ostream& os, const DV_Polyline& p) {
    os << " Polyline:\n";
    os << " data: " << p.getData() << "\n";
    os << " closed: " << (p.isClosed() ? 1 : 0) << "\n";
    os << static_cast<const DV_EntityContainer&>(p);
    return os;
}

// ---- construction ----

DV_Polyline::DV_Polyline(DV_EntityContainer* parent) : DV_EntityContainer(parent, true) {}

DV_Polyline::DV_Polyline(DV_EntityContainer* parent, const DV_PolylineData& d)
    : DV_EntityContainer(parent, true), data(d) {
    computeBounds();
}

DV_Polyline::~DV_Polyline() { m_closing = nullptr; }

DV_Entity* DV_Polyline::clone() const {
    auto* p = new DV_Polyline(*this);
    p->replaceChildrenWithCopies();
    p->initId();
    return p;
}

void DV_Polyline::replaceChildrenWithCopies() {
    // Find where the closing segment sits among the children that get copied, so the copy
    // points at its own closing segment and never at ours.
    int closingIndex = -1;
    const DV_Entity* closing = closingSegment();
    int k = 0;
    // Example: children line, flagged child, line, closing segment give closingIndex 2.
    for (const DV_Entity* e : m_entities) {
        if (!e || e->getFlag(Flag1024))
            continue;
        if (e == closing)
            closingIndex = k;
        ++k;
    }
    DV_EntityContainer::replaceChildrenWithCopies();
    // An index out of range leaves the copy with no closing segment.
    m_closing = (closingIndex >= 0 && closingIndex < int(m_entities.size())) ? m_entities[closingIndex]
                                                                             : nullptr;
}

// Refuses generic adds, so segments enter only through the vertex functions that keep the ends,
// bulge and closing segment in step.
void DV_Polyline::addEntity(DV_Entity*) {
    DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                "DV_Polyline::addEntity: should never be called\n"
                                "use addVertex() or addSegment() instead");
}

// ---- children ----

void DV_Polyline::appendSegment(DV_Entity* segment) {
    m_entities.push_back(segment);
    // Growing by the new segment gives the same box as re-measuring, and keeps building a
    // long chain linear.
    growBounds(segment);
}

void DV_Polyline::dropChild(DV_Entity* child) {
    if (!child)
        return;
    // The last child is tried first, skipping the search when that is the one removed.
    auto it = (!m_entities.empty() && m_entities.back() == child)
                  ? m_entities.end() - 1
                  : std::find(m_entities.begin(), m_entities.end(), child);
    if (it == m_entities.end())
        return;
    m_entities.erase(it);
    // Pointers to the child are cleared so none outlives it; it is deleted only with m_autoDelete
    // set.
    if (m_subContainer == child)
        m_subContainer = nullptr;
    if (m_closing == child)
        m_closing = nullptr;
    if (m_autoDelete)
        delete child;
}

DV_Entity* DV_Polyline::closingSegment() const {
    if (!m_closing || m_entities.empty())
        return nullptr;
    if (m_entities.back() == m_closing)
        return m_closing;
    // A closing pointer whose child has left the list is never returned.
    return std::find(m_entities.begin(), m_entities.end(), m_closing) != m_entities.end() ? m_closing
                                                                                          : nullptr;
}

void DV_Polyline::clear() {
    // Reset before the children go, so it never points at a freed segment.
    m_closing = nullptr;
    DV_EntityContainer::clear();
}

// ---- building the chain ----

DV_Entity* DV_Polyline::createVertex(const DV_Vector& point, double bulge, bool prepend) {
    DV_Entity* seg = nullptr;
    // A bulge that is not a number (damaged file) gives a straight segment, not a NaN arc.
    if (std::fabs(bulge) < kStraightBulge || !std::isfinite(bulge)) {
        seg = prepend ? new DV_Line(this, point, data.startpoint) : new DV_Line(this, data.endpoint, point);
    } else {
        const DV_Vector q = prepend ? data.startpoint : data.endpoint;
        const DV_Vector a = prepend ? point : data.endpoint;
        const DV_Vector b = prepend ? data.startpoint : point;
        // alpha is a quarter of the arc's included angle; the radius follows from the half chord,
        // and h is the centre's distance from the chord's midpoint.
        const double alpha = std::atan(bulge);
        const DV_Vector m = (q + point) * 0.5;
        const double halfChord = q.distanceTo(point) / 2.0;
        const double phi = a.angleTo(b);
        const double r = std::fabs(halfChord / std::sin(2.0 * alpha));
        double h = std::sqrt(std::fabs(r * r - halfChord * halfChord));
        // Past a half circle (|bulge| > 1) the centre lies on the other side of the chord.
        if (std::fabs(4.0 * alpha) > DV_Math::Pi)
            h = -h;
        // Example: from (0, 0) to (2, 0) with bulge 1, alpha is pi/4, r is 1 and h is 0, so the
        // centre is (1, 0) and the arc runs from angle pi to 0.
        const DV_Vector center = m + DV_Vector::polar(h, bulge > 0.0 ? phi + DV_Math::HalfPi
                                                                     : phi - DV_Math::HalfPi);
        // A negative bulge gives a reversed arc; with prepend the arc still runs from the new
        // point to the old start.
        seg = new DV_Arc(this, DV_ArcData(center, r, center.angleTo(a), center.angleTo(b), bulge < 0.0));
    }
    // The new segment takes the polyline's selection state.
    if (isSelected())
        seg->setFlag(DV2::FlagSelected);
    else
        seg->delFlag(DV2::FlagSelected);
    // Drawn with the polyline's pen and layer.
    seg->setPen(DV_Pen(DV2::FlagInvalidPen));
    seg->setPenIndex(penIndex());
    seg->setLayer(nullptr);
    return seg;
}

DV_Entity* DV_Polyline::addVertex(const DV_Vector& point, double bulge, bool prepend) {
    // The first vertex only sets both ends and keeps its bulge; no segment exists yet, so null is
    // returned.
    if (!data.startpoint.valid) {
        data.startpoint = point;
        data.endpoint = point;
        nextBulge = bulge;
        return nullptr;
    }
    // The segment takes the bulge stored with the previous vertex; this vertex's bulge is kept for
    // the next segment or the closing one.
    DV_Entity* seg = createVertex(point, nextBulge, prepend);
    if (prepend) {
        m_entities.insert(m_entities.begin(), seg);
        growBounds(seg);
        data.startpoint = point;
    } else {
        appendSegment(seg);
        data.endpoint = point;
    }
    nextBulge = bulge;
    // Keeps a closed polyline's closing segment joined to the new ends.
    refreshClosingSegment();
    return seg;
}

void DV_Polyline::appendVertexList(const std::vector<DV_PolylineVertex>& vertices) {
    if (vertices.empty())
        return;
    std::size_t i = 0;
    if (!data.startpoint.valid) {
        data.startpoint = vertices[0].point;
        data.endpoint = vertices[0].point;
        nextBulge = vertices[0].bulge;
        i = 1;
    }
    // Same steps as appending with addVertex, but the closing segment is rebuilt once after the
    // whole list rather than per vertex.
    for (; i < vertices.size(); ++i) {
        DV_Entity* seg = createVertex(vertices[i].point, nextBulge, false);
        appendSegment(seg);
        // The end is taken from the segment as built rather than from the input point.
        data.endpoint = seg->endPoint();
        nextBulge = vertices[i].bulge;
    }
    refreshClosingSegment();
}

void DV_Polyline::appendPoints(const DV_VectorSolutions& points) {
    if (points.empty())
        return;
    for (const DV_Vector& p : points) {
        // An invalid point is a missing answer, not the origin: no segment goes to it.
        if (!p.valid)
            continue;
        if (!data.startpoint.valid) {
            data.startpoint = p;
            data.endpoint = p;
            nextBulge = 0.0;
            continue;
        }
        // A point equal to the current end adds no zero-length segment; the bulge is reset to 0,
        // so every segment here is straight.
        if (p == data.endpoint)
            continue;
        DV_Entity* seg = createVertex(p, nextBulge, false);
        appendSegment(seg);
        data.endpoint = seg->endPoint();
        nextBulge = 0.0;
    }
    refreshClosingSegment();
}

void DV_Polyline::setStartpoint(const DV_Vector& point) {
    data.startpoint = point;
    // No segment is made; the end follows only while it has no value yet.
    if (!data.endpoint.valid)
        data.endpoint = point;
}

// ---- closing ----

void DV_Polyline::setClosed(bool closed) {
    if (closed) {
        data.setFlag(DV2::FlagClosed);
        // Also re-measures the box, since an arc closing segment can reach past it.
        updateClosingSegment();
        return;
    }
    const bool wasClosed = isClosed();
    data.delFlag(DV2::FlagClosed);
    if (!wasClosed)
        return;
    // Only a closing segment that was actually made goes; when the ends already met there
    // is none, and the last drawn segment stays.
    DV_Entity* closing = closingSegment();
    m_closing = nullptr;
    if (!closing)
        return;
    // Removes the closing segment, moves the end back to the last drawn segment and re-measures.
    dropChild(closing);
    endAtLastSegment();
    computeBounds();
}

void DV_Polyline::updateClosingSegment() {
    refreshClosingSegment();
    computeBounds();
}

void DV_Polyline::refreshClosingSegment() {
    if (!isClosed())
        return; // appended segments have already grown the box
    bool remeasure = false;
    if (DV_Entity* old = closingSegment()) {
        // A straight closing segment lies inside the box of the rest; a curved one may not.
        remeasure = old->entityType() != DV2::EntityLine;
        dropChild(old);
    }
    m_closing = nullptr;
    if (data.startpoint.valid && data.endpoint.valid) {
        // Runs from the end vertex back to the start with the last vertex's bulge; ends 5e-5 apart
        // give a segment below kMinClosingLength, which is deleted at once, leaving m_closing
        // null.
        DV_Entity* seg = createVertex(data.startpoint, nextBulge, false);
        if (seg->length() > kMinClosingLength) {
            appendSegment(seg);
            m_closing = seg;
        } else {
            delete seg;
        }
    }
    if (remeasure)
        computeBounds();
}

bool DV_Polyline::updateClosedFlag() {
    // With fewer than two segments the flag stays as it is and true is returned.
    if (m_entities.size() < 2)
        return true;
    return checkClosed();
}

bool DV_Polyline::checkClosed() {
    const bool closed =
        !m_entities.empty() && m_entities.front()->startPoint() == m_entities.back()->endPoint();
    if (closed)
        data.setFlag(DV2::FlagClosed);
    else
        data.delFlag(DV2::FlagClosed);
    return closed;
}

double DV_Polyline::getClosingBulge() const {
    // Read from the last child whenever it is an arc, whether or not a closing segment was made.
    if (!isClosed() || m_entities.empty() || m_entities.back()->entityType() != DV2::EntityArc)
        return 0.0;
    return static_cast<const DV_Arc*>(m_entities.back())->bulge();
}

// ---- editing ----

void DV_Polyline::endAtLastSegment() {
    if (m_entities.empty())
        return;
    DV_Entity* last = m_entities.back();
    // Only an atomic segment gives the end; otherwise the end stays and a warning is printed.
    if (last->isAtomic())
        data.endpoint = last->endPoint();
    else
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                    "DV_Polyline::removeLastVertex: polyline contains non-atomic entity");
}

void DV_Polyline::removeLastVertex() {
    if (m_entities.empty())
        return;
    // Whatever child is last goes, the closing segment included; dropChild then clears m_closing.
    dropChild(m_entities.back());
    endAtLastSegment();
    computeBounds();
}

void DV_Polyline::updateEndpoints() {
    if (m_entities.empty())
        return;
    DV_Entity* first = m_entities.front();
    if (first->isAtomic()) {
        data.startpoint = first->startPoint();
        if (!data.endpoint.valid)
            data.endpoint = data.startpoint;
    }
    // The last drawn segment: the one before the closing segment when that was made.
    DV_Entity* last = m_entities.back();
    // With only the closing segment present, last becomes null and the end is kept.
    if (isClosed() && last == closingSegment())
        last = m_entities.size() >= 2 ? m_entities[m_entities.size() - 2] : nullptr;
    if (last && last->isAtomic())
        data.endpoint = last->endPoint();
}

void DV_Polyline::setLayer(DV_Layer* layer) {
    DV_Entity::setLayer(layer);
    // Children follow the polyline's layer, replacing the null layer createVertex gave them.
    for (DV_Entity* e : m_entities)
        e->setLayer(layer);
}

void DV_Polyline::setLayerByName(const QString& name) {
    DV_Entity::setLayerByName(name);
    // Each child gets the layer the name resolved to on the polyline.
    for (DV_Entity* e : m_entities)
        e->setLayer(getLayer());
}

// ---- entity interface ----

DV_VectorSolutions DV_Polyline::samplePoints(double step, bool limitStep) const {
    DV_VectorSolutions out;
    std::vector<DV_Vector>& pts = out.getVector();
    const std::size_t cap = maxSamplePoints;
    auto add = [&](const DV_Vector& p) {
        // Stops at maxSamplePoints; a point within kSampleJoin of the previous one is dropped.
        if (pts.size() >= cap)
            return;
        if (!pts.empty() && pts.back().distanceTo(p) < kSampleJoin)
            return;
        pts.push_back(p);
    };
    for (const DV_Entity* e : m_entities) {
        if (pts.size() >= cap)
            break;
        if (e->entityType() == DV2::EntityArc) {
            const DV_VectorSolutions arcPts = e->samplePoints(step, limitStep);
            if (!arcPts.empty()) {
                for (std::size_t i = 0; i < arcPts.size() && pts.size() < cap; ++i) {
                    // Only an arc's first sample is tested against the chain; its later samples go
                    // in as they come.
                    if (i == 0 && !pts.empty() && pts.back().distanceTo(arcPts[0]) < kSampleJoin)
                        continue;
                    pts.push_back(arcPts[i]);
                }
                continue;
            }
            // An arc too small (or a step too odd) to sample still joins its ends, so the
            // chain keeps its vertices instead of cutting a chord past them.
        }
        // The chain opens with the first segment's start; lines then add only their ends, e.g.
        // lines (0, 0)-(1, 0) and (1, 0)-(1, 1) sample as (0, 0), (1, 0), (1, 1).
        if (pts.empty())
            pts.push_back(e->startPoint());
        add(e->endPoint());
    }
    return out;
}

DV_VectorSolutions DV_Polyline::referencePoints() const {
    DV_VectorSolutions out;
    // Start, each atomic child's end, then the stored end; coinciding points are kept as
    // duplicates.
    out.push_back(data.startpoint);
    for (const DV_Entity* e : m_entities)
        if (e->isAtomic())
            out.push_back(e->endPoint());
    out.push_back(data.endpoint);
    return out;
}

DV_Vector DV_Polyline::closestReferencePoint(const DV_Vector& coord, double* dist) const {
    // Calls the DV_Entity version directly, not the DV_EntityContainer one.
    return DV_Entity::closestReferencePoint(coord, dist);
}

DV_Vector DV_Polyline::closestSelectedReferencePoint(const DV_Vector& coord, double* dist) const {
    return DV_Entity::closestSelectedReferencePoint(coord, dist);
}

void DV_Polyline::reverseDirection() {
    DV_EntityContainer::reverseDirection();
    // The base reverses the children; the stored ends are swapped to match.
    std::swap(data.startpoint, data.endpoint);
}

void DV_Polyline::move(const DV_Vector& offset) {
    DV_EntityContainer::move(offset);
    data.startpoint.move(offset);
    data.endpoint.move(offset);
    computeBounds();
}

void DV_Polyline::shear(const DV_Vector& base, double angleX, double angleY) {
    DV_EntityContainer::shear(base, angleX, angleY);
    data.startpoint.shear(base, angleX, angleY);
    data.endpoint.shear(base, angleX, angleY);
}

void DV_Polyline::rotate(const DV_Vector& center, double angle) {
    if (std::fabs(angle) < kNoRotation)
        return;
    DV_EntityContainer::rotate(center, angle);
    data.startpoint.rotate(center, angle);
    data.endpoint.rotate(center, angle);
    computeBounds();
}

void DV_Polyline::scale(const DV_Vector& center, const DV_Vector& factor) {
    DV_EntityContainer::scale(center, factor);
    data.startpoint.scale(center, factor);
    data.endpoint.scale(center, factor);
    computeBounds();
}

void DV_Polyline::mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) {
    DV_EntityContainer::mirror(axisPoint1, axisPoint2);
    data.startpoint.mirror(axisPoint1, axisPoint2);
    data.endpoint.mirror(axisPoint1, axisPoint2);
    computeBounds();
}

void DV_Polyline::stretch(const DV_Vector& c1, const DV_Vector& c2, const DV_Vector& offset) {
    // A polyline wholly in the window moves as one; moving its ends first and then the whole
    // polyline would move the stored ends twice.
    if (getMin().isInWindow(c1, c2) && getMax().isInWindow(c1, c2)) {
        move(offset);
        return;
    }
    // Otherwise only stored ends inside the window move, each child stretches itself, and the box
    // is re-measured.
    if (data.startpoint.isInWindow(c1, c2))
        data.startpoint.move(offset);
    if (data.endpoint.isInWindow(c1, c2))
        data.endpoint.move(offset);
    for (DV_Entity* e : m_entities)
        e->stretch(c1, c2, offset);
    computeBounds();
}

void DV_Polyline::moveReferencePoint(const DV_Vector& ref, const DV_Vector& offset) {
    DV_EntityContainer::moveReferencePoint(ref, offset);
    // Stored ends within DV_Tolerance::Grip of ref move by the same offset.
    if (ref.distanceTo(data.startpoint) < DV_Tolerance::Grip)
        data.startpoint.move(offset);
    if (ref.distanceTo(data.endpoint) < DV_Tolerance::Grip)
        data.endpoint.move(offset);
    computeBounds();
}

void DV_Polyline::draw(DV_Painter* painter, DV_ViewPort* view, double&) {
    if (!painter || !view || m_entities.empty())
        return;
    const DV_Pen pen = getPen(true);
    // Every segment takes the polyline's resolved pen before it draws.
    for (DV_Entity* e : m_entities)
        e->setPen(pen);

    // Straight segments go into one path drawn once; arcs draw themselves and hand their
    // dash position on to the next arc.
    std::vector<std::vector<DV_Vector>> subpaths;
    std::vector<DV_Vector> current;
    double arcPatternOffset = 0.0;
    for (DV_Entity* e : m_entities) {
        if (e->entityType() == DV2::EntityArc) {
            // An arc ends the current chain and the next one starts at the arc's end pixel, e.g.
            // line, line, arc, line give chains of three pixels and of two.
            e->draw(painter, view, arcPatternOffset);
            // A chain of fewer than two pixels has no segment and is dropped.
            if (current.size() >= 2)
                subpaths.push_back(current);
            current.clear();
            current.push_back(view->pixelOf(e->endPoint(), painter));
            continue;
        }
        if (current.empty())
            current.push_back(view->pixelOf(e->startPoint(), painter));
        current.push_back(view->pixelOf(e->endPoint(), painter));
    }
    if (current.size() >= 2)
        subpaths.push_back(current);
    // Arcs have already drawn; all straight chains go out in one call here.
    if (!subpaths.empty())
        painter->drawSubpaths(subpaths);
}
