#pragma once
// The CAD pen of an entity, a layer or a document: line type, width, screen width and colour.
// (The laser parameters of the marking pens are a separate thing.)

#include <iosfwd>

#include <QColor>

#include "engine/base/dv2.h"
#include "engine/base/dv_color.h"
#include "engine/base/dv_flags.h"

class DV_Pen : public DV_Flags {
public:
    // Solid, width 0, screen width 0, opaque black.
    DV_Pen();
    explicit DV_Pen(std::int32_t flags);
    // Note the order: width before line type. The colour is taken opaque, with its flags.
    DV_Pen(const DV_Color& color, DV2::LineWidth width, DV2::LineType lineType);
    // Keeps the colour's alpha.
    DV_Pen(const DV_Pen& other);
    DV_Pen& operator=(const DV_Pen& other);
    ~DV_Pen() override = default;

    DV2::LineType getLineType() const { return m_lineType; }
    void setLineType(DV2::LineType t) { m_lineType = t; }
    DV2::LineWidth getWidth() const { return m_width; }
    void setWidth(DV2::LineWidth w) { m_width = w; }
    double getScreenWidth() const { return m_screenWidth; }
    void setScreenWidth(double w) { m_screenWidth = w; }
    const DV_Color& getColor() const { return m_color; }
    // Red, green and blue with alpha 255, and the colour's flags.
    void setColor(const DV_Color& color);
    bool isValid() const { return !getFlag(DV2::FlagInvalidPen); }

    bool operator==(const DV_Pen& other) const;
    bool operator!=(const DV_Pen& other) const { return !(*this == other); }

    // Display colour of a marking pen number in the drawing view (palette of 20, by pen mod 20).
    static QColor displayColor(int pen);

private:
    DV2::LineType m_lineType = DV2::SolidLine;
    DV2::LineWidth m_width = DV2::Width000;
    double m_screenWidth = 0.0;
    DV_Color m_color{0, 0, 0};
};

std::ostream& operator<<(std::ostream& os, const DV_Pen& p);
