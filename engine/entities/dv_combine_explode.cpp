// Combined entity back to ordinary entities: explode, conversion into a container, and
// the k-means grouping that keeps an explode of many parts down to ten pieces.

#include <algorithm>
#include <mutex>

#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_combine.h"
#include "engine/entities/dv_ellipse.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_multiarc.h"
#include "engine/entities/dv_point.h"
#include "engine/entities/dv_polyline.h"

// ---- k-means ----

std::vector<std::vector<int>> clusterPoints(const std::vector<DV_Vector>& points, int k,
                                            std::mt19937& rng) {
    // A k of zero or below gives no lists at all. Otherwise exactly k lists come back, even when
    // there are fewer points than k.
    if (k <= 0)
        return {};
    std::vector<std::vector<int>> lists(static_cast<std::size_t>(k));
    // With no points there is nothing to assign, so k empty lists come back.
    if (points.empty())
        return lists;
    // The initial centres are drawn with replacement, so two centres can coincide. Ties go to the
    // lower centre index, so the later of two equal centres wins no point and its list stays
    // empty.
    std::uniform_int_distribution<std::size_t> pick(0, points.size() - 1);
    std::vector<DV_Vector> centres(lists.size());
    for (DV_Vector& c : centres)
        c = points[pick(rng)];

    // Example: k = 10 gives maxPass 10 and converged 0.01. Since pass starts at 0, at most maxPass
    // + 1 assignment passes run.
    const int maxPass = std::max(5, 100 / k);
    const double converged = 0.1 / k;
    for (int pass = 0;; ++pass) {
        for (auto& l : lists)
            l.clear();
        // Each point joins its nearest centre. The comparison is strict, so a tie keeps the lower
        // centre index.
        for (std::size_t i = 0; i < points.size(); ++i) {
            std::size_t nearest = 0;
            double best = points[i].distanceTo(centres[0]);
            for (std::size_t c = 1; c < centres.size(); ++c) {
                const double d = points[i].distanceTo(centres[c]);
                if (d < best) {
                    best = d;
                    nearest = c;
                }
            }
            lists[nearest].push_back(int(i));
        }
        bool moved = false;
        for (std::size_t c = 0; c < centres.size(); ++c) {
            // A centre that won no points keeps its old position for the next pass.
            if (lists[c].empty())
                continue;
            DV_Vector sum(0.0, 0.0, 0.0);
            for (int i : lists[c])
                sum += points[std::size_t(i)];
            const DV_Vector mean = sum / double(lists[c].size());
            // One centre shifting by more than converged is enough to run another pass.
            if (mean.distanceTo(centres[c]) > converged)
                moved = true;
            centres[c] = mean;
        }
        // The lists returned come from this pass's assignment, that is, from the centres as they
        // were before this pass's update.
        if (!moved || pass >= maxPass)
            return lists;
    }
}

// One generator, seeded once, serves every caller. The mutex serialises callers because a
// std::mt19937 must not be advanced by two threads at once. Groupings differ from run to run.
std::vector<std::vector<int>> clusterPoints(const std::vector<DV_Vector>& points, int k) {
    static std::mutex lock;
    static std::mt19937 rng{std::random_device{}()};
    std::lock_guard<std::mutex> guard(lock);
    return clusterPoints(points, k, rng);
}

// ---- one group to one entity ----

