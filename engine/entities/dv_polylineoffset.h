#pragma once
// The polygon work behind DV_Polyline::offset and the contour tests: growing or shrinking a
// closed vertex chain (Clipper's offsetter with miter joins), Ramer-Douglas-Peucker
// simplification and the even-odd point test.

#include <vector>

#include "engine/base/dv_vector.h"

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

// The closed polygon through the points grown by delta (shrunk when negative), with miter
// corners. Every resulting path, each without a repeated first point; empty when the offset
// leaves nothing or the input cannot be offset (too few points, not finite, out of range).
std::vector<std::vector<DV_Vector>> inflateClosed(const std::vector<DV_Vector>& points,
                                                  double delta);

// Ramer-Douglas-Peucker over the open chain: first and last points stay; a point goes
// when it lies within epsilon of the chord that replaces it.
std::vector<DV_Vector> simplify(const std::vector<DV_Vector>& path, double epsilon);

// Even-odd crossing rule against the closed polygon of the vertices; no vertices: outside.
bool evenOddInside(const DV_Vector& point, const std::vector<DV_Vector>& polygon);

// Whether the point lies inside the closed contour. Uses the installed test when there is
// one (the geometry operations' contour test), else the even-odd rule over the contour's
// sample points.
using InsideTest = bool (*)(const DV_Vector& point, const DV_EntityContainer* contour);
InsideTest& insideContourTest();
bool isPointInsideContour(const DV_Vector& point, const DV_EntityContainer* contour);

} // namespace DV_PolylineOffset
