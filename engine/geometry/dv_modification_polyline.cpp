// Polyline node editing: each operation replays the old polyline vertex by vertex into a
// new one, leaving out or adding what the edit asks, and swaps the two in one undo step.

#include <cmath>
#include <memory>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_undo.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_atomicentity.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_modification.h"
#include "engine/entities/dv_polyline.h"
#include "engine/geometry/dv_information.h"

namespace dv_modification_polyline {

// Two points closer than this count as the same node in every comparison in this file.
constexpr double kNodeTolerance = DV_Tolerance::Coarse;

// The test is a strict less-than: a distance exactly equal to the tolerance does not match.
bool matches(const DV_Vector& a, const DV_Vector& b) {
    return a.distanceTo(b) < kNodeTolerance;
}

void debug(const char* prefix, const char* what) {
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "%s%s", prefix, what);
}
void debugPoint(const char* prefix, const char* what, const DV_Vector& p) {
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "%s%s: %f/%f", prefix, what, p.x, p.y);
}
void warning(const char* prefix, const char* what) {
    DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "%s%s", prefix, what);
}

// Bulge of a segment in the replay; false for a non-atomic child, which is skipped.
bool segmentBulge(const DV_Entity* e, const char* prefix, double& bulge) {
    // For a null or non-atomic child, a warning is logged and the callers skip it, so it
    // contributes no vertex.
    if (!e || !e->isAtomic()) {
        warning(prefix, ": Polyline contains non-atomic entities");
        return false;
    }
    if (e->entityType() == DV2::EntityArc) {
        debug(prefix, ": arc segment");
        // An arc carries its bulge into the replay; a line carries 0.
        bulge = static_cast<const DV_Arc*>(e)->bulge();
    } else {
        debug(prefix, ": line segment");
        bulge = 0.0;
    }
    return true;
}

// Every vertex in this file is added through here. The bulge goes in through setNextBulge, and
// addVertex itself always receives 0.0.
void addVertex(DV_Polyline* p, const DV_Vector& point, double bulge) {
    p->setNextBulge(bulge);
    p->addVertex(point, 0.0);
}

// The new polyline keeps the old one's layer, CAD pen and laser pen: an edit never changes
// which laser parameters a stroke is marked with.
DV_Polyline* startReplacement(DV_EntityContainer* container, const DV_Polyline& old) {
    // The replacement starts empty, with the old polyline's closed flag and selection.
    auto* p = new DV_Polyline(container);
    p->setClosed(old.isClosed());
    p->setSelected(old.isSelected());
    p->setLayer(old.getLayer());
    p->setPen(old.getPen(false));
    p->setPenIndex(old.penIndex());
    return p;
}

// Bulge of the part of an arc segment between two of its points; 0 for a line.
double partBulge(const DV_Entity* seg, const DV_Vector& from, const DV_Vector& to) {
    // A line segment has no curvature, so its part is straight.
    if (seg->entityType() != DV2::EntityArc)
        return 0.0;
    // Trimming happens on a clone owned by unique_ptr, so the segment itself is untouched and the
    // clone is freed on return. An end that already matches is not trimmed; a part equal to the
    // whole arc therefore yields the arc's own bulge.
    std::unique_ptr<DV_Arc> part(static_cast<DV_Arc*>(seg->clone()));
    if (!matches(from, part->startPoint()))
        part->trimStartTo(from);
    if (!matches(to, part->endPoint()))
        part->trimEndTo(to);
    return part->bulge();
}

} // namespace dv_modification_polyline

namespace dmpoly = dv_modification_polyline;

// The shared tail: closing segment, swap of old and new, one undo step. The old polyline
// is retired whether or not history is kept: it must never stay beside its replacement.
DV_Polyline* DV_Modification::replacePolyline(DV_Polyline& old, DV_Polyline* created, const char* prefix,
                                              bool log, double closingBulge) {
    // The log flag only controls the debug messages.
    if (log)
        dmpoly::debug(prefix, ": ending polyline");
    // The closing bulge is set before updateClosingSegment, so a closed result's closing segment
    // gets that curvature.
    created->setNextBulge(closingBulge);
    created->updateClosingSegment();
    if (log)
        dmpoly::debug(prefix, ": adding new polyline");
    // The new polyline is added and drawn, and the old one erased from the view, before the undo
    // scope opens.
    container->addEntity(created);
    viewErase(&old);
    viewDraw(created);
    if (log)
        dmpoly::debug(prefix, ": handling undo");
    // The old polyline is unselected and marked undone, then both polylines are registered in one
    // scope.
    DV_UndoScope scope(document, handleUndo);
    old.setSelected(false);
    old.setUndoState(true);
    scope.addUndoable(&old);
    scope.addUndoable(created);
    return created;
}

