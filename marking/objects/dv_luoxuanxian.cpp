// Spiral: building, path generation, drawing and the transformations that carry the sources.

#include "marking/objects/dv_luoxuanxian.h"

#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_image.h"
#include "engine/entities/dv_line.h"
#include "engine/text/dv_hatch.h"
#include "engine/entities/dv_painter.h"
#include "engine/entities/dv_viewport.h"
#include "marking/objects/dv_markobjects.h"

namespace {

// Bound on the nesting of hatches and groups that addOneSpiral opens; a branch deeper than this is
// skipped with a warning instead of being walked further.
constexpr int kMaxDepth = 256;

// With both a painter and a view, the point goes through the view's pixel mapping; otherwise the
// drawing coordinates are only rounded, e.g. (3.4, 7.6) becomes (3, 8).
DV_Vector screenOf(const DV_Vector& p, DV_Painter* painter, DV_ViewPort* view) {
    if (painter && view)
        return view->pixelOf(p, painter);
    return DV_Vector(std::nearbyint(p.x), std::nearbyint(p.y));
}

// A short horizontal dash: the spiral shows single points and image dots this way.
void addDash(std::vector<std::vector<DV_Vector>>& out, const DV_Vector& px) {
    // The second point lies 0.1 to the right, so even a lone point yields a two-point sub-path.
    out.push_back({px, DV_Vector(px.x + 0.1, px.y)});
}

} // namespace

DV_Luoxuanxian::DV_Luoxuanxian(DV_EntityContainer* parent) : DV_Combine(parent) {
    // Wherever spirals exist, the document's purge must know their sources.
    DV_MarkObjects::install();
}

// m_ownsSources starts false so that only the original deletes copies it owns; clone() then
// replaces the shared list with copies of its own.
DV_Luoxuanxian::DV_Luoxuanxian(const DV_Luoxuanxian& other)
    : DV_Combine(other), autoFlag(other.autoFlag), pointStep(other.pointStep), screwRadius(other.screwRadius),
      screwDensity(other.screwDensity), m_sources(other.m_sources), m_ownsSources(false) {}

DV_Luoxuanxian::~DV_Luoxuanxian() {
    dropOwnedSources();
}

// Deletes the entries only while they are owned; the list still holds the deleted pointers, so
// each caller clears or replaces m_sources right after.
void DV_Luoxuanxian::dropOwnedSources() {
    if (m_ownsSources)
        qDeleteAll(m_sources);
    m_ownsSources = false;
}

// The owned copies must be deleted before the list is cleared, because after clear() nothing
// points at them any more.
void DV_Luoxuanxian::clearParts() {
    DV_Combine::clearParts();
    dropOwnedSources();
    m_sources.clear();
}

// Of owned sources, only those absent from the new list are deleted; the kept ones stay alive but,
// like the rest of the new list, are no longer owned. Example: owned {A, B} replaced by {B, C}
// deletes A and leaves B and C unowned.
void DV_Luoxuanxian::setSources(const QList<DV_Entity*>& list) {
    if (m_ownsSources) {
        for (DV_Entity* s : m_sources)
            if (!list.contains(s))
                delete s;
        m_ownsSources = false;
    }
    m_sources = list;
}

// Null entries are skipped, so the result can be shorter than m_sources. Each copy gets a fresh
// id, the document (or null) as parent and the undone state; only when there is a document is it
// also added there.
QList<DV_Entity*> DV_Luoxuanxian::copySources(DV_Document* doc) const {
    QList<DV_Entity*> copies;
    for (DV_Entity* s : m_sources) {
        if (!s)
            continue;
        DV_Entity* copy = s->clone();
        copy->initId();
        copy->setParent(doc);
        if (!copy->isUndone())
            copy->setUndoState(true);
        if (doc)
            doc->addEntity(copy);
        copies.append(copy);
    }
    return copies;
}

void DV_Luoxuanxian::setParent(DV_EntityContainer* parent) {
    // The document is read before and after reparenting to tell a move into another drawing from a
    // move inside the same one.
    DV_Document* before = getDocument();
    DV_Combine::setParent(parent);
    DV_Document* after = getDocument();
    // Nothing is carried when the spiral leaves every document, stays in its drawing or has no
    // sources.
    if (!after || after == before || m_sources.isEmpty())
        return;
    // Owned copies, or contours of the drawing the spiral came from: the new drawing gets
    // copies of its own.
    if (!m_ownsSources && !before)
        return;
    // The copies are made before the old owned ones are dropped, because copySources reads
    // m_sources.
    const QList<DV_Entity*> copies = copySources(after);
    dropOwnedSources();
    m_sources = copies;
}

// ---- building ----

void DV_Luoxuanxian::addEntity(const DV_Entity* entity, bool usePenStep) {
    addOneSpiral(entity, usePenStep, 0);
}

