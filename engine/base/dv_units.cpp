/*
 * Converts lengths between the units of kUnits by way of millimetres, names units and paper
 * formats with translations, and turns lengths and angles into display text. Unit and paper
 * numbers are indexes into the two tables; numbers out of range fall back to a factor of 1, empty
 * text or format 0. formatLinear dispatches on a format number, and some formatters build on
 * others: architectural uses fractional, and the compass bearing reuses the degree-minute-second
 * text.
 */
#include "engine/base/dv_units.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_vector.h"

namespace {

// The arrays are sized by these counts, so each must match its initializer list.
constexpr int kUnitCount = 21;
constexpr int kPaperCount = 17;
constexpr const char* kContext = "DV_Units";

struct UnitInfo {
    const char* name;
    const char* sign;  // UTF-8
    // Millimetres per one unit; convert multiplies by the source factor and divides by the
    // target's.
    double toMm;
    bool metric;
};

// The index is the unit number used everywhere; entry 0 has factor 1, so it converts like
// millimetres.
const UnitInfo kUnits[kUnitCount] = {
    {"None", "", 1.0, false},
    {QT_TRANSLATE_NOOP("DV_Units", "Inch"), "\"", 25.4, false},
    {QT_TRANSLATE_NOOP("DV_Units", "Foot"), "'", 304.8, false},
    {QT_TRANSLATE_NOOP("DV_Units", "Mile"), "mi", 1609344.0, false},
    {QT_TRANSLATE_NOOP("DV_Units", "Millimeter"), "mm", 1.0, true},
    {QT_TRANSLATE_NOOP("DV_Units", "Centimeter"), "cm", 10.0, true},
    {QT_TRANSLATE_NOOP("DV_Units", "Meter"), "m", 1000.0, true},
    {QT_TRANSLATE_NOOP("DV_Units", "Kilometer"), "km", 1.0e6, true},
    {QT_TRANSLATE_NOOP("DV_Units", "Microinch"), "\xC2\xB5\"", 2.54e-5, false},
    {QT_TRANSLATE_NOOP("DV_Units", "Mil"), "mil", 0.0254, false},
    {QT_TRANSLATE_NOOP("DV_Units", "Yard"), "yd", 914.4, false},
    {QT_TRANSLATE_NOOP("DV_Units", "Angstrom"), "A", 1.0e-7, true},
    {QT_TRANSLATE_NOOP("DV_Units", "Nanometer"), "nm", 1.0e-6, true},
    {QT_TRANSLATE_NOOP("DV_Units", "Micron"), "\xC2\xB5m", 0.001, true},
    {QT_TRANSLATE_NOOP("DV_Units", "Decimeter"), "dm", 100.0, true},
    {QT_TRANSLATE_NOOP("DV_Units", "Decameter"), "dam", 10000.0, true},
    {QT_TRANSLATE_NOOP("DV_Units", "Hectometer"), "hm", 100000.0, true},
    {QT_TRANSLATE_NOOP("DV_Units", "Gigameter"), "Gm", 1.0e9, true},
    {QT_TRANSLATE_NOOP("DV_Units", "Astro"), "astro", 1.495978707e14, true},
    {QT_TRANSLATE_NOOP("DV_Units", "Lightyear"), "ly", 9.4607304725808e18, true},
    {QT_TRANSLATE_NOOP("DV_Units", "Parsec"), "pc", 3.0856776e19, true},
};

struct PaperInfo {
    struct {
        const char* source;
        const char* comment;
    } name;
    const char* key;
    double width;
    double height;
};

// Sizes are width and height in portrait orientation; entry 0 has zero size.
const PaperInfo kPapers[kPaperCount] = {
    {QT_TRANSLATE_NOOP3("DV_Units", "Custom", "Paper format"), "custom", 0.0, 0.0},
    {QT_TRANSLATE_NOOP3("DV_Units", "A0", "Paper format"), "a0", 841.0, 1189.0},
    {QT_TRANSLATE_NOOP3("DV_Units", "A1", "Paper format"), "a1", 594.0, 841.0},
    {QT_TRANSLATE_NOOP3("DV_Units", "A2", "Paper format"), "a2", 420.0, 594.0},
    {QT_TRANSLATE_NOOP3("DV_Units", "A3", "Paper format"), "a3", 297.0, 420.0},
    {QT_TRANSLATE_NOOP3("DV_Units", "A4", "Paper format"), "a4", 210.0, 297.0},
    {QT_TRANSLATE_NOOP3("DV_Units", "Letter / ANSI A", "Paper format"), "letter", 215.9, 279.4},
    {QT_TRANSLATE_NOOP3("DV_Units", "Legal", "Paper format"), "legal", 215.9, 355.6},
    {QT_TRANSLATE_NOOP3("DV_Units", "Tabloid / ANSI B", "Paper format"), "tabloid", 279.4, 431.8},
    {QT_TRANSLATE_NOOP3("DV_Units", "ANSI C", "Paper format"), "ansi c", 431.8, 558.8},
    {QT_TRANSLATE_NOOP3("DV_Units", "ANSI D", "Paper format"), "ansi d", 558.8, 863.6},
    {QT_TRANSLATE_NOOP3("DV_Units", "ANSI E", "Paper format"), "ansi e", 863.6, 1117.6},
    {QT_TRANSLATE_NOOP3("DV_Units", "Arch A", "Paper format"), "arch a", 228.6, 304.8},
    {QT_TRANSLATE_NOOP3("DV_Units", "Arch B", "Paper format"), "arch b", 304.8, 457.2},
    {QT_TRANSLATE_NOOP3("DV_Units", "Arch C", "Paper format"), "arch c", 457.2, 609.6},
    {QT_TRANSLATE_NOOP3("DV_Units", "Arch D", "Paper format"), "arch d", 609.6, 914.4},
    {QT_TRANSLATE_NOOP3("DV_Units", "Arch E", "Paper format"), "arch e", 914.4, 1219.2},
};

bool validUnit(int unit) { return unit >= 0 && unit < kUnitCount; }
bool validPaper(int format) { return format >= 0 && format < kPaperCount; }

// The paper parse keys, built once; a function-local static is thread-safe to create.
const QStringList& paperKeys() {
    // The lambda runs once and builds the lowercase keys in table order, so key f belongs to
    // format f.
    static const QStringList keys = [] {
        QStringList k;
        for (const PaperInfo& p : kPapers) k << QString::fromLatin1(p.key);
        return k;
    }();
    return keys;
}

// Whole part of a non-negative value as text, without the overflow of an int cast.
QString wholeText(double w) { return QString::number(w, 'f', 0); }

// A rounded text such as "12" or "12.00" that shows exactly the given whole number.
bool showsExactly(const QString& text, double whole) {
    // "12.00" shows exactly 12, "11.99" does not.
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok && v == whole;
}

}  // namespace

