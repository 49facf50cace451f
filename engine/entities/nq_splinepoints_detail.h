#pragma once
// Small helpers shared by the spline-through-points sources (not part of the interface).

#include "engine/base/dv_vector.h"

namespace nq_splinepoints_detail {

// A parameter below / above these is the start / the end of a segment.
inline constexpr double ParamLow = DV_Tolerance::Length;
inline constexpr double ParamHigh = 0.9999999999;
// A solver root within this band (both bounds strict) lies on the piece.
inline constexpr double RangeLow = -DV_Tolerance::Length;
inline constexpr double RangeHigh = 1.0000000001;

inline DV_Vector midOf(const DV_Vector& a, const DV_Vector& b) { return (a + b) * 0.5; }

// z of the 2D cross product u x v.
inline double crossZ(const DV_Vector& u, const DV_Vector& v) { return u.x * v.y - u.y * v.x; }

} // namespace nq_splinepoints_detail