void DV_Luoxuanxian::addOneSpiral(const DV_Entity* e, bool usePenStep, int depth) {
    // Null and hidden entities add nothing, so nothing below a hidden container is added either.
    if (!e || !e->isVisible())
        return;
    if (depth > kMaxDepth) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                    "DV_Luoxuanxian::addEntity: nesting deeper than %d skipped", kMaxDepth);
        return;
    }
    // Multi-arcs add nothing, an image becomes one part, and a hatch contributes its children in
    // order; a hatch whose cast fails falls through to the general handling below.
    switch (e->entityType()) {
    case DV2::EntityMultiArc:
        return;
    case DV2::EntityImage:
        addImageWhole(e);
        return;
    case DV2::EntityHatch:
        if (const auto* hatch = dynamic_cast<const DV_Hatch*>(e)) {
            for (const DV_Entity* child : hatch->orderedEntities())
                addOneSpiral(child, usePenStep, depth + 1);
            return;
        }
        break;
    default:
        break;
    }
    // Combined entities and polylines go to DV_Combine::addEntity whole even though they are
    // containers; every other container is opened child by child, one level deeper.
    if (dynamic_cast<const DV_Combine*>(e) == nullptr && e->isContainer() &&
        e->entityType() != DV2::EntityPolyline) {
        // Walk groups here so that multi-arcs and images inside follow the spiral's rules.
        for (const DV_Entity* child : static_cast<const DV_EntityContainer*>(e)->getEntityList())
            addOneSpiral(child, usePenStep, depth + 1);
        return;
    }
    DV_Combine::addEntity(e, usePenStep);
}

void DV_Luoxuanxian::addImageWhole(const DV_Entity* entity) {
    const auto* image = dynamic_cast<const DV_Image*>(entity);
    if (!image)
        return;
    // One part with the current pen and the image kind collects every traced segment. It is pushed
    // even when the trace yields nothing, and spiralPenPaths skips empty parts.
    cb_part pending(penIndex(), DV2::EntityImage);
    // The trace changes nothing of the image but the preview it keeps of a masked picture.
    DV_Image::traceForMarking(const_cast<DV_Image*>(image), [&](const DV_VectorSolutions& segment) {
        appendToPart(pending, segment);
        return true;
    }, false);
    parts().push_back(std::move(pending));
}

// ---- path generation ----

std::vector<DV_VectorSolutions> DV_Luoxuanxian::screwPaths(const std::vector<DV_VectorSolutions>& lists,
                                                           double step, double radius, double pitch,
                                                           QString* problem) {
    std::vector<DV_VectorSolutions> out(lists.size());
    // advance is the centre's travel per point: one point per step of arc length gives 2πr/step
    // points per turn and pitch per turn. With step 0.05, radius 1 and pitch 0.5, turn is 0.05
    // rad, about 125.7 points make a turn, and advance ≈ 0.00398.
    const double advance = step * pitch / (DV_Math::TwoPi * radius);
    const double turn = step / radius;
    // A zero or negative radius or pitch, a zero step, or NaN and infinite values fail here; the
    // negated comparison also rejects a NaN advance.
    if (!std::isfinite(advance) || !(advance > 0.0) || !std::isfinite(turn)) {
        // The walk along a segment would never end.
        if (problem)
            *problem = QString("A spiral with step %1, radius %2 and pitch %3 cannot be generated; it was "
                               "loaded without points.")
                           .arg(step)
                           .arg(radius)
                           .arg(pitch);
        for (DV_VectorSolutions& l : out)
            l.clear();
        return out;
    }
    // Count first so that a huge drawing cannot make the walk allocate without bound.
    double total = 0.0;
    // A segment of length L yields ceil(L / advance) points; a segment shorter than advance counts
    // nothing, and the walk skips it too. A non-finite length makes the total infinite, which
    // fails the check below.
    for (const DV_VectorSolutions& list : lists) {
        const std::vector<DV_Vector>& pts = list.getVector();
        for (std::size_t j = 1; j < pts.size(); ++j) {
            const double L = (pts[j] - pts[j - 1]).magnitude();
            if (!std::isfinite(L)) {
                total = HUGE_VAL;
                break;
            }
            if (advance <= L)
                total += std::ceil(L / advance);
        }
    }
    // The negated form also fails on a NaN total; the lists returned are still empty, one per
    // input.
    if (!(total <= double(maxSamplePoints))) {
        if (problem)
            *problem = QString("A spiral would need more than %1 points; it was loaded without points.")
                           .arg(qulonglong(maxSamplePoints));
        return out;
    }
    double theta = 0.0;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const std::vector<DV_Vector>& pts = lists[i].getVector();
        std::vector<DV_Vector>& dst = out[i].getVector();
        for (std::size_t j = 1; j < pts.size(); ++j) {
            const DV_Vector d = pts[j] - pts[j - 1];
            double L = d.magnitude();
            // A segment shorter than one advance emits nothing, and its length is not carried into
            // the next segment.
            if (advance > L)
                continue;
            const DV_Vector stepVec = d * (advance / L);
            DV_Vector walk = pts[j - 1];
            // Points start at the segment's first vertex and never include its end: with L = 1 and
            // advance 0.4, the walk emits at 0, 0.4 and 0.8 along it, ceil(2.5) = 3 points.
            while (L > 0.0) {
                dst.push_back(DV_Vector(walk.x + std::cos(theta) * radius, walk.y + std::sin(theta) * radius));
                walk += stepVec;
                L -= advance;
                theta += turn;
            }
        }
    }
    return out;
}