double DV_Units::factorToMm(int unit) { return validUnit(unit) ? kUnits[unit].toMm : 1.0; }

double DV_Units::convert(double value, int fromUnit, int toUnit) {
    const double from = factorToMm(fromUnit);
    const double to = factorToMm(toUnit);
    if (from <= 0.0 || to <= 0.0) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_Units::convert: invalid factor");
        return value;
    }
    // Two inches to millimetres: 25.4 * 2 / 1 = 50.8; to feet: 25.4 * 2 / 304.8, about 0.1667.
    return from * value / to;
}

DV_Vector DV_Units::convert(const DV_Vector& v, int fromUnit, int toUnit) {
    return DV_Vector(convert(v.x, fromUnit, toUnit), convert(v.y, fromUnit, toUnit),
                     convert(v.z, fromUnit, toUnit));
}

bool DV_Units::isMetric(int unit) { return validUnit(unit) && kUnits[unit].metric; }

QString DV_Units::unitName(int unit, bool translate) {
    if (!validUnit(unit)) return QString();
    if (!translate) return QString::fromLatin1(kUnits[unit].name);
    // Unit 0 is translated with its own disambiguation comment.
    if (unit == 0) return QCoreApplication::translate(kContext, "None", "unknown length unit");
    return QCoreApplication::translate(kContext, kUnits[unit].name);
}

int DV_Units::stringToUnit(const QString& text) {
    if (text == QLatin1String("None")) return 0;
    // Matches translated names, so it parses what the interface shows; unknown text gives 0, the
    // same as "None".
    for (int u = 1; u < kUnitCount; ++u) {
        if (unitName(u, true) == text) return u;
    }
    return 0;
}

