#pragma once
// The polygon work behind DV_Polyline::offset and the contour tests: flattening arcs to a
// chord tolerance, growing or shrinking a closed vertex ring (Clipper's offsetter with miter
// joins), the one-sided parallel of an open chain, Ramer-Douglas-Peucker simplification and
// the even-odd point test.

#include <vector>

#include "engine/base/dv_vector.h"

class DV_Entity;
class DV_EntityContainer;

namespace DV_PolylineOffset {

// Offset coordinates are kept on a grid of 0.01 drawing units (two decimals).
constexpr double gridScale = 100.0;
// A miter reaches at most this many offset distances from its vertex.
constexpr double miterLimit = 2.0;
constexpr double simplifyTolerance = 0.025;
// Input coordinates smaller than this are taken as 0.
constexpr double zeroSnap = 1e-5;
// The point a hole is offset towards: outside any drawing, so the hole grows.
constexpr double holeCoordinate = -999999.0;
// Arcs are replaced by chords no farther than this from the arc: well below the offset grid,
// so a flattened arc offsets to the same shape as the arc would.
constexpr double chordTolerance = 0.001;
// A point this close to a contour lies on it.
constexpr double onContourTolerance = 1e-5;

// One result of an offset: a closed ring (first point not repeated) or an open chain.
struct Piece {
    std::vector<DV_Vector> points;
    bool closed = false;
};

// Points of an arc from its start to its end (both included), no chord farther than
// tolerance from the arc. sweep is signed: positive counter-clockwise.
std::vector<DV_Vector> flattenArc(const DV_Vector& center, double radius, double startAngle,
                                  double sweep, double tolerance = chordTolerance);

// Appends the points of one segment after its start point (lines: the end; arcs: the
// flattened arc; other entities: their sample points). The caller has added the start.
void appendSegmentTail(const DV_Entity* segment, std::vector<DV_Vector>& out);

// The closed polygon through the points grown by delta (shrunk when negative), with miter
// corners. Every resulting path (outlines and holes), each without a repeated first point;
// empty when the offset leaves nothing or the input cannot be offset (too few points, not
// finite, out of range).
std::vector<std::vector<DV_Vector>> inflateClosed(const std::vector<DV_Vector>& points,
                                                  double delta);

// The parallel of the open chain at |distance| on one side: the left (seen along the chain)
// when distance is positive, the right when negative. Loops that a concave bend too tight
// for the distance would make are cut away, so the result may be several open pieces (or a
// closed one, where the chain encloses a pocket), ordered along the chain. Empty when the
// chain is shorter than one segment or the input cannot be offset.
std::vector<Piece> offsetOpenSide(const std::vector<DV_Vector>& chain, double distance);

// Ramer-Douglas-Peucker over the open chain: first and last points stay; a point goes
// when it lies within epsilon of the chord that replaces it.
std::vector<DV_Vector> simplify(const std::vector<DV_Vector>& path, double epsilon);

// Even-odd crossing rule against the closed polygon of the vertices; no vertices: outside.
bool evenOddInside(const DV_Vector& point, const std::vector<DV_Vector>& polygon);

// The closed rings a contour is made of, arcs and circles flattened: one ring for a
// polyline; for any other container the rings of its child containers and circles, and its
// loose segments chained into rings where their ends meet.
std::vector<std::vector<DV_Vector>> contourRings(const DV_Entity* contour);

// Even-odd over all rings together, so that a point in a hole of the contour is outside.
// A point within onContourTolerance of a ring is on the contour: not inside.
bool insideRings(const DV_Vector& point, const std::vector<std::vector<DV_Vector>>& rings,
                 bool* onContour = nullptr);

// Whether the point lies inside the closed contour, by the ray test of the geometry
// queries (DV_Information::isPointInsideContour). A point on the contour is not inside.
bool isPointInsideContour(const DV_Vector& point, const DV_EntityContainer* contour,
                          bool* onContour = nullptr);

} // namespace DV_PolylineOffset
