#pragma once
// The recurring tolerances of the geometry code, named once so that every comparison
// of the same kind uses the same number.

namespace DV_Tolerance {
// Lengths, radii, parameters and the guard of divisions: the general "is zero".
constexpr double Length = 1e-10;
// Angles in radians (parallel lines, empty sweeps) and tolerances scaled by a size.
constexpr double Fine = 1e-9;
// Points that come out of a file, a cut or a join and count as one; scale factors and
// radii too small to use.
constexpr double Coarse = 1e-6;
// Per coordinate, for points that count as the same point.
constexpr double Point = 1e-5;
// A full turn of an angle.
constexpr double Turn = 1e-8;
// Squared lengths and determinants.
constexpr double Squared = 1e-20;
// Grip points and near-duplicate points.
constexpr double Grip = 1e-4;
// What a distance to "no point" measures.
constexpr double NoDistance = 1e10;
}  // namespace DV_Tolerance
