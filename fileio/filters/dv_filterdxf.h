#pragma once
// Conversions between the attributes of the drawing-exchange records (colour numbers, line-type
// names, line-weight indices, DXF text codes, unit codes) and those of the program's entities.
// Shared by the DXF import and export and the older DXF dialect filter; no state.

#include <QString>

#include "engine/base/dv_color.h"

namespace DV_FilterDXF {

// 0 by block, 256 by layer, 1..255 the colour table; anything else logs a warning and gives
// a by-layer colour.
DV_Color numberToColor(int number);
// The nearest colour number; *rgb receives the 24-bit colour when the match is not exact,
// else -1.
int colorToNumber(const DV_Color& color, int* rgb);
// The table entry of a colour number 0..255 as red, green, blue.
void tableColor(int number, int* red, int* green, int* blue);

int nameToLineType(const QString& name);
QString lineTypeToName(int lineType);

int numberToWidth(int index);
int widthToNumber(int width);

// DXF text (format groups, \P, %%c ...) to the program's text, and back.
QString toNativeString(const QString& text);
QString toDxfString(const QString& text);

int numberToUnit(int code);
int unitToNumber(int unit);
int numberToAngleFormat(int code);
int angleFormatToNumber(int format);

} // namespace DV_FilterDXF