DV_Entity* DV_Combine::partsToEntity(const std::vector<int>& group) const {
    // Indexes outside the part list are dropped without notice. A repeated index is kept, so in
    // the several-part case that part is copied twice.
    std::vector<const cb_part*> members;
    members.reserve(group.size());
    for (int i : group)
        if (i >= 0 && std::size_t(i) < m_parts.size())
            members.push_back(&m_parts[std::size_t(i)]);
    if (members.empty())
        return nullptr;

    // A lone part becomes an entity of its own kind, with the part's pen.
    if (members.size() == 1) {
        const cb_part& part = *members.front();
        const DV_VectorSolutions& pts = part.points;
        DV_Entity* e = nullptr;
        switch (part.kind) {
        case DV2::EntityPoint:
            if (!pts.empty())
                e = new DV_Point(nullptr, DV_PointData(pts[0]));
            break;
        case DV2::EntityLine:
            if (pts.size() >= 2)
                e = new DV_Line(nullptr, pts[0], pts[1]);
            break;
        // A polyline part always gives a polyline, even when it has no points.
        case DV2::EntityPolyline: {
            auto* pl = new DV_Polyline(nullptr);
            pl->appendPoints(pts);
            e = pl;
            break;
        }
        case DV2::EntityArc:
            // A part of a record kind without its record gives null, which callers must allow for.
            if (const cb_arc* r = part.arc())
                e = new DV_Arc(nullptr, DV_ArcData(r->center, r->radius, r->startAngle,
                                                   r->endAngle, r->reversed));
            break;
        case DV2::EntityCircle:
            if (const cb_cir* r = part.circle())
                e = new DV_Circle(nullptr, DV_CircleData(r->center, r->radius, r->angle1,
                                                         r->angle2, r->direction));
            break;
        case DV2::EntityEllipse:
            if (const cb_ell* r = part.ellipse())
                e = new DV_Ellipse(nullptr, DV_EllipseData(r->center, r->majorP, r->radius,
                                                           r->startAngle, r->endAngle,
                                                           r->reversed));
            break;
        case DV2::EntityMultiArc:
            if (const cb_multiArc* r = part.multiArc()) {
                // toolDefaults supplies the multi-arc fields the record does not keep; the stored
                // fields then override it.
                DV_MultiArcData d = DV_MultiArcData::toolDefaults(r->center, r->radius);
                d.startAngle = r->angle1;
                d.endAngle = r->angle2;
                d.reversed = r->direction;
                d.segmented = r->segmented;
                d.radialLines = r->radialLines;
                d.segmentCount = r->segmentCount;
                d.segmentAngle = r->segmentAngle;
                e = new DV_MultiArc(nullptr, d);
            }
            break;
        default:
            break;  // image dots and unknown kinds have no entity
        }
        if (e)
            e->setPenIndex(part.pen);
        return e;
    }

    // Several parts give one new combined entity. It takes this entity's pen, while each copied
    // part keeps its own pen and its own copy of the record.
    auto* c = new DV_Combine(nullptr);
    c->resetBounds();
    // The qualified call runs the base version, not this class's override.
    c->DV_Entity::setPenIndex(penIndex());
    c->m_parts.reserve(members.size());
    for (const cb_part* part : members) {
        c->m_parts.push_back(*part);
        c->growBox(part->points.getVector());
        // The box is kept flat because the z of image dots holds their marking value, not a
        // height.
        c->m_minV.z = 0.0;
        c->m_maxV.z = 0.0;
        // Each part counts for at least pointListStep. A single-point part therefore adds 0.05 to
        // the length.
        c->m_length += std::max(pointListStep,
                                pointsPathLength(part->points.getVector(), pointListStep));
    }
    return c;
}

// ---- explode ----

bool DV_Combine::explode(QList<DV_Entity*>& out) const {
    if (m_parts.empty())
        return false;

    if (m_parts.size() == 1 && m_parts.front().kind == DV2::EntityImage) {
        // A lone image part is cut into 29 runs of dots. With fewer than 29 dots every run
        // would be empty, so they stay together in one piece.
        const cb_part& part = m_parts.front();
        // The run length is n divided by 29, rounded down. Example: n = 100 gives chunk 3, so
        // there are 33 runs of 3 and one leftover run of 1, which makes 34 pieces.
        const std::size_t n = part.points.size();
        const std::size_t chunk = n / std::size_t(imageChunks);
        DV_VectorSolutions gathered;
        std::size_t m = 0;
        for (const DV_Vector& p : part.points) {
            gathered.push_back(p);
            ++m;
            if (chunk > 0 && m % chunk == 0) {
                auto* c = new DV_Combine(nullptr);
                // The moved-from list is cleared so that it starts empty again for the next run.
                c->addPointList(std::move(gathered), part.pen);
                out.append(c);
                gathered.clear();
            }
        }
        if (!gathered.empty()) {
            auto* c = new DV_Combine(nullptr);
            c->addPointList(gathered, part.pen);
            out.append(c);
        }
        return true;
    }

    std::vector<std::vector<int>> groups;
    // Above ten parts, the parts are grouped by the centroids of their points into at most ten
    // groups. Empty clusters are skipped below. At ten parts or fewer, each part stands alone.
    if (m_parts.size() > std::size_t(clusterCount)) {
        std::vector<DV_Vector> means;
        means.reserve(m_parts.size());
        for (const cb_part& p : m_parts)
            means.push_back(pointsCentroid(p.points.getVector()));
        groups = clusterPoints(means, clusterCount);
    } else {
        for (std::size_t i = 0; i < m_parts.size(); ++i)
            groups.push_back({int(i)});
    }
    for (const std::vector<int>& g : groups)
        if (!g.empty())
            out.append(partsToEntity(g));
    return true;
}

// ---- conversion into a container ----

std::shared_ptr<DV_EntityContainer> DV_Combine::toContainer(bool flattenPolylines) const {
    // Each part that has an entity is added in part order. Parts that give null are skipped, so
    // container indexes need not match part indexes.
    auto container = std::make_shared<DV_EntityContainer>(nullptr, true);
    for (std::size_t i = 0; i < m_parts.size(); ++i) {
        DV_Entity* e = partsToEntity({int(i)});
        if (!e)
            continue;
        const int pen = m_parts[i].pen;
        if (flattenPolylines && e->entityType() == DV2::EntityPolyline) {
            auto* pl = static_cast<DV_Polyline*>(e);
            // Each segment takes the part's pen and the container as its parent before it is
            // added.
            for (DV_Entity* seg : pl->getEntityList()) {
                seg->setPenIndex(pen);
                seg->setParent(container.get());
                container->addEntity(seg);
            }
            pl->setOwner(false);  // the segments now belong to the container
            delete pl;
            continue;
        }
        // The pen is set again here so that every container entity carries its part's pen.
        e->setPenIndex(pen);
        e->setParent(container.get());
        container->addEntity(e);
    }
    return container;
}
