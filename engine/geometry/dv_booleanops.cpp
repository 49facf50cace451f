// The boolean operations: regions of entities, the overlay itself, the result polylines and
// the selection fold of the boolean tool.

#include "engine/geometry/dv_booleanops.h"

#include <boost/geometry/algorithms/area.hpp>
#include <boost/geometry/algorithms/correct.hpp>
#include <boost/geometry/algorithms/difference.hpp>
#include <boost/geometry/algorithms/intersection.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>

#include <cmath>
#include <memory>
#include <stdexcept>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_tolerances.h"
#include "engine/base/dv_undo.h"
#include "engine/entities/dv_combine.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_polyline.h"
#include "engine/entities/nq_splinepoints.h"
#include "engine/geometry/dv_booleanops_detail.h"

namespace bg = boost::geometry;

namespace DV_BooleanOps {

namespace detail {

namespace {

// Beyond this a scaled coordinate no longer fits a 64-bit integer.
constexpr double kIntegerLimit = 9.0e18;

// Scales a drawing coordinate by clipperScale and rounds it to Clipper's integer units. For
// example, 2.346 becomes 234.6 and rounds to 235, while 0.004 rounds to 0.
ClipperLib::cInt toUnits(double v) {
    const double s = std::round(v * clipperScale);
    // The negated comparison is also true for NaN, because every comparison with NaN is false. So
    // NaN and infinities throw here instead of reaching the integer cast.
    if (!(std::fabs(s) < kIntegerLimit))
        throw std::range_error("coordinate outside the range of integer clipping");
    return ClipperLib::cInt(s);
}

// Divides by clipperScale to return to drawing units. Clipper paths do not repeat their first
// point; the extra reserved slot is for the closing point that bg::correct appends later.
DV_BooleanRing toRing(const ClipperLib::Path& path) {
    DV_BooleanRing ring;
    ring.reserve(path.size() + 1);
    for (const ClipperLib::IntPoint& p : path)
        ring.emplace_back(double(p.X) / clipperScale, double(p.Y) / clipperScale);
    return ring;
}

// In a PolyTree an outer node's children are its holes, and a hole's children are islands lying
// inside that hole. Each island is emitted as its own polygon, recursively, after the polygon that
// contains it.
void addOuter(const ClipperLib::PolyNode* node, DV_BooleanPolygonList& out) {
    DV_BooleanPolygon poly;
    poly.outer() = toRing(node->Contour);
    std::vector<const ClipperLib::PolyNode*> islands;
    for (const ClipperLib::PolyNode* hole : node->Childs) {
        poly.inners().push_back(toRing(hole->Contour));
        for (const ClipperLib::PolyNode* island : hole->Childs)
            islands.push_back(island);
    }
    // Closes the outer ring and the holes and orients them as the polygon type requires
    // (counter-clockwise outer, clockwise holes).
    bg::correct(poly);
    out.push_back(std::move(poly));
    for (const ClipperLib::PolyNode* island : islands)
        addOuter(island, out);
}

} // namespace

// Drops the repeated closing point because Clipper closes paths implicitly, so a closed square of
// 5 points becomes 4 points. A one-point ring is kept. A coordinate out of range makes toUnits
// throw.
ClipperLib::Path toPath(const DV_BooleanRing& ring) {
    ClipperLib::Path path;
    std::size_t n = ring.size();
    if (n > 1 && ring.front().x() == ring.back().x() && ring.front().y() == ring.back().y())
        --n;
    path.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        path.emplace_back(toUnits(ring[i].x()), toUnits(ring[i].y()));
    return path;
}

// Outers and holes end up in one flat path list, and their nesting is lost. The fill rule given to
// the clipper decides afresh which areas are inside.
ClipperLib::Paths toPaths(const DV_BooleanPolygonList& polygons) {
    ClipperLib::Paths paths;
    for (const DV_BooleanPolygon& p : polygons) {
        paths.push_back(toPath(p.outer()));
        for (const DV_BooleanRing& hole : p.inners())
            paths.push_back(toPath(hole));
    }
    return paths;
}

// Yields an outer ring only, with no holes, closed and oriented by correct.
DV_BooleanPolygon pathToPolygon(const ClipperLib::Path& path) {
    DV_BooleanPolygon poly;
    poly.outer() = toRing(path);
    bg::correct(poly);
    return poly;
}

// Each top-level child of the tree is an outer contour. Open paths are skipped.
DV_BooleanPolygonList treeToPolygons(const ClipperLib::PolyTree& tree) {
    DV_BooleanPolygonList out;
    for (const ClipperLib::PolyNode* node : tree.Childs)
        if (!node->IsOpen())
            addOuter(node, out);
    return out;
}

// A closed ring needs at least 4 points, a triangle plus its repeated first point. Rings with
// non-finite coordinates are rejected. So are slivers whose net area, holes subtracted, is not
// above DV_Tolerance::Squared.
bool usable(const DV_BooleanPolygon& polygon) {
    const DV_BooleanRing& ring = polygon.outer();
    if (ring.size() < 4)
        return false;
    for (const DV_BooleanPoint& p : ring)
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return false;
    return std::fabs(bg::area(polygon)) > DV_Tolerance::Squared;
}

} // namespace detail

namespace {

using MultiPolygon = bg::model::multi_polygon<DV_BooleanPolygon>;

// Feeds only the prefix of log and report messages. "apply" is returned for a value outside the
// enum.
const char* operationName(Operation op) {
    switch (op) {
    case Union:
        return "unite";
    case Difference:
        return "subtract";
    case Intersection:
        return "intersect";
    case ExclusiveOr:
        return "exclusiveOr";
    }
    return "apply";
}

// Polygons of a are the subject and polygons of b the clip. With an empty b, a union of a alone
// merges a's rings under the fill rule. If Execute fails, a runtime_error is thrown, which callers
// turn into a LibraryError report.
DV_BooleanPolygonList clip(ClipperLib::ClipType type, const DV_BooleanPolygonList& a,
                           const DV_BooleanPolygonList& b, ClipperLib::PolyFillType fill) {
    ClipperLib::Clipper c;
    c.PreserveCollinear(true);
    // Boost's overlay may take the result next: no ring may touch itself.
    c.StrictlySimple(true);
    c.AddPaths(detail::toPaths(a), ClipperLib::ptSubject, true);
    if (!b.empty())
        c.AddPaths(detail::toPaths(b), ClipperLib::ptClip, true);
    ClipperLib::PolyTree tree;
    if (!c.Execute(type, tree, fill, fill))
        throw std::runtime_error("clipping failed");
    return detail::treeToPolygons(tree);
}

// Takes the list by value so that kept polygons can be moved. Order is kept, and polygons that
// fail usable are dropped.
DV_BooleanPolygonList keepUsable(DV_BooleanPolygonList polygons) {
    DV_BooleanPolygonList out;
    out.reserve(polygons.size());
    for (DV_BooleanPolygon& p : polygons)
        if (detail::usable(p))
            out.push_back(std::move(p));
    return out;
}

// Every report built here is also logged: LibraryError at error level, the rest as warnings. The
// message is passed as a "%s" argument, so percent signs in entity text are not read as format
// directives.
DV_BooleanReport makeReport(DV_BooleanStatus status, const QString& message) {
    DV_BooleanReport r;
    r.status = status;
    r.message = message;
    const QByteArray text = message.toUtf8();
    DV_DEBUG::instance()->print(status == DV_BooleanStatus::LibraryError ? DV_DEBUG::D_ERROR
                                                                         : DV_DEBUG::D_WARNING,
                                "%s", text.constData());
    return r;
}

// The types the boolean tool refuses to take part.
bool refusedType(const DV_Entity* e) {
    // A spline through points is refused when it has at most two control points, or when its cast
    // fails.
    switch (e->entityType()) {
    case DV2::EntityImage:
    case DV2::EntityHatch:
    case DV2::EntityScalePlate:
        return true;
    case DV2::EntitySplinePoints:
        if (auto* s = dynamic_cast<const NQ_SplinePoints*>(e))
            return s->controlPointCount() <= 2;
        return true;
    default:
        return false;
    }
}

// The first entity's attributes on a result, so an edit never changes the laser
// parameters a stroke is marked with.
void copyAttributes(DV_Entity* to, const DV_Entity* from) {
    to->setLayer(from->getLayer());
    to->setPen(from->getPen(false));
    to->setPenIndex(from->penIndex());
}

} // namespace

// Filters before merging and again after, since the union can leave slivers. Zero or one ring is
// returned as it is. Several rings go through an even-odd self-union, so a ring inside another
// becomes a hole, as with the outer and inner strokes of a letter O.
DV_BooleanPolygonList entityRegion(const DV_Entity* entity) {
    DV_BooleanPolygonList rings = keepUsable(entityToPolygons(entity));
    if (rings.size() <= 1)
        return rings;
    return keepUsable(clip(ClipperLib::ctUnion, rings, {}, ClipperLib::pftEvenOdd));
}

// Union and symmetric difference use non-zero filling, so polygons that overlap inside one operand
// count as covered instead of cancelling. Difference and intersection copy both lists into Boost
// multi_polygons. Every result passes keepUsable. An op outside the enum gives an empty list.
DV_BooleanPolygonList combineRegions(Operation op, const DV_BooleanPolygonList& a,
                                     const DV_BooleanPolygonList& b) {
    switch (op) {
    case Union:
        return keepUsable(clip(ClipperLib::ctUnion, a, b, ClipperLib::pftNonZero));
    case ExclusiveOr:
        return keepUsable(clip(ClipperLib::ctXor, a, b, ClipperLib::pftNonZero));
    case Difference:
    case Intersection: {
        MultiPolygon ma;
        ma.assign(a.begin(), a.end());
        MultiPolygon mb;
        mb.assign(b.begin(), b.end());
        MultiPolygon out;
        if (op == Difference)
            bg::difference(ma, mb, out);
        else
            bg::intersection(ma, mb, out);
        return keepUsable(DV_BooleanPolygonList(out.begin(), out.end()));
    }
    }
    return {};
}

std::vector<DV_Polyline*> apply(Operation op, const DV_Entity* e1, const DV_Entity* e2,
                                DV_BooleanReport* report) {
    const QString where = QString("DV_BooleanOps::%1: ").arg(operationName(op));
    DV_BooleanReport r;
    std::vector<DV_Polyline*> out;
    try {
        // Anything thrown by conversion or combination is caught below, such as toUnits'
        // range_error or the clipper's runtime_error. When both regions are empty, the message
        // names the first entity.
        const DV_BooleanPolygonList a = entityRegion(e1);
        const DV_BooleanPolygonList b = entityRegion(e2);
        if (a.empty() || b.empty()) {
            r = makeReport(
                DV_BooleanStatus::NoShape,
                where + QString("the %1 entity has no closed shape").arg(a.empty() ? "first" : "second"));
        } else {
            const DV_BooleanPolygonList result = combineRegions(op, a, b);
            if (result.empty())
                r = makeReport(DV_BooleanStatus::EmptyResult, where + "the result is empty");
            else
                out = polygonsToPolylines(result, e1);
        }
    } catch (const std::exception& ex) {
        r = makeReport(DV_BooleanStatus::LibraryError,
                       where + "failed: " + QString::fromLocal8Bit(ex.what()));
    } catch (...) {
        r = makeReport(DV_BooleanStatus::LibraryError, where + "failed");
    }
    // On success r is still a default report, that is Ok with an empty message.
    if (report)
        *report = r;
    return out;
}

// Each of the four named operations only forwards to apply with its Operation.
std::vector<DV_Polyline*> unite(const DV_Entity* e1, const DV_Entity* e2, DV_BooleanReport* report) {
    return apply(Union, e1, e2, report);
}

std::vector<DV_Polyline*> subtract(const DV_Entity* e1, const DV_Entity* e2, DV_BooleanReport* report) {
    return apply(Difference, e1, e2, report);
}

std::vector<DV_Polyline*> intersect(const DV_Entity* e1, const DV_Entity* e2, DV_BooleanReport* report) {
    return apply(Intersection, e1, e2, report);
}

std::vector<DV_Polyline*> exclusiveOr(const DV_Entity* e1, const DV_Entity* e2, DV_BooleanReport* report) {
    return apply(ExclusiveOr, e1, e2, report);
}

// Polylines are held by unique_ptr until all rings are converted, so an exception part way through
// frees those already made. They are released only on return.
std::vector<DV_Polyline*> polygonsToPolylines(const DV_BooleanPolygonList& polygons,
                                              const DV_Entity* attributesFrom) {
    DV_EntityContainer* parent = nullptr;
    if (attributesFrom) {
        DV_Document* doc = attributesFrom->getDocument();
        parent = doc ? static_cast<DV_EntityContainer*>(doc) : attributesFrom->getParent();
    }
    std::vector<std::unique_ptr<DV_Polyline>> made;
    auto addRing = [&](const DV_BooleanRing& ring) {
        // Fewer than 4 points cannot be a closed triangle, so no polyline is made for such a ring.
        if (ring.size() < 4)
            return;
        auto pl = std::make_unique<DV_Polyline>(parent);
        if (attributesFrom)
            pl->setPenIndex(attributesFrom->penIndex());
        // The final ring point repeats the first and is skipped by the loop bound; setClosed
        // supplies that edge. A point closer than DV_Tolerance::Length to the last kept vertex is
        // dropped, so near-duplicate points leave no zero-length segments.
        DV_Vector last(false);
        for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
            const DV_Vector v(ring[i].x(), ring[i].y());
            if (last.valid && v.distanceTo(last) < DV_Tolerance::Length)
                continue;
            pl->addVertex(v, 0.0);
            last = v;
        }
        pl->setClosed(true);
        if (attributesFrom) {
            pl->setLayer(attributesFrom->getLayer());
            pl->setPenIndex(attributesFrom->penIndex());
            const DV_Pen pen = attributesFrom->getPen(false);
            pl->setPen(pen);
            // The segments already exist once the vertices are added, so each one gets the pen as
            // well as the polyline itself.
            for (DV_Entity* segment : *pl)
                segment->setPen(pen);
        }
        made.push_back(std::move(pl));
    };
    for (const DV_BooleanPolygon& p : polygons) {
        addRing(p.outer());
        for (const DV_BooleanRing& hole : p.inners())
            addRing(hole);
    }
    std::vector<DV_Polyline*> out;
    out.reserve(made.size());
    for (auto& pl : made)
        out.push_back(pl.release());
    return out;
}