// Rebuilds the polyline with node inserted into segment. Returns the replacement, or null when
// there is no container, the segment belongs elsewhere or the node is invalid.
DV_Polyline* DV_Modification::addPolylineNode(DV_Polyline& polyline, const DV_AtomicEntity& segment,
                                              const DV_Vector& node) {
    static const char* prefix = "DV_Modification::addPolylineNode";
    dmpoly::debug(prefix, "");
    if (!container) {
        dmpoly::warning(prefix, ": no valid container");
        return nullptr;
    }
    // The segment must be a direct child of this polyline, because it is found by identity in the
    // replay.
    if (segment.getParent() != &polyline) {
        dmpoly::warning(prefix, ": segment not part of the polyline");
        return nullptr;
    }
    if (!node.valid)
        return nullptr;

    DV_Polyline* created = dmpoly::startReplacement(container, polyline);
    // For a closed polyline, the last child is the closing segment: its end vertex is not
    // replayed, and replacePolyline recreates that segment.
    const DV_Entity* lastEntity = polyline.count() ? polyline.lastEntity() : nullptr;
    const bool closed = polyline.isClosed();
    double closingBulge = polyline.getClosingBulge();
    bool first = true;
    for (DV_Entity* e : polyline) {
        double bulge = 0.0;
        if (!dmpoly::segmentBulge(e, prefix, bulge))
            continue;
        const bool isLast = closed && e == lastEntity;
        // The first kept child also contributes its start point.
        if (first) {
            dmpoly::debugPoint(prefix, ": first segment", e->startPoint());
            dmpoly::addVertex(created, e->startPoint(), bulge);
        }
        if (e == &segment) {
            dmpoly::debug(prefix, ": split segment found");
            dmpoly::debugPoint(prefix, ": node", node);
            // Example: splitting segment A→B at N adds N and then B, both with bulge 0, so a split
            // arc becomes straight. The next segment B→C then adds C with its own bulge.
            dmpoly::addVertex(created, node, 0.0);
            dmpoly::debugPoint(prefix, ": after node", e->endPoint());
            if (!isLast)
                dmpoly::addVertex(created, e->endPoint(), 0.0);
            else
                closingBulge = 0.0; // a split closing arc becomes two straight segments
        } else {
            dmpoly::debugPoint(prefix, ": normal vertex found", e->endPoint());
            if (!isLast)
                dmpoly::addVertex(created, e->endPoint(), bulge);
        }
        first = false;
    }
    return replacePolyline(polyline, created, prefix, false, closingBulge);
}

// Removes the vertex matching node and returns the replacement. Returns null when no replacement
// is built, which includes every one-segment case.
DV_Polyline* DV_Modification::deletePolylineNode(DV_Polyline& polyline, const DV_Vector& node) {
    static const char* prefix = "DV_Modification::deletePolylineNode";
    dmpoly::debug(prefix, "");
    if (!container) {
        dmpoly::warning(prefix, ": no valid container");
        return nullptr;
    }
    if (!node.valid) {
        dmpoly::warning(prefix, ": node not valid");
        return nullptr;
    }
    if (polyline.count() == 0)
        return nullptr;
    // With a single segment, deleting either end leaves nothing: the polyline is retired in an
    // undo step. A node matching neither end changes nothing; both cases return null.
    if (polyline.count() == 1) {
        DV_Entity* seg = polyline.firstEntity();
        if (seg && seg->isAtomic() &&
            (dmpoly::matches(node, seg->startPoint()) || dmpoly::matches(node, seg->endPoint()))) {
            viewErase(&polyline);
            DV_UndoScope scope(document, handleUndo);
            polyline.setSelected(false);
            polyline.setUndoState(true);
            scope.addUndoable(&polyline);
        }
        return nullptr;
    }

    DV_Polyline* created = dmpoly::startReplacement(container, polyline);
    const DV_Entity* lastEntity = polyline.lastEntity();
    const bool closed = polyline.isClosed();
    bool first = true;
    for (DV_Entity* e : polyline) {
        double bulge = 0.0;
        if (!dmpoly::segmentBulge(e, prefix, bulge))
            continue;
        // The closing segment is skipped, and replacePolyline rebuilds it from the closing bulge.
        if (closed && e == lastEntity)
            continue;
        // The first vertex is the first start point that does not match node. Example: deleting A
        // from open A→B→C adds nothing for A→B, then B and C for B→C. Deleting B gives A, then C
        // with B→C's bulge.
        if (first && !dmpoly::matches(node, e->startPoint())) {
            dmpoly::debugPoint(prefix, ": first node", e->startPoint());
            dmpoly::addVertex(created, e->startPoint(), bulge);
            first = false;
        }
        if (!first && !dmpoly::matches(node, e->endPoint())) {
            dmpoly::debugPoint(prefix, ": normal vertex found", e->endPoint());
            dmpoly::addVertex(created, e->endPoint(), bulge);
        } else {
            dmpoly::debugPoint(prefix, ": deleting vertex", e->endPoint());
        }
    }
    return replacePolyline(polyline, created, prefix, true, polyline.getClosingBulge());
}

