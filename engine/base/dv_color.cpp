/*
 * DV_Color is a QColor that also carries DV2 flags for colours taken from the layer or the block.
 * In its int form those two cases are -1 and -2, and any other colour is packed as RGB.
 * colorDistance compares two colours on a scaled perceptual measure.
 */
#include "engine/base/dv_color.h"

#include <cmath>
#include <ostream>

DV_Color& DV_Color::operator=(const DV_Color& other) {
    // Alpha is always set to 255 here. Only the RGB and the flags come from other.
    setRgb(other.red(), other.green(), other.blue(), 255);
    setFlags(other.getFlags());
    return *this;
}

bool DV_Color::operator==(const DV_Color& other) const {
    return QColor::operator==(other) && getFlags() == other.getFlags();
}

int DV_Color::toIntColor() const {
    if (isByLayer()) return -1;
    if (isByBlock()) return -2;
    // For example, red 255, green 128 and blue 0 give 16711680 + 32768 = 16744448.
    return red() * 65536 + green() * 256 + blue();
}

void DV_Color::fromIntColor(int value) {
    if (value == -1) {
        setFlags(DV2::FlagByLayer);
    } else if (value == -2) {
        setFlags(DV2::FlagByBlock);
    } else {
        // Only the low three bytes are used, and the current alpha is kept.
        setRgb((value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff, alpha());
    }
}

int DV_Color::colorDistance(const DV_Color& other) const {
    const int r1 = red(), g1 = green(), b1 = blue();
    const int r2 = other.red(), g2 = other.green(), b2 = other.blue();
    const int rmean = (r1 + r2) / 2;
    const double dr = r2 - r1, dg = g2 - g1, db = b2 - b1;
    // The red and blue weights shift with the mean red. For example, black to white gives rmean
    // 127 and d of about 764.8, which scales to 100, while two equal colours give 0.
    const double d = std::sqrt(dr * dr * (rmean + 512) / 256.0 + 4.0 * dg * dg +
                               db * db * (767 - rmean) / 256.0);
    return static_cast<int>(std::lround(d / 7.64834));
}

std::ostream& operator<<(std::ostream& os, const DV_Color& c) {
    // name() gives the "#rrggbb" form, followed by the names of the flags that are set.
    os << " color: " << c.name().toLatin1().constData() << " flags: ";
    if (c.getFlag(DV2::FlagByLayer)) os << "DV2::FlagByLayer ";
    if (c.getFlag(DV2::FlagByBlock)) os << "DV2::FlagByBlock ";
    return os;
}
