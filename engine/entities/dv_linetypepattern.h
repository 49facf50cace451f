#pragma once
// Dash patterns of the dashed and dotted line types, used by the curves that place
// their own dashes (arcs, partial circles, ellipses). Straight lines use the painter's
// own dash styles instead.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class DV_LineTypePattern {
public:
    // A positive entry is a dash of that length, a negative one a gap of its absolute
    // length; millimetres of the output device.
    DV_LineTypePattern(std::initializer_list<double> pattern);

    const std::vector<double> entries;
    const double period;        // sum of the absolute entries: one repetition
    const std::uint64_t count;  // number of entries

    // The constant record of a line type: 1 to 25, and -1/-2 (by layer, by block) which
    // share the selection pattern. Null for 0 and every other value. Never freed.
    static const DV_LineTypePattern* forLineType(int lineType);
    // Dash 0.5, gap 0.5: how selected entities are drawn.
    static const DV_LineTypePattern& selection();
    // The name under which drawing files exchange the line type ("DASHED", ...); empty
    // for a value without a pattern.
    static std::string nameOf(int lineType);
    // The line type of a name (case-insensitive), 0 when unknown.
    static int lineTypeOf(const std::string& name);

    // Entries scaled to device pixels; a length shorter than one pixel is drawn one pixel
    // long so that dots stay visible. Empty for a non-positive or non-finite scale.
    std::vector<double> deviceLengths(double pixelsPerMm) const;
};
