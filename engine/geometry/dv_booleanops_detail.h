#pragma once
// Conversions between the polygons of the boolean operations and Clipper's integer paths.
// Only the boolean operations' own sources include this.

#include <clipper.hpp>

#include "engine/geometry/dv_booleanops.h"

namespace DV_BooleanOps {
namespace detail {

// The ring in Clipper units, its repeated closing point left out. Throws std::range_error
// for coordinates that do not fit an integer (Clipper itself refuses smaller ones).
ClipperLib::Path toPath(const DV_BooleanRing& ring);
// Every ring of the polygons (outer rings and holes) as paths.
ClipperLib::Paths toPaths(const DV_BooleanPolygonList& polygons);
// A path back in drawing units, closed and corrected.
DV_BooleanPolygon pathToPolygon(const ClipperLib::Path& path);
// The outer rings of a tree with their holes; islands inside holes become polygons of
// their own.
DV_BooleanPolygonList treeToPolygons(const ClipperLib::PolyTree& tree);
// Non-empty rings of finite points that enclose some area.
bool usable(const DV_BooleanPolygon& polygon);

} // namespace detail
} // namespace DV_BooleanOps
