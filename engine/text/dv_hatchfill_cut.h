#pragma once
// The steps of the scan-line fill behind DV_HatchData::generateFill: scan-line layout,
// the cut of scan lines against contour edges, and the ordering into marking parts.
// Separate so that each step can be checked on its own.

#include <vector>

#include "engine/base/dv_vector.h"
#include "engine/text/dv_hatchfill.h"

class DV_Combine;
class DV_Entity;

namespace DV_HatchFill {

struct Seg {
    DV_Vector s;
    DV_Vector e;
};

// One leaf of the contour set as the cut sees it.
struct Edge {
    const DV_Entity* entity = nullptr;
    bool line = false; // straight: cut with `seg`; otherwise through the intersection service
    Seg seg;
    DV_Vector lo, hi;
    bool anyBand = false; // no usable box: met by every band
};

// Parallel scan lines: line i runs from templateStart to templateEnd moved by offsets[i]
// along x (steep lines, through the box centre's y) or along y (flat lines, through its x).
struct ScanLines {
    DV_Vector templateStart;
    DV_Vector templateEnd;
    DV_Vector centre;
    bool steep = false;
    std::vector<double> offsets;

    std::size_t size() const { return offsets.size(); }
    DV_Vector shift(std::size_t i) const {
        return steep ? DV_Vector(offsets[i], centre.y) : DV_Vector(centre.x, offsets[i]);
    }
    DV_Vector start(std::size_t i) const { return templateStart + shift(i); }
    DV_Vector end(std::size_t i) const { return templateEnd + shift(i); }
};

// Per scan line that gave segments: its points in pairs (start, end) along the line.
using SegmentList = std::vector<std::vector<DV_Vector>>;

// Lays out the scan lines over a box at an angle (radians); false, logged and with `out`
// empty, when the box is too small or too large for the direction, the spacing is not a
// positive number, or the lines would exceed DV_HatchData::maxScanLines.
bool makeScanLines(const DV_Vector& boxMin, const DV_Vector& boxMax, double angle,
                   double spacing, bool averageFill, ScanLines& out);

// Cuts one scan line P-Q against the listed edges; appends the segment points (an even
// number, ordered from P) to out.
void cutScanLine(const DV_Vector& p, const DV_Vector& q, const std::vector<const Edge*>& edges,
                 std::vector<DV_Vector>& out);

// Cuts every scan line on worker threads (one per chunk, each chunk seeing only the edges
// whose boxes meet its band) and keeps scan-line order. False when the work failed.
bool cutLineMulti(const ScanLines& lines, const std::vector<Edge>& edges, SegmentList& out);

// Appends the segments to the combine in the marking order of the fill mode; pen < 0 means
// the combine's own pen.
void pushSegments(const SegmentList& segments, DV2::HatchFillMode fillMode, double spacing,
                  int pen, DV_Combine& result);

} // namespace DV_HatchFill
