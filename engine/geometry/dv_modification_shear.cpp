// The angle check of the shear: a slant of (nearly) 90 degrees has no finite result.

#include <cmath>

#include "engine/base/dv_math.h"
#include "engine/entities/dv_modification.h"

bool DV_Modification::shearAngleUsable(double angle) {
    if (!std::isfinite(angle))
        return false;
    // Distance of the angle from the nearest odd multiple of 90 degrees.
    const double halfPi = DV_Math::HalfPi;
    const double r = std::remainder(angle - halfPi, DV_Math::Pi);
    return std::fabs(r) > shearAngleTolerance;
}