// Removes the vertices strictly between node1 and node2 and keeps both nodes. Returns null for an
// invalid or identical pair, or for nodes joined by one segment.
DV_Polyline* DV_Modification::deletePolylineNodesBetween(DV_Polyline& polyline, DV_AtomicEntity& /*segment*/,
                                                         const DV_Vector& node1, const DV_Vector& node2) {
    static const char* prefix = "DV_Modification::deletePolylineNodesBetween";
    dmpoly::debug(prefix, "");
    if (!container) {
        dmpoly::warning(prefix, ": no valid container");
        return nullptr;
    }
    if (!node1.valid || !node2.valid) {
        dmpoly::warning(prefix, ": node not valid");
        return nullptr;
    }
    if (dmpoly::matches(node1, node2)) {
        dmpoly::warning(prefix, ": nodes are identical");
        return nullptr;
    }
    // If a single segment joins the two nodes, there is no vertex between them to remove.
    for (DV_Entity* e : polyline) {
        if (!e || !e->isAtomic())
            continue;
        const DV_Vector s = e->startPoint();
        const DV_Vector t = e->endPoint();
        if ((dmpoly::matches(s, node1) && dmpoly::matches(t, node2)) ||
            (dmpoly::matches(s, node2) && dmpoly::matches(t, node1))) {
            dmpoly::warning(prefix, ": nothing to delete");
            return nullptr;
        }
    }
    const auto isNode = [&](const DV_Vector& p) {
        return dmpoly::matches(p, node1) || dmpoly::matches(p, node2);
    };
    const bool closed = polyline.isClosed();
    // This tells whether the polyline's own start point is one of the two nodes.
    const bool startpointInvolved = isNode(polyline.startPoint());

    // On a closed polyline the shorter way between the nodes is removed; it may run through
    // the start point.
    bool deleteStart = false;
    // found flips at each segment starting at a node. Example: closed A→B 1, B→C 1, C→D 1, D→A 5
    // with nodes B and D gives length1 6 and length2 2. deleteStart is then false, so the side
    // through C is removed.
    if (closed) {
        double length1 = 0.0;
        double length2 = 0.0;
        bool found = false;
        bool skipFirst = startpointInvolved;
        for (DV_Entity* e : polyline) {
            if (!e || !e->isAtomic())
                continue;
            if (skipFirst) {
                length1 += e->length();
                skipFirst = false;
                continue;
            }
            if (isNode(e->startPoint()))
                found = !found;
            if (found)
                length2 += e->length();
            else
                length1 += e->length();
        }
        deleteStart = length1 < length2;
    }

    DV_Polyline* created = dmpoly::startReplacement(container, polyline);
    // When the start point is a node and the part through it is removed, the start is kept
    // explicitly, because the loop begins in removing mode.
    if (startpointInvolved && deleteStart && closed)
        dmpoly::addVertex(created, polyline.startPoint(), 0.0);

    const DV_Entity* lastEntity = polyline.count() ? polyline.lastEntity() : nullptr;
    bool first = true;
    // The replay begins in removing mode when the part through the start point is the one removed.
    bool removing = deleteStart;
    bool done = false;
    bool nextIsStraight = false;
    int index = 0;
    for (DV_Entity* e : polyline) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "%s: entity: %d", prefix, index);
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "%s: removing: %d", prefix, int(removing));
        ++index;
        double bulge = 0.0;
        if (!dmpoly::segmentBulge(e, prefix, bulge))
            continue;
        if (closed && e == lastEntity) {
            dmpoly::debug(prefix, ": dropping last vertex of closed polyline");
            continue;
        }
        if (first && !removing) {
            dmpoly::debugPoint(prefix, ": first node", e->startPoint());
            dmpoly::addVertex(created, e->startPoint(), bulge);
            first = false;
        }
        // Reaching the other node ends removal. nextIsStraight gives the segment across the gap
        // bulge 0, since the removed curvature no longer applies.
        if (removing && isNode(e->endPoint())) {
            dmpoly::debugPoint(prefix, ": stop removing at", e->endPoint());
            removing = false;
            done = true;
            if (!first)
                nextIsStraight = true;
        }
        // With deleteStart, the node that ends removal is not added here. The next segment adds it
        // as its start point, making it the new first vertex.
        if (!removing && (!done || !deleteStart)) {
            dmpoly::debugPoint(prefix, ": normal vertex found", e->endPoint());
            dmpoly::addVertex(created, e->endPoint(), nextIsStraight ? 0.0 : bulge);
            nextIsStraight = false;
        } else {
            dmpoly::debugPoint(prefix, ": deleting vertex", e->endPoint());
        }
        // done skips the start check for this segment, so the node that just ended removal does
        // not restart it at once.
        if (done) {
            done = false;
        } else if (!removing && isNode(e->endPoint())) {
            dmpoly::debugPoint(prefix, ": start removing at", e->endPoint());
            removing = true;
        }
    }
    return replacePolyline(polyline, created, prefix, true, polyline.getClosingBulge());
}