QString DV_Units::unitSign(int unit) {
    return validUnit(unit) ? QString::fromUtf8(kUnits[unit].sign) : QString();
}

// Only 1 to 4 pass; 5 or -1 gives 0.
int DV_Units::numberToAngleFormat(int number) { return (number >= 1 && number <= 4) ? number : 0; }

double DV_Units::imageScaleFromDpi(double dpi, int unit) {
    const double f = factorToMm(unit);
    if (f <= 0.0) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_Units::convert: invalid factor");
        return 1.0 / dpi;
    }
    // 25.4 / f is units per inch, divided by dpi gives units per pixel: 300 dpi in millimetres is
    // 25.4 / 1 / 300, about 0.0847.
    return 25.4 / f / dpi;
}

double DV_Units::imageDpiFromScale(double scale, int unit) {
    // The same formula: dots per inch and units per pixel are each other's inverse.
    return imageScaleFromDpi(scale, unit);
}

DV_Vector DV_Units::paperFormatToSize(int format) {
    if (!validPaper(format)) return DV_Vector(false);
    return DV_Vector(kPapers[format].width, kPapers[format].height, 0.0);
}

QString DV_Units::paperFormatToString(int format) {
    if (!validPaper(format)) return QString();
    return QCoreApplication::translate(kContext, kPapers[format].name.source, kPapers[format].name.comment);
}

int DV_Units::paperSizeToFormat(const DV_Vector& size) {
    for (int f = 0; f < kPaperCount; ++f) {
        const DV_Vector portrait = paperFormatToSize(f);
        const DV_Vector landscape(portrait.y, portrait.x, 0.0);
        // Either orientation matches. No match also gives 0, the same as Custom.
        if (portrait.distanceTo(size) < 1e-4 || landscape.distanceTo(size) < 1e-4) return f;
    }
    return 0;
}

int DV_Units::stringToPaperFormat(const QString& text) {
    const QString lower = text.toLower();
    const QStringList& keys = paperKeys();
    for (int f = 0; f < kPaperCount; ++f) {
        // Key or translated name, without regard to case: "A4" becomes "a4" and gives 5.
        if (lower == keys.at(f) || lower == paperFormatToString(f).toLower()) return f;
    }
    return 0;
}

// Engineering and fractional take no showUnit, and engineering no unit either.
QString DV_Units::formatLinear(double length, int unit, int format, int precision, bool showUnit) {
    switch (format) {
    case 0: return formatScientific(length, unit, precision, showUnit);
    case 1: return formatDecimal(length, unit, precision, showUnit);
    case 2: return formatEngineering(length, precision);
    case 3: return formatArchitectural(length, unit, precision, showUnit);
    case 4: return formatFractional(length, unit, precision);
    case 5: return formatArchitecturalMetric(length, unit, precision, showUnit);
    default:
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_Units::formatLinear: Unknown format");
        return QString();
    }
}

QString DV_Units::formatScientific(double length, int unit, int precision, bool showUnit) {
    // The mantissa gets precision digits: 1234.5 with precision 2 gives "1.23E+03".
    QString ret = QString("%1").arg(length, 0, 'E', precision);
    if (showUnit) ret += unitSign(unit);
    return ret;
}

QString DV_Units::formatDecimal(double length, int unit, int precision, bool showUnit) {
    QString ret = DV_Math::formatFixed(length, precision);
    if (showUnit) ret += unitSign(unit);
    return ret;
}

QString DV_Units::formatEngineering(double length, int precision) {
    const double a = std::fabs(length);
    // The length is taken as inches: 25.5 gives 2 feet and a remainder of 1.5.
    double feet = std::floor(a / 12.0);
    QString inches = DV_Math::formatFixed(a - feet * 12.0, precision);
    // Rounding can show a full foot of inches, also with decimals ("12.00").
    if (showsExactly(inches, 12.0)) {
        inches = DV_Math::formatFixed(0.0, precision);
        feet += 1.0;
    }
    // Below one foot only the inches are shown.
    QString ret = feet != 0.0 ? QString("%1'-%2\"").arg(wholeText(feet), inches) : QString("%1\"").arg(inches);
    // The sign goes before text built from the absolute value, so negative values round the same
    // way as positive ones.
    if (length < 0.0) ret.prepend('-');
    return ret;
}

