#pragma once
// Geometric queries over entities: where two entities meet, the corners of a quadrilateral
// of four lines, whether a point lies inside a closed contour, whether two entities may be
// trimmed against each other, and the rounding arc of a corner between two lines.
//
// Nothing here keeps state or changes an entity, so every query may run on any thread
// (the hatch filler calls them from its workers) as long as nobody edits the entities
// meanwhile. Missing answers are empty lists, never invalid points or exceptions.

#include <vector>

#include "engine/base/dv_vector.h"

class DV_Arc;
class DV_Circle;
class DV_Ellipse;
class DV_Entity;
class DV_EntityContainer;

class DV_Information {
public:
    // Tolerances of the queries, each fixed.
    static constexpr double BoxTolerance = DV_Tolerance::Length;  // bounding rectangles overlap
    static constexpr double OnEntityTolerance = 1e-4; // a point lies on an entity
    static constexpr double TangentTolerance = 1e-6;  // sqrt(1e-4) * 1e-4
    static constexpr double DeterminantTolerance = DV_Tolerance::Length;
    static constexpr double ParallelTolerance = DV_Tolerance::Fine; // angle difference modulo pi
    static constexpr double ConcentricTolerance = DV_Tolerance::Coarse;
    static constexpr double TouchTolerance = 1e-4;         // two circle solutions are one
    static constexpr double QuadVertexTolerance = 1.5e-15; // squared distance
    static constexpr double OnContourTolerance = 1e-5;
    static constexpr double RayEndTolerance = 1e-4;
    static constexpr double RayAngleStep = 0.02;
    static constexpr int MaxRays = 6;
    static constexpr double RoundParallelTolerance = 1e-8;

    DV_Information() = delete;

    // The points where e1 and e2 meet. With onEntities only points on both entities (an
    // entity on a construction layer counts as unbounded); without it lines are infinite
    // and arcs are full circles. The tangent flag is set when any point is a touching one.
    // Empty for null entities, the same entity twice, texts and dimensions.
    static DV_VectorSolutions getIntersection(const DV_Entity* e1, const DV_Entity* e2,
                                              bool onEntities = false);

    // Crossing of the infinite lines through two line entities (start and end points);
    // empty when they are parallel.
    static DV_VectorSolutions getIntersectionLineLin(const DV_Entity* l1, const DV_Entity* l2);

    // Meeting points of the full circles of two arcs or circles: none, one (tangent flag)
    // or two.
    static DV_VectorSolutions getIntersectionCircles(const DV_Entity* e1, const DV_Entity* e2);

    // For probes: e1 is taken as unbounded, only points on e2 are appended to list.
    static void getIntersectionOnSecond(const DV_Entity* e1, const DV_Entity* e2, DV_VectorSolutions& list);
    // The same as a fresh list.
    static DV_VectorSolutions intersectCurves(const DV_Entity* e1, const DV_Entity* e2);

    // As getIntersection, but two lines meet only where the segments cross, dimensions are
    // accepted, and a combined entity or spline as e1 answers the corners of the overlap of
    // the two bounding boxes.
    static DV_VectorSolutions getIntersectionLimited(const DV_Entity* e1, const DV_Entity* e2,
                                                     bool onEntities);

    // The four corners of the quadrilateral made by the four lines of the container, in
    // ascending angle around their centroid; empty for anything else.
    static std::vector<DV_Vector> quadrilateralCorners(const DV_EntityContainer* container);
    static std::vector<DV_Vector> createQuadrilateral(const DV_EntityContainer* container) {
        return quadrilateralCorners(container);
    }

    // Where an arc of the radius on the side of sidePoint touches line1 and line2; returns
    // the bulge of the arc from tangentPoint1 to tangentPoint2 (0: a straight join). When
    // the lines cannot be rounded the tangent points are left unchanged and 0 returned.
    static double roundCorner(const DV_Vector& sidePoint, double radius, const DV_Entity* line1,
                              const DV_Entity* line2, DV_Vector& tangentPoint1, DV_Vector& tangentPoint2);

    // Ray-crossing test against the leaves of a closed contour; onContour tells whether the
    // deciding ray started on the contour itself.
    static bool isPointInsideContour(const DV_Vector& point, const DV_EntityContainer* contour,
                                     bool* onContour = nullptr);
    // The same test against one atomic entity (a circle, a closed ellipse).
    static bool isPointInsideAtomicContour(const DV_Vector& point, const DV_Entity* entity,
                                           bool* onContour = nullptr);

    // Whether the two entities may be trimmed against each other: neighbouring segments of
    // one polyline, or entities of plain containers, blocks or drawings.
    static bool isTrimmable(const DV_Entity* e1, const DV_Entity* e2);
    // Whether the entity lies directly in a container, block, drawing or polyline.
    static bool isTrimmable(const DV_Entity* e);
    static bool isDimension(int type);

    // Closed-form pairs (not used by the generic query above).
    static DV_VectorSolutions getIntersectionLineCircle(const DV_Entity* line, const DV_Entity* circle);
    static DV_VectorSolutions getIntersectionLineEllipse(const DV_Entity* line, const DV_Ellipse* ellipse);
    static DV_VectorSolutions getIntersectionEllipses(const DV_Ellipse* e1, const DV_Ellipse* e2);
    static DV_VectorSolutions getIntersectionArcWithEllipse(const DV_Arc* arc, const DV_Ellipse* ellipse);
    static DV_VectorSolutions getIntersectionCircleWithEllipse(const DV_Circle* circle,
                                                               const DV_Ellipse* ellipse);
};