// Trims the polyline at the intersection of two of its segments. Returns the replacement, or null
// for a foreign or identical segment or when they do not intersect.
DV_Polyline* DV_Modification::polylineTrim(DV_Polyline& polyline, DV_AtomicEntity& segment1,
                                           DV_AtomicEntity& segment2) {
    static const char* prefix = "DV_Modification::polylineTrim";
    dmpoly::debug(prefix, "");
    if (!container) {
        dmpoly::warning(prefix, ": no valid container");
        return nullptr;
    }
    if (segment1.getParent() != &polyline || segment2.getParent() != &polyline) {
        dmpoly::warning(prefix, ": segments not in polyline");
        return nullptr;
    }
    if (&segment1 == &segment2) {
        dmpoly::warning(prefix, ": segments are identical");
        return nullptr;
    }
    const DV_VectorSolutions sol = DV_Information::getIntersection(&segment1, &segment2, false);
    if (!sol.hasValid()) {
        dmpoly::warning(prefix, ": segments cannot be trimmed");
        return nullptr;
    }
    // hasValid guarantees the loop finds a valid solution, so the first valid intersection always
    // replaces get(0).
    DV_Vector trimPoint = sol.get(0);
    for (const DV_Vector& v : sol)
        if (v.valid) {
            trimPoint = v;
            break;
        }

    // The direction check uses whichever segment comes earlier in the polyline.
    const DV_AtomicEntity* firstSegment =
        polyline.findEntity(&segment1) < polyline.findEntity(&segment2) ? &segment1 : &segment2;
    // reverseTrim is set when anglesEqual, with tolerance HalfPi, rejects the angle from the
    // earlier segment's start to the trim point as its start direction.
    const bool reverseTrim =
        !DV_Math::anglesEqual(firstSegment->startDirection(),
                              firstSegment->startPoint().angleTo(trimPoint), DV_Math::HalfPi);
    const auto isOneOf = [&](const DV_Entity* e) { return e == &segment1 || e == &segment2; };

    DV_Polyline* created = dmpoly::startReplacement(container, polyline);
    const DV_Entity* lastEntity = polyline.count() ? polyline.lastEntity() : nullptr;
    const bool closed = polyline.isClosed();
    bool nextIsStraight = false;
    // Example for the forward case: A→B (first), B→C, C→D (second), D→E gives A, T, D, E. The end
    // of the first segment and everything up to the second segment's end is dropped, and T→D is
    // straight.
    if (!reverseTrim) {
        bool first = true;
        bool removing = false;
        for (DV_Entity* e : polyline) {
            double bulge = 0.0;
            if (!dmpoly::segmentBulge(e, prefix, bulge))
                continue;
            if (closed && e == lastEntity) {
                dmpoly::debug(prefix, ": dropping last vertex of closed polyline");
                continue;
            }
            if (first) {
                dmpoly::debugPoint(prefix, ": first node", e->startPoint());
                dmpoly::addVertex(created, e->startPoint(), bulge);
                first = false;
            }
            if (removing && isOneOf(e)) {
                dmpoly::debugPoint(prefix, ": stop removing at", e->endPoint());
                removing = false;
            } else if (!removing && isOneOf(e)) {
                dmpoly::debugPoint(prefix, ": start removing at trim point", trimPoint);
                dmpoly::addVertex(created, trimPoint, 0.0);
                nextIsStraight = true;
                removing = true;
            }
            if (!removing) {
                dmpoly::debugPoint(prefix, ": normal vertex found", e->endPoint());
                dmpoly::addVertex(created, e->endPoint(), nextIsStraight ? 0.0 : bulge);
                nextIsStraight = false;
            }
        }
    } else {
        // Example for the reverse case with the same segments gives T, B, C, T: only the run
        // between the two trim segments is kept, closed off at T on both ends.
        bool removing = true;
        for (DV_Entity* e : polyline) {
            double bulge = 0.0;
            if (!dmpoly::segmentBulge(e, prefix, bulge))
                continue;
            if (closed && e == lastEntity) {
                dmpoly::debug(prefix, ": dropping last vertex of closed polyline");
                continue;
            }
            if (removing && isOneOf(e)) {
                dmpoly::debugPoint(prefix, ": stop removing at trim point", trimPoint);
                dmpoly::addVertex(created, trimPoint, 0.0);
                nextIsStraight = true;
                removing = false;
            } else if (!removing && isOneOf(e)) {
                dmpoly::debugPoint(prefix, ": start removing at", e->endPoint());
                dmpoly::addVertex(created, trimPoint, 0.0);
                removing = true;
            }
            if (!removing) {
                dmpoly::debugPoint(prefix, ": normal vertex found", e->endPoint());
                dmpoly::addVertex(created, e->endPoint(), nextIsStraight ? 0.0 : bulge);
                nextIsStraight = false;
            }
        }
    }
    return replacePolyline(polyline, created, prefix, true, polyline.getClosingBulge());
}

