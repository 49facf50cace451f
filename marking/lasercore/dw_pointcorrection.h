#pragma once
// From measured correction grids to offset maps: the ideal grid positions the test marks are
// meant to land on, and the offsets (ideal - measured) the field correction interpolates.
// Grid point k runs 1..n*n row by row from the top-left corner of the field.

#include "marking/lasercore/dw_fieldcorrection.h"

namespace DW_PointCorrection {

// The ideal position of grid point k for n points per side over a field of size F, centred
// on the origin: the left column at -F/2, the top row at +F/2 (odd n).
DV_Vector idealPoint(int k, int n, double F);
DW_OffsetMap idealGrid(int n, double F);

// Offsets ideal - measured for k = 1..n*n; the middle row gets dy 0 and the middle column dx 0.
// A point missing from measured counts as measured at (0, 0).
DW_OffsetMap offsetsFromMeasured(const DW_OffsetMap& ideal, const DW_OffsetMap& measured, int n);

// The 3 x 3 table's outer offsets rescaled so that ideal + offset = ideal^2 / measured on each
// axis (m = F/2). A coordinate whose rescale would divide by zero (an outer point measured at
// the centre line, as an empty cell gives) keeps no correction on that axis.
void rescale9(DW_OffsetMap& offsets, double m);

// Whether a vision system may hand in this many points (a square grid the tables know).
bool isGridPointCount(int count);

} // namespace DW_PointCorrection
