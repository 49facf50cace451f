/*
 * Holds the dash tables of line types 1 to 25 in one array, built on first use and indexed by line
 * type minus one, and converts between line-type numbers and their exchange names. forLineType and
 * nameOf treat -1 and -2 apart and reject any other value outside 1 to 25. lineTypeOf compares
 * names without regard to case and returns 0 when nothing matches. deviceLengths scales one
 * pattern's entries to pixels for drawing.
 */
#include "engine/entities/dv_linetypepattern.h"

#include <array>
#include <cctype>
#include <cmath>

namespace {

// Gaps count by their absolute length, so {12.0, -6.0} gives a period of 18.0.
double sumOfLengths(std::initializer_list<double> pattern)
{
    double s = 0.0;
    for (double e : pattern)
        s += std::fabs(e);
    return s;
}

struct NamedPattern {
    const char* name;
    DV_LineTypePattern pattern;
};

// Index = line type - 1. Built on first use; function-local statics are initialised
// once even when a marking thread and the GUI thread ask at the same time.
const std::array<NamedPattern, 25>& table()
{
    static const std::array<NamedPattern, 25> patterns{{
        {"CONTINUOUS", {10.0}},
        {"DOT", {0.2, -6.2}},
        {"DOTTINY", {0.15, -1.0}},
        {"DOT2", {0.2, -3.1}},
        {"DOTX2", {0.2, -12.4}},
        {"DASHED", {12.0, -6.0}},
        {"DASHEDTINY", {2.0, -1.0}},
        {"DASHED2", {6.0, -3.0}},
        {"DASHEDX2", {24.0, -12.0}},
        {"DASHDOT", {12.0, -5.0, 0.2, -5.95}},
        {"DASHDOTTINY", {2.0, -0.7, 0.15, -2.0}},
        {"DASHDOT2", {6.0, -2.0, 0.2, -2.0}},
        {"DASHDOTX2", {24.0, -8.0, 0.2, -8.0}},
        {"DIVIDE", {12.0, -4.9, 0.2, -4.9, 0.2, -4.9}},
        {"DIVIDETINY", {2.0, -0.7, 0.15, -0.7, 0.15, -0.7}},
        {"DIVIDE2", {6.0, -1.9, 0.2, -1.9, 0.2, -1.9}},
        {"DIVIDEX2", {24.0, -8.0, 0.2, -8.0, 0.2, -8.0}},
        {"CENTER", {32.0, -6.0, 6.0, -6.0}},
        {"CENTERTINY", {5.0, -1.0, 1.0, -1.0}},
        {"CENTER2", {16.0, -3.0, 3.0, -3.0}},
        {"CENTERX2", {64.0, -12.0, 12.0, -12.0}},
        {"BORDER", {12.0, -4.0, 12.0, -4.0, 0.2, -4.0}},
        {"BORDERTINY", {2.0, -1.0, 2.0, -1.0, 0.15, -1.0}},
        {"BORDER2", {6.0, -3.0, 6.0, -3.0, 0.2, -3.0}},
        {"BORDERX2", {24.0, -8.0, 24.0, -8.0, 0.2, -8.0}},
    }};
    return patterns;
}

// Equal only when both strings end together: "DOT" against "DOTTINY" leaves the loop at i = 3 with
// b still unfinished, so the final check fails.
bool sameNameNoCase(const std::string& a, const char* b)
{
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return i == a.size() && b[i] == '\0';
}

} // namespace

DV_LineTypePattern::DV_LineTypePattern(std::initializer_list<double> pattern)
    : entries(pattern), period(sumOfLengths(pattern)), count(pattern.size())
{
}

const DV_LineTypePattern* DV_LineTypePattern::forLineType(int lineType)
{
    // By-layer and by-block share the selection pattern; returning here keeps them out of the
    // table index.
    if (lineType == -1 || lineType == -2)
        return &selection();
    if (lineType < 1 || lineType > 25)
        return nullptr;
    return &table()[static_cast<std::size_t>(lineType - 1)].pattern;
}

const DV_LineTypePattern& DV_LineTypePattern::selection()
{
    static const DV_LineTypePattern pattern{0.5, -0.5};
    return pattern;
}

std::string DV_LineTypePattern::nameOf(int lineType)
{
    if (lineType == -1)
        return "BYLAYER";
    if (lineType == -2)
        return "BYBLOCK";
    if (lineType < 1 || lineType > 25)
        return std::string();
    return table()[static_cast<std::size_t>(lineType - 1)].name;
}

int DV_LineTypePattern::lineTypeOf(const std::string& name)
{
    if (sameNameNoCase(name, "BYLAYER"))
        return -1;
    if (sameNameNoCase(name, "BYBLOCK"))
        return -2;
    const auto& t = table();
    // Scanned in table order, and the first match returns its index plus one, so "dashed" at index
    // 5 yields 6.
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (sameNameNoCase(name, t[i].name))
            return static_cast<int>(i) + 1;
    }
    return 0;
}

std::vector<double> DV_LineTypePattern::deviceLengths(double pixelsPerMm) const
{
    std::vector<double> out;
    // The negated comparison also rejects NaN, since every comparison with NaN is false.
    if (!(pixelsPerMm > 0.0) || !std::isfinite(pixelsPerMm))
        return out;
    out.reserve(entries.size());
    for (double e : entries) {
        double d = e * pixelsPerMm;
        // Clamping keeps the sign, so a short dash stays a dash and a short gap stays a gap: 0.2
        // at 2 pixels per mm gives 0.4, which becomes 1.0, while -6.2 gives -12.4 and is kept.
        if (std::fabs(d) < 1.0)
            d = d < 0.0 ? -1.0 : 1.0;
        out.push_back(d);
    }
    return out;
}
