#pragma once
// Scanners that turn SVG attribute text into values: numbers, lengths with units, number
// lists, colours and transformation lists. Stateless except for the handler's default unit
// and colour stack.

#include <QColor>
#include <QString>
#include <QStringRef>
#include <QTransform>

#include <vector>

class DV_SvgHandler;

namespace DV_SvgValues {

// Units a length can carry; the stored numbers match the handler's LengthUnit.
enum LengthUnit : int { Percent = 0, Px = 1, Pc = 2, Pt = 3, Mm = 4, Cm = 5, In = 6 };

// Reads one number at the cursor and leaves the cursor after the last character used.
// The end pointer (exclusive) bounds the scan; characters past it are never read.
double scanNumber(const QChar*& cursor, const QChar* end);
double readLength(const QString& text, LengthUnit& unit, LengthUnit defaultUnit, bool* complete = nullptr);
double toPixels(double value, LengthUnit unit);
std::vector<double> readNumberList(const QChar*& cursor, const QChar* end);
std::vector<double> readPercentList(const QChar*& cursor, const QChar* end);
void readNumberTriplet(std::vector<double>& values, const QChar*& cursor, const QChar* end);
// current: the colour "currentColor" stands for.
bool readColor(const QString& text, QColor& color, const QColor& current = QColor(Qt::black));
bool readHexColor(const QString& text, unsigned int& rgb);
bool readColorWithOpacity(const QString& colorText, const QString& opacityText, QColor& color,
                          const QColor& current = QColor(Qt::black));
QTransform readTransform(const QString& text);
QString trimmedRef(const QString& text);

// Convenience for whole attribute values.
double numberOf(const QString& text);
std::vector<double> numberListOf(const QString& text);
// A number from the file as an int: clamped to int's range, NaN as 0 (a plain cast of an
// out-of-range double is undefined).
inline int intOf(double v) {
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return int(v);
}

} // namespace DV_SvgValues
