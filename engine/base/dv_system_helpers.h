#pragma once
// Free helpers that belong with the system singleton: font table lookups as the font list
// calls them, ordering, screen-point rounding and a few file utilities.

#include <QPoint>
#include <QPointF>
#include <QString>

#include <cmath>

// Base name of the font file for a family ("Arial" -> "arial"); see DV_System::fontFileForFamily.
QString fontFileForFamily(const QString& family);
// Whether family is a key of the font table; false until the table has been built.
bool isKnownFontFamily(const QString& family);

// Integer order of two texts; texts that are not integers count as 0.
bool lessByIntValue(const QString& a, const QString& b);

// Copies source into target (created when missing), recursing into subfolders; stops at
// the first failed copy and returns false.
bool copyDirectory(const QString& source, const QString& target, bool overwrite);

// Writes the process's memory figures to Qt's debug output.
void logMemoryUsage();

// Local 8-bit form of a zero-terminated wide text into buffer: at most capacity bytes and,
// like the API it stands in for, no terminating zero.
char* toAnsiCodePage(char* buffer, const wchar_t* text, int capacity);

// Drawing point -> screen pixel: the view's mapping plus the painter's offset, rounded to
// the nearest integer with halves to even. Without painter or view the point is returned
// unchanged (the integer form rounds it the same way). Painter needs offsetX()/offsetY(),
// View needs graphToScreenX()/graphToScreenY().
template <class Painter, class View>
QPointF toScreenPoint(const QPointF& point, const Painter* painter, const View* view) {
    if (!painter || !view) return point;
    return QPointF(std::nearbyint(view->graphToScreenX(point.x()) + painter->offsetX()),
                   std::nearbyint(view->graphToScreenY(point.y()) + painter->offsetY()));
}

template <class Painter, class View>
QPoint toScreenPoint(double x, double y, const Painter* painter, const View* view) {
    if (!painter || !view)
        return QPoint(static_cast<int>(std::nearbyint(x)), static_cast<int>(std::nearbyint(y)));
    return QPoint(static_cast<int>(std::nearbyint(view->graphToScreenX(x) + painter->offsetX())),
                  static_cast<int>(std::nearbyint(view->graphToScreenY(y) + painter->offsetY())));
}
