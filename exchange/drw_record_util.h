#pragma once
// Small helpers shared by the record parsers.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace DRW_RecordUtil {

// Counts declared in a file only size a first reservation: a crafted count must not allocate
// more than a file of ordinary size could fill. Sequences grow as their items are read.
constexpr int kMaxReserve = 4096;

template <typename T> void reserveDeclared(std::vector<T>& list, int declared) {
    if (declared <= 0)
        return;
    const std::size_t want = static_cast<std::size_t>(std::min(declared, kMaxReserve));
    if (want > list.capacity())
        list.reserve(want);
}

// Degrees as stored in files to radians as held in the records.
constexpr double kDegPerRad = 57.29577951308232;
inline double degToRad(double deg) {
    return deg / kDegPerRad;
}

} // namespace DRW_RecordUtil
