#pragma once
// Length units (the DXF $INSUNITS numbering), paper formats, and the texts of lengths and
// angles. Stateless: every operation is static.

#include <QString>
#include <iosfwd>

class DV_Vector;

class DV_Units {
public:
    // ---- units ----
    static double factorToMm(int unit);
    static double convert(double value, int fromUnit, int toUnit);
    static DV_Vector convert(const DV_Vector& v, int fromUnit, int toUnit);
    static bool isMetric(int unit);
    static QString unitName(int unit, bool translate = true);
    // Inverse of unitName(unit, true) for units 1 to 20; "None" and unknown names give 0.
    static int stringToUnit(const QString& text);
    static QString unitSign(int unit);
    static int numberToUnit(int number) { return number; }
    static int numberToAngleFormat(int number);
    static int angleFormatFromDxf(int number) { return numberToAngleFormat(number); }

    // ---- images ----
    // Drawing units per image pixel at a resolution in dots per inch.
    static double imageScaleFromDpi(double dpi, int unit);
    static double imageDpiFromScale(double scale, int unit);

    // ---- paper ----
    // Portrait size in millimetres; an invalid zero vector for an unknown format.
    static DV_Vector paperFormatToSize(int format);
    static QString paperFormatToString(int format);
    static QString paperFormatName(int format) { return paperFormatToString(format); }
    // First format whose size matches in either orientation; 0 ("Custom") otherwise.
    static int paperSizeToFormat(const DV_Vector& size);
    static int stringToPaperFormat(const QString& text);

    // ---- texts ----
    // format: 0 scientific, 1 decimal, 2 engineering, 3 architectural, 4 fractional,
    // 5 metric architectural.
    static QString formatLinear(double length, int unit, int format, int precision, bool showUnit);
    static QString formatScientific(double length, int unit, int precision, bool showUnit);
    static QString formatDecimal(double length, int unit, int precision, bool showUnit);
    static QString formatEngineering(double length, int precision);
    static QString formatArchitectural(double length, int unit, int precision, bool showUnit);
    static QString formatFractional(double length, int unit, int precision);
    static QString formatArchitecturalMetric(double length, int unit, int precision, bool showUnit);
    // angle in radians; format: 0 degrees, 1 deg/min/sec, 2 gradians, 3 radians, 4 bearing.
    static QString formatAngle(double angle, int format, int precision);
    // Fixed notation without trailing zeros or a trailing point.
    static QString trimmedNumber(double value, int precision);

    // Diagnostic: architectural texts of every value from `from` while below `to`, for
    // precisions 0 to 6. A step that is not a positive number writes nothing.
    static void test(std::ostream& out, double from = 11.9999, double to = 12.0001, double step = 1e-7);
};
