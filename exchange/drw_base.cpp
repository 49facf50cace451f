/*
 * Converts line widths between the index kept on records and the group-370 value in hundredths of
 * a millimetre.
 */
#include "exchange/drw_base.h"

namespace DRW {

int lineWidthToDxfInt(int lineWidth) {
    static const int widths[24] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                   53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    if (lineWidth >= 0 && lineWidth < 24)
        return widths[lineWidth];
    // By layer and by block map to -1 and -2; widthDefault and any other index give -3.
    if (lineWidth == widthByLayer)
        return -1;
    if (lineWidth == widthByBlock)
        return -2;
    return -3;
}

int dxfIntToLineWidth(int value) {
    if (value < 0) {
        if (value == -1)
            return widthByLayer;
        if (value == -2)
            return widthByBlock;
        return widthDefault;
    }
    // Upper limits (exclusive) of each standard width's band.
    static const int limits[23] = {3,  7,  11, 14, 16, 19,  22,  27,  32,  37,  45, 52,
                                   57, 65, 75, 85, 95, 103, 112, 130, 149, 180, 205};
    // The first limit above the value picks the index: 25 lies below 27 at index 7, which maps
    // back to 25; 205 and above give 23.
    for (int i = 0; i < 23; ++i)
        if (value < limits[i])
            return i;
    return 23;
}

} // namespace DRW
