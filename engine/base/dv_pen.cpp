/*
 * Implements the pen's value semantics: copying keeps the colour's alpha, but setColor and the
 * three-argument constructor go through DV_Color's assignment. The file also maps marking pen
 * numbers to display colours, prints pens to a stream and converts integer widths into LineWidth
 * steps.
 */
#include "engine/base/dv_pen.h"

#include <ostream>

DV_Pen::DV_Pen() = default;

DV_Pen::DV_Pen(std::int32_t flags) : DV_Flags(flags) {}

DV_Pen::DV_Pen(const DV_Color& color, DV2::LineWidth width, DV2::LineType lineType)
    : m_lineType(lineType), m_width(width) {
    // The colour goes through setColor rather than the initialiser list, so it is assigned rather
    // than copy-constructed.
    setColor(color);
}

DV_Pen::DV_Pen(const DV_Pen& other)
    : DV_Flags(other),
      m_lineType(other.m_lineType),
      m_width(other.m_width),
      m_screenWidth(other.m_screenWidth),
      m_color(other.m_color) {}

DV_Pen& DV_Pen::operator=(const DV_Pen& other) {
    if (this == &other) return *this;
    setFlags(other.getFlags());
    m_lineType = other.m_lineType;
    m_width = other.m_width;
    m_screenWidth = other.m_screenWidth;
    // Keep the colour's alpha, as the copy constructor does (DV_Color's own assignment drops it).
    static_cast<QColor&>(m_color) = other.m_color;
    // The QColor slice assignment leaves the DV_Color flags untouched, so they are copied
    // separately here.
    m_color.setFlags(other.m_color.getFlags());
    return *this;
}

void DV_Pen::setColor(const DV_Color& color) {
    m_color = color;  // DV_Color's assignment makes it opaque and copies its flags
}

bool DV_Pen::operator==(const DV_Pen& other) const {
    // All five parts are compared, so two pens that differ only in screen width are unequal.
    return getFlags() == other.getFlags() && m_lineType == other.m_lineType &&
           m_width == other.m_width && m_screenWidth == other.m_screenWidth &&
           m_color == other.m_color;
}

QColor DV_Pen::displayColor(int pen) {
    static const int palette[20][3] = {
        {0, 36, 65},     {0, 115, 255},   {255, 18, 18},   {128, 0, 255},  {149, 196, 255},
        {255, 153, 51},  {45, 168, 168},  {255, 98, 0},    {33, 174, 40},  {200, 172, 27},
        {173, 173, 173}, {177, 212, 255}, {255, 133, 133}, {198, 141, 255}, {18, 231, 255},
        {255, 228, 51},  {157, 255, 255}, {167, 28, 24},   {208, 255, 0},  {255, 175, 211}};
    // The C++ remainder keeps the sign of pen, so a negative pen number that is not a multiple of
    // 20 gets a negative index and black. For example, pen 23 gives palette[3], while pen -3 gives
    // black.
    const int i = pen % 20;
    if (i < 0) return QColor(0, 0, 0);
    return QColor(palette[i][0], palette[i][1], palette[i][2]);
}

std::ostream& operator<<(std::ostream& os, const DV_Pen& p) {
    os << " pen color: " << p.getColor() << " pen width: " << p.getWidth()
       << " pen screen width: " << p.getScreenWidth() << " pen line type: " << p.getLineType()
       << " flags: " << (p.getFlag(DV2::FlagInvalidPen) ? "INVALID" : "") << std::endl;
    return os;
}

namespace DV2 {

LineWidth lineWidthFromInt(int w) {
    struct Step {
        int below;
        LineWidth width;
    };
    // First threshold strictly above the input wins.
    static const Step steps[] = {
        {-2, WidthDefault}, {-1, WidthByBlock}, {0, WidthByLayer}, {3, Width000},
        {8, Width005},      {12, Width009},     {14, Width013},    {17, Width015},
        {19, Width018},     {23, Width020},     {28, Width025},    {33, Width030},
        {38, Width035},     {46, Width040},     {52, Width050},    {57, Width053},
        {66, Width060},     {76, Width070},     {86, Width080},    {96, Width090},
        {104, Width100},    {114, Width106},    {131, Width120},   {150, Width140},
        {180, Width158},    {206, Width200},    {2147483647, Width211}};
    // For example, w = 10 is not below -2, -1, 0, 3 or 8, stops at 12 and gives Width009; w = -3
    // gives WidthDefault.
    for (const Step& s : steps)
        if (w < s.below) return s.width;
    // Reached only for 2147483647, because every smaller int is below the last threshold.
    return Width211;
}

}  // namespace DV2