QString DV_Units::formatArchitectural(double length, int unit, int precision, bool showUnit) {
    const double a = std::fabs(length);
    double feet = std::floor(a / 12.0);
    QString inches = formatFractional(a - feet * 12.0, 1, precision);
    // formatFractional shows a whole number without a fraction, so a remainder that rounds up
    // reads "12". With 35.99 and precision 0 the remainder 11.99 becomes "12", and the result is
    // 3'-0".
    if (inches == QLatin1String("12")) {
        inches = "0";
        feet += 1.0;
    }
    // Feet are shown even when zero, unlike the engineering form.
    if (length < 0.0) return QString("-%1'-%2\"").arg(wholeText(feet), inches);
    return QString("%1'-%2\"").arg(wholeText(feet), inches);
}

QString DV_Units::formatFractional(double length, int unit, int precision) {
    // "inf" or "nan" rather than a numerator from an undefined conversion.
    if (!std::isfinite(length)) return QString::number(length);
    QString sign;
    if (length < 0.0) {
        sign = "-";
        length = std::fabs(length);
    }
    // 2^(precision+1): halves for 0 up to 128ths for 6; kept within what the shift can hold.
    const int p = std::clamp(precision, 0, 30);
    // p of 0 gives 2, p of 2 gives 8, p of 6 gives 128.
    std::int64_t denominator = std::int64_t(2) << p;
    double whole = std::floor(length);
    // 2.75 with precision 2: whole 2, numerator round(0.75 * 8) = 6 of 8.
    std::int64_t numerator = static_cast<std::int64_t>(std::nearbyint((length - whole) * double(denominator)));

    // A remainder that rounds to a full unit carries into whole; zeroing leaves only the whole
    // number to print.
    if (numerator == denominator) {
        numerator = 0;
        denominator = 0;
        whole += 1.0;
    } else if (numerator != 0 && denominator != 0) {
        // Euclid's greatest common divisor reduces the fraction: 6/8 becomes 3/4, shown as "2
        // 3/4".
        std::int64_t a = numerator, b = denominator;
        while (b != 0) {
            const std::int64_t t = a % b;
            a = b;
            b = t;
        }
        numerator /= a;
        denominator /= a;
    }

    if (whole != 0.0 && numerator != 0)
        return QString("%1%2 %3/%4").arg(sign, wholeText(whole)).arg(numerator).arg(denominator);
    if (whole != 0.0) return QString("%1%2").arg(sign, wholeText(whole));
    if (numerator != 0) return QString("%1%2/%3").arg(sign).arg(numerator).arg(denominator);
    // Zero, and values that round to zero such as -0.1 with precision 0, give "0" without a sign.
    return "0";
}

QString DV_Units::formatArchitecturalMetric(double length, int unit, int precision, bool showUnit) {
    const double a = std::fabs(length);
    // Formatted one digit finer; that last digit decides between rounding and the "?".
    QString t = DV_Math::formatFixed(a, precision + 1);
    const int d = t.isEmpty() ? 0 : t.at(t.length() - 1).digitValue();
    // A last digit near the middle is neither rounded up nor down: it is shown as "?".
    if (d < 3 || d > 7)
        t = DV_Math::formatFixed(a, precision);
    else
        t[t.length() - 1] = '?';

    // Below one unit only the decimals are shown ("0.25" -> "25"). Without a point the
    // text stays as it is.
    if (t.startsWith('0') && t.contains('.')) {
        // The part after the point is kept, and one more leading zero is dropped: "0.05" becomes
        // "5".
        t = t.section('.', 1);
        if (t.startsWith('0')) t.remove(0, 1);
    }
    if (showUnit) t = QString("%1 %2").arg(t, unitSign(unit));
    // The sign comes before the unit text too.
    if (length < 0.0) t.prepend('-');
    return t;
}