// Splits the polyline into two open polylines. pl1 runs from the start to the first cut point, pl2
// from the second cut point to the end, and the run between them is dropped. Both are returned
// through the optional out-pointers.
bool DV_Modification::splitPolyline(DV_Polyline& polyline, DV_Entity& e1, const DV_Vector& v1, DV_Entity& e2,
                                    const DV_Vector& v2, DV_Polyline** polyline1, DV_Polyline** polyline2) {
    if (!container) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                    "DV_Modification::splitPolyline: no valid container");
        return false;
    }
    DV_Polyline* pl1 = dmpoly::startReplacement(container, polyline);
    DV_Polyline* pl2 = dmpoly::startReplacement(container, polyline);
    pl1->setClosed(false);
    pl2->setClosed(false);
    pl1->setSelected(false);
    pl2->setSelected(false);
    DV_Entity* firstSeg = polyline.count() ? polyline.firstEntity() : nullptr;
    if (firstSeg && firstSeg->isAtomic())
        pl1->setStartpoint(firstSeg->startPoint());
    if (polyline1)
        *polyline1 = pl1;
    if (polyline2)
        *polyline2 = pl2;

    // Arc segments keep their curvature: a split arc contributes the bulge of its part.
    DV_Polyline* current = pl1;
    for (DV_Entity* e : polyline) {
        if (!e || !e->isAtomic())
            continue;
        const DV_Vector s = e->startPoint();
        const DV_Vector t = e->endPoint();
        double bulge = 0.0;
        if (e->entityType() == DV2::EntityArc)
            bulge = static_cast<const DV_Arc*>(e)->bulge();
        // When both points fall in one segment, the one nearer the segment start ends pl1 and the
        // other starts pl2. Example: segment (0,0)→(10,0) with v1 (7,0) and v2 (3,0) ends pl1 at
        // (3,0) and starts pl2 at (7,0).
        if (e == &e1 && e == &e2) {
            const bool firstNearer = s.distanceTo(v1) <= s.distanceTo(v2);
            const DV_Vector near = firstNearer ? v1 : v2;
            const DV_Vector far = firstNearer ? v2 : v1;
            if (current)
                dmpoly::addVertex(current, near, dmpoly::partBulge(e, s, near));
            current = pl2;
            current->setStartpoint(far);
            dmpoly::addVertex(current, t, dmpoly::partBulge(e, far, t));
        } else if (e == &e1 || e == &e2) {
            const DV_Vector p = e == &e1 ? v1 : v2;
            // While pl1 is still being filled, the hit ends it and current becomes null, so the
            // segments that follow are skipped. A later hit starts pl2.
            if (current == pl1) {
                dmpoly::addVertex(pl1, p, dmpoly::partBulge(e, s, p));
                current = nullptr;
            } else {
                current = pl2;
                current->setStartpoint(p);
                dmpoly::addVertex(current, t, dmpoly::partBulge(e, p, t));
            }
        } else if (current) {
            dmpoly::addVertex(current, t, bulge);
        }
    }
    // Both pieces are added and the original is unselected and marked undone here without opening
    // an undo scope.
    container->addEntity(pl1);
    container->addEntity(pl2);
    polyline.setSelected(false);
    polyline.setUndoState(true);
    return true;
}
