#pragma once
// The hatch sets of the fill dialog as kept in groups "hatch1".."hatch3" of the machine ini:
// fifteen keys per set, written as the dialog shows them.

#include <QString>

class DV_HatchData;

namespace DV_HatchSettings {

constexpr int setCount = 3;

// "hatch1", "hatch2" or "hatch3" for set index 0..2.
QString groupName(int setIndex);
// Writes the fifteen keys of one set: spacing with four decimals, margin with three,
// angles in radians with six significant digits, flags as "1"/"0".
void save(int setIndex, const DV_HatchData& set);
// Reads a set for a new fill; absent or unreadable keys keep the set's values.
void load(int setIndex, DV_HatchData& set);

} // namespace DV_HatchSettings