QString DV_Units::formatAngle(double angle, int format, int precision) {
    // Format 0 is decimal degrees, 1 degrees, minutes and seconds, 2 the "g" form, 3 radians, 4
    // compass bearings.
    if (format < 0 || format > 4) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_Units::formatAngle: Unknown Angle Unit");
        return QString();
    }
    const QChar degreeSign(0x00B0);
    switch (format) {
    case 0: return DV_Math::formatFixed(DV_Math::rad2deg(angle), precision) + degreeSign;
    case 2: return DV_Math::formatFixed(angle * 63.66197723675813, precision) + "g";
    case 3: return DV_Math::formatFixed(angle, precision) + "r";
    case 1: {
        const double v = DV_Math::rad2deg(angle);
        double deg = std::floor(v);
        // Minutes are floored; seconds come from what is left.
        double min = std::floor((v - deg) * 60.0);
        // Rounding of v can leave a tiny negative remainder; it is no second.
        double sec = std::max(0.0, (v - deg - min / 60.0) * 3600.0);
        // Precision 2 gives whole seconds, 4 gives two decimals.
        const int secDigits = precision < 2 ? 0 : precision - 2;
        QString secText = DV_Math::formatFixed(sec, secDigits);
        if (showsExactly(secText, 60.0)) {
            secText = DV_Math::formatFixed(0.0, secDigits);
            sec = 0.0;
            min += 1.0;
        }
        // Rounding to whole minutes or degrees for the short forms.
        if (precision == 1 && sec >= 30.0) min += 1.0;
        if (min >= 60.0) {
            min -= 60.0;
            deg += 1.0;
        }
        if (precision == 0 && min >= 30.0) deg += 1.0;

        const QString degText = QString::number(deg, 'f', 0);
        const QString minText = QString::number(min, 'f', 0);
        if (precision == 0) return degText + degreeSign;
        if (precision == 1) return degText + degreeSign + " " + minText + "'";
        return degText + degreeSign + " " + minText + "' " + secText + "\"";
    }
    case 4: {
        double v = DV_Math::rad2deg(angle);
        const double fl = std::floor(v);
        // Truncating division: quadrants 0..3 of a turn, anything else has no compass letters.
        const long long q = (std::isfinite(fl) && std::fabs(fl) < 1e15) ? static_cast<long long>(fl) / 90 : -1;
        QString prefix, suffix;
        switch (q) {
        case 0: prefix = "N"; suffix = "E"; break;
        case 1: prefix = "S"; suffix = "E"; v = 180.0 - v; break;
        case 2: prefix = "S"; suffix = "W"; v = v - 180.0; break;
        case 3: prefix = "N"; suffix = "W"; v = 360.0 - v; break;
        default: break;
        }
        // For 100 degrees with precision 0 this gives "S80dE".
        QString ret = prefix + formatAngle(DV_Math::deg2rad(v), 1, precision) + suffix;
        ret.replace(degreeSign, "d");
        ret.remove(' ');
        return ret;
    }
    }
    return QString();
}

QString DV_Units::trimmedNumber(double value, int precision) {
    // 2.5 with precision 3 gives "2.500", trimmed to "2.5"; "3.000" becomes "3".
    QString ret = QString::number(value, 'f', precision);
    if (ret.contains('.')) {
        int end = ret.length();
        while (end > 0 && ret.at(end - 1) == '0') --end;
        if (end > 0 && ret.at(end - 1) == '.') --end;
        ret.truncate(end);
    }
    return ret;
}

void DV_Units::test(std::ostream& out, double from, double to, double step) {
    // Counted rather than accumulated, so a step too small to move the value cannot loop
    // for ever; a zero, negative or non-numeric step does nothing.
    if (!(step > 0.0) || !std::isfinite(step) || !std::isfinite(from) || !std::isfinite(to)) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_Units::test: invalid step");
        return;
    }
    const double span = (to - from) / step;
    if (!(span > 0.0)) return;
    if (span > 1e8) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_Units::test: too many steps");
        return;
    }
    // From 0 to 1 with a step of 0.3 the span is 3.33, so four values: 0, 0.3, 0.6 and 0.9.
    const long long count = static_cast<long long>(std::ceil(span));
    for (long long i = 0; i < count; ++i) {
        const double v = from + double(i) * step;
        // Stops a product that lands on or past the end through rounding.
        if (!(v < to)) break;
        for (int prec = 0; prec <= 6; ++prec) {
            // Each value is printed in architectural form for every precision from 0 to 6.
            out << "prec: " << prec << " v: " << v << " s: "
                << formatArchitectural(v, 1, prec, true).toUtf8().constData() << "\n";
        }
    }
}