DV_BooleanReport applyToSelection(DV_EntityContainer* container, Operation op, bool handleUndo,
                                  DV_Entity** result) {
    // Cleared first so that every early return leaves the result null.
    if (result)
        *result = nullptr;
    const QString where = QString("DV_BooleanOps::applyToSelection: %1: ").arg(operationName(op));
    if (!container)
        return makeReport(DV_BooleanStatus::Refused, where + "no container");
    const QList<DV_Entity*> selection = container->selectedUnlockedEntities();
    bool refused = selection.size() < 2;
    // Refused if fewer than two entities are selected or any selected entity has a refused type.
    // Nothing is converted before this check.
    for (const DV_Entity* e : selection)
        refused = refused || refusedType(e);
    if (refused)
        return makeReport(DV_BooleanStatus::Refused, "no entity selected,cancel array");

    std::unique_ptr<DV_Combine> combined;
    try {
        // Folds in selection order. With three entities A, B, C and Difference the result is
        // (A−B)−C. An empty region at any step stops the fold, with the 1-based number of the
        // entity reached.
        DV_BooleanPolygonList region = entityRegion(selection.front());
        if (region.empty())
            return makeReport(DV_BooleanStatus::NoShape, where + "entity 1 has no closed shape");
        for (int i = 1; i < selection.size(); ++i) {
            const DV_BooleanPolygonList next = entityRegion(selection[i]);
            if (next.empty())
                return makeReport(DV_BooleanStatus::NoShape,
                                  where + QString("entity %1 has no closed shape").arg(i + 1));
            region = combineRegions(op, region, next);
            if (region.empty())
                return makeReport(DV_BooleanStatus::EmptyResult,
                                  where + QString("the result is empty after entity %1").arg(i + 1));
        }
        const DV_Entity* first = selection.front();
        std::vector<std::unique_ptr<DV_Polyline>> lines;
        for (DV_Polyline* pl : polygonsToPolylines(region, first))
            lines.emplace_back(pl);
        combined = std::make_unique<DV_Combine>(container);
        copyAttributes(combined.get(), first);
        for (const auto& pl : lines)
            combined->addEntity(pl.get(), false);
        // On this return combined is still owned by its unique_ptr and is destroyed, and the
        // container has not been touched.
        if (combined->parts().empty())
            return makeReport(DV_BooleanStatus::EmptyResult, where + "the result is empty");
    } catch (const std::exception& ex) {
        return makeReport(DV_BooleanStatus::LibraryError,
                          where + "failed: " + QString::fromLocal8Bit(ex.what()));
    } catch (...) {
        return makeReport(DV_BooleanStatus::LibraryError, where + "failed");
    }

    DV_Entity* added = combined.release();
    // With a document the new entity and the originals are registered in one undo scope. The
    // originals are deselected and marked undone rather than removed, so undo can bring them back.
    // Without undo handling or without a document they are removed from the container outright.
    DV_Document* document = handleUndo ? container->getDocument() : nullptr;
    if (document) {
        DV_UndoScope scope(document);
        container->addEntity(added);
        scope.addUndoable(added);
        for (DV_Entity* e : selection) {
            e->setSelected(false);
            e->setUndoState(true);
            scope.addUndoable(e);
        }
    } else {
        container->addEntity(added);
        for (DV_Entity* e : selection)
            container->removeEntity(e);
    }
    if (result)
        *result = added;
    // A default report, status Ok with an empty message.
    return DV_BooleanReport();
}

} // namespace DV_BooleanOps
