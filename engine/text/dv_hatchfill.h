#pragma once
// One hatch set: the options of a laser fill and the marking lines it produced, plus the
// scan-line fill that turns closed contours into those lines. The hatch entity runs it for
// each of its three sets; marking code runs it on temporary sets and contours.

#include <QString>

#include <cstdint>
#include <iosfwd>

#include "engine/entities/dv_combine.h"

class DV_Entity;

namespace DV2 {
// Marking order of the fill lines (DV_HatchData::fillMode); stored in files and ini keys.
enum HatchFillMode : int {
    FillOneWay = 0,        // every scan line in the same direction
    FillTwoWay = 1,        // alternate directions
    FillBowShaped = 2,     // alternate, near ends joined
    FillOptimizedBow = 3   // one zigzag per region
};
}  // namespace DV2

// What one fill call did; for diagnostics, tests and benchmarks.
struct DV_HatchFillStats {
    int scanLines = 0;     // scan lines generated
    int entries = 0;       // scan lines that gave at least one segment
    int segments = 0;      // segments cut
    std::int64_t scanlineMs = 0;
    std::int64_t dumpMs = 0;
    std::int64_t cutMs = 0;
    std::int64_t pushMs = 0;
};

class DV_HatchData {
public:
    // Scan lines of one call above this are refused: the segment list and the parts they
    // become would otherwise grow without bound.
    static constexpr int maxScanLines = 1000000;
    // The distance between neighbours below which mode 2 and 3 join lines (times spacing).
    static constexpr double joinFactor = 2.5;

    DV_HatchData();
    // The set file readers and the classic hatch dialog start from: spacing 0 and no
    // average fill until the laser options are filled in.
    DV_HatchData(bool solid, double scale, double angle, const QString& pattern);
    DV_HatchData(const DV_HatchData& other) = default;
    DV_HatchData& operator=(const DV_HatchData& other) = default;
    ~DV_HatchData() = default;

    // Fills the closed geometry of the contour (as a rule a container of closed entities)
    // and appends the lines, in marking order, to `result`; pass 1 is the turned pass of a
    // cross fill. False, with `result` untouched, when the scan lines are refused (contour
    // too small or too large for the direction, unusable spacing, too many lines) or the
    // cut could not run. Never clears `result` and never changes the contour.
    bool generateFill(const DV_Entity* contour, int pass, DV_HatchFillStats* stats = nullptr);

    // The options under the keys "enable" .. "penNumber" and "angle" of a group of the
    // machine ini ("hatch1".."hatch3"). Absent or unreadable keys keep the current value.
    void readLaserParams(const QString& group);
    void writeLaserParams(const QString& group) const;

    bool solid = false;
    double scale = 1.0;
    double angle = 0.0;
    QString pattern;
    bool enable = false;
    bool enableContour = true;
    bool contourFirst = false;
    bool edgeRound = false;
    bool crossFill = false;
    double spacing = 0.05;
    double margin = 0.0;
    bool averageFill = true;
    int coordinateMode = 0;
    int fillMode = DV2::FillOneWay;  // a DV2::HatchFillMode
    int crossMode = 0;
    int passCount = 1;
    bool rotateEnable = false;
    double rotateAngle = 0.0;
    int penNumber = 0;
    DV_Combine result;
};

std::ostream& operator<<(std::ostream& os, const DV_HatchData& d);