// ---- entity interface ----

DV_Entity* DV_Luoxuanxian::clone() const {
    // The copy constructor shares the source list; it is replaced at once by copies, which the
    // clone owns only when there is no document to hold them.
    auto* c = new DV_Luoxuanxian(*this);
    c->initId();
    DV_Document* doc = getDocument();
    c->m_sources = copySources(doc);
    c->m_ownsSources = !doc;
    return c;
}

void DV_Luoxuanxian::move(const DV_Vector& offset) {
    // A zero offset returns early, leaving parts and sources untouched.
    if (offset == DV_Vector(0.0, 0.0, 0.0))
        return;
    DV_Combine::move(offset);
    for (DV_Entity* s : m_sources)
        if (s)
            s->move(offset);
}

void DV_Luoxuanxian::shear(const DV_Vector& base, double angleX, double angleY) {
    // Shear has no early exit; every non-null source is sheared with the same base and angles.
    DV_Combine::shear(base, angleX, angleY);
    for (DV_Entity* s : m_sources)
        if (s)
            s->shear(base, angleX, angleY);
}

void DV_Luoxuanxian::rotate(const DV_Vector& center, double angle) {
    // Angles within the length tolerance of zero are skipped.
    if (DV_Math::equal(angle, 0.0, DV_Tolerance::Length))
        return;
    DV_Combine::rotate(center, angle);
    for (DV_Entity* s : m_sources)
        if (s)
            s->rotate(center, angle);
}

void DV_Luoxuanxian::scale(const DV_Vector& center, const DV_Vector& factor) {
    // Only the x and y factors are checked; a scale with both near 1 is skipped even if z differs.
    if (DV_Math::equal(factor.x, 1.0, DV_Tolerance::Length) && DV_Math::equal(factor.y, 1.0, DV_Tolerance::Length))
        return;
    DV_Combine::scale(center, factor);
    for (DV_Entity* s : m_sources)
        if (s)
            s->scale(center, factor);
}

void DV_Luoxuanxian::mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) {
    DV_Combine::mirror(axisPoint1, axisPoint2);
    for (DV_Entity* s : m_sources)
        if (s)
            s->mirror(axisPoint1, axisPoint2);
}

DV_Combine::PenPaths DV_Luoxuanxian::spiralPenPaths(DV_Painter* painter, DV_ViewPort* view) const {
    // One bucket per pen; a part's pen is clamped to a valid index before use.
    PenPaths paths(penCount);
    for (const cb_part& part : parts()) {
        const std::vector<DV_Vector>& pts = part.points.getVector();
        if (pts.empty())
            continue;
        std::vector<std::vector<DV_Vector>>& out = paths[std::size_t(clampPen(part.pen))];
        // Single points and image parts become one dash per valid point instead of a connected
        // chain.
        if (pts.size() == 1 || part.kind == DV2::EntityImage) {
            for (const DV_Vector& p : pts)
                if (p.valid)
                    addDash(out, screenOf(p, painter, view));
            continue;
        }
        // Every other part becomes one chain. Invalid points are dropped, so the chain joins their
        // neighbours directly, and a part with no valid point adds nothing.
        std::vector<DV_Vector> chain;
        chain.reserve(pts.size());
        for (const DV_Vector& p : pts)
            if (p.valid)
                chain.push_back(screenOf(p, painter, view));
        if (!chain.empty())
            out.push_back(std::move(chain));
    }
    return paths;
}

void DV_Luoxuanxian::draw(DV_Painter* painter, DV_ViewPort* view, double& /*patternOffset*/) {
    // The pattern offset is unused; each pen that has paths sets its colour once and draws all its
    // sub-paths in one call.
    if (!painter)
        return;
    const PenPaths paths = spiralPenPaths(painter, view);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (paths[i].empty())
            continue;
        applyPenColor(int(i), painter);
        painter->drawSubpaths(paths[i]);
    }
}
