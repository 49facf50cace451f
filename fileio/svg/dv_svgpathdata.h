#pragma once
// The path grammar of the "d" attribute, read into a QPainterPath in one pass.

#include <QPainterPath>
#include <QString>

namespace DV_SvgPathData {

// False when a character that is no command stops the reading; the path keeps what was built.
bool readPathData(const QString& text, QPainterPath& path);
// Appends the elliptical arc from the current point to the end point as cubic pieces of at
// most a quarter turn.
void appendArc(QPainterPath& path, double rx, double ry, double rotation, int largeArc, int sweep,
               double endX, double endY, double curX, double curY);

} // namespace DV_SvgPathData
