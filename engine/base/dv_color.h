#pragma once
// A Qt colour plus the flags that make it stand for the layer's or the block's colour.

#include <iosfwd>

#include <QColor>

#include "engine/base/dv2.h"
#include "engine/base/dv_flags.h"

class DV_Color : public QColor, public DV_Flags {
public:
    // Invalid QColor, no flags.
    DV_Color() = default;
    // Invalid QColor with the given flag word (e.g. DV2::FlagByLayer).
    explicit DV_Color(std::int32_t flags) : DV_Flags(flags) {}
    DV_Color(int r, int g, int b) : QColor(r, g, b) {}
    DV_Color(const QColor& c) : QColor(c) {}
    DV_Color(Qt::GlobalColor c) : QColor(c) {}
    DV_Color(const DV_Color& other) = default;
    ~DV_Color() override = default;

    // Copies red, green and blue (alpha forced to 255) and the whole flag word.
    DV_Color& operator=(const DV_Color& other);

    // Colour and flags alike.
    bool operator==(const DV_Color& other) const;
    bool operator!=(const DV_Color& other) const { return !(*this == other); }

    bool isByLayer() const { return getFlag(DV2::FlagByLayer); }
    bool isByBlock() const { return getFlag(DV2::FlagByBlock); }

    // -1 by layer, -2 by block, else 0xRRGGBB.
    int toIntColor() const;
    void fromIntColor(int value);
    // Perceptual difference: 0 for equal colours, 100 for black against white.
    int colorDistance(const DV_Color& other) const;
};

std::ostream& operator<<(std::ostream& os, const DV_Color& c);
