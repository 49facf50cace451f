// The angle check of the shear: a slant of (nearly) 90 degrees has no finite result.

#include <cmath>

#include "engine/entities/dv_modification.h"

bool DV_Modification::shearAngleUsable(double angle) {
    if (!std::isfinite(angle))
        return false;
    // Distance of the angle from the nearest odd multiple of 90 degrees.
    const double halfPi = M_PI / 2.0;
    const double r = std::remainder(angle - halfPi, M_PI);
    return std::fabs(r) > shearAngleTolerance;
}
