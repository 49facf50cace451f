#pragma once
// Rectangle areas as drawing entities. Kept apart from NQ_RectArea because the maths layer
// does not link the entity classes.

#include <memory>
#include <vector>

#include "engine/base/nq_rectarea.h"

class DV_Line;
class DV_Polyline;

// Four lines without parent: the bottom edge left to right, the right edge up, the top
// edge right to left, the left edge down.
std::vector<std::unique_ptr<DV_Line>> rectAreaToLines(const NQ_RectArea& area);

// A closed polyline without parent through the vertices in the order of
// NQ_RectArea::vertices (lower left, lower right, upper right, upper left).
std::unique_ptr<DV_Polyline> rectAreaToPolyline(const NQ_RectArea& area);
