#pragma once
// Boolean operations on the closed shapes of entities: union, difference, intersection and
// symmetric difference. Entities are flattened to polygons; union, symmetric difference,
// the even-odd merge of many-ring entities and the repair of self-intersecting rings run on
// Clipper (integer coordinates, 0.01 drawing units), difference and intersection on
// Boost.Geometry's overlay. Results come back as new closed polylines of straight segments
// that carry the first entity's layer, CAD pen and laser pen.

#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>

#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <vector>

#include "engine/base/dv_vector.h"

class DV_Entity;
class DV_EntityContainer;
class DV_Polyline;
class DV_Spline;
class DV_MultiArc;
class NQ_SplinePoints;

using DV_BooleanPoint = boost::geometry::model::d2::point_xy<double>;
// Counter-clockwise outer ring, clockwise holes, first point repeated at the end.
using DV_BooleanPolygon = boost::geometry::model::polygon<DV_BooleanPoint, false, true>;
using DV_BooleanRing = DV_BooleanPolygon::ring_type;
using DV_BooleanPolygonList = std::vector<DV_BooleanPolygon>;

// How an operation went. Anything but Ok means the caller must leave the drawing as it is.
enum class DV_BooleanStatus {
    Ok,
    NoShape,      // an entity has no closed shape (line, text, image, ...)
    EmptyResult,  // the operation leaves nothing (disjoint intersection, difference that covers)
    LibraryError, // the polygon library failed (exception); nothing was produced
    Refused       // the selection cannot take part (too few entities, unsupported type)
};

struct DV_BooleanReport {
    DV_BooleanStatus status = DV_BooleanStatus::Ok;
    QString message; // empty when Ok
    bool ok() const { return status == DV_BooleanStatus::Ok; }
};

namespace DV_BooleanOps {

enum Operation { Union, Difference, Intersection, ExclusiveOr };

// Sampling constants.
constexpr int arcSteps = 360;           // arc entities, multi-arc parts, rounded-rectangle corners
constexpr int circlePoints = 360;       // one degree apart
constexpr double ellipseStep = 0.1;     // ellipse sample step
constexpr int splinePieceSamples = 100; // steps per quadratic piece of a spline through points
constexpr double emptySweep = DV_Tolerance::Fine;     // arc sweeps below this are empty
constexpr double splineEndTolerance = DV_Tolerance::Coarse;
constexpr double clipperScale = 100.0; // Clipper works in 0.01 drawing units

// ---- the four operations; the entities are only read, the caller owns the polylines ----
// Empty on any failure; the report (optional) says which.
std::vector<DV_Polyline*> unite(const DV_Entity* e1, const DV_Entity* e2, DV_BooleanReport* report = nullptr);
// e1 keeps what e2 does not cover.
std::vector<DV_Polyline*> subtract(const DV_Entity* e1, const DV_Entity* e2,
                                   DV_BooleanReport* report = nullptr);
std::vector<DV_Polyline*> intersect(const DV_Entity* e1, const DV_Entity* e2,
                                    DV_BooleanReport* report = nullptr);
std::vector<DV_Polyline*> exclusiveOr(const DV_Entity* e1, const DV_Entity* e2,
                                      DV_BooleanReport* report = nullptr);
std::vector<DV_Polyline*> apply(Operation op, const DV_Entity* e1, const DV_Entity* e2,
                                DV_BooleanReport* report = nullptr);

// ---- regions: what an entity covers, as polygons with holes ----
// One ring stays as it is; several rings (a text, a combined entity) are merged by the
// even-odd rule, so inner rings become holes.
DV_BooleanPolygonList entityRegion(const DV_Entity* entity);
// The operation on two regions. Throws what the polygon libraries throw.
DV_BooleanPolygonList combineRegions(Operation op, const DV_BooleanPolygonList& a,
                                     const DV_BooleanPolygonList& b);

// ---- the selection as the boolean tool works on it ----
// Folds the selected, unlocked direct children of the container in order (first with
// second, that result with the third, ...) and replaces them by one combined entity, in one
// undo cycle when handleUndo is set and the container has a document. Refuses a selection of
// fewer than two entities or one holding an image, a hatch, a scale plate or a spline through
// two points. Any failure or an empty result leaves the container untouched and is reported
// (and logged). `result` (optional) receives the new combined entity.
DV_BooleanReport applyToSelection(DV_EntityContainer* container, Operation op, bool handleUndo = true,
                                  DV_Entity** result = nullptr);

// ---- conversions ----
// The entity's rings as outer-only polygons, in production order (no holes).
DV_BooleanPolygonList entityToPolygons(const DV_Entity* entity);
DV_BooleanPolygonList polylineToPolygons(const DV_Polyline* polyline);
// n + 1 points from a1 to a2 (radians), counter-clockwise unless reversed, whatever the
// sweep; none for a radius <= 0 or a sweep below emptySweep. Angles a whole number of
// turns apart (but not equal) give the full circle.
std::vector<DV_BooleanPoint> sampleArc(const DV_Vector& centre, double radius, double a1, double a2,
                                       int steps, bool reversed = false);
bool hasSelfIntersection(const DV_BooleanPolygon& polygon);
DV_BooleanPolygonList repairSelfIntersection(const DV_BooleanRing& ring);
DV_BooleanPolygonList splinePointsToPolygons(const DV_Entity* spline);
std::vector<DV_BooleanPoint> sampleSplinePoints(const NQ_SplinePoints* spline);
DV_BooleanPolygonList splineToPolygons(const DV_Entity* spline);
DV_BooleanPolygonList multiArcToPolygons(const DV_MultiArc* multiArc);
// A Clipper result path in 0.01 units (x, y pairs) as a corrected polygon in drawing units.
DV_BooleanPolygon pathToPolygon(const std::vector<std::pair<long long, long long>>& path);

// New closed polylines, one per ring: each outer ring followed by its holes. They take the
// layer, CAD pen and laser pen of `attributesFrom` (when given) and its document (else its
// parent) as parent pointer, without being added to it.
std::vector<DV_Polyline*> polygonsToPolylines(const DV_BooleanPolygonList& polygons,
                                              const DV_Entity* attributesFrom = nullptr);

// ---- small helpers ----
DV_BooleanPolygon sampleCircle(const DV_Vector& centre, double radius, int count);
QPolygonF closeRing(const QPolygonF& polygon);
QList<QPolygonF> pathToPolygonsF(const QPainterPath& path, double factor);
// Sum of the areas of the polygons (holes subtract).
double area(const DV_BooleanPolygonList& polygons);

} // namespace DV_BooleanOps
